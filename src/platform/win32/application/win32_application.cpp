#include "platform/win32/application/win32_application.h"

#include <windows.h>

#include "platform/win32/application/app_title.h"
#include "platform/win32/application/error_text.h"
#include "platform/win32/application/show_command.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

namespace {

HFONT message_font(HWND owner) {
    const UINT dpi = owner != nullptr ? GetDpiForWindow(owner) : GetDpiForSystem();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The message box's own font, at the density of the screen it opens on.
class MessageFont {
public:
    explicit MessageFont(HWND owner)
        : dc_(GetDC(nullptr)), font_(message_font(owner)), previous_(SelectObject(dc_, font_)) {}
    ~MessageFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    MessageFont(const MessageFont&) = delete;
    MessageFont& operator=(const MessageFont&) = delete;
    MessageFont(MessageFont&&) = delete;
    MessageFont& operator=(MessageFont&&) = delete;

    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

// Half the work area's width and a third of its height leave room for the icon, the button
// and the frame on the smallest screens.
TextRoom message_room(HWND owner, const MessageFont& font) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int width = (monitor.rcWork.right - monitor.rcWork.left) / 2;
    const int height = (monitor.rcWork.bottom - monitor.rcWork.top) / 3;
    HDC dc = font.dc();
    TextRoom room;
    room.line_width = width;
    room.fits = [dc, width, height](std::wstring_view text) {
        RECT needed{0, 0, width, 0};
        DrawTextW(dc, text.data(), static_cast<int>(text.size()), &needed,
                  DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        return needed.right <= width && needed.bottom <= height;
    };
    room.width = [dc](std::wstring_view text) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    return room;
}

}  // namespace

std::string Win32Application::title() const {
    // The full path, however long.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return narrow(title_from_path(path));
}

int Win32Application::run(TForm* main_form, ShowState state) {
    if (main_form != nullptr) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoW(&startup);
        HWND window = main_form->Window().handle();
        ShowWindow(window, show_command(state, startup));
        UpdateWindow(window);
    }
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (main_form != nullptr && main_form->Window().pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void Win32Application::show_error(const std::string& title, const std::string& text,
                                  TForm* main_form) {
    ReleaseCapture();
    // Owned by the window, so it stays over it and disables it while it is open.
    HWND owner = main_form != nullptr ? main_form->Window().handle() : GetActiveWindow();
    std::wstring shown;
    {
        const MessageFont font(owner);
        shown = displayed_message(widen(text), message_room(owner, font));
    }
    MessageBoxW(owner, shown.c_str(), widen(title).c_str(), MB_OK | MB_ICONSTOP);
}

std::unique_ptr<ApplicationPlatform> make_application_platform(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<Win32Application>();
}
