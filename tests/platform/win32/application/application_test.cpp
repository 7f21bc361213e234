// The Windows layer's application pieces, in process under Wine: the title rule, the error
// box's text, owner and size, the start-up show state, the message loop's end and a window
// that could not be made.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/application/app_title.h"
#include "platform/win32/application/error_text.h"
#include "platform/win32/application/show_command.h"
#include "platform/win32/application/win32_application.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

namespace {

TEST(AppTitle, FollowsTheExecutablesName) {
    const struct {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\Program Files\\Korvane\\korvane.exe", L"korvane"},
        {L"C:\\Games\\KORVANE.Setup.EXE", L"Korvane"},
        {L"C:\\dir.with.dots\\calc", L"calc"},
        {L"Z:/home/user/build/korvane.exe", L"korvane"},
        {L"C:\\x\\\x00C4RGER.exe", L"\x00C4rger"},
        {L"C:\\x\\.hidden", L""},
        // A first character outside the Basic Multilingual Plane stays whole.
        {L"C:\\x\\\xD835\xDC00"
         L"BC.exe",
         L"\xD835\xDC00"
         L"bc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(title_from_path(c.path), c.title) << narrow(c.path);
    }
}

// One unit of width per UTF-16 unit; a room 40 units wide and two lines high.
TextRoom fixed_room() {
    TextRoom room;
    room.line_width = 40;
    room.width = [](std::wstring_view text) { return static_cast<int>(text.size()); };
    room.fits = [](std::wstring_view text) { return text.size() <= 80; };
    return room;
}

const std::wstring suffix = L"' is not a valid integer value.";

TEST(ErrorText, ShowsAShortMessageAsItIs) {
    const std::wstring message = L"'abc" + suffix;
    EXPECT_EQ(displayed_message(message, fixed_room()), message);
}

TEST(ErrorText, CutsALongQuotedTextInTheMiddleToOneLine) {
    const std::wstring user = std::wstring(100, L'a') + L"\n" + std::wstring(100, L'z');
    const std::wstring shown = displayed_message(L"'" + user + suffix, fixed_room());
    ASSERT_EQ(shown.size(), 40u) << narrow(shown);
    EXPECT_EQ(shown.substr(0, 2), L"'a");
    EXPECT_NE(shown.find(L'\x2026'), std::wstring::npos);
    EXPECT_EQ(shown.substr(shown.size() - suffix.size() - 1), L"z" + suffix);
    // A line break is shown as a symbol, never breaks the box's line.
    const std::wstring broken = displayed_message(L"'a\nb" + suffix, fixed_room());
    EXPECT_EQ(broken,
              L"'a\x21B5"
              L"b" +
                  suffix);
}

TEST(ErrorText, NeverSplitsASurrogatePair) {
    std::wstring user;
    for (int i = 0; i < 60; ++i) user += L"\xD83D\xDE00";
    const std::wstring shown = displayed_message(L"'" + user + suffix, fixed_room());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool high = shown[i] >= 0xD800 && shown[i] <= 0xDBFF;
        const bool low = shown[i] >= 0xDC00 && shown[i] <= 0xDFFF;
        if (high) {
            ASSERT_LT(i + 1, shown.size());
            EXPECT_TRUE(shown[i + 1] >= 0xDC00 && shown[i + 1] <= 0xDFFF) << i;
        }
        if (low) {
            EXPECT_TRUE(i > 0 && shown[i - 1] >= 0xD800 && shown[i - 1] <= 0xDBFF) << i;
        }
    }
}

TEST(ErrorText, KeepsTheSentenceLeftToRightAroundRightToLeftText) {
    const struct {
        std::wstring user;
        std::wstring shown;
    } cases[] = {
        // Hebrew, Arabic digits, an isolate of its own and a stray pop, an override,
        // right-to-left outside the Basic Multilingual Plane (Phoenician).
        {L"\x05E9\x05DC\x05D5\x05DD", L"\x2068\x05E9\x05DC\x05D5\x05DD\x2069"},
        {L"\x0661\x0662", L"\x2068\x0661\x0662\x2069"},
        {L"\x2067x", L"\x2068\x2067x\x2069\x2069"},
        {L"x\x2069", L"\x2068\x2068x\x2069\x2069"},
        {L"\x202Ex", L"\x2068\x202Ex\x2069"},
        {L"\xD802\xDD00", L"\x2068\xD802\xDD00\x2069"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayed_message(L"'" + c.user + suffix, fixed_room()),
                  L"\x200E'" + c.shown + suffix)
            << narrow(c.user);
    }
    // Left-to-right text, even outside the Basic Multilingual Plane, is left alone.
    const std::wstring plain = L"'\xD834\xDD1E" + suffix;
    EXPECT_EQ(displayed_message(plain, fixed_room()), plain);
}

TEST(ShowCommand, CommandLineFirstThenTheLauncher) {
    STARTUPINFOW none{};
    STARTUPINFOW minimized{};
    minimized.dwFlags = STARTF_USESHOWWINDOW;
    minimized.wShowWindow = SW_SHOWMINNOACTIVE;
    STARTUPINFOW maximized = minimized;
    maximized.wShowWindow = SW_SHOWMAXIMIZED;
    STARTUPINFOW hidden = minimized;
    hidden.wShowWindow = SW_HIDE;
    STARTUPINFOW unflagged = maximized;
    unflagged.dwFlags = 0;
    EXPECT_EQ(show_command(ShowState::normal, none), SW_SHOWNORMAL);
    EXPECT_EQ(show_command(ShowState::normal, minimized), SW_SHOWMINNOACTIVE);
    EXPECT_EQ(show_command(ShowState::normal, maximized), SW_SHOWMAXIMIZED);
    EXPECT_EQ(show_command(ShowState::normal, hidden), SW_SHOWNORMAL);
    EXPECT_EQ(show_command(ShowState::normal, unflagged), SW_SHOWNORMAL);
    EXPECT_EQ(show_command(ShowState::minimized, maximized), SW_SHOWMINNOACTIVE);
    EXPECT_EQ(show_command(ShowState::maximized, minimized), SW_SHOWMAXIMIZED);
}

// A cut at every width: never half a surrogate pair, whether the pairs start at an even or an
// odd unit, and around the ellipsis the pairs are whole.
TEST(ErrorText, NeverSplitsASurrogatePairAtAnyCut) {
    const auto whole_pairs = [](const std::wstring& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
            const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
            if (high && (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF))
                return false;
            if (low && (i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF)) return false;
        }
        return true;
    };
    std::wstring pairs;
    for (int i = 0; i < 30; ++i) pairs += L"\xD83D\xDE00";
    for (const std::wstring& user : {pairs, L"x" + pairs, L"xy" + pairs + L"z"}) {
        for (int line_width = 1; line_width <= 80; ++line_width) {
            TextRoom room;
            room.line_width = line_width;
            room.width = [](std::wstring_view text) { return static_cast<int>(text.size()); };
            room.fits = [](std::wstring_view) { return false; };
            for (const std::wstring& message : {L"'" + user + L"'", user}) {
                const std::wstring shown = displayed_message(message, room);
                EXPECT_TRUE(whole_pairs(shown)) << narrow(message) << " at " << line_width;
            }
        }
    }
}

TEST(MessageLoop, EndsWithTheQuitCodeOrAFailure) {
    // Two messages, then WM_QUIT with exit code 3.
    int given = 0;
    std::vector<UINT> dispatched;
    const int quit = run_message_loop(
        [&given](MSG& message) {
            ++given;
            message.message = given < 3 ? WM_USER : WM_QUIT;
            message.wParam = given < 3 ? 42 : 3;
            return given < 3 ? TRUE : FALSE;
        },
        [&dispatched](MSG& message) { dispatched.push_back(message.message); });
    EXPECT_EQ(quit, 3);
    EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER, WM_USER}));
    // The system fails to deliver: the last message's parameters are no exit code.
    given = 0;
    dispatched.clear();
    const int failed = run_message_loop(
        [&given](MSG& message) {
            ++given;
            if (given > 1) return -1;
            message.message = WM_USER;
            message.wParam = 0;
            return TRUE;
        },
        [&dispatched](MSG& message) { dispatched.push_back(message.message); });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dispatched.size(), 1u);
}

// Every message box this thread opens, as it is activated: its owner, its frame, its monitor's
// work area and its text; then it is closed with OK.
struct Box {
    HWND owner;
    RECT frame;
    RECT screen;
    std::wstring text;
};
std::vector<Box> boxes;

LRESULT CALLBACK watch_boxes(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        auto* const box = reinterpret_cast<HWND>(wparam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring(name) == L"#32770") {
            Box seen{GetWindow(box, GW_OWNER), {}, {}, {}};
            GetWindowRect(box, &seen.frame);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof(monitor);
            GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
            seen.screen = monitor.rcMonitor;
            EnumChildWindows(
                box,
                [](HWND child, LPARAM data) -> BOOL {
                    wchar_t child_class[16] = {};
                    GetClassNameW(child, child_class, 16);
                    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
                    if (std::wstring(child_class) == L"Static" &&
                        (style & SS_TYPEMASK) != SS_ICON) {
                        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1,
                                          L'\0');
                        text.resize(static_cast<std::size_t>(
                            GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
                        if (!text.empty()) *reinterpret_cast<std::wstring*>(data) = text;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen.text));
            boxes.push_back(seen);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

class BoxWatcher {
public:
    BoxWatcher() : hook_(SetWindowsHookExW(WH_CBT, watch_boxes, nullptr, GetCurrentThreadId())) {
        boxes.clear();
    }
    ~BoxWatcher() { UnhookWindowsHookEx(hook_); }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    BoxWatcher(BoxWatcher&&) = delete;
    BoxWatcher& operator=(BoxWatcher&&) = delete;

private:
    HHOOK hook_;
};

void drop_quit() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST(ErrorBox, IsOwnedByTheActiveWindow) {
    TForm form;
    form.NewEdit();
    form.Loaded();
    HWND main_window = form.Window().handle();
    ShowWindow(main_window, SW_SHOWNORMAL);
    HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    Win32Application application;
    {
        const BoxWatcher watcher;
        SetActiveWindow(other);
        ASSERT_EQ(GetActiveWindow(), other);
        application.show_error("korvane", "'x' is not a valid integer value.", &form);
        SetActiveWindow(main_window);
        ASSERT_EQ(GetActiveWindow(), main_window);
        application.show_error("korvane", "'y' is not a valid integer value.", &form);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, other);
    EXPECT_EQ(boxes[1].owner, main_window);
    DestroyWindow(other);
    DestroyWindow(main_window);
    drop_quit();
}

TEST(ErrorBox, FitsTheScreenWhateverTheText) {
    TForm form;
    form.Loaded();
    ShowWindow(form.Window().handle(), SW_SHOWNORMAL);
    SetActiveWindow(form.Window().handle());
    Win32Application application;
    for (const std::size_t digits : {200U, 1000U, 2000U}) {
        std::string number;
        for (std::size_t i = 0; i < digits; ++i) number += static_cast<char>('0' + (i % 10));
        std::string words;
        for (std::size_t i = 0; i < digits / 6; ++i) words += "12345 ";
        for (const std::string& user : {number, words}) {
            {
                const BoxWatcher watcher;
                application.show_error("korvane", "'" + user + "' is not a valid integer value.",
                                       &form);
            }
            ASSERT_EQ(boxes.size(), 1u) << digits;
            const Box& box = boxes.front();
            EXPECT_GE(box.frame.left, box.screen.left) << digits << " " << narrow(box.text);
            EXPECT_GE(box.frame.top, box.screen.top) << digits;
            EXPECT_LE(box.frame.right, box.screen.right) << digits;
            EXPECT_LE(box.frame.bottom, box.screen.bottom) << digits;
            // A number too long for one line is cut; words wrap.
            if (user == number) {
                EXPECT_LT(box.text.size(), user.size()) << digits;
            }
        }
    }
    DestroyWindow(form.Window().handle());
    drop_quit();
}

// Fails the making of the form's window.
LRESULT CALLBACK fail_form(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[32] = {};
        GetClassNameW(reinterpret_cast<HWND>(wparam), name, 32);
        if (std::wstring(name) == L"KorvaneForm") return 1;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(Win32Application, ReportsAWindowThatCouldNotBeMadeOnceAndEnds) {
    HHOOK hook = SetWindowsHookExW(WH_CBT, fail_form, nullptr, GetCurrentThreadId());
    TForm form;
    form.NewEdit();
    form.NewButton();
    form.Loaded();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(form.Window().creation_error().has_value());
    Win32Application application;
    int exit_code = 0;
    {
        const BoxWatcher watcher;
        exit_code = application.run(&form, ShowState::normal);
    }
    EXPECT_EQ(exit_code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(L"The window could not be opened.", 0), 0u)
        << narrow(boxes[0].text);
    EXPECT_EQ(
        window_failure_text(ERROR_NOT_ENOUGH_MEMORY).rfind(L"The window could not be opened. ", 0),
        0u);
    EXPECT_GT(window_failure_text(ERROR_NOT_ENOUGH_MEMORY).size(), window_failure_text(0).size());
}

}  // namespace
