/*
 * Answers the IUnknown, provider and fragment calls of UI Automation once for the form's elements,
 * and reads labels' names, places and focus for them. Most calls run alike: a null `out` is
 * refused, the result is cleared, available() is asked, and then a virtual such as pattern(),
 * child() or bounds() supplies what differs by element. The form pointer lives in the root's
 * context, so clearing it there turns every element away at once.
 */
#include "platform/win32/accessibility/form_element.h"

#include "platform/core/t_controls.h"
#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/root_element.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_label.h"

namespace {

// Null for a null label as well as for one that is no Win32Label.
const Win32Label* label_of(const TLabel* label) {
    return dynamic_cast<const Win32Label*>(label);
}

}  // namespace

std::wstring label_name(const TLabel* label) {
    if (label == nullptr) return {};
    const Win32Label* control = label_of(label);
    if (control != nullptr && !control->accessible_name().empty())
        return control->accessible_name();
    return widen(label->Caption());
}

// Drawn by the form: its box on the form's client area, on the screen.
RECT label_rect(const TLabel* label) {
    const Win32Label* control = label_of(label);
    if (control == nullptr || control->form().handle() == nullptr) return {};
    return control->form().screen_rect(*control);
}

bool label_focused(const TLabel* label) {
    const Win32Label* control = label_of(label);
    return control != nullptr && control->form().focused_label() == control;
}

// The root passes null and so takes no reference to itself, which would keep its own count from
// ever reaching zero.
FormElement::FormElement(RootElement* root) : root_(root), holds_root_(root != nullptr) {
    if (holds_root_) root_->AddRef();
}

FormElement::~FormElement() {
    if (holds_root_) root_->Release();
}

FormContext& FormElement::context() const {
    return root_->context();
}

bool FormElement::available() const {
    return context().form != nullptr && context().form->handle() != nullptr;
}

const TableLayout& FormElement::table() const {
    return context().form->table_layout();
}

// Tests the form itself, because table() goes through the pointer unchecked.
int FormElement::rows() const {
    return context().form != nullptr ? table().row_count() : 0;
}

int FormElement::columns() const {
    return context().form != nullptr ? table().column_count() : 0;
}

HRESULT FormElement::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Both IIDs get the same pointer: COM tells objects apart by their IUnknown, and the two bases
    // each carry one, so the cast has to pick the same base every time.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
        *out = static_cast<IRawElementProviderSimple*>(this);
    } else if (iid == __uuidof(IRawElementProviderFragment)) {
        *out = static_cast<IRawElementProviderFragment*>(this);
    } else {
        *out = own_interface(iid);
        if (*out == nullptr) return E_NOINTERFACE;
    }
    // The one reference for all three branches, own_interface() giving its pointer uncounted.
    AddRef();
    return S_OK;
}

ULONG FormElement::Release() {
    // Kept in a local, since the members are gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT FormElement::get_ProviderOptions(ProviderOptions* out) {
    if (out == nullptr) return E_POINTER;
    *out = ProviderOptions_ServerSideProvider;
    return available() ? S_OK : not_available;
}

HRESULT FormElement::GetPatternProvider(PATTERNID id, IUnknown** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    *out = pattern(id);
    // pattern() gives its pointer uncounted, and the reference is taken on this element, so what
    // it returns must share this element's count. An unsupported pattern is null with S_OK.
    if (*out != nullptr) AddRef();
    return S_OK;
}

HRESULT FormElement::GetPropertyValue(PROPERTYID property, VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    // VT_EMPTY stays for a property that property_value() leaves alone, which tells UI Automation
    // the element does not supply it.
    out->vt = VT_EMPTY;
    if (!available()) return not_available;
    return guarded([&] {
        property_value(property, *out);
        return S_OK;
    });
}

HRESULT FormElement::get_HostRawElementProvider(IRawElementProviderSimple** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return available() ? S_OK : not_available;
}

HRESULT FormElement::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    return guarded([&] {
        // Comes with a reference that passes to the caller, so there is no AddRef here.
        FormElement* found = nullptr;
        switch (direction) {
            case NavigateDirection_Parent:
                found = parent();
                break;
            case NavigateDirection_FirstChild:
                found = child(0);
                break;
            case NavigateDirection_LastChild:
                // Three children ask for child(2), and none ask for child(-1), so an override has
                // to take an index out of range.
                found = child(child_count() - 1);
                break;
            case NavigateDirection_NextSibling:
            case NavigateDirection_PreviousSibling:
                found = sibling(direction == NavigateDirection_NextSibling ? 1 : -1);
                break;
            default:
                break;
        }
        *out = found;
        return S_OK;
    });
}

HRESULT FormElement::GetRuntimeId(SAFEARRAY** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    const std::optional<int> number = runtime_number();
    // No number is no error: S_OK with a null array, as UI Automation expects of a fragment root
    // hosted in a window.
    if (!number) return S_OK;
    return append_runtime_id(*number, out);
}

HRESULT FormElement::get_BoundingRectangle(UiaRect* out) {
    if (out == nullptr) return E_POINTER;
    *out = UiaRect{};
    if (!available()) return not_available;
    // Edges become a corner and a size: left 10, top 20, right 110, bottom 50 give 10, 20, 100,
    // 30.
    const RECT rect = bounds();
    *out = UiaRect{static_cast<double>(rect.left), static_cast<double>(rect.top),
                   static_cast<double>(rect.right - rect.left),
                   static_cast<double>(rect.bottom - rect.top)};
    return S_OK;
}

HRESULT FormElement::GetEmbeddedFragmentRoots(SAFEARRAY** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return available() ? S_OK : not_available;
}

// A cell takes the focus only from the form's table keys, which know where the keyboard came
// from and where it goes next: asked here, the focus stays where it is.
HRESULT FormElement::SetFocus() {
    return available() ? S_OK : not_available;
}

HRESULT FormElement::get_FragmentRoot(IRawElementProviderFragmentRoot** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!available()) return not_available;
    // The caller's reference, apart from the one this element may hold.
    root_->AddRef();
    *out = root_;
    return S_OK;
}

// Leaves `value` untouched for a property not listed, so an override can handle its own first and
// pass on the rest.
void FormElement::describe(PROPERTYID property, VARIANT& value, int control_type) const {
    switch (property) {
        case UIA_ControlTypePropertyId:
            set_int(value, control_type);
            break;
        case UIA_NamePropertyId:
            set_bstr(value, name());
            break;
        case UIA_AutomationIdPropertyId:
            if (const TLabel* control = label()) set_bstr(value, widen(label_of(control)->name()));
            break;
        case UIA_IsKeyboardFocusablePropertyId:
        case UIA_HasKeyboardFocusPropertyId:
            set_bool(value, false);
            break;
        default:
            break;
    }
}

HRESULT FormElement::answer_number(int* out, int number) const {
    if (out == nullptr) return E_POINTER;
    *out = 0;
    if (!available()) return not_available;
    *out = number;
    return S_OK;
}
