// The table's keys on the form's own window, as the message loop hands them over: the cell F6
// and the moves give the focus to comes wholly into view in a window too small for the table.

#include "../accessibility/provider_fixture.h"

namespace {

using namespace provider_fixture;

bool wholly_in_client(HWND control, HWND window) {
    RECT bounds{};
    RECT client{};
    GetWindowRect(control, &bounds);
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
    ASSERT_FALSE(wholly_in_client(handle_of(sheet.cells[1][2]), window));
    const std::pair<WPARAM, std::pair<std::size_t, std::size_t>> steps[] = {
        {VK_F6, {0, 0}}, {VK_END, {0, 2}}, {VK_DOWN, {1, 2}}, {VK_HOME, {1, 0}}};
    for (const auto& [key, place] : steps) {
        MSG down{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(sheet.form.Window().pre_translate(down)) << key;
        HWND cell = handle_of(sheet.cells[place.first][place.second]);
        EXPECT_EQ(GetFocus(), cell) << key;
        EXPECT_TRUE(wholly_in_client(cell, window)) << key;
    }
}

}  // namespace
