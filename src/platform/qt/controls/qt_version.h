#pragma once

// The Qt the program runs on, which decides whether a work-around for one of its faults is
// needed: a program built on Qt 6.4 runs on Qt 6.8 too, so the build's own QT_VERSION cannot.

#include <string_view>

// `version` as qVersion() gives it ("6.8.2") in QT_VERSION_CHECK's form (0x060802); a missing
// part counts as 0, and the number ends at the first character that is no digit or dot.
int qt_version_number(std::string_view version);

// The same for the Qt running now.
int running_qt_version();

// Whether `version` (as qVersion() gives it) is a Qt 6 from 6.`first_minor` to
// 6.`last_minor`, any patch release of either.
bool qt6_minor_between(std::string_view version, int first_minor, int last_minor);

// The same for the Qt running now.
bool running_qt6_minor_between(int first_minor, int last_minor);
