// The labels' colours and their tooltips, which show a cut caption whole: the mouse's, and the
// keyboard's for the focused cell.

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

// Tooltips are wanted once the mouse is over the window, not for the first frame.
void FormWindow::create_tooltips() {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance(), nullptr);
    // Without tooltips a cut number still shows in its cell; they are not asked for again.
    if (tooltip_ == nullptr) return;
    for (Win32Control* control : controls_) {
        if (dynamic_cast<Win32Label*>(control) == nullptr) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        if (control->handle() == nullptr) continue;
        tool.uId = reinterpret_cast<UINT_PTR>(control->handle());
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Every label is opaque: its own colour (white, lime) with black text, or the window's.
LRESULT FormWindow::color_label(HDC dc, HWND label) {
    const auto* control = dynamic_cast<Win32Label*>(control_of(label));
    const std::optional<TColor> color = control != nullptr ? control->Color() : std::nullopt;
    if (!color) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    const COLORREF background = RGB(color->red, color->green, color->blue);
    auto brush = std::ranges::find(brushes_, background, &std::pair<COLORREF, HBRUSH>::first);
    if (brush == brushes_.end()) {
        brush = brushes_.insert(brushes_.end(), {background, CreateSolidBrush(background)});
    }
    SetTextColor(dc, control->text_color());
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(brush->second);
}

// Only a caption cut by its box has a tooltip: the whole caption.
void FormWindow::on_tooltip_text(NMTTDISPINFOW& info) {
    const auto* label = dynamic_cast<Win32Label*>(control_of(pointer_in<HWND>(info.hdr.idFrom)));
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
void FormWindow::focus_moved(HWND focused) {
    if (hwnd_ == nullptr) return;
    const std::optional<std::string> whole =
        ::focus_tooltip(table_, dynamic_cast<const TControl*>(control_of(focused)));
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
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        focus_tooltip_ =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance(), nullptr);
        if (focus_tooltip_ != nullptr)
            SendMessageW(focus_tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (focus_tooltip_ == nullptr) return;
    SendMessageW(focus_tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT cell{};
    GetWindowRect(focused, &cell);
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
