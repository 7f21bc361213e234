#pragma once

// What the form's elements hand UI Automation besides themselves: strings, variants and arrays,
// made with OleAut32's functions looked up at run time (uia_api.h), and the guard that keeps
// anything thrown out of the system's COM code.

#include <string>
#include <vector>

#include "platform/win32/accessibility/uia_api.h"

// Every method's answer once the window is gone.
const HRESULT not_available = static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);

// Nothing thrown may cross into the system's COM code: a failure is an error code.
template <class Body>
HRESULT guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return E_FAIL;
    }
}

// A new BSTR of `text`, the caller's to free; none if out of memory.
BSTR make_bstr(const std::wstring& text);
void free_bstr(BSTR text);

// `value` set to `text`, or left empty if out of memory.
void set_bstr(VARIANT& value, const std::wstring& text);
void set_int(VARIANT& value, int number);
void set_bool(VARIANT& value, bool yes);

// A runtime id of `number` appended to its fragment root's, as UI Automation makes it unique.
HRESULT append_runtime_id(int number, SAFEARRAY** out);

// `made` as a SAFEARRAY of IUnknown in `out`, which holds references of its own: the caller's
// references are released, whether or not the array could be made.
HRESULT unknown_array(const std::vector<IUnknown*>& made, SAFEARRAY** out);
