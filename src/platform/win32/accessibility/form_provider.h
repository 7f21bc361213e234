#pragma once

// The form's UI Automation elements: the window's own element (a fragment root over what the
// system gives the window and its controls), and under it the grid of labels as a table (Grid
// and Table patterns; its column headers, then each row's header and cells, every cell a
// GridItem and TableItem headed by its row's race and its column's attribute or name) and a
// polite live region that carries what the form announces. The entries, labels and buttons stay
// the system's, described by MSAA. Each kind of element is a class of its own (root_element.h,
// table_element.h, header_elements.h, cell_element.h, live_region_element.h) on a common base
// (form_element.h); this is what the form window knows of them.
//
// The elements are COM objects a client may hold after the window is gone: from then on every
// method answers UIA_E_ELEMENTNOTAVAILABLE. The functions of UIAutomationCore.dll come from a
// table, the system's in the program and a test's own in a test.

#include <memory>

#include "platform/win32/accessibility/uia_api.h"
#include "platform/win32/controls/form_automation.h"

class FormWindow;
class RootElement;

class FormProvider final : public FormAutomation {
public:
    FormProvider(FormWindow& form, const UiaFunctions& uia);
    ~FormProvider() override;
    FormProvider(const FormProvider&) = delete;
    FormProvider& operator=(const FormProvider&) = delete;
    FormProvider(FormProvider&&) = delete;
    FormProvider& operator=(FormProvider&&) = delete;

    std::optional<LRESULT> answer(WPARAM wparam, LPARAM lparam) override;
    void announce(const std::wstring& message) override;
    void focus_changed(const TLabel& cell) override;
    void window_destroyed() override;

    // The window's element; the provider keeps its own reference.
    IRawElementProviderSimple* root() const;

private:
    void disconnect();

    RootElement* root_;
    const UiaFunctions& uia_;
    HWND hwnd_;
};

// The form's automation on the system's UI Automation, or none where the system has none.
std::unique_ptr<FormAutomation> make_form_automation(FormWindow& form);

// Makes every form of the program answer UI Automation with a FormProvider, and MSAA with its
// client object (form_client.h) and its entries named (named_control.h).
void install_form_automation();
