/*
 * Answers the COM side of an accessible object: its interfaces, lifetime and window handle, with
 * refusals for calls by name and for writing names or values. Two free helpers read a child's
 * number from a VARIANT and hand a text out as a BSTR.
 */
#include "platform/win32/accessibility/accessible_object.h"

#include "platform/win32/accessibility/uia_values.h"

HRESULT AccessibleObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // IUnknown is answered with the same pointer as IAccessible each time, since COM compares
    // those pointers to tell objects apart.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
        *out = static_cast<IOleWindow*>(this);
    } else {
        return E_NOINTERFACE;
    }
    // The reference belongs to the caller, who must release it.
    AddRef();
    return S_OK;
}

ULONG AccessibleObject::Release() {
    // The count is kept in a local, as the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return E_NOTIMPL;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                        LCID /*locale*/, DISPID* /*ids*/) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/, WORD /*flags*/,
                                 DISPPARAMS* /*parameters*/, VARIANT* /*result*/,
                                 EXCEPINFO* /*exception*/, UINT* /*argument_error*/) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::GetWindow(HWND* out) {
    if (out == nullptr) return E_POINTER;
    *out = window();
    return *out != nullptr ? S_OK : gone;
}

HRESULT AccessibleObject::ContextSensitiveHelp(BOOL /*enter*/) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::put_accName(VARIANT /*child*/, BSTR /*name*/) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::put_accValue(VARIANT /*child*/, BSTR /*value*/) {
    return E_NOTIMPL;
}

// Zero, the object itself, is valid, and -1 means no usable number: a VT_I2 of 3 gives 3, a VT_I4
// of -5 or an empty VARIANT gives -1.
long child_id(const VARIANT& child) {
    if (child.vt == VT_I4) return child.lVal >= 0 ? child.lVal : -1;
    if (child.vt == VT_I2) return child.iVal >= 0 ? child.iVal : -1;
    return -1;
}

// The out pointer must not be null, as it is written unchecked.
HRESULT answer_text(BSTR* out, const std::wstring& text) {
    *out = make_bstr(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}
