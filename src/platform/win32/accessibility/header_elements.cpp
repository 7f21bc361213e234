#include "platform/win32/accessibility/header_elements.h"

#include <cstddef>
#include <string>

#include "platform/core/t_controls.h"
#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/table_element.h"
#include "platform/win32/controls/wide_text.h"

FormElement* HeaderElement::parent() {
    return new TableElement(root());
}

// A label's place, or the named header's, which the platform core works out from the labels'.
RECT ColumnHeaderElement::bounds() const {
    if (const TLabel* control = label()) return label_rect(control);
    const TRect place = table().named_header_bounds(column_, [](const TLabel* header) {
        const RECT rect = label_rect(header);
        return TRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    });
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

FormElement* ColumnHeaderElement::sibling(int step) {
    return table_child(root(), table_child_index(*this, -1, column_) + step);
}

const TLabel* ColumnHeaderElement::label() const {
    return table().column_headers[static_cast<std::size_t>(column_)].control;
}

// By its name for the ear where it has one.
std::wstring ColumnHeaderElement::name() const {
    if (const TLabel* control = label()) return label_name(control);
    return widen(table().column_headers[static_cast<std::size_t>(column_)].name);
}

RECT RowHeaderElement::bounds() const {
    if (const TLabel* control = label()) return label_rect(control);
    return {};
}

FormElement* RowHeaderElement::sibling(int step) {
    return table_child(root(), table_child_index(*this, row_, -1) + step);
}

const TLabel* RowHeaderElement::label() const {
    return table().row_headers[static_cast<std::size_t>(row_)];
}

// By its name for the ear where it has one ("Half elf").
std::wstring RowHeaderElement::name() const {
    if (const TLabel* control = label()) return label_name(control);
    return {};
}
