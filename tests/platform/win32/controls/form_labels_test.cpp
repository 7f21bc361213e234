// The labels the form draws, on its real window in process: the keyboard on a cell is the form
// window's, with the frame the form paints on the current cell only while it has the focus,
// the cell's menu from the Menu key, F6 saying the column, and each move heard by UI Automation
// (a focus event from the cell's element) and by MSAA (EVENT_OBJECT_FOCUS on the form's client
// object, the label's child id); the mouse's tooltips are one tool per label, its rectangle as
// scrolled and scaled.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <tuple>
#include <vector>

#include "../accessibility/provider_fixture.h"
#include "platform/core/t_menus.h"

namespace {

using namespace provider_fixture;

// The focus events MSAA clients hear: the window, the object and the child.
std::vector<std::tuple<HWND, LONG, LONG>> focus_events;

void CALLBACK on_win_event(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child,
                           DWORD /*thread*/, DWORD /*time*/) {
    if (event == EVENT_OBJECT_FOCUS) focus_events.emplace_back(hwnd, object, child);
}

// Out of context, the events come with the messages: handled before anything is checked.
void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;
        DispatchMessageW(&message);
    }
}

// A pixel of the form's window as painted, `at` on its client area.
COLORREF client_pixel(HWND window, POINT at) {
    UpdateWindow(window);
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, at.x, at.y);
    ReleaseDC(window, dc);
    return pixel;
}

RECT on_client(HWND window, RECT screen) {
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&screen), 2);
    return screen;
}

// The open menu's items and its place, read by the menu's own loop; then it is closed.
std::vector<std::wstring> menu_items;
RECT menu_place{};

void CALLBACK read_menu(HWND /*hwnd*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    GetWindowRect(menu, &menu_place);
    auto* items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(items, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        menu_items.emplace_back(text);
    }
    EndMenu();
}

TEST_F(FormProviderTest, TheFormHoldsTheKeyboardOnTheCurrentCellAndSaysSo) {
    set_form_automation_maker([](FormWindow& form) -> std::unique_ptr<FormAutomation> {
        return std::make_unique<FormProvider>(form, with_notifications);
    });
    Sheet sheet;
    TPopupMenu menu;
    menu.Add("Copy", [](TObject* /*Sender*/) {});
    for (const auto& row : sheet.cells)
        for (TLabel* cell : row) sheet.form.SetPopupMenu(*cell, menu);
    activate(sheet);
    FormWindow& window = sheet.form.Window();
    HWND hwnd = window.handle();
    // A client has asked: the provider is there to raise its events.
    SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId));
    ASSERT_NE(window.automation(), nullptr);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, on_win_event,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    pump();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const auto corner = [&](const TLabel* label) {
        const RECT box = on_client(hwnd, window_rect(label));
        return client_pixel(hwnd, {box.left, box.top});
    };
    const struct {
        WPARAM key;
        std::size_t row;
        std::size_t column;
    } steps[] = {{VK_F6, 0, 0}, {VK_RIGHT, 0, 1}, {VK_DOWN, 1, 1}, {VK_END, 1, 2}};
    const TLabel* before = nullptr;
    for (const auto& step : steps) {
        calls.events.clear();
        calls.notifications.clear();
        focus_events.clear();
        EXPECT_TRUE(press(sheet, step.key)) << step.key;
        pump();
        const TLabel* cell = sheet.cells[step.row][step.column];
        ASSERT_TRUE(keyboard_on(sheet, cell)) << step.key;
        EXPECT_EQ(GetFocus(), hwnd) << step.key;
        EXPECT_EQ(corner(cell), ink) << step.key;
        if (before != nullptr) {
            EXPECT_EQ(corner(before), face) << step.key;
        }
        // F6 also says the column it lands in, which a screen reader leaves out of the row.
        if (step.key == VK_F6) {
            EXPECT_EQ(calls.notifications, std::vector<std::wstring>{L"STR column"});
        }
        std::vector<std::wstring> focused;
        for (const auto& [name, event] : calls.events)
            if (event == 20005) focused.push_back(name);
        EXPECT_EQ(focused, std::vector<std::wstring>{widen(cell->Caption())}) << step.key;
        const int child = window.label_id(cell);
        EXPECT_EQ(window.labels()[static_cast<std::size_t>(child - 1)], cell);
        // The system's own for the window itself may come first, as the window takes the focus.
        ASSERT_FALSE(focus_events.empty()) << step.key;
        EXPECT_EQ(focus_events.back(), std::make_tuple(hwnd, LONG{OBJID_CLIENT}, LONG{child}))
            << step.key;
        before = cell;
    }

    // The Menu key opens the current cell's menu just below it.
    menu_items.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, read_menu);
    EXPECT_TRUE(press(sheet, VK_APPS));
    KillTimer(nullptr, timer);
    EXPECT_EQ(menu_items, std::vector<std::wstring>{L"Copy"});
    const RECT cell = window_rect(sheet.cells[1][2]);
    EXPECT_EQ(menu_place.left, cell.left);
    EXPECT_EQ(menu_place.top, cell.bottom);
    MSG release{GetFocus(), WM_KEYUP, VK_APPS, 0, 0, {0, 0}};
    window.pre_translate(release);

    // Another window takes the keyboard, and the frame goes; back, the cell has it again.
    HWND other = focus_another_window();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(keyboard_on(sheet, sheet.cells[1][2]));
    EXPECT_EQ(corner(sheet.cells[1][2]), face);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    EXPECT_TRUE(keyboard_on(sheet, sheet.cells[1][2]));
    EXPECT_EQ(corner(sheet.cells[1][2]), ink);
    DestroyWindow(other);

    // Escape: back to the entry, no cell current, no frame.
    EXPECT_TRUE(press(sheet, VK_ESCAPE));
    EXPECT_EQ(GetFocus(), handle_of(sheet.entry));
    EXPECT_EQ(window.focused_label(), nullptr);
    EXPECT_EQ(corner(sheet.cells[1][2]), face);
    UnhookWinEvent(hook);
    set_form_automation_maker(nullptr);
}

RECT tool_rect(HWND tooltip, HWND window, int id) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window;
    tool.uId = static_cast<UINT_PTR>(id);
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
    return tool.rect;
}

// What the tooltip is told to show for the tool `id`.
std::wstring tooltip_text(FormWindow& window, int id) {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = window.tooltip();
    info.hdr.idFrom = static_cast<UINT_PTR>(id);
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(window.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText != nullptr ? info.lpszText : L"(none)";
}

TEST_F(FormProviderTest, EachLabelHasATooltipToolOfItsRectangleAsScrolledAndScaled) {
    Sheet sheet;
    sheet.cells[0][1]->SetCaption("-2147483648");  // too wide for its 30 pixels
    activate(sheet);
    FormWindow& window = sheet.form.Window();
    HWND hwnd = window.handle();
    SetWindowPos(hwnd, nullptr, 0, 0, 130, 110, SWP_NOMOVE | SWP_NOZORDER);
    MSG move{hwnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    window.pre_translate(move);
    HWND tooltip = window.tooltip();
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0),
              static_cast<LRESULT>(window.labels().size()));
    const auto tools_follow = [&](const char* when) {
        for (const Win32Label* label : window.labels()) {
            const RECT expected = on_client(hwnd, window_rect(label));
            EXPECT_TRUE(same_rect(tool_rect(tooltip, hwnd, window.label_id(label)), expected))
                << when << ": " << label->Caption();
        }
    };
    tools_follow("at the start");
    SendMessageW(hwnd, WM_HSCROLL, SB_LINEDOWN, 0);
    SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_GT(window.scroll_position().x, 0);
    tools_follow("scrolled");
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
    ASSERT_EQ(window.dpi(), 144);
    tools_follow("at 144 dpi");
    sheet.cells[1][0]->SetBounds(0, 0, 30, 13);
    tools_follow("a label moved");
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), 0);

    // Only a cut caption shows, whole.
    const auto id_of = [&window](const TLabel* label) { return window.label_id(label); };
    EXPECT_EQ(tooltip_text(window, id_of(sheet.cells[0][1])), L"-2147483648");
    EXPECT_EQ(tooltip_text(window, id_of(sheet.cells[0][2])), L"");
    EXPECT_EQ(tooltip_text(window, 0), L"");
}

}  // namespace
