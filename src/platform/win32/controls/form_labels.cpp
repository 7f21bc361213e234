// The labels' colours and their tooltips, which show a cut caption whole.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/form_window_parts.h"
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
