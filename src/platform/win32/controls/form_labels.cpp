// The labels on the form's client area: where they stand, their painting, and their tooltips,
// which show a cut caption whole: the mouse's, and the keyboard's for the focused cell.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/focus_tooltip.h"
#include "platform/core/screen_rect.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/form_window_parts.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_label.h"

namespace {

// A tooltip window of the form's, or none where the system cannot make one.
HWND make_tooltip(HWND form) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, instance(), nullptr);
}

}  // namespace

int FormWindow::label_id(const TLabel* label) const {
    const auto found = std::ranges::find(labels_, label);
    return found == labels_.end() ? 0 : static_cast<int>(found - labels_.begin()) + 1;
}

RECT FormWindow::client_rect(const FormItem& item) const {
    return client_rect(item.bounds());
}

RECT FormWindow::client_rect(TRect bounds) const {
    RECT rect{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    OffsetRect(&rect, -scroll_.x, -scroll_.y);
    return rect;
}

RECT FormWindow::screen_rect(const FormItem& item) const {
    RECT rect = client_rect(item);
    if (hwnd_ != nullptr) MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The last label made wins where two overlap, as the last static window made did.
Win32Label* FormWindow::label_at(POINT client) const {
    Win32Label* found = nullptr;
    for (Win32Label* label : labels_) {
        const RECT box = client_rect(*label);
        if (PtInRect(&box, client)) found = label;
    }
    return found;
}

void FormWindow::label_changed(const Win32Label& label, TRect before) {
    if (hwnd_ == nullptr) return;
    const RECT box = client_rect(before);
    InvalidateRect(hwnd_, &box, FALSE);
    const RECT now = client_rect(label);
    if (!EqualRect(&now, &box)) InvalidateRect(hwnd_, &now, FALSE);
}

void FormWindow::label_moved(const Win32Label& label) {
    if (hwnd_ == nullptr) return;
    move_tool(label);
    extent_changed();
}

void FormWindow::move_tool(const Win32Label& label) {
    if (tooltip_ == nullptr) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd_;
    tool.uId = static_cast<UINT_PTR>(label_id(&label));
    tool.rect = client_rect(label);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::update_tool_rects() {
    for (const Win32Label* label : labels_) move_tool(*label);
}

// The labels' boxes, and the dialog face around them; the system controls paint themselves
// (WS_CLIPCHILDREN).
void FormWindow::paint() {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(hwnd_, &painting);
    if (dc == nullptr) return;
    const bool framed = current_cell_ != nullptr && GetFocus() == hwnd_;
    const int saved = SaveDC(dc);
    for (const Win32Label* label : labels_) {
        const RECT box = client_rect(*label);
        RECT shown{};
        if (!IntersectRect(&shown, &box, &painting.rcPaint)) continue;
        label->paint(dc, box, framed && label == current_cell_);
        ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
    }
    FillRect(dc, &painting.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    EndPaint(hwnd_, &painting);
}

// Tooltips are wanted once the mouse is over the window, not for the first frame: a tool of
// its rectangle on the window for each label.
void FormWindow::create_tooltips() {
    tooltip_ = make_tooltip(hwnd_);
    // Without tooltips a cut number still shows in its cell; they are not asked for again.
    if (tooltip_ == nullptr) return;
    for (const Win32Label* label : labels_) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = static_cast<UINT_PTR>(label_id(label));
        tool.rect = client_rect(*label);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Only a caption cut by its box has a tooltip: the whole caption.
void FormWindow::on_tooltip_text(NMTTDISPINFOW& info) {
    const UINT_PTR id = info.hdr.idFrom;
    const Win32Label* label = id >= 1 && id <= labels_.size() ? labels_[id - 1] : nullptr;
    info.szText[0] = L'\0';
    info.lpszText = info.szText;
    if (label == nullptr || !label->cut()) return;
    tooltip_text_ = label->wide_caption();
    info.lpszText = tooltip_text_.data();
}

namespace {

// The keyboard's tooltip has one tool, placed where the program says rather than under the
// mouse.
TTTOOLINFOW focus_tool(HWND form) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = form;
    tool.uId = 1;
    return tool;
}

// Just below the cell, left edges aligned, as the mouse's tooltip shows below the pointer; above
// it where the screen has no room below, and moved in sideways to stay on the screen.
POINT below(const RECT& cell, SIZE tip) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&cell, MONITOR_DEFAULTTONEAREST), &monitor))
        return {cell.left, cell.bottom};
    const RECT& work = monitor.rcWork;
    const LONG top = cell.bottom + tip.cy <= work.bottom ? cell.bottom : cell.top - tip.cy;
    const ScreenRect kept = kept_on_screen(
        {static_cast<int>(cell.left), static_cast<int>(top), static_cast<int>(tip.cx),
         static_cast<int>(tip.cy)},
        {static_cast<int>(work.left), static_cast<int>(work.top),
         static_cast<int>(work.right - work.left), static_cast<int>(work.bottom - work.top)});
    return {kept.left, kept.top};
}

}  // namespace

// A tracked tool of a tooltip of its own, so that the mouse's tooltips, shown and hidden as the
// pointer goes, never take it away.
void FormWindow::focus_moved(const FormItem* focused) {
    if (hwnd_ == nullptr) return;
    const std::optional<std::string> whole =
        ::focus_tooltip(table_, dynamic_cast<const TControl*>(focused));
    TTTOOLINFOW tool = focus_tool(hwnd_);
    if (!whole) {
        if (focus_tooltip_ != nullptr)
            SendMessageW(focus_tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    focus_tooltip_text_ = widen(*whole);
    tool.lpszText = focus_tooltip_text_.data();
    if (focus_tooltip_ == nullptr && !focus_tooltip_tried_) {
        // Without it the cut number still shows in its cell; it is not asked for again.
        focus_tooltip_tried_ = true;
        focus_tooltip_ = make_tooltip(hwnd_);
        if (focus_tooltip_ != nullptr)
            SendMessageW(focus_tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (focus_tooltip_ == nullptr) return;
    SendMessageW(focus_tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    const RECT cell = screen_rect(*focused);
    SendMessageW(focus_tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(cell.left, cell.bottom));
    SendMessageW(focus_tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // Shown, it has its size, and the place follows from it. Where the window stands against
    // the tracked point is the system's to say (Wine's stands a pixel up and to the left of
    // it): the window itself is moved to the place.
    RECT shown{};
    GetWindowRect(focus_tooltip_, &shown);
    const POINT at = below(cell, {shown.right - shown.left, shown.bottom - shown.top});
    if (at.x != shown.left || at.y != shown.top) {
        SetWindowPos(focus_tooltip_, nullptr, at.x, at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
