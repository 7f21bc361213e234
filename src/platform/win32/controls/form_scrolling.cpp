// Scrolling the client area: its scroll bars, the wheel, and a focused control brought into
// view.

#include <windows.h>

#include <algorithm>

#include "platform/core/scroll_into_view.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_item.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

int FormWindow::wheel_pixels(int delta, int line_height, int& remainder) {
    // A notch (WHEEL_DELTA) is three lines; upwards (positive) scrolls towards the top.
    const int total = remainder - delta * 3 * line_height;
    remainder = total % WHEEL_DELTA;
    return total / WHEEL_DELTA;
}

void FormWindow::extent_changed() {
    if (loaded_ && !rescaling_) update_scroll_bars();
}

// Scroll bars show where the client area is smaller than the controls' extent, and scroll them
// all together.
void FormWindow::update_scroll_bars() {
    SIZE extent{0, 0};
    for (const FormItem* control : items_) {
        const TRect bounds = control->bounds();
        extent.cx = std::max(extent.cx, static_cast<LONG>(bounds.left + bounds.width));
        extent.cy = std::max(extent.cy, static_cast<LONG>(bounds.top + bounds.height));
    }
    extent_ = extent;
    // Showing one bar can narrow the client area enough to need the other: the system sends
    // WM_SIZE again, which comes back here.
    RECT client{};
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = std::max(0L, extent.cx - 1);
    info.nPage = static_cast<UINT>(client.right);
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    info.nMax = std::max(0L, extent.cy - 1);
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    scroll_to(scroll_);
}

void FormWindow::scroll_to(POINT position) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    position.x = std::clamp(position.x, 0L, std::max(0L, extent_.cx - client.right));
    position.y = std::clamp(position.y, 0L, std::max(0L, extent_.cy - client.bottom));
    if (position.x == scroll_.x && position.y == scroll_.y) return;
    const int dx = static_cast<int>(scroll_.x - position.x);
    const int dy = static_cast<int>(scroll_.y - position.y);
    scroll_ = position;
    ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(hwnd_, SB_HORZ, static_cast<int>(position.x), TRUE);
    SetScrollPos(hwnd_, SB_VERT, static_cast<int>(position.y), TRUE);
    // The labels' tooltips follow them, and the keyboard's its cell.
    update_tool_rects();
    if (focus_tooltip_ != nullptr) focus_moved(focused_item());
}

void FormWindow::on_scroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
        case SB_LINEUP:
            position -= line_height_;
            break;
        case SB_LINEDOWN:
            position += line_height_;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    scroll_to(bar == SB_HORZ ? POINT{position, scroll_.y} : POINT{scroll_.x, position});
}

// A control that takes the focus while partly hidden scrolls fully into view, by the platform
// core's rule; the client area excludes the scroll bars.
void FormWindow::scroll_into_view(const FormItem& focused) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const ScrollPosition to = scrolled_into_view(
        {static_cast<int>(scroll_.x), static_cast<int>(scroll_.y)}, static_cast<int>(client.right),
        static_cast<int>(client.bottom), focused.bounds());
    scroll_to({to.x, to.y});
}
