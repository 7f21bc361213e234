// The form's context menu as the system shows it, read in process while it is open: a right
// click on a label (drawn by the form, found by where the click is) opens its menu, a click
// beside it none; an item's shortcut stands after a tab, in the menu's column of shortcuts.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "platform/win32/controls/form_window.h"

namespace {

std::vector<std::wstring> shown_items;

// Run by the menu's own loop: reads the open menu's items, then closes it.
void CALLBACK read_open_menu(HWND /*hwnd*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    auto* items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(items, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        shown_items.emplace_back(text);
    }
    EndMenu();
}

TEST(FormMenus, ARightClickOnALabelShowsItsMenuWithTheShortcutInItsColumn) {
    TForm form;
    TLabel* label = form.NewLabel();
    label->SetBounds(10, 10, 40, 13);
    TPopupMenu menu;
    menu.Add("Copy", [](TObject* /*Sender*/) {});
    menu.Add(
        "Copy Table", [](TObject* /*Sender*/) {}, TShortCut{'C', true, true});
    form.SetPopupMenu(*label, menu);
    form.Loaded();
    HWND window = form.Window().handle();
    ShowWindow(window, SW_SHOWNORMAL);
    const struct {
        POINT client;
        std::vector<std::wstring> shown;
    } cases[] = {
        {{12, 12}, {L"Copy", L"Copy Table\tCtrl+Shift+C"}},
        {{49, 22}, {L"Copy", L"Copy Table\tCtrl+Shift+C"}},
        {{50, 12}, {}},
        {{12, 23}, {}},
    };
    for (const auto& c : cases) {
        POINT at = c.client;
        ClientToScreen(window, &at);
        shown_items.clear();
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, read_open_menu);
        // As the system sends it for a right click on the window's client area.
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                     MAKELPARAM(at.x, at.y));
        KillTimer(nullptr, timer);
        EXPECT_EQ(shown_items, c.shown) << c.client.x << "," << c.client.y;
    }
}

}  // namespace
