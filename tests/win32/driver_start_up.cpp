// How the window starts: the show states it is asked for and the ways it ends from them
// (show-states), on a screen too small for its designed place (small-screen), at 144 dpi
// (dpi-144).

#include <algorithm>
#include <string>

#include "driver.h"

namespace driver {

// The four blocks start their own Program, each in a different show state, and end it in a
// different way: WM_CLOSE, Alt+F4, SC_CLOSE and the end of the session. Reading exit_code inside
// the block means a start must have ended before the next one begins.
void scenario_show_states(const std::wstring& exe) {
    {
        step("-iconic");
        Program program(exe, L"-iconic");
        check(program.window && IsIconic(program.window), "minimized");
        ShowWindow(program.window, SW_RESTORE);
        // A minimized window's rectangle is not its normal place, so the restore gets time to
        // finish before the frame is read.
        Sleep(300);
        RECT frame{};
        GetWindowRect(program.window, &frame);
        check(!IsIconic(program.window) && frame.left == 203 && frame.top == 103,
              "restored to its normal place");
        PostMessageW(program.window, WM_CLOSE, 0, 0);
        check(program.exit_code() == 0U, "exit code 0");
    }
    {
        step("-maximized");
        Program program(exe, L"-maximized");
        check(program.window && IsZoomed(program.window), "maximized");
        // The key press goes to the active window, so the program must be in front before Alt+F4.
        activate(program.window);
        key(VK_F4, false, false, true);
        check(program.exit_code() == 0U, "Alt+F4 ends it with exit code 0");
    }
    {
        step("a shortcut set to run minimized");
        // The command line is empty here: the show state comes only from the start-up show
        // command.
        Program program(exe, L"", SW_SHOWMINNOACTIVE);
        check(program.window && IsIconic(program.window), "minimized");
        // The taskbar's close: the system menu's Close.
        PostMessageW(program.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        check(program.exit_code() == 0U, "closed from the taskbar with exit code 0");
    }
    {
        step("a shortcut set to run maximized");
        Program program(exe, L"", SW_SHOWMAXIMIZED);
        check(program.window && IsZoomed(program.window), "maximized");
        // The session ends.
        DWORD_PTR answer = 0;
        // Sent, because the answer is needed, but with a limit of 5 seconds so that a hung program
        // cannot block the test. If no answer comes, `answer` stays 0 and the check fails.
        SendMessageTimeoutW(program.window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        check(answer == TRUE, "agrees to end the session");
        PostMessageW(program.window, WM_ENDSESSION, TRUE, 0);
        check(program.exit_code() == 0U, "ends with the session, exit code 0");
    }
}

// This tells something only where the work area ends left of 688 (203 + 485), the designed right
// edge. With a work area 640 wide from 0, the frame must start at 640 - 485 = 155.
void scenario_small_screen(const std::wstring& exe) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame 485 x 249");
    check(frame.right == work.right && frame.left == work.right - 485,
          "moved left just enough: at " + std::to_string(frame.left));
    // The top stays at 103 while the frame fits below it: a work area ending at 480 gives min(103,
    // 231) = 103, one ending at 300 gives 51.
    check(frame.top == std::min(103L, work.bottom - 249L), "top at " + std::to_string(frame.top));
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    check(program.exit_code() == 0U, "exit code 0");
}

// The frame keeps its size while the controls grow, so the scale must be measured first and then
// used to look up each label.
void scenario_dpi(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    const UINT dpi = GetDpiForWindow(program.window);
    check(dpi == 144, "the window at 144 dpi, found " + std::to_string(dpi));
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame stays 485 x 249");
    // The places scale by the font's line height over 13: find it from the SUM button.
    const Form unscaled(program.window);
    HWND sum = nullptr;
    // Places cannot be used before the scale is known, so the button is found by its window class.
    // The last Button in the list is taken.
    for (const Child& child : unscaled.children)
        if (child.window_class == L"Button") sum = child.hwnd;
    RECT sum_rect{};
    GetWindowRect(sum, &sum_rect);
    MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&sum_rect), 2);
    // SUM is designed at left 400 in client coordinates, so a left edge of 600 means a scale of
    // 1.5.
    const double scale = sum_rect.left / 400.0;
    check(scale > 1.3, "controls scaled by " + std::to_string(scale));
    const Form form(program.window, scale);
    bool all = true;
    const std::vector<Label> labels = labels_of(program.window);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 6; ++c) {
            const std::optional<Label> cell = label_in(labels, columns[c], row_tops[r], scale);
            // One wrong cell keeps `all` false to the end. `cell` is tested before it is
            // dereferenced, so a missing label counts as a failure.
            all = all && cell && cell->value == std::to_wstring(costs[r][c]);
        }
    }
    check(all, "every cell at its scaled place");
    const LONG_PTR style = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0,
          "scroll bars reach what the frame cannot show");
    // A column header is as large as its text: a bold font scaled up makes it larger.
    const std::optional<Label> str = label_in(labels, 100, 5, scale);
    // A missing header gives an empty rectangle, which fails the size check below.
    const RECT header = str ? str->screen : RECT{};
    check(header.bottom - header.top >= 18 && header.right - header.left > 30 * 1.3,
          "the header STR: grows with its font");
    screenshot(program.window, shots, L"window-144dpi");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    check(program.exit_code() == 0U, "exit code 0");
}

}  // namespace driver
