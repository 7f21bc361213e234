// The driver's hands on the program: starting it, finding its windows and reading their texts,
// keys and clicks, the clipboard, and the checks every scenario reports through.

#include <cstdio>

#include "driver.h"

namespace driver {

// Raised by check alone and never reset, so one failed check anywhere in a run is enough for wmain
// to return 1. A scenario carries on after a failure, and later checks still report.
int failures = 0;

// Converts in two calls: the first only measures the UTF-8 bytes, the second fills a string of
// that size. One "é" measures 2 bytes. The length is passed explicitly, so no terminating null is
// counted.
std::string narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

void check(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    } else {
        std::printf("ok: %s\n", what.c_str());
    }
    // Redirected output is buffered; flushing after each line keeps the results so far if the
    // driver hangs or is killed.
    std::fflush(stdout);
}

void step(const char* name) {
    std::printf("== %s\n", name);
    std::fflush(stdout);
}

// Polls every 20 ms and asks once more after the last sleep, so 3000 ms means up to 150 tries and
// a final one. Only the sleeps are counted: a slow condition lengthens the wait.
bool wait_for(const std::function<bool()>& condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

std::wstring text_of(HWND hwnd) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    // WM_GETTEXT is sent because GetWindowText does not read a control's text in another process.
    // The timeout keeps a hung program from blocking the driver.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        5000, &copied);
    return {buffer, copied};
}

std::wstring class_of(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

Program::Program(const std::wstring& exe, const std::wstring& arguments, int show) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The default of -1 leaves the flag out, and Windows then ignores wShowWindow.
    if (show >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    // CreateProcessW may write to its command line, so it gets a buffer of its own; the quotes
    // keep a path with spaces in one piece.
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        check(false, "start " + narrow(exe));
        return;
    }
    // Found once shown, as a user first sees it (minimized windows count as shown): the
    // window exists a moment before its show state is set.
    wait_for(
        [this] {
            window = find(L"KorvaneForm", L"Korvane Calculator");
            return window != nullptr && IsWindowVisible(window);
        },
        30000);
    check(window != nullptr, "the window appears");
    WaitForInputIdle(process.hProcess, 5000);
}

Program::~Program() {
    if (process.hProcess == nullptr) return;
    // A wait of 0 only asks whether the program still runs. Termination is asynchronous, hence the
    // second wait.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

// Goes on from the last match, since another running instance can have a window of the same class
// and title; the process id decides.
HWND Program::find(const wchar_t* window_class, const wchar_t* title) const {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, window_class, title)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(found, &pid);
        if (pid == process.dwProcessId) return found;
    }
    return nullptr;
}

std::optional<DWORD> Program::exit_code(int milliseconds) const {
    // An empty result means the process still runs; it is not ended here.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

// GetFocus would see only the driver's own thread, so the program's window thread is asked.
HWND Program::focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

std::vector<Child> children_of(HWND parent) {
    std::vector<Child> children;
    auto* list = &children;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* out = reinterpret_cast<std::vector<Child>*>(data);
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            // The enumeration also visits nested windows; each rectangle is mapped to its direct
            // parent's client area.
            MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
            out->push_back({hwnd, class_of(hwnd), rect});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(list));
    return children;
}

// Modifiers go down first and come up in reverse order, all in one SendInput batch that no other
// input can split. The keys reach whichever window has the keyboard, so activate the program
// first.
void key(WORD vk, bool shift, bool ctrl, bool alt) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (ctrl) add(VK_CONTROL, false);
    if (shift) add(VK_SHIFT, false);
    if (alt) add(VK_MENU, false);
    add(vk, false);
    add(vk, true);
    if (alt) add(VK_MENU, true);
    if (shift) add(VK_SHIFT, true);
    if (ctrl) add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

void press_mouse(const RECT& screen, bool right) {
    // The button events carry no position and act where the cursor is, so it moves first.
    SetCursorPos((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// A left click in the middle of `control`, as the mouse gives it.
void click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    press_mouse(rect, false);
    Sleep(200);
    // Away again: a themed button is drawn otherwise while the mouse is over it.
    SetCursorPos(0, 0);
    Sleep(100);
}

std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Windows may refuse the foreground; the wait then runs out after 3 seconds and the caller is not
// told.
void activate(HWND window) {
    SetForegroundWindow(window);
    wait_for([window] { return GetForegroundWindow() == window; }, 3000);
    Sleep(100);
}

// Waits at most `milliseconds` for a started process, ends it (exit code 9998) if it runs on,
// and gives its exit code.
DWORD finish(const PROCESS_INFORMATION& process, DWORD milliseconds) {
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 9998);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Both handles are closed here, so the caller must not use them again. Program closes its own
    // in its destructor.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

}  // namespace driver
