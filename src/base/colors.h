#pragma once

// Colours as plain red, green and blue bytes, so the sheet can paint totals without a toolkit.

#include <cstdint>

struct TColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    friend constexpr bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clLime{0, 255, 0};
