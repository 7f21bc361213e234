// The form's client object (form_client.h) as a tree: navigation, hit testing, the focus and
// the selection, each naming a child as get_accChild does; and the holder that hands it out.

#include <algorithm>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/win32/accessibility/client_children.h"
#include "platform/win32/accessibility/form_client.h"
#include "platform/win32/accessibility/form_element.h"
#include "platform/win32/accessibility/uia_api.h"
#include "platform/win32/accessibility/uia_values.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/win32_label.h"

HRESULT FormClientObject::accNavigate(long direction, VARIANT start, VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const std::optional<Child> from = child_of(start);
        if (!from) return E_INVALIDARG;
        const std::vector<Win32Label*>& labels = form_->labels();
        const auto count = static_cast<long>(labels.size() + form_->control_windows().size());
        if (from->id == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD) return answer_child(1, out);
            if (direction == NAVDIR_LASTCHILD) return answer_child(count, out);
            // Beside the client area stand the window's frame parts: the system's to find.
            IAccessible* system = standard();
            return system != nullptr ? system->accNavigate(direction, start, out) : E_FAIL;
        }
        switch (direction) {
            case NAVDIR_NEXT:
                return answer_child(from->id + 1, out);
            case NAVDIR_PREVIOUS:
                return answer_child(from->id - 1, out);
            case NAVDIR_FIRSTCHILD:
            case NAVDIR_LASTCHILD:
                return S_FALSE;  // a child of the form's has none of its own
            default:
                break;
        }
        if (from->label == nullptr) return S_FALSE;
        const TLabel* next = table_neighbour(form_->table_layout(), from->label, direction);
        const long id = form_->label_id(next);
        return id != 0 ? answer_child(id, out) : S_FALSE;
    });
}

// The label at the point, else the control window there, else the client area itself; nothing
// outside it.
HRESULT FormClientObject::accHitTest(long left, long top, VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const POINT point{left, top};
        const RECT client = client_rect();
        if (!PtInRect(&client, point)) return S_FALSE;
        // The label the mouse would find there.
        POINT on_client = point;
        ScreenToClient(window(), &on_client);
        if (const Win32Label* label = form_->label_at(on_client))
            return answer_child(form_->label_id(label), out);
        const std::vector<Win32Label*>& labels = form_->labels();
        const std::vector<HWND> controls = form_->control_windows();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            RECT place{};
            GetWindowRect(controls[i], &place);
            if (IsWindowVisible(controls[i]) && PtInRect(&place, point))
                return answer_child(static_cast<long>(labels.size() + i) + 1, out);
        }
        set_child(out, CHILDID_SELF);
        return S_OK;
    });
}

// The focused cell, else the control window with the focus, else the client area itself if the
// form has it; nothing when the focus is in no window of the form's.
HRESULT FormClientObject::get_accFocus(VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const std::vector<Win32Label*>& labels = form_->labels();
        if (const Win32Label* cell = form_->focused_label())
            return answer_child(form_->label_id(cell), out);
        HWND focus = GetFocus();
        const std::vector<HWND> controls = form_->control_windows();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (focus == controls[i] || IsChild(controls[i], focus))
                return answer_child(static_cast<long>(labels.size() + i) + 1, out);
        }
        if (focus != window()) return S_FALSE;
        set_child(out, CHILDID_SELF);
        return S_OK;
    });
}

// The selected label (the cheapest total), if one is.
HRESULT FormClientObject::get_accSelection(VARIANT* out) {
    if (out == nullptr) return E_POINTER;
    empty_variant(out);
    if (window() == nullptr) return gone;
    return guarded([&]() -> HRESULT {
        const std::vector<Win32Label*>& labels = form_->labels();
        const auto selected = std::ranges::find_if(labels, &TLabel::Selected);
        if (selected == labels.end()) return S_FALSE;
        return answer_child(form_->label_id(*selected), out);
    });
}

FormClient::FormClient(FormWindow& form, const MsaaFunctions& msaa)
    : object_(new FormClientObject(form, msaa)), msaa_(msaa) {}

FormClient::~FormClient() {
    window_destroyed();
    object_->Release();
}

std::optional<LRESULT> FormClient::answer(WPARAM wparam) {
    if (!connected_) return std::nullopt;
    return msaa_answer(msaa_, wparam, static_cast<IAccessible*>(object_));
}

// Clients in other processes are cut off, and those in this one hear that the window is gone.
void FormClient::window_destroyed() {
    if (!connected_) return;
    connected_ = false;
    object_->disconnect();
    if (msaa_.co_disconnect_object != nullptr)
        msaa_.co_disconnect_object(static_cast<IAccessible*>(object_), 0);
}

std::unique_ptr<FormAccessible> make_form_client(FormWindow& form) {
    const MsaaFunctions& msaa = system_msaa_functions();
    if (!msaa.complete() || !system_ole_functions().complete()) return nullptr;
    return std::make_unique<FormClient>(form, msaa);
}
