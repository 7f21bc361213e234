#pragma once

// What the calculator answers on the terminal without opening a window: its usage for
// -h/--help, its name and version for -v/--version, and for an argument it does not know one
// line naming it, with a hint to --help. Every other command line is left to the application
// (its -iconic and -maximized, and Qt's standard options).

#include <optional>

// Answers the command line if it asks for an answer, and returns the exit code: 0 for help or
// the version, 2 for a wrong argument, 1 when the answer could not be written. Returns nothing
// when the program is to run.
std::optional<int> answer_command_line(int argc, const char* const* argv);
