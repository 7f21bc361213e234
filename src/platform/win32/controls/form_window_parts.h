#pragma once

// What the files of the form's window share: the program's module, the pointers Windows passes
// in a message's integer parameters, and the keys held down.

#include <windows.h>

#include "platform/core/key_modifiers.h"

inline HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

// Windows passes handles and structures in a message's integer parameters.
template <class Pointer, class Parameter>
Pointer pointer_in(Parameter value) {
    return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr)
}

inline bool key_down(int key) {
    return GetKeyState(key) < 0;
}

// Ctrl, Shift and Alt as they stand for the message being handled.
inline KeyModifiers held_modifiers() {
    return {key_down(VK_CONTROL), key_down(VK_SHIFT), key_down(VK_MENU)};
}
