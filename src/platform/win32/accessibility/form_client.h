#pragma once

// The form's MSAA client object: the client area (ROLE_SYSTEM_CLIENT, named by the window's
// title), whose children are the form's labels as simple elements, child ids 1 to N in the
// form's order of labels (FormWindow::labels), then its control windows, N+1 on, each the
// system's own object for its window. A label is named for the ear (label_name), placed on the
// screen, and a cell's number is its value (client_children.h). Hit testing, navigation (the
// children's order, and the arrows' directions in the table), the focus and the selection (the
// cheapest total) name the same children. What the client area itself says beyond its name,
// role and children (its state, place, parent, keys) is the system's.
//
// A client may hold the object after the window is gone: from then on every method answers
// CO_E_OBJNOTCONNECTED, and a client in another process is cut off (RPC_E_DISCONNECTED).

#include <wrl/client.h>

#include <memory>
#include <optional>

#include "platform/win32/accessibility/accessible_object.h"
#include "platform/win32/controls/form_accessible.h"

class FormWindow;
class TLabel;

class FormClientObject final : public AccessibleObject {
public:
    // With one reference, the caller's.
    FormClientObject(FormWindow& form, const MsaaFunctions& msaa);

    // The window is gone: every method answers so from now on.
    void disconnect();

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
    ~FormClientObject() override = default;
    HWND window() const override;

    // What a child id stands for: the client area itself, a label or a control window.
    struct Child {
        long id = CHILDID_SELF;
        const TLabel* label = nullptr;
        HWND control = nullptr;
    };
    // The child `id` names, if the window is there and it names one.
    std::optional<Child> child_of(const VARIANT& id) const;
    // The system's objects: of the client area (made once), and of a control's window.
    IAccessible* standard();
    Microsoft::WRL::ComPtr<IAccessible> window_object(HWND control) const;
    // `child` as a VARIANT: a label by its id, a control window by its object.
    HRESULT answer_child(long id, VARIANT* out) const;
    // The child of `id`, checked, given to the right one of `self`, `label` and `control`.
    template <class Self, class Label, class Control>
    HRESULT on_child(const VARIANT& id, Self self, Label label, Control control);
    // The client area on the screen.
    RECT client_rect() const;
    RECT label_place(const TLabel* label) const;

    FormWindow* form_;  // none once the window is gone
    const MsaaFunctions& msaa_;
    Microsoft::WRL::ComPtr<IAccessible> standard_;
};

// The form's client object behind the controls' interface: made at the first request, it
// answers every later one with the same object.
class FormClient final : public FormAccessible {
public:
    FormClient(FormWindow& form, const MsaaFunctions& msaa);
    ~FormClient() override;
    FormClient(const FormClient&) = delete;
    FormClient& operator=(const FormClient&) = delete;
    FormClient(FormClient&&) = delete;
    FormClient& operator=(FormClient&&) = delete;

    std::optional<LRESULT> answer(WPARAM wparam) override;
    void window_destroyed() override;

    // The object; the holder keeps its own reference.
    IAccessible* object() const { return object_; }

private:
    FormClientObject* object_;
    const MsaaFunctions& msaa_;
    bool connected_ = true;
};

// The form's client object on the system's MSAA, or none where the system has none.
std::unique_ptr<FormAccessible> make_form_client(FormWindow& form);
