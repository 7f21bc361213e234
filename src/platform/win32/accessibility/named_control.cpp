/*
 * Answers a system control's accessibility requests with a name supplied by the program.
 * answer_named_control gets the control's standard MSAA object, wraps it in a NamedControl and
 * turns that into the message result. Calls on the wrapper for the control's own name are answered
 * from the stored text; the others are forwarded with their results unchanged. The wrapper holds a
 * reference to the standard object for as long as it lives.
 */
#include "platform/win32/accessibility/named_control.h"

#include "platform/win32/accessibility/uia_api.h"
#include "platform/win32/accessibility/uia_values.h"

NamedControl::NamedControl(IAccessible* standard, HWND control, std::wstring name)
    : standard_(standard), control_(control), name_(std::move(name)) {
    // The wrapper's own reference, given back in the destructor; the caller must still release the
    // one it came with.
    standard_->AddRef();
}

NamedControl::~NamedControl() {
    standard_->Release();
}

HRESULT NamedControl::get_accName(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Another child id means a part inside the control, which name_ does not describe.
    if (child_id(child) != CHILDID_SELF) return standard_->get_accName(child, out);
    // name_ outlives the window: without this check a destroyed control would still answer with
    // its name.
    if (window() == nullptr) return gone;
    return answer_text(out, name_);
}

// The rest is the system object's.
HRESULT NamedControl::get_accParent(IDispatch** out) {
    return standard_->get_accParent(out);
}
HRESULT NamedControl::get_accChildCount(long* out) {
    return standard_->get_accChildCount(out);
}
HRESULT NamedControl::get_accChild(VARIANT child, IDispatch** out) {
    return standard_->get_accChild(child, out);
}
HRESULT NamedControl::get_accValue(VARIANT child, BSTR* out) {
    return standard_->get_accValue(child, out);
}
HRESULT NamedControl::get_accDescription(VARIANT child, BSTR* out) {
    return standard_->get_accDescription(child, out);
}
HRESULT NamedControl::get_accRole(VARIANT child, VARIANT* out) {
    return standard_->get_accRole(child, out);
}
HRESULT NamedControl::get_accState(VARIANT child, VARIANT* out) {
    return standard_->get_accState(child, out);
}
HRESULT NamedControl::get_accHelp(VARIANT child, BSTR* out) {
    return standard_->get_accHelp(child, out);
}
HRESULT NamedControl::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return standard_->get_accHelpTopic(file, child, topic);
}
HRESULT NamedControl::get_accKeyboardShortcut(VARIANT child, BSTR* out) {
    return standard_->get_accKeyboardShortcut(child, out);
}
HRESULT NamedControl::get_accFocus(VARIANT* out) {
    return standard_->get_accFocus(out);
}
HRESULT NamedControl::get_accSelection(VARIANT* out) {
    return standard_->get_accSelection(out);
}
HRESULT NamedControl::get_accDefaultAction(VARIANT child, BSTR* out) {
    return standard_->get_accDefaultAction(child, out);
}
HRESULT NamedControl::accSelect(long flags, VARIANT child) {
    return standard_->accSelect(flags, child);
}
HRESULT NamedControl::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return standard_->accLocation(left, top, width, height, child);
}
HRESULT NamedControl::accNavigate(long direction, VARIANT start, VARIANT* out) {
    return standard_->accNavigate(direction, start, out);
}
HRESULT NamedControl::accHitTest(long left, long top, VARIANT* out) {
    return standard_->accHitTest(left, top, out);
}
HRESULT NamedControl::accDoDefaultAction(VARIANT child) {
    return standard_->accDoDefaultAction(child);
}

std::optional<LRESULT> answer_named_control(HWND control, const std::wstring& name, WPARAM wparam) {
    const MsaaFunctions& msaa = system_msaa_functions();
    // Tested before any object exists, so this path has nothing to release.
    if (!msaa.complete() || !system_ole_functions().complete()) return std::nullopt;
    IAccessible* standard = nullptr;
    // Success with a null object counts as a failure too, since the constructor calls AddRef on it
    // at once.
    if (FAILED(msaa.create_std_accessible_object(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return std::nullopt;
    auto* named = new NamedControl(standard, control, name);
    // Gives up the creation reference: of the two held after the constructor, the wrapper's
    // remains.
    standard->Release();
    // A new object for every request, as LresultFromObject asks: it holds its own reference.
    const std::optional<LRESULT> answer = msaa_answer(msaa, wparam, named);
    // Gives up the reference from `new`; the wrapper now lives only as long as others hold it.
    named->Release();
    return answer;
}
