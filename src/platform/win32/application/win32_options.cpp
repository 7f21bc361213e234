#include <windows.h>

#include <array>
#include <cstdio>

#include "platform/core/launch_options.h"

namespace {

bool connected(HANDLE stream) {
    return stream != nullptr && stream != INVALID_HANDLE_VALUE &&
           GetFileType(stream) != FILE_TYPE_UNKNOWN;
}

}  // namespace

namespace {

// Windows has no options to pass through; its programs answer "/?" with their help.
constexpr std::array<PlatformOption, 1> windows_options{{{"/?", false, true}}};

}  // namespace

std::span<const PlatformOption> platform_options() {
    return windows_options;
}

std::string_view platform_options_usage() {
    return "  /?              show this help and exit, as -h does\n";
}

// A program of the Windows subsystem has no console: started from one, its standard streams
// are not connected unless redirected. Those that are not write to the console it was started
// from, if there is one, and to nothing otherwise, so that the answer and its exit code stand.
// Wine 8: the C runtime cannot reopen a standard stream it never opened (freopen on stdout
// fails), so the console is opened as a stream of its own.
TerminalStreams terminal_streams() {
    const bool output = connected(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool error = connected(GetStdHandle(STD_ERROR_HANDLE));
    if (output && error) return {stdout, stderr};
    // Already attached (as Wine attaches a program to its parent's console) counts as attached.
    const bool console =
        AttachConsole(ATTACH_PARENT_PROCESS) != FALSE || GetLastError() == ERROR_ACCESS_DENIED;
    std::FILE* device = std::fopen(console ? "CONOUT$" : "NUL", "w");
    if (device == nullptr) return {stdout, stderr};
    return {output ? stdout : device, error ? stderr : device};
}
