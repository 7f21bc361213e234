#pragma once

// The density functions of Windows 10 version 1607 (GetDpiForWindow, GetDpiForSystem,
// GetSystemMetricsForDpi, SystemParametersInfoForDpi), looked up at run time: a program that
// imports them does not start on an older Windows at all. Where they are missing, the answers
// come from the functions every Windows has, at the one density of the whole system (there the
// system scales a window that moves to another screen itself).

#include <windows.h>

struct DpiFunctions {
    UINT(WINAPI* for_window)(HWND) = nullptr;
    UINT(WINAPI* for_system)() = nullptr;
    int(WINAPI* metrics_for_dpi)(int, UINT) = nullptr;
    BOOL(WINAPI* parameters_for_dpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
};

// This Windows' functions, looked up once; those it lacks are null.
const DpiFunctions& system_dpi_functions();

UINT dpi_for_system(const DpiFunctions& functions = system_dpi_functions());
UINT dpi_for_window(HWND window, const DpiFunctions& functions = system_dpi_functions());
int system_metric_for_dpi(int metric, UINT dpi,
                          const DpiFunctions& functions = system_dpi_functions());
// The fonts of window frames and message boxes at `dpi`.
NONCLIENTMETRICSW nonclient_metrics_for_dpi(UINT dpi,
                                            const DpiFunctions& functions = system_dpi_functions());
