#pragma once

// A function of a system DLL found at run time, for those a Windows older than the program's
// newest may lack: null where it is not there.

#include <windows.h>

template <class Function>
void look_up(HMODULE module, const char* name, Function& function) {
    // GetProcAddress gives every function one type; the cast through a function pointer of no
    // arguments is the documented way to give it its own.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
