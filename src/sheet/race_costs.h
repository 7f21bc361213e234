#pragma once

// The built-in domain data: the eight races (rows), the six attributes (columns) and what one
// attribute point costs each race. Nothing writes any of it after the program is built.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class Race : std::uint8_t { Barbarian, Dwarf, Elf, Gnome, Halfelf, Hobbit, Human, Troll };

// In computation order; on screen WIS stands left of INT (see AttributeInfo::screen_column).
enum class Attribute : std::uint8_t { Str, Dex, Con, Int, Wis, Cha };

struct RaceInfo {
    Race race;
    std::string_view id;       // token used in control names: "Halfelf"
    std::string_view caption;  // row header: "Half-elf:"
};

struct AttributeInfo {
    Attribute attribute;
    std::string_view id;       // token used in control names: "Str"
    std::string_view caption;  // column header: "STR:"
    int screen_column;         // 1 = leftmost
};

inline constexpr std::array<RaceInfo, 8> races{{
    {Race::Barbarian, "Barbarian", "Barbarian:"},
    {Race::Dwarf, "Dwarf", "Dwarf:"},
    {Race::Elf, "Elf", "Elf:"},
    {Race::Gnome, "Gnome", "Gnome:"},
    {Race::Halfelf, "Halfelf", "Half-elf:"},
    {Race::Hobbit, "Hobbit", "Hobbit:"},
    {Race::Human, "Human", "Human:"},
    {Race::Troll, "Troll", "Troll:"},
}};

inline constexpr std::array<AttributeInfo, 6> attributes{{
    {Attribute::Str, "Str", "STR:", 1},
    {Attribute::Dex, "Dex", "DEX:", 2},
    {Attribute::Con, "Con", "CON:", 3},
    {Attribute::Int, "Int", "INT:", 5},
    {Attribute::Wis, "Wis", "WIS:", 4},
    {Attribute::Cha, "Cha", "CHA:", 6},
}};

// Cost of one point, race-major, columns in computation order (Str Dex Con Int Wis Cha).
inline constexpr std::array<std::array<std::int32_t, attributes.size()>, races.size()> RaceCosts{{
    {5, 8, 7, 18, 18, 10},
    {5, 14, 5, 13, 18, 10},
    {13, 10, 20, 7, 5, 10},
    {20, 7, 20, 5, 5, 10},
    {12, 10, 15, 11, 6, 10},
    {18, 3, 15, 11, 10, 10},
    {11, 8, 13, 14, 6, 10},
    {4, 14, 4, 20, 20, 10},
}};

constexpr std::size_t index(Race race) {
    return static_cast<std::size_t>(race);
}
constexpr std::size_t index(Attribute attribute) {
    return static_cast<std::size_t>(attribute);
}

constexpr std::int32_t cost(Race race, Attribute attribute) {
    return RaceCosts[index(race)][index(attribute)];
}

// The attributes as the screen shows them, left to right.
constexpr std::array<AttributeInfo, attributes.size()> attributes_in_screen_order() {
    std::array<AttributeInfo, attributes.size()> columns = attributes;
    std::sort(columns.begin(), columns.end(), [](const AttributeInfo& a, const AttributeInfo& b) {
        return a.screen_column < b.screen_column;
    });
    return columns;
}

// A caption as a name, without its colon: "Half-elf:" names "Half-elf".
constexpr std::string_view without_colon(std::string_view caption) {
    if (caption.ends_with(':')) caption.remove_suffix(1);
    return caption;
}
