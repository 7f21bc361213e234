#include "platform/win32/controls/win32_control.h"

#include "platform/win32/controls/form_window.h"

Win32Control::Win32Control(FormWindow& form, const wchar_t* window_class, DWORD style,
                           DWORD ex_style)
    : FormItem(form),
      window_class_(window_class),
      style_(WS_CHILD | WS_VISIBLE | style),
      ex_style_(ex_style),
      id_(form.next_control_id()) {}

HWND Win32Control::create() {
    if (creation_tried_ || form().handle() == nullptr) return hwnd_;
    creation_tried_ = true;
    const TRect shown = bounds();
    const POINT origin = form().scroll_position();
    hwnd_ = CreateWindowExW(ex_style_, window_class_, text_.c_str(), style_, shown.left - origin.x,
                            shown.top - origin.y, shown.width, shown.height, form().handle(),
                            // A child window's menu handle is its identifier.
                            // NOLINTNEXTLINE(performance-no-int-to-ptr)
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                            GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ == nullptr) {
        form().creation_failed(GetLastError());
        return nullptr;
    }
    send_font(false);
    made();
    return hwnd_;
}

void Win32Control::moved(TRect /*before*/) {
    reposition();
}

void Win32Control::reposition() {
    if (hwnd_ != nullptr) {
        const TRect shown = bounds();
        const POINT origin = form().scroll_position();
        SetWindowPos(hwnd_, nullptr, shown.left - origin.x, shown.top - origin.y, shown.width,
                     shown.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    form().extent_changed();
}

std::wstring Win32Control::window_text() const {
    if (hwnd_ == nullptr) return text_;
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd_, text.data(), length + 1);
    // Drops the terminator's place, and leaves an empty string if nothing was copied.
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void Win32Control::set_window_text(std::wstring text) {
    text_ = std::move(text);
    if (hwnd_ != nullptr) SetWindowTextW(hwnd_, text_.c_str());
}

void Win32Control::send_font(bool redraw) {
    if (hwnd_ == nullptr) return;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(control_font()),
                 redraw ? TRUE : FALSE);
}
