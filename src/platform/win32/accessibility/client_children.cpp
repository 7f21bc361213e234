/*
 * Works out a label's MSAA role, state, value and neighbours from where it stands in the table.
 * Everything rests on one coordinate scheme: cells count from 0, column headers lie on row -1 and
 * row headers in column -1. place_in turns a label into such a place and label_at turns a place
 * back into a label, so moving is a change of one coordinate between the two. Nothing is kept
 * between calls.
 */
#include "platform/win32/accessibility/client_children.h"

#include <oleacc.h>

#include <cstddef>

#include "platform/core/t_controls.h"
#include "platform/win32/controls/wide_text.h"

namespace {

// The column a label heads, if it does.
std::optional<int> headed_column(const TableLayout& table, const TLabel* label) {
    for (std::size_t column = 0; column < table.column_headers.size(); ++column) {
        if (table.column_headers[column].control == label) return static_cast<int>(column);
    }
    return std::nullopt;
}

// Where a label stands, a column header on row -1 and a row header in column -1.
std::optional<TableLayout::Place> place_in(const TableLayout& table, const TLabel* label) {
    // A header may have a null control, and a null label would match it in the search below.
    if (label == nullptr) return std::nullopt;
    if (const std::optional<int> column = headed_column(table, label))
        return TableLayout::Place{-1, *column};
    return table.place_of(label);
}

const TLabel* label_at(const TableLayout& table, TableLayout::Place place) {
    // The corner at -1, -1 belongs to neither header list, so it is refused along with places
    // beyond the edges.
    if (place.row < -1 || place.row >= table.row_count() || place.column < -1 ||
        place.column >= table.column_count() || (place.row == -1 && place.column == -1))
        return nullptr;
    // A -1 becomes a huge index here, so the header cases must return before that index is used.
    const auto row = static_cast<std::size_t>(place.row);
    const auto column = static_cast<std::size_t>(place.column);
    if (place.row == -1) return table.column_headers[column].control;
    if (place.column == -1) return table.row_headers[row];
    return table.cells[row][column];
}

bool is_cell(const TableLayout& table, const TLabel* label) {
    const std::optional<TableLayout::Place> place = place_in(table, label);
    return place && place->row >= 0 && place->column >= 0;
}

}  // namespace

long label_role(const TableLayout& table, const TLabel* label) {
    const std::optional<TableLayout::Place> place = place_in(table, label);
    if (!place) return ROLE_SYSTEM_STATICTEXT;
    if (place->row == -1) return ROLE_SYSTEM_COLUMNHEADER;
    if (place->column == -1) return ROLE_SYSTEM_ROWHEADER;
    return ROLE_SYSTEM_CELL;
}

long label_state(const TableLayout& table, const TLabel* label, bool focused, const RECT& place,
                 const RECT& visible, bool shown) {
    long state = STATE_SYSTEM_READONLY;
    if (is_cell(table, label)) {
        // The label is not null here, since is_cell is false for a null one.
        state |= STATE_SYSTEM_FOCUSABLE;
        if (focused) state |= STATE_SYSTEM_FOCUSED;
        if (label->Selected()) state |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED;
    }
    RECT shown_part{};
    // Invisible is decided first, so a label never gets both this and off-screen. Rectangles that
    // only touch at an edge do not intersect and count as off-screen.
    if (!shown || IsRectEmpty(&place)) {
        state |= STATE_SYSTEM_INVISIBLE;
    } else if (!IntersectRect(&shown_part, &place, &visible)) {
        state |= STATE_SYSTEM_OFFSCREEN;
    }
    return state;
}

std::optional<std::wstring> label_value(const TableLayout& table, const TLabel* label) {
    if (!is_cell(table, label)) return std::nullopt;
    return widen(label->Caption());
}

const TLabel* table_neighbour(const TableLayout& table, const TLabel* label, long direction) {
    std::optional<TableLayout::Place> place = place_in(table, label);
    if (!place) return nullptr;
    // From the cell at 0, 0, left gives 0, -1, the first row's header, and up gives -1, 0, the
    // first column's. Left again from the column header gives the corner, hence null.
    switch (direction) {
        case NAVDIR_UP:
            --place->row;
            break;
        case NAVDIR_DOWN:
            ++place->row;
            break;
        case NAVDIR_LEFT:
            --place->column;
            break;
        case NAVDIR_RIGHT:
            ++place->column;
            break;
        default:
            return nullptr;
    }
    return label_at(table, *place);
}
