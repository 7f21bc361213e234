/*
 * Answers MSAA clients about the form's client area and its children, sending each question to one
 * of three sources. Labels are answered here from the form and its table layout, control windows
 * by the system's object for their window, and the client area mostly by the system's standard
 * client object. The usual path is on_child, which checks the window, turns the child id into a
 * Child and calls the matching handler. Outputs are cleared before that, so a failure leaves
 * nothing stale. Once disconnect has run, window() is null and the methods answer `gone`.
 */
#include "platform/win32/accessibility/form_client.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/win32/accessibility/client_children.h"
#include "platform/win32/accessibility/form_element.h"
#include "platform/win32/accessibility/uia_api.h"
#include "platform/win32/accessibility/uia_values.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_label.h"

using Microsoft::WRL::ComPtr;

namespace {

// A text a label may lack: none is S_FALSE, as MSAA's own objects answer.
HRESULT optional_text(BSTR* out, const std::wstring& text) {
    // S_FALSE leaves `out` as the caller cleared it, so the client sees a null string with a
    // success code.
    if (text.empty()) return S_FALSE;
    return answer_text(out, text);
}

// The id to use when asking a control's own object about itself: the form's number for that
// control means nothing there.
VARIANT self_id() {
    VARIANT id{};
    empty_variant(&id);
    set_child(&id, CHILDID_SELF);
    return id;
}

}  // namespace

// Both arguments are kept without ownership: the form must call for disconnect before it goes, and
// the function table must outlive the object.
FormClientObject::FormClientObject(FormWindow& form, const MsaaFunctions& msaa)
    : form_(&form), msaa_(msaa) {}

// Clients may still hold references, so the object lives on. Clearing the form makes window()
// null, and the system's object for the dead window is let go at once.
void FormClientObject::disconnect() {
    form_ = nullptr;
    standard_.Reset();
}

HWND FormClientObject::window() const {
    return form_ != nullptr ? form_->handle() : nullptr;
}

// Ids run through the labels first and then the controls. With 3 labels and 2 controls, id 3 is
// the last label, id 4 gives index 3 and so controls[0], and id 6 gives index 5, where 5 - 3 = 2
// is past the end: none.
std::optional<FormClientObject::Child> FormClientObject::child_of(const VARIANT& id) const {
    const long number = child_id(id);
    // Negative ids must stop here, before the subtraction and the unsigned cast below. The window
    // test also guards every use of form_ that follows.
    if (window() == nullptr || number < 0) return std::nullopt;
    // A default Child has neither label nor control, which is how the other methods recognise the
    // client area.
    if (number == CHILDID_SELF) return Child{};
    const std::vector<Win32Label*>& labels = form_->labels();
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < labels.size()) return Child{number, labels[index], nullptr};
    const std::vector<HWND> controls = form_->control_windows();
    if (index - labels.size() < controls.size())
        return Child{number, nullptr, controls[index - labels.size()]};
    return std::nullopt;
}

IAccessible* FormClientObject::standard() {
    // A failed creation leaves standard_ empty, so the next call tries again. The pointer returned
    // is borrowed: standard_ keeps the reference, and callers test for null.
    if (!standard_ && window() != nullptr) {
        msaa_.create_std_accessible_object(window(), OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(standard_.GetAddressOf()));
    }
    return standard_.Get();
}

// The call's result is not passed on; a failure shows as an empty pointer, which each caller
// checks.
ComPtr<IAccessible> FormClientObject::window_object(HWND control) const {
    ComPtr<IAccessible> object;
    msaa_.accessible_object_from_window(control, static_cast<DWORD>(OBJID_WINDOW),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(object.GetAddressOf()));
    return object;
}

// Expects `out` already emptied, and leaves it so on S_FALSE.
HRESULT FormClientObject::answer_child(long id, VARIANT* out) const {
    VARIANT wanted{};
    empty_variant(&wanted);
    set_child(&wanted, id);
    const std::optional<Child> child = child_of(wanted);
    // Navigation relies on this for its ends: the step before child 1 asks for id 0, the step
    // after the last child asks for one too many, and the last child of a form without children is
    // id 0. Each becomes S_FALSE.
    if (!child || child->id == CHILDID_SELF) return S_FALSE;
    if (child->label != nullptr) {
        set_child(out, id);
        return S_OK;
    }
    const ComPtr<IAccessible> object = window_object(child->control);
    if (!object) return S_FALSE;
    out->vt = VT_DISPATCH;
    out->pdispVal = object.Get();
    // The client gets a reference of its own, since the local pointer drops its one on return.
    out->pdispVal->AddRef();
    return S_OK;
}

// A template defined in this source file, so it can only be used here unless the definition moves
// to the header.
template <class Self, class Label, class Control>
HRESULT FormClientObject::on_child(const VARIANT& id, Self self, Label label, Control control) {
    // Tested apart from child_of, which gives none for a lost window as well as for a bad id; the
    // client must be able to tell `gone` from E_INVALIDARG.
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const std::optional<Child> child = child_of(id);
        if (!child) return E_INVALIDARG;
        if (child->label != nullptr) return label(child->label);
        if (child->control != nullptr) {
            const ComPtr<IAccessible> object = window_object(child->control);
            if (!object) return E_FAIL;
            // `object` holds its reference until the handler returns, so handlers may use the raw
            // pointer but must not keep it.
            return control(object.Get(), self_id());
        }
        return self();
    });
}

RECT FormClientObject::client_rect() const {
    RECT rect{};
    GetClientRect(window(), &rect);
    // The rectangle is passed as its two corner points, moved from the window's coordinates to the
    // screen's (null stands for the screen).
    MapWindowPoints(window(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT FormClientObject::label_place(const TLabel* label) const {
    return label_rect(label);
}

// Takes no child id, so it checks the window itself and does not go through on_child.
HRESULT FormClientObject::get_accParent(IDispatch** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (window() == nullptr) return gone;
    IAccessible* system = standard();
    return system != nullptr ? system->get_accParent(out) : E_FAIL;
}

// Must count the same two lists that child_of walks, or clients would ask for ids that name
// nothing.
HRESULT FormClientObject::get_accChildCount(long* out) {
    if (out == nullptr) return E_POINTER;
    *out = 0;
    if (window() == nullptr) return gone;
    return guarded([&] {
        *out = static_cast<long>(form_->labels().size() + form_->control_windows().size());
        return S_OK;
    });
}

HRESULT FormClientObject::get_accChild(VARIANT child, IDispatch** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The client area is no child of itself, so its own id is refused as an argument.
    return on_child(
        child, [] { return E_INVALIDARG; },
        // A simple element, no object of its own: the client asks this one by its id.
        [](const TLabel*) { return S_FALSE; },
        [out](IAccessible* object, const VARIANT&) {
            // QueryInterface adds the reference that the client will release.
            return object->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(out));
        });
}

HRESULT FormClientObject::get_accName(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            // One character more than the length, for the terminating null that GetWindowTextW
            // writes.
            std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window())) + 1, L'\0');
            // The count copied leaves out that null, so the title is cut to its real text: for a
            // length of 4 the buffer holds 5 and ends at 4. A failed read gives 0 and an empty
            // title.
            title.resize(static_cast<std::size_t>(
                GetWindowTextW(window(), title.data(), static_cast<int>(title.size()))));
            return answer_text(out, title);
        },
        [out](const TLabel* label) { return answer_text(out, label_name(label)); },
        [out](IAccessible* object, const VARIANT& self) { return object->get_accName(self, out); });
}

HRESULT FormClientObject::get_accValue(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            // `child` names the client area here, so it can go on to the system's object
            // unchanged.
            return system != nullptr ? system->get_accValue(child, out) : E_FAIL;
        },
        [&](const TLabel* label) {
            const std::optional<std::wstring> value = label_value(form_->table_layout(), label);
            // A header or a free label has no value at all, which is told apart from an empty one
            // by the error code.
            return value ? answer_text(out, *value) : DISP_E_MEMBERNOTFOUND;
        },
        [out](IAccessible* object, const VARIANT& self) {
            return object->get_accValue(self, out);
        });
}

HRESULT FormClientObject::get_accDescription(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->get_accDescription(child, out) : E_FAIL;
        },
        [out](const TLabel* label) {
            // Many labels may have no description, so an empty one is S_FALSE and not an empty
            // string.
            return optional_text(out, widen(label->AccessibleDescription()));
        },
        [out](IAccessible* object, const VARIANT& self) {
            return object->get_accDescription(self, out);
        });
}

HRESULT FormClientObject::get_accRole(VARIANT child, VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    return on_child(
        child,
        [out] {
            // The role is fixed here without asking the system's object, so it does not depend on
            // that object being made.
            set_child(out, ROLE_SYSTEM_CLIENT);
            return S_OK;
        },
        [&](const TLabel* label) {
            set_child(out, label_role(form_->table_layout(), label));
            return S_OK;
        },
        [out](IAccessible* object, const VARIANT& self) { return object->get_accRole(self, out); });
}

HRESULT FormClientObject::get_accState(VARIANT child, VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->get_accState(child, out) : E_FAIL;
        },
        [&](const TLabel* label) {
            // The label's place and the client area must both be in screen coordinates, as
            // label_state intersects them. Scrolling or moving needs no notice, because everything
            // is worked out afresh at each call.
            set_child(out, label_state(form_->table_layout(), label,
                                       form_->focused_label() == label, label_place(label),
                                       client_rect(), IsWindowVisible(window()) != FALSE));
            return S_OK;
        },
        [out](IAccessible* object, const VARIANT& self) {
            return object->get_accState(self, out);
        });
}

HRESULT FormClientObject::get_accHelp(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            // The system's object speaks for the client area alone; a label has no help and leaves
            // the output null.
            return system != nullptr ? system->get_accHelp(child, out) : E_FAIL;
        },
        [](const TLabel*) { return S_FALSE; },
        [out](IAccessible* object, const VARIANT& self) { return object->get_accHelp(self, out); });
}

// Two outputs, so both pointers are checked before either is written; a label then leaves a null
// file and topic 0.
HRESULT FormClientObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (file == nullptr || topic == nullptr) return E_POINTER;
    *file = nullptr;
    *topic = 0;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->get_accHelpTopic(file, child, topic) : E_FAIL;
        },
        [](const TLabel*) { return S_FALSE; },
        [&](IAccessible* object, const VARIANT& self) {
            return object->get_accHelpTopic(file, self, topic);
        });
}

HRESULT FormClientObject::get_accKeyboardShortcut(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->get_accKeyboardShortcut(child, out) : E_FAIL;
        },
        [](const TLabel*) { return S_FALSE; },
        [out](IAccessible* object, const VARIANT& self) {
            // A control's shortcut comes from its own object, under that object's id for itself.
            return object->get_accKeyboardShortcut(self, out);
        });
}

HRESULT FormClientObject::get_accDefaultAction(VARIANT child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            // Labels have no default action to name, in step with accDoDefaultAction, which
            // refuses them.
            return system != nullptr ? system->get_accDefaultAction(child, out) : E_FAIL;
        },
        [](const TLabel*) { return S_FALSE; },
        [out](IAccessible* object, const VARIANT& self) {
            return object->get_accDefaultAction(self, out);
        });
}

// A cell takes the focus only from the form's table keys, which know where the keyboard came
// from and where it goes next, as UI Automation's SetFocus leaves it (form_element.cpp).
HRESULT FormClientObject::accSelect(long flags, VARIANT child) {
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->accSelect(flags, child) : E_FAIL;
        },
        [](const TLabel*) { return DISP_E_MEMBERNOTFOUND; },
        [flags](IAccessible* object, const VARIANT& self) {
            return object->accSelect(flags, self);
        });
}

// Does the steps of on_child by hand, because a control's place is taken from its window handle
// and on_child hands over only its object.
HRESULT FormClientObject::accLocation(long* left, long* top, long* width, long* height,
                                      VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    // Turns edges into the sizes MSAA wants: left 100 and right 180 give a width of 80.
    const auto answer = [&](const RECT& rect) {
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    };
    // The outputs are already zero here, so a lost window or a bad id reports an empty place.
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const std::optional<Child> found = child_of(child);
        if (!found) return E_INVALIDARG;
        if (found->label != nullptr) return answer(label_place(found->label));
        // Neither label nor control means the client area.
        if (found->control == nullptr) return answer(client_rect());
        // The control's window rectangle: Wine 8's and 10's window objects give none.
        RECT rect{};
        // Gives screen coordinates already, so no mapping is needed; if the call fails, the zeroed
        // rectangle is answered.
        GetWindowRect(found->control, &rect);
        return answer(rect);
    });
}

// Only the client area and the controls can act, each through its system object; a label is
// refused with the code for a member it does not have.
HRESULT FormClientObject::accDoDefaultAction(VARIANT child) {
    return on_child(
        child,
        [&] {
            IAccessible* system = standard();
            return system != nullptr ? system->accDoDefaultAction(child) : E_FAIL;
        },
        [](const TLabel*) { return DISP_E_MEMBERNOTFOUND; },
        [](IAccessible* object, const VARIANT& self) { return object->accDoDefaultAction(self); });
}
