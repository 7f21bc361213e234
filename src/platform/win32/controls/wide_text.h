#pragma once

// Text crosses the Windows API as UTF-16; everywhere else it is UTF-8. Both directions keep
// every character, those outside the Basic Multilingual Plane included; a byte sequence that is
// no UTF-8, or a lone surrogate, becomes U+FFFD.

#include <string>
#include <string_view>

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
