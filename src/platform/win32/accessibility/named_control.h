#pragma once

// A system control's own MSAA client object with a name of the program's: an entry is named by
// its column ("STR"), where the system would take the text before it. Everything else (value,
// role, state, place, the caret's and selection's keys) is the system object's.

#include <optional>
#include <string>

#include "platform/win32/accessibility/accessible_object.h"

class NamedControl final : public AccessibleObject {
public:
    // Over `standard`, to which it adds a reference; with one reference, the caller's.
    NamedControl(IAccessible* standard, HWND control, std::wstring name);

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;

private:
    ~NamedControl() override;
    HWND window() const override { return IsWindow(control_) ? control_ : nullptr; }

    IAccessible* standard_;
    HWND control_;
    std::wstring name_;
};

// The answer to `control`'s WM_GETOBJECT with OBJID_CLIENT: a NamedControl over the system's
// object, or none where the system has no MSAA.
std::optional<LRESULT> answer_named_control(HWND control, const std::wstring& name, WPARAM wparam);
