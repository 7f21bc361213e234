#include "platform/core/table_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "inert_controls.h"

namespace {

// Static, because tables keep bare pointers and must not outlive the labels. n runs from 0 to 8; 7
// and 8 are spares for the misshapen tables.
TLabel* label(int n) {
    static InertLabel labels[9];
    return &labels[n];
}

// Two rows, a header label over the first column and a name over the second.
TableLayout two_by_two() {
    TableLayout table;
    table.row_headers = {label(0), label(1)};
    // A column is headed either by a label or, where that is null, by a name.
    table.column_headers = {{label(2), {}}, {nullptr, "Total"}};
    table.cells = {{label(3), label(4)}, {label(5), label(6)}};
    return table;
}

TEST(TableLayout, AcceptsAWellFormedTable) {
    EXPECT_NO_THROW(two_by_two().check_shape());
    // A table with no rows and no columns counts as well formed.
    EXPECT_NO_THROW(TableLayout{}.check_shape());
}

TEST(TableLayout, RefusesEveryMisshapenTable) {
    // Each entry breaks one rule: a header count that differs from the rows or columns, a row of
    // the wrong length, a null label, or a column with neither label nor name.
    const std::function<void(TableLayout&)> faults[] = {
        [](TableLayout& t) { t.row_headers.pop_back(); },
        [](TableLayout& t) { t.row_headers.push_back(label(7)); },
        [](TableLayout& t) { t.row_headers[1] = nullptr; },
        [](TableLayout& t) { t.column_headers[1].name.clear(); },
        [](TableLayout& t) { t.cells[1].pop_back(); },
        [](TableLayout& t) { t.cells[0].push_back(label(8)); },
        [](TableLayout& t) { t.cells[1][0] = nullptr; },
        [](TableLayout& t) { t.column_headers.pop_back(); },
    };
    for (const auto& fault : faults) {
        // A fresh table each time, so that one fault cannot hide behind an earlier one.
        TableLayout table = two_by_two();
        fault(table);
        EXPECT_THROW(table.check_shape(), std::invalid_argument);
    }
}

TEST(TableLayout, FindsTheSelectedCell) {
    const TableLayout table = two_by_two();
    EXPECT_EQ(table.selected_place(), std::nullopt);
    // The table is const but its labels are not: selected_place reads their state at each call, so
    // the same table gives new answers.
    table.cells[1][1]->SetSelected(true);
    EXPECT_EQ(table.selected_place(), (TableLayout::Place{1, 1}));
    table.cells[0][1]->SetSelected(true);  // two at once: the last in row order
    EXPECT_EQ(table.selected_place(), (TableLayout::Place{1, 1}));
    table.cells[1][1]->SetSelected(false);
    EXPECT_EQ(table.selected_place(), (TableLayout::Place{0, 1}));
    // Clears the shared label, or a later test would start with a selected cell.
    table.cells[0][1]->SetSelected(false);
}

TEST(TableLayout, NamesTheColumnEnteredAsItIsSaid) {
    const TableLayout table = two_by_two();
    EXPECT_EQ(table.entered_column(0), "Half elf column");  // a header label's caption, as said
    EXPECT_EQ(table.entered_column(1), "Total column");     // a column's name
    // An index past either end gives an empty text and does not throw.
    EXPECT_EQ(table.entered_column(2), "");
    EXPECT_EQ(table.entered_column(-1), "");
}

// A named header stands over its column, level with the header labels; without any, on its
// column's first cell.
TEST(TableLayout, PlacesANamedHeaderOverItsColumnLevelWithTheHeaderLabels) {
    TableLayout table = two_by_two();
    const auto bounds = [](const TLabel* control) {
        if (control == label(2)) return TRect{10, 5, 30, 13};   // the header label
        if (control == label(4)) return TRect{50, 25, 40, 13};  // the named column's first cell
        return TRect{0, 99, 1, 1};
    };
    EXPECT_EQ(table.named_header_bounds(1, bounds), (TRect{50, 5, 40, 13}));
    EXPECT_EQ(table.named_header_bounds(2, bounds), TRect{});
    table.column_headers[0] = {nullptr, "STR"};
    EXPECT_EQ(table.named_header_bounds(1, bounds), (TRect{50, 25, 40, 13}));
    EXPECT_EQ(TableLayout{}.named_header_bounds(0, bounds), TRect{});
}

}  // namespace
