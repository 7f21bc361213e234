/*
 * Fills two tables of function pointers from system libraries, each at the first call of its
 * accessor, and hands out the same table from then on. Pointers stay null when their library does
 * not load, so a caller has to test before it calls.
 */
#include "platform/win32/accessibility/uia_api.h"

#include "platform/win32/controls/look_up.h"

const UiaFunctions& system_uia_functions() {
    // The static's initializer runs once even when threads race for the first call. A failed load
    // is kept as well: the empty table is not filled later.
    static const UiaFunctions functions = [] {
        UiaFunctions found;
        // Kept loaded for the process's life: the elements handed out call into it.
        HMODULE core =
            LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (core == nullptr) return found;
        look_up(core, "UiaReturnRawElementProvider", found.return_raw_element_provider);
        look_up(core, "UiaHostProviderFromHwnd", found.host_provider_from_hwnd);
        look_up(core, "UiaRaiseAutomationEvent", found.raise_automation_event);
        look_up(core, "UiaRaiseNotificationEvent", found.raise_notification_event);
        look_up(core, "UiaDisconnectProvider", found.disconnect_provider);
        return found;
    }();
    return functions;
}

const OleFunctions& system_ole_functions() {
    static const OleFunctions functions = [] {
        OleFunctions found;
        // No FreeLibrary follows, since the table's pointers lead into the library.
        HMODULE automation = LoadLibraryExW(L"OleAut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (automation == nullptr) return found;
        look_up(automation, "SysAllocStringLen", found.alloc_string_len);
        look_up(automation, "SysFreeString", found.free_string);
        look_up(automation, "SafeArrayCreateVector", found.create_vector);
        look_up(automation, "SafeArrayPutElement", found.put_element);
        look_up(automation, "SafeArrayDestroy", found.destroy_array);
        return found;
    }();
    return functions;
}
