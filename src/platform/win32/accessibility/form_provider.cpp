#include "platform/win32/accessibility/form_provider.h"

#include <cstddef>

#include "platform/core/table_layout.h"
#include "platform/win32/accessibility/cell_element.h"
#include "platform/win32/accessibility/form_client.h"
#include "platform/win32/accessibility/live_region_element.h"
#include "platform/win32/accessibility/named_control.h"
#include "platform/win32/accessibility/root_element.h"
#include "platform/win32/accessibility/uia_values.h"
#include "platform/win32/controls/form_window.h"

FormProvider::FormProvider(FormWindow& form, const UiaFunctions& uia)
    : root_(new RootElement(form, uia)), uia_(uia), hwnd_(form.handle()) {}

FormProvider::~FormProvider() {
    // Cut off from the form first, because the release need not destroy the root: a client's
    // reference to it or to any element below keeps it alive.
    disconnect();
    root_->Release();
}

IRawElementProviderSimple* FormProvider::root() const {
    return root_;
}

std::optional<LRESULT> FormProvider::answer(WPARAM wparam, LPARAM lparam) {
    // No value means that UI Automation has no answer to give, either because its function is
    // missing or because the form has no window.
    if (uia_.return_raw_element_provider == nullptr || !root_->available()) return std::nullopt;
    return uia_.return_raw_element_provider(hwnd_, wparam, lparam, root_);
}

// Both ways a screen reader may hear it: the notification event where Windows has it (10
// version 1709 on), and the live region, whose name is the message, changed.
void FormProvider::announce(const std::wstring& message) {
    root_->context().announcement = message;
    if (!root_->available()) return;
    auto* live = new LiveRegionElement(*root_);
    if (uia_.raise_automation_event != nullptr) {
        uia_.raise_automation_event(live, UIA_LiveRegionChangedEventId);
    }
    if (uia_.raise_notification_event != nullptr) {
        BSTR text = make_bstr(message);
        BSTR activity = make_bstr(L"SumResult");
        if (text != nullptr && activity != nullptr) {
            uia_.raise_notification_event(live, uia_notification_action_completed,
                                          uia_notification_most_recent, text, activity);
        }
        free_bstr(text);
        free_bstr(activity);
    }
    live->Release();
}

// The cell's element raises it: the element a client then asks for is the one with the focus.
void FormProvider::focus_changed(const TLabel& cell) {
    if (!root_->available() || uia_.raise_automation_event == nullptr) return;
    const TableLayout& table = root_->table();
    for (std::size_t row = 0; row < table.cells.size(); ++row) {
        for (std::size_t column = 0; column < table.cells[row].size(); ++column) {
            if (table.cells[row][column] != &cell) continue;
            auto* element =
                new CellElement(*root_, static_cast<int>(row), static_cast<int>(column));
            uia_.raise_automation_event(element, uia_focus_changed_event);
            element->Release();
            return;
        }
    }
}

// As UI Automation asks of a window being destroyed: it lets go of the elements it holds, and
// those a client still holds answer that they are gone.
void FormProvider::window_destroyed() {
    // Has to come before disconnect(), after which available() is false and this call would be
    // skipped.
    if (uia_.return_raw_element_provider != nullptr && root_->available()) {
        uia_.return_raw_element_provider(hwnd_, 0, 0, nullptr);
    }
    disconnect();
}

void FormProvider::disconnect() {
    if (root_->context().form == nullptr) return;
    root_->context().form = nullptr;
    if (uia_.disconnect_provider != nullptr) uia_.disconnect_provider(root_);
}

std::unique_ptr<FormAutomation> make_form_automation(FormWindow& form) {
    const UiaFunctions& uia = system_uia_functions();
    // FormElement uses the ole functions without testing each one, so a provider is made only when
    // the table is complete. The other UI Automation functions may be missing and are tested where
    // they are used.
    if (uia.return_raw_element_provider == nullptr || !system_ole_functions().complete())
        return nullptr;
    return std::make_unique<FormProvider>(form, uia);
}

void install_form_automation() {
    set_form_automation_maker(&make_form_automation);
    set_accessible_makers({&make_form_client, &answer_named_control});
}
