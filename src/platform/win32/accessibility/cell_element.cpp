#include "platform/win32/accessibility/cell_element.h"

#include <cstddef>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/header_elements.h"
#include "platform/win32/accessibility/table_element.h"
#include "platform/win32/controls/wide_text.h"

RECT CellElement::bounds() const {
    if (const TLabel* control = label()) return label_rect(control);
    return {};
}

HRESULT CellElement::get_ContainingGrid(IRawElementProviderSimple** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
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
    if (id == UIA_GridItemPatternId) return static_cast<IGridItemProvider*>(this);
    if (id == UIA_TableItemPatternId) return static_cast<ITableItemProvider*>(this);
    return nullptr;
}

void CellElement::property_value(PROPERTYID property, VARIANT& value) const {
    switch (property) {
        case UIA_FullDescriptionPropertyId:
            if (!label()->AccessibleDescription().empty())
                set_bstr(value, widen(label()->AccessibleDescription()));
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
