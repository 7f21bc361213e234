// Qt's own command-line options, which the calculator accepts and leaves to Qt: those of Qt's
// application classes (QGuiApplication, QApplication) and of its X11 platform plugin, as
// their documentation for Qt 6.4 lists them.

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

// A program started from a terminal has its streams already.
TerminalStreams terminal_streams() {
    return {stdout, stderr};
}
