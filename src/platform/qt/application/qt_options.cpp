#include "platform/qt/application/qt_options.h"

#include <array>

#include "platform/core/launch_options.h"

namespace {

constexpr std::array<PlatformOption, 22> qt_options{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowicon", true},
    {"icon", true},
    {"qwindowtitle", true},
    {"title", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"nograb", false},
    {"dograb", false},
    {"widgetcount", false},
    {"testability", false},
}};

}  // namespace

std::span<const PlatformOption> platform_options() {
    return qt_options;
}

std::string_view platform_options_usage() {
    return "Qt's standard options, such as -platform, -display and -style, are accepted too.\n";
}
