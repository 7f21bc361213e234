// The form's keys before the dialog manager sees them: the default button, F6 into the table
// and back, and from cell to cell.

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/core/handler_boundary.h"
#include "platform/core/t_menus.h"
#include "platform/core/table_navigation.h"
#include "platform/win32/controls/dpi.h"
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
        const bool ctrl = key_down(VK_CONTROL);
        const bool shift = key_down(VK_SHIFT);
        std::vector<TPopupMenu*> seen;
        for (const auto& [control, menu] : popup_menus_) {
            if (std::ranges::find(seen, menu) != seen.end()) continue;
            seen.push_back(menu);
            for (const auto& item : menu->Items()) {
                const TShortCut key = item->ShortCut;
                if (key.empty() || static_cast<WPARAM>(key.key) != message.wParam ||
                    key.ctrl != ctrl || key.shift != shift)
                    continue;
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

bool FormWindow::in_table() const {
    const auto* label = dynamic_cast<const Win32Label*>(control_of(GetFocus()));
    if (label == nullptr) return false;
    const auto place = table_.place_of(label);
    return place && place->column >= 0;
}

// F6 anywhere in the window; Escape, the arrows, Home and End on a cell. Tab and Shift+Tab on a
// cell go on from the control the table was entered from: the dialog keys take them from there.
bool FormWindow::table_key(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const bool control = key_down(VK_CONTROL);
    const bool plain = !control && !key_down(VK_SHIFT) && !key_down(VK_MENU);
    if (message.wParam == VK_F6 && plain) {
        toggle_table_focus();
        return true;
    }
    if (!in_table()) return false;
    std::optional<TableKey> key;
    switch (message.wParam) {
        case VK_ESCAPE:
            if (!plain) return false;
            toggle_table_focus();
            return true;
        case VK_TAB:
            if (before_table_ != nullptr && IsWindow(before_table_)) SetFocus(before_table_);
            return false;
        case VK_LEFT:
            key = TableKey::left;
            break;
        case VK_RIGHT:
            key = TableKey::right;
            break;
        case VK_UP:
            key = TableKey::up;
            break;
        case VK_DOWN:
            key = TableKey::down;
            break;
        case VK_HOME:
            key = TableKey::home;
            break;
        case VK_END:
            key = TableKey::end;
            break;
        default:
            return false;
    }
    if (key_down(VK_SHIFT) || key_down(VK_MENU)) return false;
    const std::optional<TableMove> move = table_move_for(*key, control);
    if (!move) return false;
    focus_cell(moved_in_table(table_.row_count(), table_.column_count(), table_place_, *move));
    return true;
}

void FormWindow::toggle_table_focus() {
    if (table_.cells.empty() || table_.column_headers.empty()) return;
    if (in_table()) {
        if (before_table_ != nullptr && IsWindow(before_table_)) SetFocus(before_table_);
        return;
    }
    before_table_ = GetFocus();
    // A new result: its selected cell, the cheapest total, rather than the cell last left.
    const std::optional<TableLayout::Place> selected =
        selection_since_visit_ ? table_.selected_place() : std::nullopt;
    selection_since_visit_ = false;
    focus_cell(
        table_entry_place(table_.row_count(), table_.column_count(), selected, table_place_));
    // A screen reader reads the cell it lands on, but not its column.
    announce(widen(table_.entered_column(table_place_.column)));
}

void FormWindow::focus_cell(TableLayout::Place place) {
    table_place_ = clamped_to_table(table_.row_count(), table_.column_count(), place);
    auto* cell =
        dynamic_cast<Win32Control*>(table_.cells[static_cast<std::size_t>(table_place_.row)]
                                                [static_cast<std::size_t>(table_place_.column)]);
    if (cell == nullptr || cell->handle() == nullptr) return;
    // Statics take the focus only when given it, and tell nothing of it: scrolled here.
    SetFocus(cell->handle());
    scroll_into_view(cell->handle());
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
