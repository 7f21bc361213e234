#pragma once

// What a form gives UI Automation beyond its system controls, whose MSAA the system gives: the
// grid of labels as a table and a live region for what the form announces. The accessibility
// room makes it; the controls know it only by this interface, through the maker the application
// installs. A form makes it when a client first asks for the window's UI Automation element, so
// that a start without a screen reader costs nothing; until then nothing listens, and an
// announcement goes nowhere.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

class FormWindow;
class TLabel;

class FormAutomation {
public:
    FormAutomation() = default;
    virtual ~FormAutomation() = default;
    FormAutomation(const FormAutomation&) = delete;
    FormAutomation& operator=(const FormAutomation&) = delete;
    FormAutomation(FormAutomation&&) = delete;
    FormAutomation& operator=(FormAutomation&&) = delete;

    // The answer to WM_GETOBJECT for UI Automation's root object, or none (the system's then).
    virtual std::optional<LRESULT> answer(WPARAM wparam, LPARAM lparam) = 0;
    // Tells a listening screen reader `message`, politely.
    virtual void announce(const std::wstring& message) = 0;
    // The keyboard's focus moved to `cell`, one of the table's, on the form window.
    virtual void focus_changed(const TLabel& cell) = 0;
    // The window is being destroyed: clients still holding its elements get "not available".
    virtual void window_destroyed() = 0;
};

// Makes a form's automation, or none where the system has no UI Automation.
using FormAutomationMaker = std::unique_ptr<FormAutomation> (*)(FormWindow& form);

// Installed once by the application, before its forms are asked; without it a form has no
// UI Automation of its own.
void set_form_automation_maker(FormAutomationMaker maker);
