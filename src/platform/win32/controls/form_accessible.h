#pragma once

// What MSAA sees of a form beyond what the system gives its windows: the form's client object,
// whose children are its labels (which MSAA cannot find as windows of their own) and its control
// windows, and each entry named by its column rather than by the text before it. The
// accessibility room makes them; the controls know them only by these makers, which the
// application installs. Nothing is made, and no library loaded, before a client first asks, so
// that a start without one costs nothing.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

class FormWindow;

// The form's client object, for WM_GETOBJECT with OBJID_CLIENT.
class FormAccessible {
public:
    FormAccessible() = default;
    virtual ~FormAccessible() = default;
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;
    FormAccessible(FormAccessible&&) = delete;
    FormAccessible& operator=(FormAccessible&&) = delete;

    // The answer to the request, or none (the system's then).
    virtual std::optional<LRESULT> answer(WPARAM wparam) = 0;
    // The window is being destroyed: clients still holding the object are told it is gone.
    virtual void window_destroyed() = 0;
};

struct AccessibleMakers {
    // The form's client object, or none where the system has no MSAA.
    std::unique_ptr<FormAccessible> (*form)(FormWindow& form) = nullptr;
    // The answer to `control`'s WM_GETOBJECT with OBJID_CLIENT: the system's own object with
    // `name` as its name, or none.
    std::optional<LRESULT> (*named_control)(HWND control, const std::wstring& name,
                                            WPARAM wparam) = nullptr;
};

// Installed once by the application, before its forms are asked; without it MSAA sees only
// what the system gives.
void set_accessible_makers(AccessibleMakers makers);
const AccessibleMakers& accessible_makers();
