/*
 * Runs compute_sheet on a RecordingSheet, an in-memory sheet that logs the calls made on it, and
 * compares what comes out. One test pins the whole log and with it the order of reads and writes;
 * the others set entry texts, run the computation and look at cells, totals and the lime row. The
 * expected numbers follow one rule: a cell is (entry - 1) * cost, a total is the sum of its row,
 * and both wrap at 32 bits. An entry that is no integer throws EConvertError in the middle of the
 * first row, after which the same sheet must still take a new run.
 */
#include "sheet/compute_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "base/exceptions.h"
#include "recording_sheet.h"

namespace {

using Entries = std::array<std::string, 6>;  // Str Dex Con Int Wis Cha

// The search goes on behind the inserted text. The first race replaces "Barbarian" by itself, and
// a search from the same place would find it again without end.
std::vector<std::string> replace_all(std::vector<std::string> lines, const std::string& from,
                                     const std::string& to) {
    for (auto& line : lines) {
        for (auto at = line.find(from); at != std::string::npos; at = line.find(from, at)) {
            line.replace(at, from.size(), to);
            at += to.size();
        }
    }
    return lines;
}

// With no lime total the result is 8, which is the index of no race, so a caller's comparison
// fails as well as the count.
std::size_t lime_row(const RecordingSheet& sheet) {
    EXPECT_EQ(std::count(sheet.colors.begin(), sheet.colors.end(), clLime), 1);
    return static_cast<std::size_t>(std::find(sheet.colors.begin(), sheet.colors.end(), clLime) -
                                    sheet.colors.begin());
}

TEST(ComputeSheet, ReadsAndWritesInTheFixedOrder) {
    RecordingSheet sheet({"2", "2", "2", "2", "2", "2"});
    compute_sheet(sheet);

    const std::vector<std::string> barbarian_row = {
        "entry Str",
        "set cell BarbarianStr 5",
        "entry Dex",
        "set cell BarbarianDex 8",
        "entry Con",
        "set cell BarbarianCon 7",
        "entry Int",
        "set cell BarbarianInt 18",
        "entry Wis",
        "set cell BarbarianWis 18",
        "entry Cha",
        "set cell BarbarianCha 10",
        "cell BarbarianStr",
        "cell BarbarianDex",
        "cell BarbarianCon",
        "cell BarbarianInt",
        "cell BarbarianWis",
        "cell BarbarianCha",
        "set total Barbarian 66",
    };
    std::vector<std::string> expected;
    // Barbarian's log serves as the pattern: the name is exchanged, then the numbers.
    for (const auto& row : races) {
        auto lines = replace_all(barbarian_row, "Barbarian", std::string(row.id));
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            // Odd lines are the cell writes. Their text is kept up to and including the last space
            // and the race's own cost is put behind it, since an entry of 2 gives (2 - 1) * cost.
            lines[2 * i + 1] = lines[2 * i + 1].substr(0, lines[2 * i + 1].rfind(' ') + 1) +
                               int_to_str(RaceCosts[index(row.race)][i]);
        }
        // The total is taken from the sheet itself, so this test pins its place in the log; its
        // value is checked by the "all 2" case of WorkedResults.
        lines.back() = "set total " + std::string(row.id) + " " + sheet.totals[index(row.race)];
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    const auto whites_but = [](const std::string& lime) {
        std::vector<std::string> lines;
        for (const auto& row : races) {
            if (row.id != lime) lines.push_back("color " + std::string(row.id) + " white");
        }
        return lines;
    };
    const auto append = [&expected](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    // Totals 66 65 65 67 64 67 62 72: Dwarf, Half-elf and Human each beat the minimum so far.
    append(whites_but(""));
    // A total that beats the minimum is read twice, once to compare and once to become the new
    // minimum. Elf's 65 only equals Dwarf's 65, so it is read once and colours nothing.
    append({"total Barbarian", "color Barbarian lime", "total Dwarf", "total Dwarf",
            "color Dwarf lime"});
    append(whites_but("Dwarf"));
    append({"total Elf", "total Gnome", "total Halfelf", "total Halfelf", "color Halfelf lime"});
    append(whites_but("Halfelf"));
    append({"total Hobbit", "total Human", "total Human", "color Human lime"});
    append(whites_but("Human"));
    append({"total Troll"});

    EXPECT_EQ(sheet.log, expected);
    // The six entries are read afresh for each of the eight rows: 8 * 6 = 48.
    EXPECT_EQ(std::count_if(sheet.log.begin(), sheet.log.end(),
                            [](const std::string& line) { return line.starts_with("entry "); }),
              48);
}

// How the wrapped cases come out: STR 2147483647 gives the factor 2^31 - 2. Times 5 that is 2^31 -
// 10 after wrapping, which is int_max - 9; times an even cost such as 20 the high part drops out
// and -40 is left. In the last case $FFFFFFFF is -1, "010" is decimal 10 and "-0" is 0, so the
// factors are -2, 9 and -1: Hobbit gets -36 + 27 - 15 = -24, the lowest.
TEST(ComputeSheet, WorkedResults) {
    constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name{};
        Entries entries;
        std::array<std::int32_t, 8> totals{};
        // Index of the race whose total is lime; in a tie it is the first one.
        std::size_t lime{};
    } cases[] = {
        {"all 1 ties at 0", {"1", "1", "1", "1", "1", "1"}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"all 2 gives the costs",
         {"2", "2", "2", "2", "2", "2"},
         {66, 65, 65, 67, 64, 67, 62, 72},
         6},
        {"CHA 5 ties at 40", {"1", "1", "1", "1", "1", "5"}, {40, 40, 40, 40, 40, 40, 40, 40}, 0},
        {"STR 0 negates", {"0", "1", "1", "1", "1", "1"}, {-5, -5, -13, -20, -12, -18, -11, -4}, 3},
        {"STR max wraps",
         {"2147483647", "1", "1", "1", "1", "1"},
         {int_max - 9, int_max - 9, int_max - 25, -40, -24, -36, int_max - 21, -8},
         3},
        {"STR min wraps",
         {"-2147483648", "1", "1", "1", "1", "1"},
         {int_max - 4, int_max - 4, int_max - 12, -20, -12, -18, int_max - 10, -4},
         3},
        {"every accepted form",
         {"   7", "+7", "0007", "$7", "0x7", "X7"},
         {396, 390, 390, 402, 384, 402, 372, 432},
         6},
        {"hex minus one and ten",
         {"$FFFFFFFF", "010", "-0", "1", "1", "1"},
         {55, 111, 44, 3, 51, -24, 37, 114},
         5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingSheet sheet(test.entries);
        compute_sheet(sheet);
        for (const auto& row : races) {
            EXPECT_EQ(sheet.totals[index(row.race)], int_to_str(test.totals[index(row.race)]))
                << row.id;
        }
        EXPECT_EQ(lime_row(sheet), test.lime);
    }
}

// STR -2147483648 less 1 wraps to 2147483647, and times 5 to 2147483643. CHA 3 adds 2 * 10 = 20,
// which carries Barbarian's total past the maximum to -2147483633, while Gnome's -20 + 20 is 0.
TEST(ComputeSheet, CellsHoldTheWrappedProducts) {
    RecordingSheet sheet({"-2147483648", "1", "1", "1", "1", "3"});
    compute_sheet(sheet);
    EXPECT_EQ(sheet.cells[index(Race::Barbarian)][index(Attribute::Str)], "2147483643");
    EXPECT_EQ(sheet.cells[index(Race::Gnome)][index(Attribute::Str)], "-20");
    EXPECT_EQ(sheet.cells[index(Race::Troll)][index(Attribute::Dex)], "0");
    EXPECT_EQ(sheet.cells[index(Race::Hobbit)][index(Attribute::Cha)], "20");
    EXPECT_EQ(sheet.totals[index(Race::Barbarian)], "-2147483633");
    EXPECT_EQ(sheet.totals[index(Race::Gnome)], "0");
}

TEST(ComputeSheet, FailedRunStopsInTheBarbarianRowAndLeavesTheRest) {
    const struct {
        const char* name;
        Entries entries;
        std::string reported;
        // Equals the index of the first bad entry, because cells are written one by one as the
        // entries are read.
        std::size_t cells_written;  // Barbarian cells, in computation order
    } cases[] = {
        {"letters in CON", {"4", "3", "abc", "1", "1", "1"}, "abc", 2},
        {"INT reported before WIS", {"4", "3", "2", "1.5", "x", "1"}, "1.5", 3},
        {"empty STR", {"", "3", "2", "1", "1", "1"}, "", 0},
        {"entry ending in a full stop", {"2", "2", "2", "2", "2", "7."}, "7.", 5},
        {"2^31", {"2", "2", "2", "2147483648", "2", "2"}, "2147483648", 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A completed run first, so the lime total has to survive the failed one.
        RecordingSheet sheet({"2", "2", "2", "2", "2", "2"});
        compute_sheet(sheet);
        // A copy of the finished sheet, against which whatever the failed run must not touch is
        // compared.
        const RecordingSheet before = sheet;
        sheet.entries = test.entries;
        try {
            compute_sheet(sheet);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "'" + test.reported + "' is not a valid integer value");
        }
        for (const auto& row : races) {
            for (const auto& column : attributes) {
                // Texts are converted below only for the cells written before the failure, so the
                // bad entry is not parsed here.
                const bool written =
                    row.race == Race::Barbarian && index(column.attribute) < test.cells_written;
                const auto& cell = sheet.cells[index(row.race)][index(column.attribute)];
                if (written) {
                    EXPECT_EQ(cell,
                              int_to_str((str_to_int(test.entries[index(column.attribute)]) - 1) *
                                         cost(row.race, column.attribute)));
                } else {
                    EXPECT_EQ(cell, before.cells[index(row.race)][index(column.attribute)])
                        << row.id << column.id;
                }
            }
        }
        EXPECT_EQ(sheet.totals, before.totals);
        EXPECT_EQ(sheet.colors, before.colors);
        // Human's 62 from the completed run is still the lime total.
        EXPECT_EQ(lime_row(sheet), index(Race::Human));
    }
}

// The last row and the last column are looked at, to show that the second run gets to the end. STR
// 0 makes each total the negative of the STR cost, so Gnome's -20 is the lowest.
TEST(ComputeSheet, CorrectedRunAfterAFailureRewritesEverything) {
    RecordingSheet sheet({"1", "1", "zz", "1", "1", "1"});
    EXPECT_THROW(compute_sheet(sheet), EConvertError);
    sheet.entries = {"0", "1", "1", "1", "1", "1"};
    compute_sheet(sheet);
    EXPECT_EQ(sheet.totals[index(Race::Troll)], "-4");
    EXPECT_EQ(sheet.cells[index(Race::Troll)][index(Attribute::Cha)], "0");
    EXPECT_EQ(lime_row(sheet), index(Race::Gnome));
}

}  // namespace
