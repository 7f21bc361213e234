/*
 * Answers density questions through user32.dll's per-density functions where the system has them,
 * and through older calls scaled by hand where it does not. The pointers are looked up once; the
 * functions that need them take the table as a parameter and test it. A window's density falls
 * back to the system's, and that to the screen's device context.
 */
#include "platform/win32/controls/dpi.h"

#include <initializer_list>

#include "platform/win32/controls/look_up.h"

namespace {

UINT device_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    // A missing context or a zero reading gives 96, which keeps the divisor of the scaling below
    // above zero.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void scale_font(LOGFONTW& font, UINT dpi, UINT system) {
    // The sign survives: a height of -12 at 96 becomes -18 at 144.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
}

}  // namespace

const DpiFunctions& system_dpi_functions() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        if (user == nullptr) return found;
        look_up(user, "GetDpiForWindow", found.for_window);
        look_up(user, "GetDpiForSystem", found.for_system);
        look_up(user, "GetSystemMetricsForDpi", found.metrics_for_dpi);
        look_up(user, "SystemParametersInfoForDpi", found.parameters_for_dpi);
        return found;
    }();
    return functions;
}

UINT dpi_for_system(const DpiFunctions& functions) {
    return functions.for_system != nullptr ? functions.for_system() : device_dpi();
}

UINT dpi_for_window(HWND window, const DpiFunctions& functions) {
    if (functions.for_window != nullptr) {
        const UINT dpi = functions.for_window(window);
        // Zero is the answer for an invalid window, null included.
        if (dpi != 0) return dpi;
    }
    return dpi_for_system(functions);
}

int system_metric_for_dpi(int metric, UINT dpi, const DpiFunctions& functions) {
    if (functions.metrics_for_dpi != nullptr) return functions.metrics_for_dpi(metric, dpi);
    // The plain metric is at the system's density: 17 at 96 becomes 26 at 144, as MulDiv rounds
    // 25.5 up.
    return MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi),
                  static_cast<int>(dpi_for_system(functions)));
}

NONCLIENTMETRICSW nonclient_metrics_for_dpi(UINT dpi, const DpiFunctions& functions) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (functions.parameters_for_dpi != nullptr &&
        functions.parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) !=
            FALSE)
        return metrics;
    // Starts afresh, in case the failed call wrote part of the structure.
    metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const UINT system = dpi_for_system(functions);
    // Only the five fonts are converted; sizes such as iCaptionHeight stay at the system's
    // density.
    if (dpi != system) {
        for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont,
                               &metrics.lfMenuFont, &metrics.lfStatusFont, &metrics.lfMessageFont})
            scale_font(*font, dpi, system);
    }
    return metrics;
}
