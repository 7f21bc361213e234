// The table's keys on the form's own window, as the message loop hands them over: the form
// window takes the keyboard for the cell F6 and the moves make current, which comes wholly into
// view in a window too small for the table, shows the frame the form paints on it, and its cut
// number whole in the keyboard's tooltip; UI Automation and MSAA clients hear each move.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <iterator>
#include <string>

#include "../accessibility/provider_fixture.h"

namespace {

using namespace provider_fixture;

bool wholly_in_client(const TLabel* label, HWND window) {
    const RECT bounds = window_rect(label);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return bounds.left >= client.left && bounds.top >= client.top && bounds.right <= client.right &&
           bounds.bottom <= client.bottom;
}

TEST_F(FormProviderTest, TheFocusedCellScrollsWhollyIntoView) {
    Sheet sheet;
    activate(sheet);
    HWND window = sheet.form.Window().handle();
    // Room for the first column alone: the total's column lies beyond the right edge.
    SetWindowPos(window, nullptr, 0, 0, 130, 110, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_FALSE(wholly_in_client(sheet.cells[1][2], window));
    const std::pair<WPARAM, std::pair<std::size_t, std::size_t>> steps[] = {
        {VK_F6, {0, 0}}, {VK_END, {0, 2}}, {VK_DOWN, {1, 2}}, {VK_HOME, {1, 0}}};
    for (const auto& [key, place] : steps) {
        MSG down{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(sheet.form.Window().pre_translate(down)) << key;
        const TLabel* cell = sheet.cells[place.first][place.second];
        EXPECT_TRUE(keyboard_on(sheet, cell)) << key;
        EXPECT_TRUE(wholly_in_client(cell, window)) << key;
    }
}

// The keyboard's tooltip: its one tool's text, or "" while it is hidden.
std::wstring focus_tooltip_shown(HWND tooltip) {
    if (tooltip == nullptr || !IsWindowVisible(tooltip)) return L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    if (SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) == 0)
        return L"(no tool)";
    wchar_t text[80] = L"";
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(FormProviderTest, ACutNumberShowsWholeBelowTheFocusedCell) {
    Sheet sheet;
    // Too wide for the 30 pixels of its cell; the others fit.
    sheet.cells[0][1]->SetCaption("2147483638");
    sheet.cells[1][1]->SetCaption("-2147483648");
    activate(sheet);
    FormWindow& window = sheet.form.Window();
    const struct {
        WPARAM key;
        std::size_t row;
        std::size_t column;
        const wchar_t* shown;  // "": none
    } steps[] = {
        {VK_F6, 0, 0, L""},
        {VK_RIGHT, 0, 1, L"2147483638"},
        {VK_RIGHT, 0, 2, L""},
        {VK_LEFT, 0, 1, L"2147483638"},
        {VK_DOWN, 1, 1, L"-2147483648"},
        {VK_HOME, 1, 0, L""},
        {VK_UP, 0, 0, L""},
        {VK_RIGHT, 0, 1, L"2147483638"},
    };
    for (const auto& step : steps) {
        MSG down{GetFocus(), WM_KEYDOWN, step.key, 0, 0, {0, 0}};
        EXPECT_TRUE(window.pre_translate(down)) << step.key;
        ASSERT_TRUE(keyboard_on(sheet, sheet.cells[step.row][step.column])) << step.key;
        EXPECT_EQ(focus_tooltip_shown(window.focus_tooltip()), step.shown) << step.key;
    }
    ASSERT_NE(window.focus_tooltip(), nullptr);
    EXPECT_EQ(SendMessageW(window.focus_tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);

    // Just below the cell, left edges aligned.
    RECT tip{};
    GetWindowRect(window.focus_tooltip(), &tip);
    const RECT cell = window_rect(sheet.cells[0][1]);
    EXPECT_EQ(tip.left, cell.left);
    EXPECT_EQ(tip.top, cell.bottom);

    // Leaving the table takes it away, and coming back brings it again.
    MSG escape{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(window.pre_translate(escape));
    EXPECT_EQ(GetFocus(), handle_of(sheet.entry));
    EXPECT_EQ(focus_tooltip_shown(window.focus_tooltip()), L"");
    MSG f6{GetFocus(), WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    EXPECT_TRUE(window.pre_translate(f6));
    EXPECT_EQ(focus_tooltip_shown(window.focus_tooltip()), L"2147483638");

    // Another window takes the focus, and the tooltip with it.
    HWND other = focus_another_window();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(keyboard_on(sheet, sheet.cells[0][1]));
    EXPECT_EQ(focus_tooltip_shown(window.focus_tooltip()), L"");
    DestroyWindow(other);
}

}  // namespace
