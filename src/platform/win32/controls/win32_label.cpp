#include "platform/win32/controls/win32_label.h"

#include <commctrl.h>

#include "platform/core/control_measures.h"
#include "platform/core/handler_boundary.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/form_window_parts.h"
#include "platform/win32/controls/wide_text.h"

// SS_NOTIFY: the label takes the mouse, so its tooltip and context menu find it.
Win32Label::Win32Label(FormWindow& form)
    : Win32ControlOf(form, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0) {}

void Win32Label::SetBounds(int left, int top, int width, int height) {
    set_bounds({left, top, width, height});
    adjust_bounds();
}

// The text the program set, never the window's: the window's is all another program can reach.
std::string Win32Label::Caption() const {
    return narrow(set_text());
}

// Only the program sets a label's text, so measures take the text it set, and the window takes
// no other (subclass_proc).
void Win32Label::SetCaption(std::string_view caption) {
    std::wstring text = widen(caption);
    if (text == set_text()) return;
    setting_text_ = true;
    set_window_text(std::move(text));
    setting_text_ = false;
    adjust_bounds();
}

void Win32Label::SetColor(TColor color) {
    if (color_ == color) return;
    color_ = color;
    if (created()) InvalidateRect(handle(), nullptr, TRUE);
}

void Win32Label::SetAlignment(TAlignment alignment) {
    // Centred and right-aligned statics break lines at spaces; one line is kept by the caption,
    // which holds no line break, and by the box's height, which shows one line only.
    const DWORD kind = alignment == TAlignment::taCenter         ? SS_CENTER
                       : alignment == TAlignment::taRightJustify ? SS_RIGHT
                                                                 : SS_LEFTNOWORDWRAP;
    change_style(SS_TYPEMASK, kind);
}

void Win32Label::SetAutoSize(bool auto_size) {
    auto_size_ = auto_size;
    adjust_bounds();
}

void Win32Label::SetBold(bool bold) {
    bold_ = bold;
    fonts_changed();
}

void Win32Label::fonts_changed() {
    send_font(true);
    adjust_bounds();
}

HFONT Win32Label::control_font() const {
    return form().font(bold_);
}

int Win32Label::TextWidth() const {
    return form().text_size(set_text(), bold_).cx;
}

bool Win32Label::cut() const {
    return caption_cut(TextWidth(), bounds().width);
}

void Win32Label::adjust_bounds() {
    if (!auto_size_) return;
    const SIZE size = form().text_size(set_text(), bold_);
    const TRect now = bounds();
    if (now.width == size.cx && now.height == size.cy) return;
    set_bounds({now.left, now.top, size.cx, size.cy});
}

void Win32Label::SetSelected(bool selected) {
    selected_ = selected;
    // A cell of the table chosen by a new result: the keyboard goes there when it next enters.
    if (selected) form().table_selection_made();
}

COLORREF Win32Label::text_color() const {
    return color_ ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
}

// Only the form's table keys give a label the focus; it then shows a frame the system's static
// control has none of, and the form its cut caption in the keyboard's tooltip. Its text is the
// program's alone.
void Win32Label::made() {
    SetWindowSubclass(handle(), &Win32Label::subclass_proc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32Label::subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR /*id*/, DWORD_PTR data) noexcept {
    const auto* label =
        reinterpret_cast<const Win32Label*>(data);  // NOLINT(performance-no-int-to-ptr)
    switch (message) {
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            call_handler([&] { label->form().focus_moved(hwnd); });
            break;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            // To another cell, a control or another window; the keyboard's tooltip goes with it.
            call_handler([&] { label->form().focus_moved(pointer_in<HWND>(wparam)); });
            break;
        case WM_SETTEXT:
            // Any text but SetCaption's would show as the program's own.
            if (!label->setting_text_) return FALSE;
            [[fallthrough]];
        case WM_PAINT:
        case WM_ENABLE: {
            // The static control paints a new text at once, outside WM_PAINT: the frame after.
            const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
            if (GetFocus() == hwnd) label->draw_focus_frame();
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &Win32Label::subclass_proc, 0);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

// Two pixels on the box's edges in the text's colour, which the background is chosen to set
// off, so it shows wherever the text does, clear of the text's line in the middle.
void Win32Label::draw_focus_frame() const {
    constexpr int thickness = 2;
    HWND hwnd = handle();
    RECT box{};
    GetClientRect(hwnd, &box);
    HDC dc = GetDC(hwnd);
    HBRUSH ink = CreateSolidBrush(text_color());
    const RECT edges[] = {
        {box.left, box.top, box.right, box.top + thickness},
        {box.left, box.bottom - thickness, box.right, box.bottom},
        {box.left, box.top, box.left + thickness, box.bottom},
        {box.right - thickness, box.top, box.right, box.bottom},
    };
    for (const RECT& edge : edges) FillRect(dc, &edge, ink);
    DeleteObject(ink);
    ReleaseDC(hwnd, dc);
}
