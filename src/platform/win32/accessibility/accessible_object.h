#pragma once

// What the program's MSAA objects share: IUnknown, IDispatch answered as the system's own
// objects answer it (no type information: clients call IAccessible directly), IOleWindow for the
// window the object stands for, and the checks every IAccessible method begins with.

#include <atomic>
#include <string>

#include "platform/win32/accessibility/msaa_api.h"

class AccessibleObject : public IAccessible, public IOleWindow {
public:
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;
    AccessibleObject(AccessibleObject&&) = delete;
    AccessibleObject& operator=(AccessibleObject&&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument_error) override;

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

    // A text no client may set.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // With one reference, its maker's.
    AccessibleObject() = default;
    virtual ~AccessibleObject() = default;

    // The window the object stands for, or none once it is gone.
    virtual HWND window() const = 0;

private:
    std::atomic<ULONG> references_{1};
};

// VariantInit's effect, without importing OleAut32 for it.
inline void empty_variant(VARIANT* value) {
    value->vt = VT_EMPTY;
}

// `id` as a VARIANT: a child id, a role or a state.
inline void set_child(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

// The child id a VARIANT names, or -1 for one that names none.
long child_id(const VARIANT& child);

// `text` as a new BSTR in `out`; E_OUTOFMEMORY if it cannot be made.
HRESULT answer_text(BSTR* out, const std::wstring& text);

// What a method answers once its window is gone.
inline constexpr HRESULT gone = CO_E_OBJNOTCONNECTED;
