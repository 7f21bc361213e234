#include "platform/win32/application/win32_application.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error_text.h"
#include "platform/win32/accessibility/form_provider.h"
#include "platform/win32/application/app_title.h"
#include "platform/win32/application/show_command.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

namespace {

HFONT message_font(HWND owner) {
    const UINT dpi = owner != nullptr ? dpi_for_window(owner) : dpi_for_system();
    const NONCLIENTMETRICSW metrics = nonclient_metrics_for_dpi(dpi);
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
    // Measured as the box may lay it out: lines broken between words only. A word wider than
    // the room does not fit, whether or not the box would break it.
    room.fits = [dc, width, height](std::u16string_view text) {
        const std::wstring wide(text.begin(), text.end());
        RECT needed{0, 0, width, 0};
        DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &needed,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return needed.right <= width && needed.bottom <= height;
    };
    room.width = [dc](std::u16string_view text) {
        const std::wstring wide(text.begin(), text.end());
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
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

int run_message_loop(const std::function<BOOL(MSG&)>& next,
                     const std::function<void(MSG&)>& dispatch) {
    MSG message{};
    for (;;) {
        const BOOL got = next(message);
        if (got == -1) return 1;
        if (got == 0) return static_cast<int>(message.wParam);
        dispatch(message);
    }
}

std::wstring window_failure_text(DWORD error) {
    std::wstring text = L"The window could not be opened.";
    wchar_t* reason = nullptr;
    const DWORD length =
        error == 0 ? 0
                   : FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0,
                                    // The buffer's address, as documented.
                                    reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    if (length > 0 && reason != nullptr) {
        std::wstring_view said(reason, length);
        while (!said.empty() &&
               (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' '))
            said.remove_suffix(1);
        text += L" ";
        text += said;
    }
    if (reason != nullptr) LocalFree(reason);
    return text;
}

int Win32Application::run(TForm* main_form, ShowState state) {
    if (main_form != nullptr) {
        const FormWindow& form = main_form->Window();
        // Reported once, here, however many of the window's parts failed.
        if (const std::optional<DWORD> error = form.creation_error()) {
            MessageBoxW(nullptr, window_failure_text(*error).c_str(), widen(title()).c_str(),
                        MB_OK | MB_ICONSTOP);
            return 1;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoW(&startup);
        HWND window = form.handle();
        ShowWindow(window, show_command(state, startup));
        UpdateWindow(window);
    }
    return run_message_loop(
        [](MSG& message) { return GetMessageW(&message, nullptr, 0, 0); },
        [main_form](MSG& message) {
            if (main_form != nullptr && main_form->Window().pre_translate(message)) return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        });
}

void Win32Application::show_error(const std::string& title, const std::string& text,
                                  TForm* main_form) {
    ReleaseCapture();
    // Owned by the active window, so it stays over it and disables it while it is open; by the
    // main form when none of ours is active.
    HWND owner = GetActiveWindow();
    if (owner == nullptr && main_form != nullptr) owner = main_form->Window().handle();
    std::wstring shown;
    {
        const MessageFont font(owner);
        const std::wstring wide = widen(text);
        const std::u16string displayed =
            displayed_message(std::u16string(wide.begin(), wide.end()), message_room(owner, font))
                .text;
        shown.assign(displayed.begin(), displayed.end());
    }
    MessageBoxW(owner, shown.c_str(), widen(title).c_str(), MB_OK | MB_ICONSTOP);
}

std::unique_ptr<ApplicationPlatform> make_application_platform(int& /*argc*/, char** /*argv*/) {
    // Forms answer UI Automation with a provider of their own, made when a client first asks.
    install_form_automation();
    return std::make_unique<Win32Application>();
}
