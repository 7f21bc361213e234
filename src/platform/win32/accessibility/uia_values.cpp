/*
 * Builds the strings, variants and arrays handed to UI Automation. The OLE functions are called
 * without null checks, so system_ole_functions() must be complete first.
 */
#include "platform/win32/accessibility/uia_values.h"

#include <cstddef>

namespace {

const OleFunctions& ole() {
    return system_ole_functions();
}

}  // namespace

BSTR make_bstr(const std::wstring& text) {
    return ole().alloc_string_len(text.data(), static_cast<UINT>(text.size()));
}

void free_bstr(BSTR text) {
    ole().free_string(text);
}

void set_bstr(VARIANT& value, const std::wstring& text) {
    value.bstrVal = make_bstr(text);
    // The type is set only on success, so `value` must arrive empty to stay empty on failure.
    if (value.bstrVal != nullptr) value.vt = VT_BSTR;
}

void set_int(VARIANT& value, int number) {
    value.vt = VT_I4;
    value.lVal = number;
}

void set_bool(VARIANT& value, bool yes) {
    value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1.
    value.boolVal = yes ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT append_runtime_id(int number, SAFEARRAY** out) {
    const int id[] = {UiaAppendRuntimeId, number};
    SAFEARRAY* array = ole().create_vector(VT_I4, 0, 2);
    if (array == nullptr) return E_OUTOFMEMORY;
    for (LONG i = 0; i < 2; ++i) {
        // put_element takes a non-const pointer to the number, hence the copy.
        int value = id[i];
        ole().put_element(array, &i, &value);
    }
    *out = array;
    return S_OK;
}

HRESULT unknown_array(const std::vector<IUnknown*>& made, SAFEARRAY** out) {
    SAFEARRAY* array = ole().create_vector(VT_UNKNOWN, 0, static_cast<ULONG>(made.size()));
    HRESULT result = array != nullptr ? S_OK : E_OUTOFMEMORY;
    for (std::size_t i = 0; i < made.size(); ++i) {
        auto index = static_cast<LONG>(i);
        // For VT_UNKNOWN the interface pointer itself is passed, not its address. After a failure
        // the loop goes on, only to release the rest.
        if (SUCCEEDED(result)) result = ole().put_element(array, &index, made[i]);
        made[i]->Release();  // the array holds its own
    }
    if (FAILED(result)) {
        // Also releases the references the array had already taken.
        if (array != nullptr) ole().destroy_array(array);
        return result;
    }
    *out = array;
    return S_OK;
}
