#pragma once

// Labels on a form that assistive technology sees as one table: rows headed by row-header
// labels, columns headed by column-header labels or, for a column without one, by a name. The
// labels keep their places, their looks and their tab order; only what a screen reader is told
// of them changes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TLabel;
struct TRect;

struct TableLayout {
    struct ColumnHeader {
        TLabel* control = nullptr;  // or, where the column has no header label:
        std::string name;
    };
    std::vector<TLabel*> row_headers;
    std::vector<ColumnHeader> column_headers;
    std::vector<std::vector<TLabel*>> cells;  // by row, then column

    // Throws std::invalid_argument unless every row has its header and as many cells as there
    // are columns, and every cell and header is there: the platforms index by these counts.
    void check_shape() const;

    // What a screen reader is told of `column` when the keyboard enters the table there
    // ("Total column", "CHA column"): its header's caption as said, or its name.
    std::string entered_column(int column) const;

    int row_count() const { return static_cast<int>(cells.size()); }
    int column_count() const { return static_cast<int>(column_headers.size()); }

    // Where `control` stands: its row and column, column -1 for a row header.
    struct Place {
        int row;
        int column;
        friend constexpr bool operator==(const Place&, const Place&) = default;
    };
    std::optional<Place> place_of(const TLabel* control) const {
        for (std::size_t row = 0; row < cells.size(); ++row) {
            if (row < row_headers.size() && row_headers[row] == control)
                return Place{static_cast<int>(row), -1};
            for (std::size_t column = 0; column < cells[row].size(); ++column) {
                if (cells[row][column] == control)
                    return Place{static_cast<int>(row), static_cast<int>(column)};
            }
        }
        return std::nullopt;
    }

    // Where the selected cell stands (the last, should there be several), if one is.
    std::optional<Place> selected_place() const;

    // Where a column without a header label is shown to stand as its header: over the column
    // (its first cell's left and width), level with the header labels (the last one's top and
    // height), or on its first cell where there are none. `bounds` gives a label's rectangle,
    // in whatever coordinates the platform asks in.
    TRect named_header_bounds(int column, const std::function<TRect(const TLabel*)>& bounds) const;
};
