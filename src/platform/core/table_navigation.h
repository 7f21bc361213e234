#pragma once

// How the keyboard moves through a table of labels (TableLayout), outside the tab order, the
// same on every platform: the arrow keys step from cell to cell and stop at the edges, Home and
// End go to the row's ends and, with Ctrl, to the table's first and last cells. The platforms
// map their keys to these moves and give the focus to the cell they lead to.

#include <optional>

#include "platform/core/table_layout.h"

enum class TableMove { left, right, up, down, row_start, row_end, table_start, table_end };

// The keys the form's table answers, named apart from any toolkit: those that move within it,
// and those that go in and out of it (table_keyboard.h).
enum class FormKey { f6, escape, tab, left, right, up, down, home, end, other };

// The move `key` makes, with Ctrl held or not; none for a key or a combination that does not
// move (Ctrl with an arrow key is left to the rest of the window).
std::optional<TableMove> table_move_for(FormKey key, bool control);

// `place` brought within a table of `rows` by `columns` cells (both at least one).
TableLayout::Place clamped_to_table(int rows, int columns, TableLayout::Place place);

// Where `move` leads from `from` in a table of `rows` by `columns` cells; never off the table.
TableLayout::Place moved_in_table(int rows, int columns, TableLayout::Place from, TableMove move);

// The cell the keyboard lands on when it enters the table: the one selected since it last left
// (a new result's cheapest total), else the one it last left, else the first.
TableLayout::Place table_entry_place(int rows, int columns,
                                     std::optional<TableLayout::Place> selected_since_visit,
                                     std::optional<TableLayout::Place> last_left);
