#pragma once

// The application title, from the executable's full path by the platform core's rule: the file name
// after the last "\" (or "/"), cut at its first ".", the first character kept as it is and the rest
// in lower case by the system's rules. "C:\Games\KORVANE.Setup.EXE" gives "Korvane".

#include <string>
#include <string_view>

std::wstring title_from_path(std::wstring_view path);
