/*
 * Presents the form's grid of labels to UI Automation as a table. Clients reach its elements
 * through the tree, where one running index covers headers and cells, or through the grid and
 * table methods, which take a row and column or return all headers at once. Header and cell
 * elements are made anew for each request, while sizes and rectangles are read from the form's
 * current layout.
 */
#include "platform/win32/accessibility/table_element.h"

#include <cstddef>
#include <vector>

#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/cell_element.h"
#include "platform/win32/accessibility/header_elements.h"
#include "platform/win32/accessibility/root_element.h"

namespace {

// An empty rectangle adds nothing, so bounds() can start from one.
RECT united(RECT a, RECT b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

}  // namespace

int table_child_count(const FormElement& any) {
    return any.has_table() ? any.columns() + any.rows() * (any.columns() + 1) : 0;
}

// Undoes table_child_index. With 3 columns and 2 rows there are 3 + 2 * 4 = 11 children; index 9
// leaves 6 after the column headers, so row 6 / 4 = 1 and column 6 % 4 - 1 = 1.
FormElement* table_child(RootElement& root, int index) {
    if (index < 0 || index >= table_child_count(root)) return nullptr;
    if (index < root.columns()) return new ColumnHeaderElement(root, index);
    const int in_rows = index - root.columns();
    const int row = in_rows / (root.columns() + 1);
    const int column = in_rows % (root.columns() + 1) - 1;
    if (column < 0) return new RowHeaderElement(root, row);
    return new CellElement(root, row, column);
}

// Row 1, column 1 of 3 columns gives 3 + 4 + 1 + 1 = 9. Nothing is range checked here.
int table_child_index(const FormElement& any, int row, int column) {
    if (row < 0) return column;
    return any.columns() + row * (any.columns() + 1) + column + 1;
}

// Over its headers too, as the table is seen on the screen.
RECT TableElement::bounds() const {
    const TableLayout& grid = table();
    RECT rect{};
    for (const auto& header : grid.column_headers) {
        if (header.control != nullptr) rect = united(rect, label_rect(header.control));
    }
    for (std::size_t row = 0; row < grid.cells.size(); ++row) {
        // Needs a row_headers entry for every row of cells.
        rect = united(rect, label_rect(grid.row_headers[row]));
        for (const TLabel* cell : grid.cells[row]) rect = united(rect, label_rect(cell));
    }
    return rect;
}

HRESULT TableElement::GetItem(int row, int column, IRawElementProviderSimple** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    if (row < 0 || row >= rows() || column < 0 || column >= columns()) return E_INVALIDARG;
    return guarded([&] {
        *out = new CellElement(root(), row, column);
        return S_OK;
    });
}

HRESULT TableElement::GetRowHeaders(SAFEARRAY** out) {
    return elements(out, [&] {
        std::vector<FormElement*> made;
        // Reserved first, so that push_back never has to allocate while holding a new element.
        made.reserve(static_cast<std::size_t>(rows()));
        for (int row = 0; row < rows(); ++row) made.push_back(new RowHeaderElement(root(), row));
        return made;
    });
}

HRESULT TableElement::GetColumnHeaders(SAFEARRAY** out) {
    return elements(out, [&] {
        std::vector<FormElement*> made;
        made.reserve(static_cast<std::size_t>(columns()));
        for (int column = 0; column < columns(); ++column)
            made.push_back(new ColumnHeaderElement(root(), column));
        return made;
    });
}

HRESULT TableElement::get_RowOrColumnMajor(enum RowOrColumnMajor* out) {
    if (out == nullptr) return E_POINTER;
    *out = RowOrColumnMajor_RowMajor;
    return available() ? S_OK : not_available;
}

// Each interface has its own IUnknown base, so the cast picks the one matching the pattern; no
// reference is added here.
IUnknown* TableElement::pattern(PATTERNID id) {
    if (id == UIA_GridPatternId) return static_cast<IGridProvider*>(this);
    if (id == UIA_TablePatternId) return static_cast<ITableProvider*>(this);
    return nullptr;
}

FormElement* TableElement::parent() {
    // The root already exists, so the caller's reference is added rather than coming from `new`.
    root().AddRef();
    return &root();
}

int TableElement::child_count() const {
    return table_child_count(*this);
}

FormElement* TableElement::child(int index) {
    return table_child(root(), index);
}

// The table is the root's child 0, so a step equals the sibling's index: 1 gives the live region,
// -1 none.
FormElement* TableElement::sibling(int step) {
    return root().root_child(step);
}
