// End-to-end test of the Windows program, driven from outside as a user or a screen reader
// would, with nothing but what any program may use: it starts korvane.exe, finds its window and
// the controls by their places, reads their texts and fonts, types and clicks, reads colours off
// the screen and the error box off the desktop, and checks how the program ends.
//
//   korvane_driver KORVANE.EXE SCENARIO [SCREENSHOT_FOLDER]
//   korvane_driver SETUP.EXE install LICENSE
//   korvane_driver SETUP.EXE install-pages [SCREENSHOT_FOLDER]
// Scenarios: window, keys, table-keys, show-states, small-screen, dpi-144, command-line, install,
// install-pages.
// Exit code 0 when all checks pass; each failed check is printed.
//
// The scenarios are in driver_*.cpp, what they share in driver.h.

#include "driver.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    // Places, sizes and screenshots in real pixels, as the program (itself per-monitor aware)
    // has them: a driver unaware of density would be handed scaled coordinates at 144 dpi, as
    // Windows does and Wine does from version 10.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 3) {
        std::puts("usage: korvane_driver PROGRAM SCENARIO [SCREENSHOT_FOLDER]");
        return 2;
    }
    const std::wstring exe = argv[1];
    const std::wstring scenario = argv[2];
    const std::wstring shots = argc > 3 ? argv[3] : L"";
    if (scenario == L"window") {
        driver::scenario_window(exe, shots);
    } else if (scenario == L"keys") {
        driver::scenario_keys(exe, shots);
    } else if (scenario == L"table-keys") {
        driver::scenario_table_keys(exe, shots);
    } else if (scenario == L"show-states") {
        driver::scenario_show_states(exe);
    } else if (scenario == L"small-screen") {
        driver::scenario_small_screen(exe);
    } else if (scenario == L"dpi-144") {
        driver::scenario_dpi(exe, shots);
    } else if (scenario == L"command-line") {
        driver::scenario_command_line(exe);
    } else if (scenario == L"install") {
        driver::scenario_install(exe, argc > 3 ? argv[3] : L"");
    } else if (scenario == L"install-pages") {
        driver::scenario_install_pages(exe, shots);
    } else {
        std::puts("unknown scenario");
        return 2;
    }
    std::printf("%s\n", driver::failures == 0 ? "all checks passed" : "some checks failed");
    return driver::failures == 0 ? 0 : 1;
}
