/*
 * A single-line entry whose text is read from the system control once made, and whose height
 * follows the form's font.
 */
#include "platform/win32/controls/win32_edit.h"

#include "platform/core/control_measures.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

Win32Edit::Win32Edit(FormWindow& form)
    : Win32ControlOf(form, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {}

void Win32Edit::made() {
    // No limit of the program's own: the control's maximum.
    SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
}

std::string Win32Edit::Text() const {
    return narrow(window_text());
}

void Win32Edit::SetText(std::string_view text) {
    set_window_text(widen(text));
}

int Win32Edit::font_height() const {
    // The border is measured at the form's own density, to match the line height.
    return entry_height(form().line_height(),
                        system_metric_for_dpi(SM_CYBORDER, static_cast<UINT>(form().dpi())));
}

HFONT Win32Edit::control_font() const {
    return form().font(false);
}

void Win32Edit::fonts_changed() {
    send_font(true);
    // The height is worked out anew from the form's present line height, while left, top and width
    // are kept.
    TRect now = bounds();
    now.height = font_height();
    set_bounds(now);
}
