/*
 * Picks the command for the window's first show: an explicit state wins over the launcher's
 * request.
 */
#include "platform/win32/application/show_command.h"

int show_command(ShowState state, const STARTUPINFOW& startup) {
    switch (state) {
        case ShowState::minimized:
            return SW_SHOWMINNOACTIVE;
        case ShowState::maximized:
            return SW_SHOWMAXIMIZED;
        case ShowState::normal:
            break;
    }
    // Without this flag wShowWindow holds nothing meaningful. Other requests, SW_HIDE among them,
    // end as SW_SHOWNORMAL.
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0) {
        switch (startup.wShowWindow) {
            case SW_SHOWMINNOACTIVE:
                return SW_SHOWMINNOACTIVE;
            case SW_SHOWMAXIMIZED:
                return SW_SHOWMAXIMIZED;
            default:
                break;
        }
    }
    return SW_SHOWNORMAL;
}
