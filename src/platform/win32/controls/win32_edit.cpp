#include "platform/win32/controls/win32_edit.h"

#include <commctrl.h>

#include <optional>

#include "platform/core/control_measures.h"
#include "platform/core/handler_boundary.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_accessible.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

Win32Edit::Win32Edit(FormWindow& form)
    : ItemOf(form, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {}

void Win32Edit::made() {
    // No limit of the program's own: the control's maximum.
    SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
    // Named by its column for MSAA, which would otherwise take the text before it.
    SetWindowSubclass(handle(), &Win32Edit::subclass_proc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32Edit::subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR /*id*/, DWORD_PTR data) noexcept {
    const auto* edit =
        reinterpret_cast<const Win32Edit*>(data);  // NOLINT(performance-no-int-to-ptr)
    switch (message) {
        case WM_GETOBJECT: {
            // Compared as the object id it is: a sign-extended LPARAM would not match.
            const auto named = accessible_makers().named_control;
            if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT || named == nullptr ||
                edit->accessible_name().empty())
                break;
            std::optional<LRESULT> answer;
            call_handler([&] { answer = named(hwnd, edit->accessible_name(), wparam); });
            if (answer) return *answer;
            break;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &Win32Edit::subclass_proc, 0);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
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
