/*
 * Turns an already parsed request into text on one of the caller's streams and into an exit code.
 * A request to run returns before anything is written; the three others end in write, which
 * replaces the intended code with 1 when the text cannot be delivered.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "\n"
    "Korvane Calculator compares eight character races of a role-playing setting by what it\n"
    "costs each of them to raise six attributes to the values you type.\n"
    "\n"
    "  -iconic         start minimized\n"
    "  -maximized      start maximized\n"
    "  -h, --help      show this help and exit\n"
    "  -v, --version   show the version and exit\n";

constexpr std::string_view version = "korvane " KORVANE_VERSION "\n";

// A full disk or a closed pipe is a failure like any other: the answer did not arrive.
int write(std::FILE* stream, std::string_view text, int exit_code, std::FILE* error_stream) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // fwrite may only have filled the buffer, so the flush must succeed too before the intended
    // code is returned. It runs even after a short write.
    if (std::fflush(stream) == 0 && written) return exit_code;
    // Saved first, because fprintf may change errno.
    const int error = errno;
    // When the error stream itself failed, there is nowhere left to report it, and the exit code
    // alone tells.
    if (stream != error_stream)
        std::fprintf(error_stream, "korvane: cannot write: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

std::optional<int> answer_command_line(const LaunchOptions& options, TerminalStreams streams) {
    switch (options.request) {
        case LaunchOptions::Request::run:
            return std::nullopt;
        case LaunchOptions::Request::help: {
            std::string text = usage_line(platform_options()) + std::string(usage);
            // The platform's own options follow after a blank line, which is left out when there
            // are none.
            if (const std::string_view more = platform_options_usage(); !more.empty()) {
                text += "\n";
                text += more;
            }
            return write(streams.output, text, 0, streams.error);
        }
        case LaunchOptions::Request::version:
            return write(streams.output, version, 0, streams.error);
        case LaunchOptions::Request::error:
            break;
    }
    const std::string line =
        "korvane: " + options.error + " Try 'korvane --help' for more information.\n";
    // A wrong argument gives 2, or 1 if this line cannot be written.
    return write(streams.error, line, 2, streams.error);
}
