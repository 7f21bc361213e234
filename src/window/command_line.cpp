/*
 * Looks through the arguments for a request for help or the version and returns the text to show,
 * without printing it. It returns nothing when neither is present.
 */
#include "window/command_line.h"

#include <string_view>

namespace {

constexpr std::string_view usage =
    "Usage: korvane [-iconic | -maximized] [Qt options]\n"
    "\n"
    "Korvane Calculator compares eight character races of a role-playing setting by what it\n"
    "costs each of them to raise six attributes to the values you type.\n"
    "\n"
    "  -iconic      start minimized\n"
    "  -maximized   start maximized\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Qt's standard options, such as -platform, -display and -style, are accepted too.\n";

}  // namespace

std::optional<std::string> command_line_answer(int argc, const char* const* argv) {
    // Starts after the program's name. The first match wins: "--version --help" gives the version,
    // and arguments before it, such as -iconic, are passed over.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return std::string(usage);
        if (argument == "--version") return std::string("korvane " KORVANE_VERSION "\n");
    }
    return std::nullopt;
}
