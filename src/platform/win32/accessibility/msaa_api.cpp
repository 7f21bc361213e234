#include "platform/win32/accessibility/msaa_api.h"

#include <optional>

#include "platform/win32/controls/look_up.h"

const MsaaFunctions& system_msaa_functions() {
    static const MsaaFunctions functions = [] {
        MsaaFunctions found;
        // Kept loaded for the process's life: the objects handed out call into them.
        HMODULE accessibility =
            LoadLibraryExW(L"OleAcc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        HMODULE com = LoadLibraryExW(L"Ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (accessibility == nullptr || com == nullptr) return found;
        look_up(accessibility, "LresultFromObject", found.lresult_from_object);
        look_up(accessibility, "CreateStdAccessibleObject", found.create_std_accessible_object);
        look_up(accessibility, "AccessibleObjectFromWindow", found.accessible_object_from_window);
        look_up(com, "CoInitializeEx", found.co_initialize_ex);
        look_up(com, "CoDisconnectObject", found.co_disconnect_object);
        return found;
    }();
    return functions;
}

std::optional<LRESULT> msaa_answer(const MsaaFunctions& msaa, WPARAM wparam, IAccessible* object) {
    if (msaa.lresult_from_object == nullptr) return std::nullopt;
    // LresultFromObject marshals the object for the client, which needs COM on this, the
    // window's, thread: a single-threaded apartment, whose calls come through the message loop.
    // Never undone: the objects handed out may be called until the process ends.
    thread_local const bool com_ready = [&msaa] {
        const HRESULT result =
            msaa.co_initialize_ex != nullptr
                ? msaa.co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
                : E_NOTIMPL;
        // Set up already, in whichever apartment: LresultFromObject works in either.
        return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }();
    if (!com_ready) return std::nullopt;
    const LRESULT answer = msaa.lresult_from_object(__uuidof(IAccessible), wparam, object);
    if (answer <= 0) return std::nullopt;
    return answer;
}
