#include "platform/core/launch_options.h"

// Windows has no options of its own to pass through.
std::span<const PlatformOption> platform_options() {
    return {};
}

std::string_view platform_options_usage() {
    return {};
}
