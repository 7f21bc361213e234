#pragma once

// What the form's MSAA client object says of a label, its child: its role, state, value and its
// neighbours in the table. MSAA knows no table, so a cell is named with its race and column
// ("Barbarian STR", label_name), and the arrows' directions move through the table's rows and
// columns, headers included.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/core/table_layout.h"

class TLabel;

// ROLE_SYSTEM_CELL for a cell (a total too), the column's or row's header role for a header,
// static text for any other label.
long label_role(const TableLayout& table, const TLabel* label);

// Read-only, and: a cell focusable, focused while it has the keyboard (`focused`), selected
// (and selectable) while selected; off-screen where `visible` (its form's client area on the
// screen) shows none of it; invisible where it has no place or the form is hidden (`shown`).
long label_state(const TableLayout& table, const TLabel* label, bool focused, const RECT& place,
                 const RECT& visible, bool shown);

// A cell's number; none for any other label, whose text is its name.
std::optional<std::wstring> label_value(const TableLayout& table, const TLabel* label);

// The label next to `label` in the table in an arrow's direction (NAVDIR_UP, NAVDIR_DOWN,
// NAVDIR_LEFT, NAVDIR_RIGHT): a column's header above its first cell, a row's header left of its
// first cell. None at the table's edge, towards a header with no label, or off the table.
const TLabel* table_neighbour(const TableLayout& table, const TLabel* label, long direction);
