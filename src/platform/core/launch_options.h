#pragma once

// The command line as a launcher or a user gives it, read once. "-iconic" and "-maximized" ask
// for the start-up show state (-iconic wins when both are given); "-h"/"--help" and
// "-v"/"--version" ask for an answer on the terminal; the platform's own options (Qt's -display,
// -platform, -style, ... on Linux) are recognised and left to the platform. Options take one
// dash or two, and a value either as the next argument or after "=" (where it may not be empty).
// Anything else, an unknown option or a stray argument, is an error.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/show_state.h"

struct LaunchOptions {
    enum class Request { run, help, version, error };
    Request request = Request::run;
    ShowState show_state = ShowState::normal;
    // For Request::error: what is wrong, naming the argument.
    std::string error;
    // The platform's own options as given, in the one form every platform reads: one dash, and
    // the value as the next argument ("--display=:1" becomes "-display", ":1").
    std::vector<std::string> platform_arguments;
};

// An option the platform reads itself, or (`asks_help`) the platform's own way of asking for
// the help, given whole ("/?" on Windows) and answered as -h is.
struct PlatformOption {
    std::string_view name;  // without dashes; as typed for `asks_help`
    bool takes_value;
    bool asks_help = false;
};

// The options of the platform the program is built for, and a line on them for the usage text
// (empty when there are none).
std::span<const PlatformOption> platform_options();
std::string_view platform_options_usage();
// The usage line: the program's own options, and "[platform options]" where the platform
// reads any.
std::string usage_line(std::span<const PlatformOption> platform);
// Where answers on the command line are written: standard output and error, reaching the
// terminal the program was started from even where the platform does not connect them itself.
struct TerminalStreams {
    std::FILE* output;
    std::FILE* error;
};
TerminalStreams terminal_streams();

// `arguments` starts with the program's name.
LaunchOptions parse_launch_options(std::span<const std::string_view> arguments,
                                   std::span<const PlatformOption> platform);
