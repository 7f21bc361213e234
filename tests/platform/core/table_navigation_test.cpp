/*
 * Checks the arithmetic behind moving a keyboard focus through a table, with plain row and column
 * numbers and no controls. One function turns a key into a move or into nothing, one applies a
 * move to a place, and one picks the cell where a visit to the table starts. Each test walks a
 * list of cases that share the table size below, except the one-cell test, which passes its own.
 */
#include "platform/core/table_navigation.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace, beside TableLayout; otherwise a failed comparison would not print the place as (row,
// column).
void PrintTo(const TableLayout::Place& place, std::ostream* out) {
    *out << "(" << place.row << ", " << place.column << ")";
}

namespace {

// The calculator's table: four rows of eight cells.
constexpr int rows = 4;
// These are counts, so the last valid place is (3, 7).
constexpr int columns = 8;

TEST(MovedInTable, StepsAndStopsAtTheEdges) {
    const struct {
        const char* what = "";
        TableLayout::Place from{0, 0};
        TableMove move = TableMove::left;
        TableLayout::Place to{0, 0};
    } cases[] = {
        {"left", {2, 3}, TableMove::left, {2, 2}},
        {"right", {2, 3}, TableMove::right, {2, 4}},
        {"up", {2, 3}, TableMove::up, {1, 3}},
        {"down", {2, 3}, TableMove::down, {3, 3}},
        {"left at the first column stays", {1, 0}, TableMove::left, {1, 0}},
        {"right at the last column stays", {1, 7}, TableMove::right, {1, 7}},
        {"up at the first row stays", {0, 5}, TableMove::up, {0, 5}},
        {"down at the last row stays", {3, 5}, TableMove::down, {3, 5}},
        {"row start", {2, 5}, TableMove::row_start, {2, 0}},
        {"row end", {2, 5}, TableMove::row_end, {2, 7}},
        {"table start", {2, 5}, TableMove::table_start, {0, 0}},
        {"table end", {2, 5}, TableMove::table_end, {3, 7}},
        {"a place off the table comes back onto it", {9, -2}, TableMove::up, {3, 0}},
    };
    // The off-table case also fixes the order of work: up from row 9 gives 8, which is then
    // limited to 3, while column -2 becomes 0. Limiting first and stepping after would end on row
    // 2.
    for (const auto& c : cases) {
        EXPECT_EQ(moved_in_table(rows, columns, c.from, c.move), c.to) << c.what;
    }
}

TEST(MovedInTable, OneCellTableKeepsItsCell) {
    for (const TableMove move :
         {TableMove::left, TableMove::right, TableMove::up, TableMove::down, TableMove::row_start,
          TableMove::row_end, TableMove::table_start, TableMove::table_end}) {
        EXPECT_EQ(moved_in_table(1, 1, {0, 0}, move), (TableLayout::Place{0, 0}));
    }
}

// An empty result means the key is no move at all, unlike a move that stops at an edge and returns
// the same place.
TEST(TableMoveFor, CtrlWidensHomeAndEndAndLeavesTheArrows) {
    const struct {
        FormKey key = FormKey::left;
        bool control = false;
        std::optional<TableMove> move;
    } cases[] = {
        {FormKey::left, false, TableMove::left},
        {FormKey::right, false, TableMove::right},
        {FormKey::up, false, TableMove::up},
        {FormKey::down, false, TableMove::down},
        {FormKey::home, false, TableMove::row_start},
        {FormKey::end, false, TableMove::row_end},
        {FormKey::home, true, TableMove::table_start},
        {FormKey::end, true, TableMove::table_end},
        {FormKey::left, true, std::nullopt},
        {FormKey::right, true, std::nullopt},
        {FormKey::up, true, std::nullopt},
        {FormKey::down, true, std::nullopt},
        // The keys that go in and out of the table move nowhere in it.
        {FormKey::f6, false, std::nullopt},
        {FormKey::escape, false, std::nullopt},
        {FormKey::tab, false, std::nullopt},
        {FormKey::other, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_move_for(c.key, c.control), c.move)
            << static_cast<int>(c.key) << (c.control ? " with Ctrl" : "");
    }
}

// A selection outranks the cell last left whatever its age, so the caller must pass only one made
// since the last visit. The remembered place is limited to the present size: (7, 9) becomes (3,
// 7).
TEST(TableEntryPlace, SelectionSinceTheVisitThenTheCellLeftThenTheFirst) {
    const struct {
        const char* what = "";
        std::optional<TableLayout::Place> selected;
        std::optional<TableLayout::Place> last_left;
        TableLayout::Place to{0, 0};
    } cases[] = {
        {"first visit, nothing selected", std::nullopt, std::nullopt, {0, 0}},
        {"first visit after a result", TableLayout::Place{2, 6}, std::nullopt, {2, 6}},
        {"a result since the last visit wins",
         TableLayout::Place{2, 6},
         TableLayout::Place{0, 1},
         {2, 6}},
        {"no result since: the cell last left", std::nullopt, TableLayout::Place{1, 4}, {1, 4}},
        {"a cell since gone from a smaller table", std::nullopt, TableLayout::Place{7, 9}, {3, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_entry_place(rows, columns, c.selected, c.last_left), c.to) << c.what;
    }
}

}  // namespace
