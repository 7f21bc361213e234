// The form's context menus, opened by the mouse, the Menu key or Shift+F10.

#include <windows.h>

#include <algorithm>

#include "platform/core/handler_boundary.h"
#include "platform/core/t_menus.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/form_window_parts.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_edit.h"
#include "platform/win32/controls/win32_label.h"

void FormWindow::set_popup_menu(FormItem& control, TPopupMenu& menu) {
    popup_menus_.emplace_back(&control, &menu);
}

// A system control's own, or the window's: the label under the mouse, or, from the keyboard
// (no place), the current cell.
void FormWindow::on_context_menu(HWND from, POINT at) {
    FormItem* item = nullptr;
    if (from != hwnd_) {
        item = control_of(from);
    } else if (at.x == -1 && at.y == -1) {
        item = focused_item();
    } else {
        POINT client = at;
        ScreenToClient(hwnd_, &client);
        item = label_at(client);
    }
    if (item != nullptr) show_popup_menu(*item, at);
}

void FormWindow::show_popup_menu(FormItem& control, POINT at) {
    const auto found =
        std::ranges::find(popup_menus_, &control, &std::pair<FormItem*, TPopupMenu*>::first);
    if (found == popup_menus_.end()) return;
    TPopupMenu& menu = *found->second;
    const bool from_keyboard = at.x == -1 && at.y == -1;
    if (from_keyboard) {
        // At the control's bottom left, below it.
        const RECT bounds = screen_rect(control);
        at = {bounds.left, bounds.bottom};
    }
    HMENU shown = CreatePopupMenu();
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
        const TMenuItem& item = *menu.Items()[i];
        std::wstring caption = widen(item.Caption);
        if (!item.ShortCut.empty()) {
            caption += L'\t' + widen(shortcut_label(item.ShortCut));
        }
        AppendMenuW(shown, MF_STRING, i + 1, caption.c_str());
    }
    // From the keyboard, its first item highlighted (context_menu_key).
    if (from_keyboard) PostMessageW(hwnd_, WM_KEYDOWN, VK_DOWN, 0);
    const int chosen = static_cast<int>(TrackPopupMenu(
        shown, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(shown);
    if (chosen <= 0) return;
    TMenuItem* item = menu.Items()[static_cast<std::size_t>(chosen - 1)].get();
    menu.PopupComponent = dynamic_cast<TControl*>(&control);
    call_handler([item] { item->OnClick(item); });
    menu.PopupComponent = nullptr;
}

// Shift+F10 and the Menu key open the focused control's context menu here rather than in the
// system's default handling, which opens an entry's edit menu with no item highlighted: the
// menu's own loop takes a Down key waiting in the queue as it starts, and highlights its first
// item that can be chosen, so that Enter chooses it. A control without a menu (SUM) opens none.
bool FormWindow::context_menu_key(const MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    const bool menu_key =
        message.wParam == VK_APPS || (message.wParam == VK_F10 && key_down(VK_SHIFT));
    if (up && context_key_down_ && (message.wParam == VK_APPS || message.wParam == VK_F10)) {
        // Its release would open the menu again (the Menu key) or the window's menu (F10).
        context_key_down_ = false;
        return true;
    }
    if (!down || !menu_key) return false;
    context_key_down_ = true;
    FormItem* focused = focused_item();
    if (const auto* edit = dynamic_cast<Win32Edit*>(focused)) {
        HWND focus = edit->handle();
        PostMessageW(focus, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), MAKELPARAM(-1, -1));
    } else if (focused != nullptr) {
        show_popup_menu(*focused, {-1, -1});
    }
    return true;
}
