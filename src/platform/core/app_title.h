#pragma once

// The application's title, from the executable's path, on both platforms: the file name after
// the last separator, cut at its first ".", its first character kept as it is and the rest in
// lower case by the platform's own case rules. "/opt/KORVANE.Calc.bin" gives "Korvane".

#include <functional>
#include <string>
#include <string_view>

// `separators`: the characters that end a folder's name in `path`; `lower`: the platform's
// lower case of a text.
std::u16string title_from_path(std::u16string_view path, std::u16string_view separators,
                               const std::function<std::u16string(std::u16string_view)>& lower);
