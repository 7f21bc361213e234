#pragma once

// MSAA's server side as the program uses it: the functions of OleAcc.dll, and the two of
// Ole32.dll it needs beside them, looked up at run time. The program imports neither: they are
// loaded only when a client first asks for an object, as UI Automation's are (uia_api.h).

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <oleacc.h>

#include <optional>

struct MsaaFunctions {
    LRESULT(WINAPI* lresult_from_object)(REFIID iid, WPARAM wparam, IUnknown* object) = nullptr;
    HRESULT(WINAPI* create_std_accessible_object)
    (HWND window, LONG object_id, REFIID iid, void** out) = nullptr;
    HRESULT(WINAPI* accessible_object_from_window)
    (HWND window, DWORD object_id, REFIID iid, void** out) = nullptr;
    HRESULT(WINAPI* co_initialize_ex)(void* reserved, DWORD model) = nullptr;
    HRESULT(WINAPI* co_disconnect_object)(IUnknown* object, DWORD reserved) = nullptr;

    bool complete() const {
        return lresult_from_object != nullptr && create_std_accessible_object != nullptr &&
               accessible_object_from_window != nullptr && co_initialize_ex != nullptr &&
               co_disconnect_object != nullptr;
    }
};

// The system's, loaded from its own folder at the first call; all null without the libraries.
const MsaaFunctions& system_msaa_functions();

// The answer to WM_GETOBJECT with `object`, on a thread where COM is set up (done here, once,
// at the first answer): the reference LresultFromObject gives, or none.
std::optional<LRESULT> msaa_answer(const MsaaFunctions& msaa, WPARAM wparam, IAccessible* object);
