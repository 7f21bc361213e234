// WM_DPICHANGED as any program may send it, in process: with no suggested frame, or one off
// every screen or larger than any. The controls follow the new density all the same, and the
// frame keeps its size and stays on a screen.

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <optional>

#include "platform/core/t_form.h"
#include "platform/win32/controls/form_window.h"

namespace {

// Whether `frame` lies wholly on the work area of a screen.
bool on_a_screen(const RECT& frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONULL), &monitor)) return false;
    const RECT& work = monitor.rcWork;
    return frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
           frame.bottom <= work.bottom;
}

TEST(FormWindow, TakesADensityChangeFromAnyoneAndStaysOnAScreen) {
    TForm form;
    TLabel* label = form.NewLabel();
    label->SetBounds(10, 10, 40, 13);
    form.SetBounds(100, 80, 485, 249);
    form.Loaded();
    HWND window = form.Window().handle();
    RECT start{};
    GetWindowRect(window, &start);
    ASSERT_TRUE(on_a_screen(start));
    const LONG width = start.right - start.left;
    const LONG height = start.bottom - start.top;
    const RECT on_screen{140, 90, 140 + width, 90 + height};
    const RECT far_off{-32768, -32768, -32768 + width, -32768 + height};
    const RECT larger_than_any{-100000, -100000, 100000, 100000};
    const RECT extreme{LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX};
    const struct {
        const RECT* suggested = nullptr;
        int dpi = 0;
        std::optional<POINT> place;  // where it must stand, if it is known
    } cases[] = {
        {nullptr, 144, POINT{start.left, start.top}},
        {&on_screen, 96, POINT{140, 90}},
        {&far_off, 144, std::nullopt},
        {&larger_than_any, 96, std::nullopt},
        {&extreme, 144, std::nullopt},
    };
    for (const auto& c : cases) {
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(c.suggested));
        RECT frame{};
        GetWindowRect(window, &frame);
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(form.Window().dpi(), c.dpi) << index;
        EXPECT_EQ(label->BoundsRect().width > 40, c.dpi > 96) << index;
        EXPECT_EQ(frame.right - frame.left, width) << index;
        EXPECT_EQ(frame.bottom - frame.top, height) << index;
        EXPECT_TRUE(on_a_screen(frame)) << index << ": " << frame.left << "," << frame.top;
        if (c.place) {
            EXPECT_EQ(frame.left, c.place->x) << index;
            EXPECT_EQ(frame.top, c.place->y) << index;
        }
    }
}

}  // namespace
