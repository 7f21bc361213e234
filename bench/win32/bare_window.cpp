// The yardstick for start-up on Windows: a bare window of the calculator's size and place with
// one label, on the same system controls, built the same way (static, the same manifest and
// resources) and shown the same way, the least any Win32 window showing text costs.

#include <windows.h>

namespace {

HBRUSH white = nullptr;

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(white);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    white = CreateSolidBrush(RGB(255, 255, 255));
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, L"MAINICON");
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = L"KorvaneForm";
    window_class.lpfnWndProc = window_proc;
    RegisterClassExW(&window_class);
    HWND window = CreateWindowExW(0, L"KorvaneForm", L"Korvane Calculator",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 203, 103, 485, 249,
                                  nullptr, nullptr, instance, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"66", WS_CHILD | WS_VISIBLE | SS_CENTER, 400, 50,
                                 60, 13, window, nullptr, instance, nullptr);
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"MS Sans Serif");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectW(&font)), FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
