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

namespace {

// A label's child id, 1 on; 0 for one not the form's.
long id_of(const std::vector<Win32Label*>& labels, const TLabel* label) {
    const auto found = std::ranges::find(labels, label);
    return found == labels.end() ? 0 : static_cast<long>(found - labels.begin()) + 1;
}

}  // namespace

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
        const long id = id_of(labels, next);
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
        const std::vector<Win32Label*>& labels = form_->labels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const RECT place = label_place(labels[i]);
            if (PtInRect(&place, point)) return answer_child(static_cast<long>(i) + 1, out);
        }
        const std::vector<HWND> controls = form_->control_windows();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            RECT place{};
            GetWindowRect(controls[i], &place);
            if (IsWindowVisible(controls[i]) && PtInRect(&place, point))
                return answer_child(static_cast<long>(labels.size() + i) + 1, out);
        }
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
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
            return answer_child(id_of(labels, cell), out);
        HWND focus = GetFocus();
        const std::vector<HWND> controls = form_->control_windows();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (focus == controls[i] || IsChild(controls[i], focus))
                return answer_child(static_cast<long>(labels.size() + i) + 1, out);
        }
        if (focus != window()) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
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
        return answer_child(id_of(labels, *selected), out);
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
