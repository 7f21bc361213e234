#pragma once

// A caption as a screen reader should say it: without the colon that ends it, and a hyphen as a
// space ("Half-elf:" is said "Half elf"). A screen reader at its usual punctuation level reads
// a colon and a hyphen out ("colon", "dash"). UTF-8.

#include <string>
#include <string_view>

std::string spoken_caption(std::string_view caption);
