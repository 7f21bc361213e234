#include "platform/win32/accessibility/root_element.h"

#include <optional>

#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/cell_element.h"
#include "platform/win32/accessibility/live_region_element.h"
#include "platform/win32/accessibility/table_element.h"
#include "platform/win32/controls/form_window.h"

RootElement::RootElement(FormWindow& form, const UiaFunctions& uia)
    : ElementWith(nullptr), context_{&form, &uia, {}} {
    root_ = this;
}

FormElement* RootElement::root_child(int index) {
    if (index < 0 || index >= root_child_count()) return nullptr;
    if (index == 0 && has_table()) return new TableElement(*this);
    return new LiveRegionElement(*this);
}

HRESULT RootElement::get_HostRawElementProvider(IRawElementProviderSimple** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    if (context_.uia->host_provider_from_hwnd == nullptr) return S_OK;
    return context_.uia->host_provider_from_hwnd(context_.form->handle(), out);
}

// Only the table's elements are ours to find: the system finds its controls.
HRESULT RootElement::ElementProviderFromPoint(double x, double y,
                                              IRawElementProviderFragment** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    return guarded([&] {
        const POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
        const int count = table_child_count(*this);
        for (int i = 0; i < count && *out == nullptr; ++i) {
            FormElement* element = table_child(*this, i);
            const RECT rect = element->bounds();
            if (PtInRect(&rect, point)) {
                *out = element;
            } else {
                element->Release();
            }
        }
        return S_OK;
    });
}

// A cell, once the table keys have given it the focus; none otherwise: the focus is then on
// one of the system's controls, or nowhere in the window, and the system gives that element.
HRESULT RootElement::GetFocus(IRawElementProviderFragment** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    return guarded([&] {
        if (const std::optional<TableLayout::Place> place = focused_cell(table()))
            *out = new CellElement(*this, place->row, place->column);
        return S_OK;
    });
}
