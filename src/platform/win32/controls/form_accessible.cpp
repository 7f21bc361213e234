// The form's side of MSAA (form_accessible.h): its client object made at the first request, and
// what the object reads of the form.

#include "platform/win32/controls/form_accessible.h"

#include "platform/win32/controls/form_window.h"

namespace {

AccessibleMakers installed_makers;

}  // namespace

void set_accessible_makers(AccessibleMakers makers) {
    installed_makers = makers;
}

const AccessibleMakers& accessible_makers() {
    return installed_makers;
}

std::optional<LRESULT> FormWindow::answer_accessible(WPARAM wparam, LPARAM lparam) {
    // Compared as the object id it is: a sign-extended LPARAM would not match on 64 bits.
    if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT || hwnd_ == nullptr)
        return std::nullopt;
    if (!accessible_ && installed_makers.form != nullptr)
        accessible_ = installed_makers.form(*this);
    if (!accessible_) return std::nullopt;
    return accessible_->answer(wparam);
}

void FormWindow::accessible_window_destroyed() {
    if (accessible_) accessible_->window_destroyed();
}

std::vector<HWND> FormWindow::control_windows() const {
    std::vector<HWND> windows;
    if (hwnd_ == nullptr) return windows;
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (control_of(child) != nullptr) windows.push_back(child);
    }
    return windows;
}
