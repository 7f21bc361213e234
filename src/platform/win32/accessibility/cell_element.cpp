/*
 * Answers UI Automation's questions about one table cell, held as a row and a column and looked up
 * in the root's table layout at each question. The caption gives the name, while the grid, the
 * parent and the headers are handed out as new elements on the same root. label() makes no range
 * check, so both numbers must lie inside the table.
 */
#include "platform/win32/accessibility/cell_element.h"

#include <cstddef>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/header_elements.h"
#include "platform/win32/accessibility/table_element.h"
#include "platform/win32/controls/wide_text.h"

// Searches row by row and stops at the first match. Headers are not looked at, and a table without
// rows gives none.
std::optional<TableLayout::Place> focused_cell(const TableLayout& table) {
    for (std::size_t row = 0; row < table.cells.size(); ++row) {
        for (std::size_t column = 0; column < table.cells[row].size(); ++column) {
            if (label_focused(table.cells[row][column]))
                return TableLayout::Place{static_cast<int>(row), static_cast<int>(column)};
        }
    }
    return std::nullopt;
}

RECT CellElement::bounds() const {
    // Without a label the rectangle is all zeros, which counts as empty.
    if (const TLabel* control = label()) return label_rect(control);
    return {};
}

HRESULT CellElement::get_ContainingGrid(IRawElementProviderSimple** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The output is cleared before this check, so a refusal leaves null and not the client's old
    // pointer.
    if (!available()) return not_available;
    return guarded([&] {
        *out = new TableElement(root());
        return S_OK;
    });
}

HRESULT CellElement::GetRowHeaderItems(SAFEARRAY** out) {
    return elements(out,
                    [&] { return std::vector<FormElement*>{new RowHeaderElement(root(), row_)}; });
}

HRESULT CellElement::GetColumnHeaderItems(SAFEARRAY** out) {
    return elements(
        out, [&] { return std::vector<FormElement*>{new ColumnHeaderElement(root(), column_)}; });
}

IUnknown* CellElement::pattern(PATTERNID id) {
    // The cast picks which base's IUnknown goes out: the class has several COM bases, and a bare
    // conversion would be ambiguous.
    if (id == UIA_GridItemPatternId) return static_cast<IGridItemProvider*>(this);
    if (id == UIA_TableItemPatternId) return static_cast<ITableItemProvider*>(this);
    return nullptr;
}

void CellElement::property_value(PROPERTYID property, VARIANT& value) const {
    switch (property) {
        case UIA_FullDescriptionPropertyId:
            // An empty description leaves `value` as it came in.
            if (!label()->AccessibleDescription().empty())
                set_bstr(value, widen(label()->AccessibleDescription()));
            break;
        case UIA_IsKeyboardFocusablePropertyId:
            set_bool(value, true);
            break;
        case UIA_HasKeyboardFocusPropertyId:
            set_bool(value, label_focused(label()));
            break;
        default:
            describe(property, value, UIA_TextControlTypeId);
            break;
    }
}

FormElement* CellElement::parent() {
    return new TableElement(root());
}

FormElement* CellElement::sibling(int step) {
    return table_child(root(), table_child_index(*this, row_, column_) + step);
}

const TLabel* CellElement::label() const {
    return table().cells[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
}

std::wstring CellElement::name() const {
    return widen(label()->Caption());
}
