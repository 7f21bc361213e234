// The form's keys before the dialog manager sees them: the default button, F6 into the table
// and back, and from cell to cell; and the keyboard focus on the table's cells, which is the
// form window's own.

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/core/handler_boundary.h"
#include "platform/core/t_menus.h"
#include "platform/core/table_navigation.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_automation.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/form_window_parts.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_button.h"
#include "platform/win32/controls/win32_label.h"

bool FormWindow::pre_translate(MSG& message) {
    if (hwnd_ == nullptr || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
    if (!tooltips_tried_ && message.message == WM_MOUSEMOVE) {
        tooltips_tried_ = true;
        create_tooltips();
    }
    if (context_menu_key(message)) return true;
    if (table_key(message)) return true;
    if (message.message == WM_KEYDOWN && message.wParam >= 'A' && message.wParam <= 'Z') {
        const KeyModifiers modifiers = held_modifiers();
        std::vector<TPopupMenu*> seen;
        for (const auto& [control, menu] : popup_menus_) {
            if (std::ranges::find(seen, menu) != seen.end()) continue;
            seen.push_back(menu);
            for (const auto& item : menu->Items()) {
                if (!item->ShortCut.matches(static_cast<char>(message.wParam), modifiers)) continue;
                TMenuItem* chosen = item.get();
                call_handler([chosen] { chosen->OnClick(chosen); });
                return true;
            }
        }
    }
    const bool handled = IsDialogMessageW(hwnd_, &message) != FALSE;
    // The dialog keys set and clear the default style themselves as they move the focus.
    if (handled && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) mark_default();
    return handled;
}

namespace {

FormKey form_key(WPARAM key) {
    switch (key) {
        case VK_F6:
            return FormKey::f6;
        case VK_ESCAPE:
            return FormKey::escape;
        case VK_TAB:
            return FormKey::tab;
        case VK_LEFT:
            return FormKey::left;
        case VK_RIGHT:
            return FormKey::right;
        case VK_UP:
            return FormKey::up;
        case VK_DOWN:
            return FormKey::down;
        case VK_HOME:
            return FormKey::home;
        case VK_END:
            return FormKey::end;
        default:
            return FormKey::other;
    }
}

}  // namespace

// F6 anywhere in the window; Escape, Tab, the arrows, Home and End on a cell, by the platform
// core's rules (table_keyboard.h). Alt turns a key into WM_SYSKEYDOWN, which is no table key.
bool FormWindow::table_key(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const FormKey key = form_key(message.wParam);
    if (key == FormKey::other) return false;
    const TableKeyAnswer answer =
        table_keys_.key(key, held_modifiers(), dynamic_cast<TControl*>(focused_item()));
    if (answer.cell) focus_cell(*answer.cell);
    // Tab goes on from there: the dialog keys take it from the control focused now.
    if (const auto* control = dynamic_cast<Win32Control*>(answer.control);
        control != nullptr && control->handle() != nullptr && IsWindow(control->handle()))
        SetFocus(control->handle());
    if (!answer.announcement.empty()) announce(widen(answer.announcement));
    return answer.handled;
}

// The form window itself takes the focus, if it has it not yet, and the cell is current.
void FormWindow::focus_cell(TableLayout::Place place) {
    auto* cell = dynamic_cast<Win32Label*>(
        table_.cells[static_cast<std::size_t>(place.row)][static_cast<std::size_t>(place.column)]);
    if (cell == nullptr || hwnd_ == nullptr) return;
    if (current_cell_ != nullptr && current_cell_ != cell)
        label_changed(*current_cell_, current_cell_->bounds());
    current_cell_ = cell;
    scroll_into_view(*cell);
    if (GetFocus() == hwnd_) {
        cell_focused();
    } else {
        SetFocus(hwnd_);  // on_focus
    }
}

Win32Label* FormWindow::focused_label() const {
    return hwnd_ != nullptr && GetFocus() == hwnd_ ? current_cell_ : nullptr;
}

FormItem* FormWindow::focused_item() const {
    HWND focus = GetFocus();
    if (focus == nullptr) return nullptr;
    if (focus == hwnd_) return current_cell_;
    return control_of(focus);
}

// The window itself gains the focus for the current cell, or, with none, hands it on to the
// control that last had it; it loses it to another control of its own (the keyboard has left
// the table) or to another window (the cell stays current, for the window's next activation).
void FormWindow::on_focus(bool gained, HWND other) {
    if (gained) {
        if (current_cell_ != nullptr) {
            cell_focused();
        } else if (last_focus_ != nullptr && last_focus_ != hwnd_ && IsWindow(last_focus_)) {
            SetFocus(last_focus_);
        }
        return;
    }
    if (current_cell_ == nullptr) return;
    label_changed(*current_cell_, current_cell_->bounds());
    if (other != nullptr && IsChild(hwnd_, other)) current_cell_ = nullptr;
    focus_moved(control_of(other));
}

// The current cell shows its frame and, if cut, its tooltip; clients of UI Automation and of
// MSAA hear the focus move to it.
void FormWindow::cell_focused() {
    label_changed(*current_cell_, current_cell_->bounds());
    focus_moved(current_cell_);
    if (automation_) automation_->focus_changed(*current_cell_);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, label_id(current_cell_));
}

// The focused push button is the default one, and no other is.
void FormWindow::mark_default() {
    HWND focus = GetFocus();
    for (Win32Control* control : controls_) {
        if (dynamic_cast<Win32Button*>(control) == nullptr || control->handle() == nullptr)
            continue;
        HWND button = control->handle();
        const LONG_PTR kind = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        const LONG_PTR wanted = button == focus ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (kind != wanted) SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
}
