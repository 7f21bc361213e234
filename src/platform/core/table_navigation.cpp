/*
 * Works on row and column numbers alone and keeps no state. A key becomes a move, the move becomes
 * a target that may lie one step outside, and clamped_to_table() brings it back, which is why
 * movement stops at the edges instead of wrapping.
 */
#include "platform/core/table_navigation.h"

#include <algorithm>

// Home and End come first because they alone have a meaning with Ctrl; after them, Ctrl rules out
// every other key.
std::optional<TableMove> table_move_for(FormKey key, bool control) {
    switch (key) {
        case FormKey::home:
            return control ? TableMove::table_start : TableMove::row_start;
        case FormKey::end:
            return control ? TableMove::table_end : TableMove::row_end;
        default:
            break;
    }
    if (control) return std::nullopt;
    switch (key) {
        case FormKey::left:
            return TableMove::left;
        case FormKey::right:
            return TableMove::right;
        case FormKey::up:
            return TableMove::up;
        case FormKey::down:
            return TableMove::down;
        default:
            return std::nullopt;
    }
}

// The max keeps the upper bound at 0 for an empty table, as std::clamp is undefined when it lies
// below the lower one. The {0, 0} given then names no cell, so callers must test for emptiness
// first.
TableLayout::Place clamped_to_table(int rows, int columns, TableLayout::Place place) {
    return {std::clamp(place.row, 0, std::max(rows, 1) - 1),
            std::clamp(place.column, 0, std::max(columns, 1) - 1)};
}

// In a table of 3 by 4, up from {0, 2} aims at {-1, 2} and ends at {0, 2}; table_end gives {2, 3}.
TableLayout::Place moved_in_table(int rows, int columns, TableLayout::Place from, TableMove move) {
    const auto [row, column] = from;
    TableLayout::Place to = from;
    switch (move) {
        case TableMove::left:
            to = {row, column - 1};
            break;
        case TableMove::right:
            to = {row, column + 1};
            break;
        case TableMove::up:
            to = {row - 1, column};
            break;
        case TableMove::down:
            to = {row + 1, column};
            break;
        case TableMove::row_start:
            to = {row, 0};
            break;
        case TableMove::row_end:
            to = {row, columns - 1};
            break;
        case TableMove::table_start:
            to = {0, 0};
            break;
        case TableMove::table_end:
            to = {rows - 1, columns - 1};
            break;
    }
    return clamped_to_table(rows, columns, to);
}

// Clamped because a remembered place may exceed the counts: {2, 1} in a table of two rows becomes
// {1, 1}.
TableLayout::Place table_entry_place(int rows, int columns,
                                     std::optional<TableLayout::Place> selected_since_visit,
                                     std::optional<TableLayout::Place> last_left) {
    return clamped_to_table(
        rows, columns, selected_since_visit.value_or(last_left.value_or(TableLayout::Place{0, 0})));
}
