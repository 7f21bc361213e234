#pragma once

// UI Automation's provider side as the program uses it: the interfaces from the system's headers
// (with what older MinGW-w64 headers lack declared below, in this one place) and the functions
// of UIAutomationCore.dll, looked up at run time. The program imports nothing from that library:
// it is loaded only when a client first asks for the form's element, and a function a Windows
// lacks (the notification event, before Windows 10 version 1709) is simply not called.

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationclient.h>

// MinGW-w64 10 (Debian 12): uiautomationcore.h has no Grid, Table, GridItem or TableItem
// provider interfaces, uiautomationclient.h lacks the control type and event identifiers used
// here, and uiautomationcoreapi.h names a parameter `new`, which C++ refuses; MinGW-w64 12
// (Debian 13) has them all and a header that compiles. Declared here as the system declares
// them, only where the headers lack them.
#ifdef __IGridProvider_INTERFACE_DEFINED__
#include <uiautomationcoreapi.h>
#else
#define __IGridProvider_INTERFACE_DEFINED__

#define UIA_E_ELEMENTNOTAVAILABLE 0x80040201
#define UiaAppendRuntimeId 3
#define UiaRootObjectId -25

enum RowOrColumnMajor {
    RowOrColumnMajor_RowMajor = 0,
    RowOrColumnMajor_ColumnMajor = 1,
    RowOrColumnMajor_Indeterminate = 2
};

struct IGridProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                              IRawElementProviderSimple** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowCount(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int* pRetVal) = 0;
};
__CRT_UUID_DECL(IGridProvider, 0xb17d6187, 0x0907, 0x464b, 0xa1, 0x68, 0x0e, 0xf1, 0x7a, 0x15, 0x72,
                0xb1)

struct IGridItemProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Row(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Column(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** pRetVal) = 0;
};
__CRT_UUID_DECL(IGridItemProvider, 0xd02541f1, 0xfb81, 0x4d64, 0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6,
                0xdb, 0xd1)

struct ITableProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(enum RowOrColumnMajor* pRetVal) = 0;
};
__CRT_UUID_DECL(ITableProvider, 0x9c860395, 0x97b3, 0x490a, 0xb5, 0x2a, 0x85, 0x8c, 0xc2, 0x2a,
                0xf1, 0x66)

struct ITableItemProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** pRetVal) = 0;
};
__CRT_UUID_DECL(ITableItemProvider, 0xb9734fa6, 0x771f, 0x4d78, 0x9c, 0x90, 0x25, 0x17, 0x99, 0x93,
                0x49, 0xcd)

#define UIA_TextControlTypeId (50020)
#define UIA_HeaderItemControlTypeId (50035)
#define UIA_TableControlTypeId (50036)
#define UIA_LiveRegionChangedEventId (20024)
#endif

// LiveSetting's polite value, NotificationKind_ActionCompleted and
// NotificationProcessing_MostRecent: plain numbers, which every header version agrees on.
constexpr int uia_live_polite = 1;
constexpr int uia_notification_action_completed = 2;
constexpr int uia_notification_most_recent = 3;
// UIA_AutomationFocusChangedEventId, which every header version agrees on.
constexpr EVENTID uia_focus_changed_event = 20005;

// The provider functions of UIAutomationCore.dll; a function the system lacks is null.
struct UiaFunctions {
    LRESULT(WINAPI* return_raw_element_provider)
    (HWND window, WPARAM wparam, LPARAM lparam, IRawElementProviderSimple* element) = nullptr;
    HRESULT(WINAPI* host_provider_from_hwnd)
    (HWND window, IRawElementProviderSimple** provider) = nullptr;
    HRESULT(WINAPI* raise_automation_event)
    (IRawElementProviderSimple* element, EVENTID id) = nullptr;
    // Windows 10 version 1709 on. The kind and processing are enums of int's size.
    HRESULT(WINAPI* raise_notification_event)
    (IRawElementProviderSimple* element, int kind, int processing, BSTR text,
     BSTR activity) = nullptr;
    // Windows 8 on.
    HRESULT(WINAPI* disconnect_provider)(IRawElementProviderSimple* element) = nullptr;
};

// The system's, loaded from its own folder at the first call; all null without the library.
const UiaFunctions& system_uia_functions();

// The OLE Automation functions the elements use (strings and arrays), from OleAut32.dll, which
// UIAutomationCore loads anyway: looked up rather than imported, so that a start without a
// client loads neither.
struct OleFunctions {
    BSTR(WINAPI* alloc_string_len)(const OLECHAR* text, UINT length) = nullptr;
    void(WINAPI* free_string)(BSTR text) = nullptr;
    SAFEARRAY*(WINAPI* create_vector)(VARTYPE type, LONG low, ULONG count) = nullptr;
    HRESULT(WINAPI* put_element)(SAFEARRAY* array, LONG* index, void* value) = nullptr;
    HRESULT(WINAPI* destroy_array)(SAFEARRAY* array) = nullptr;

    bool complete() const {
        return alloc_string_len != nullptr && free_string != nullptr && create_vector != nullptr &&
               put_element != nullptr && destroy_array != nullptr;
    }
};

// The system's, loaded at the first call.
const OleFunctions& system_ole_functions();
