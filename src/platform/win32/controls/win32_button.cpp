#include "platform/win32/controls/win32_button.h"

#include "platform/core/handler_boundary.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

Win32Button::Win32Button(FormWindow& form)
    : ItemOf(form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0) {}

std::string Win32Button::Caption() const {
    return narrow(window_text());
}

void Win32Button::SetCaption(std::string_view caption) {
    set_window_text(widen(caption));
}

HFONT Win32Button::control_font() const {
    return form().font(false);
}

void Win32Button::fonts_changed() {
    // Only the font is sent: unlike an entry, a button keeps its size.
    send_font(true);
}

void Win32Button::click() {
    if (!OnClick) return;
    call_handler([this] { OnClick(this); });
}
