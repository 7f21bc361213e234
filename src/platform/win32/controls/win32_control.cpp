#include "platform/win32/controls/win32_control.h"

#include <cmath>

#include "platform/win32/controls/form_window.h"

namespace {

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

Win32Control::Win32Control(FormWindow& form, const wchar_t* window_class, DWORD style,
                           DWORD ex_style)
    : form_(form),
      hwnd_(CreateWindowExW(ex_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                            form.handle(),
                            // A child window's menu handle is its identifier.
                            // NOLINTNEXTLINE(performance-no-int-to-ptr)
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.next_control_id())),
                            GetModuleHandleW(nullptr), nullptr)) {}

TRect Win32Control::bounds() const {
    const double scale = form_.scale();
    const int left = rounded(left_ * scale);
    const int top = rounded(top_ * scale);
    return {left, top, rounded(right_ * scale) - left, rounded(bottom_ * scale) - top};
}

void Win32Control::set_bounds(TRect bounds) {
    const double scale = form_.scale();
    left_ = bounds.left / scale;
    top_ = bounds.top / scale;
    right_ = (bounds.left + bounds.width) / scale;
    bottom_ = (bounds.top + bounds.height) / scale;
    reposition();
}

void Win32Control::reposition() {
    const TRect shown = bounds();
    const POINT origin = form_.scroll_position();
    SetWindowPos(hwnd_, nullptr, shown.left - origin.x, shown.top - origin.y, shown.width,
                 shown.height, SWP_NOZORDER | SWP_NOACTIVATE);
    form_.extent_changed();
}

std::wstring Win32Control::window_text() const {
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}
