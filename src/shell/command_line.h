#pragma once

// What the calculator answers on the terminal without opening a window: its usage for
// -h/--help, its name and version for -v/--version, and for a wrong argument one line naming
// it, with a hint to --help. A command line that asks to run is left to the application.

#include <optional>

#include "platform/core/launch_options.h"

// Answers `options` on `streams` if they ask for an answer, and returns the exit code: 0 for help
// or the version, 2 for a wrong argument, 1 when the answer could not be written. Returns nothing
// when the program is to run.
std::optional<int> answer_command_line(const LaunchOptions& options, TerminalStreams streams);
