#pragma once

// The Qt the program runs on, which decides whether a work-around for one of its faults is
// needed: a program built on Qt 6.4 runs on Qt 6.8 too.

#include <string_view>

// Whether `version` (as qVersion() gives it, "6.8.2") is a Qt 6 from 6.`first_minor` to
// 6.`last_minor`, any patch release of either.
bool qt6_minor_between(std::string_view version, int first_minor, int last_minor);

// The same for the Qt running now.
bool running_qt6_minor_between(int first_minor, int last_minor);
