#include "platform/win32/controls/form_automation.h"

#include "platform/win32/controls/form_window.h"

namespace {

FormAutomationMaker installed_maker = nullptr;

// UiaRootObjectId: the object a UI Automation client asks a window for, in WM_GETOBJECT.
constexpr LONG automation_root_object = -25;

}  // namespace

void set_form_automation_maker(FormAutomationMaker maker) {
    installed_maker = maker;
}

std::optional<LRESULT> FormWindow::answer_automation(WPARAM wparam, LPARAM lparam) {
    // Only UI Automation's own request: MSAA's (OBJID_CLIENT and the others) stays the system's.
    if (static_cast<LONG>(lparam) != automation_root_object || hwnd_ == nullptr)
        return std::nullopt;
    if (!automation_ && installed_maker != nullptr) automation_ = installed_maker(*this);
    if (!automation_) return std::nullopt;
    return automation_->answer(wparam, lparam);
}

void FormWindow::announce(const std::wstring& message) {
    if (automation_) automation_->announce(message);
}

void FormWindow::automation_window_destroyed() {
    if (automation_) automation_->window_destroyed();
}
