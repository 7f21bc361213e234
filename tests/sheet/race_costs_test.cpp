/*
 * Compares the cost table and the two lists that describe its rows and columns with literal
 * copies. Costs are read both through cost() and straight from RaceCosts, so a mix-up of the index
 * order in either shows. The list test pins that index() of an entry is its position, on which
 * array accesses by index() rest.
 */
#include "sheet/race_costs.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(RaceCosts, MatchesTheTableWithItsRowSums) {
    struct Row {
        Race race;
        std::array<std::int32_t, 6> costs;  // Str Dex Con Int Wis Cha
        // A second check on the literals: Barbarian's 5 + 8 + 7 + 18 + 18 + 10 must give 66.
        std::int32_t sum;
    };
    const Row expected[] = {
        {Race::Barbarian, {5, 8, 7, 18, 18, 10}, 66}, {Race::Dwarf, {5, 14, 5, 13, 18, 10}, 65},
        {Race::Elf, {13, 10, 20, 7, 5, 10}, 65},      {Race::Gnome, {20, 7, 20, 5, 5, 10}, 67},
        {Race::Halfelf, {12, 10, 15, 11, 6, 10}, 64}, {Race::Hobbit, {18, 3, 15, 11, 10, 10}, 67},
        {Race::Human, {11, 8, 13, 14, 6, 10}, 62},    {Race::Troll, {4, 14, 4, 20, 20, 10}, 72},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(races[index(row.race)].id);
        for (const auto& column : attributes) {
            EXPECT_EQ(cost(row.race, column.attribute), row.costs[index(column.attribute)])
                << column.id;
        }
        const auto& stored = RaceCosts[index(row.race)];
        EXPECT_EQ(std::accumulate(stored.begin(), stored.end(), 0), row.sum);
    }
    // Cells whose neighbours differ: Half-elf has INT 11 beside WIS 6, so swapped columns would
    // show.
    EXPECT_EQ(cost(Race::Halfelf, Attribute::Wis), 6);
    EXPECT_EQ(cost(Race::Hobbit, Attribute::Dex), 3);
}

TEST(RaceCosts, ListsRacesAndAttributesInTheirOrders) {
    const std::string_view ids[] = {"Barbarian", "Dwarf",  "Elf",   "Gnome",
                                    "Halfelf",   "Hobbit", "Human", "Troll"};
    const std::string_view captions[] = {
        "Barbarian:", "Dwarf:", "Elf:", "Gnome:", "Half-elf:", "Hobbit:", "Human:", "Troll:"};
    for (std::size_t i = 0; i < races.size(); ++i) {
        EXPECT_EQ(index(races[i].race), i);
        EXPECT_EQ(races[i].id, ids[i]);
        EXPECT_EQ(races[i].caption, captions[i]);
    }

    struct Column {
        std::string_view id, caption;
        int screen_column;
    };
    // Listed in computation order, where Int comes before Wis; on the screen WIS is column 4 and
    // INT column 5.
    const Column columns[] = {{"Str", "STR:", 1}, {"Dex", "DEX:", 2}, {"Con", "CON:", 3},
                              {"Int", "INT:", 5}, {"Wis", "WIS:", 4}, {"Cha", "CHA:", 6}};
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        EXPECT_EQ(index(attributes[i].attribute), i);
        EXPECT_EQ(attributes[i].id, columns[i].id);
        EXPECT_EQ(attributes[i].caption, columns[i].caption);
        EXPECT_EQ(attributes[i].screen_column, columns[i].screen_column);
    }
}

}  // namespace
