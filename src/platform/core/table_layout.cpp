/*
 * Checks that a table is rectangular and complete, and looks up its selection, column names and
 * header places. The lookups index cells and follow their pointers without testing them, so they
 * rely on the shape that check_shape() enforces. A column out of range is answered with an empty
 * result.
 */
#include "platform/core/table_layout.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/spoken_caption.h"
#include "platform/core/t_controls.h"

// The column headers set the width: with three of them, a row of two cells throws. A table without
// rows passes if it has no row headers either.
void TableLayout::check_shape() const {
    if (row_headers.size() != cells.size())
        throw std::invalid_argument("a table needs one row header per row");
    if (std::find(row_headers.begin(), row_headers.end(), nullptr) != row_headers.end())
        throw std::invalid_argument("a table's row header is missing");
    for (const ColumnHeader& header : column_headers) {
        if (header.control == nullptr && header.name.empty())
            throw std::invalid_argument("a table's column has neither header nor name");
    }
    for (const auto& row : cells) {
        if (row.size() != column_headers.size())
            throw std::invalid_argument("a table's row needs one cell per column");
        if (std::find(row.begin(), row.end(), nullptr) != row.end())
            throw std::invalid_argument("a table's cell is missing");
    }
}

// Column -1, which place_of() gives for a row header, yields an empty string. A header label takes
// precedence over a name where both are set.
std::string TableLayout::entered_column(int column) const {
    if (column < 0 || column >= column_count()) return {};
    const ColumnHeader& header = column_headers[static_cast<std::size_t>(column)];
    const std::string name =
        header.control != nullptr ? spoken_caption(header.control->Caption()) : header.name;
    return name + " column";
}

std::optional<TableLayout::Place> TableLayout::selected_place() const {
    std::optional<Place> selected;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            // The scan goes on after a match, so a later cell replaces an earlier one: with {0, 2}
            // and {1, 0} selected, the result is {1, 0}.
            if (cells[row][column]->Selected())
                selected = Place{static_cast<int>(row), static_cast<int>(column)};
        }
    }
    return selected;
}

TRect TableLayout::named_header_bounds(int column,
                                       const std::function<TRect(const TLabel*)>& bounds) const {
    if (cells.empty() || column < 0 || column >= column_count()) return {};
    TRect rect = bounds(cells.front()[static_cast<std::size_t>(column)]);
    for (const ColumnHeader& header : column_headers) {
        if (header.control == nullptr) continue;
        const TRect level = bounds(header.control);
        // Only the vertical extent is replaced. A first cell at left 200, top 40, width 50 under a
        // header at top 10 gives left 200, top 10, width 50.
        rect.top = level.top;
        rect.height = level.height;
    }
    return rect;
}
