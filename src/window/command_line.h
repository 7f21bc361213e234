#pragma once

// The options the calculator answers on the terminal without opening a window: "--help"
// prints its usage and "--version" its name and version. Every other argument is left to the
// application (its own -iconic and -maximized, and Qt's standard options).

#include <optional>
#include <string>

// The text to print for argv, when it asks for help or the version; the first such argument
// wins.
std::optional<std::string> command_line_answer(int argc, const char* const* argv);
