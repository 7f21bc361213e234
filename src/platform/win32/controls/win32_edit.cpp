#include "platform/win32/controls/win32_edit.h"

#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

Win32Edit::Win32Edit(FormWindow& form)
    : Win32Control(form, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {}

void Win32Edit::made() const {
    // No limit of the program's own: the control's maximum.
    SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
}

void Win32Edit::SetBounds(int left, int top, int width, int height) {
    set_bounds({left, top, width, height});
}

void Win32Edit::SetAccessibleName(std::string_view name) {
    set_accessible_name(widen(name));
}

std::string Win32Edit::Text() const {
    return narrow(window_text());
}

void Win32Edit::SetText(std::string_view text) {
    set_window_text(widen(text));
}

int Win32Edit::font_height() const {
    return form().line_height() +
           8 * GetSystemMetricsForDpi(SM_CYBORDER, static_cast<UINT>(form().dpi()));
}

HFONT Win32Edit::control_font() const {
    return form().font(false);
}

void Win32Edit::fonts_changed() {
    send_font(true);
    TRect now = bounds();
    now.height = font_height();
    set_bounds(now);
}
