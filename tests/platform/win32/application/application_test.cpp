// The Windows layer's application pieces, in process under Wine: the title rule on the system's
// case rules, the error box's text, owner and size (the text's rule is tested in the core), the
// start-up show state, the message loop's end and a window that could not be made.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/application/app_title.h"
#include "platform/win32/application/show_command.h"
#include "platform/win32/application/win32_application.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

namespace {

// The title is the last path component up to its first dot, so Setup is dropped from
// KORVANE.Setup.EXE while dots in a directory do not count. The first character keeps its case and
// the rest become lower case: KORVANE gives Korvane, korvane stays as it is. A name that starts
// with a dot leaves an empty title.
TEST(AppTitle, FollowsTheExecutablesName) {
    // The literal with the surrogate pair is split before BC because a \x escape takes in every
    // hexadecimal digit after it, and B is one.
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

// A minimized or maximized state from the command line wins. A normal one lets the launcher's
// wShowWindow decide, except that SW_HIDE is turned into a normal window, so the program never
// starts unseen.
TEST(ShowCommand, CommandLineFirstThenTheLauncher) {
    STARTUPINFOW none{};
    STARTUPINFOW minimized{};
    minimized.dwFlags = STARTF_USESHOWWINDOW;
    minimized.wShowWindow = SW_SHOWMINNOACTIVE;
    STARTUPINFOW maximized = minimized;
    maximized.wShowWindow = SW_SHOWMAXIMIZED;
    STARTUPINFOW hidden = minimized;
    hidden.wShowWindow = SW_HIDE;
    // wShowWindow still says maximized here, but the field only counts while STARTF_USESHOWWINDOW
    // is set, so the expected result is a normal window.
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
            // GetMessageW reports an error as -1, which is not zero, so a loop that only tested
            // for zero would go on with the old message. That message's wParam is 0 and would read
            // as success; the expected exit code is 1.
            if (given > 1) return -1;
            message.message = WM_USER;
            message.wParam = 0;
            return TRUE;
        },
        [&dispatched](MSG& message) { dispatched.push_back(message.message); });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dispatched.size(), 1U);
}

// Every message box this thread opens, as it is activated: its owner, its frame, its monitor's
// work area and its text; then it is closed with OK.
struct Box {
    HWND owner;
    RECT frame;
    RECT screen;
    std::wstring text;
};
// A hook procedure has no parameter for the caller's own data, so what it sees is kept here. The
// list outlives the watcher and can be read after the hook is gone.
std::vector<Box> boxes;

LRESULT CALLBACK watch_boxes(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        auto* const box = reinterpret_cast<HWND>(wparam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        // #32770 is the class of the system's dialogs, message boxes included. Other windows
        // activated on this thread, such as the test's forms, are passed over.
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
                    // The box's icon is a Static control too. The style's type bits tell it from
                    // the one that holds the text.
                    if (std::wstring(child_class) == L"Static" &&
                        (style & SS_TYPEMASK) != SS_ICON) {
                        // One character more than the length makes room for the terminator that
                        // GetWindowTextW writes. Its result leaves the terminator out, so the
                        // resize drops it: a text of 5 takes a buffer of 6 and ends at 5.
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
            // Posted rather than sent, so the box first finishes activating and then closes from
            // its own message loop. Without this show_error would wait for a user.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    // A nonzero result from this hook would prevent the activation, so the answer is left to the
    // next hook.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Watches this thread's boxes for as long as it is in scope. Each new watcher empties the list, so
// a test reads its boxes before it makes another one.
class BoxWatcher {
public:
    BoxWatcher() : hook_(SetWindowsHookExW(WH_CBT, watch_boxes, nullptr, GetCurrentThreadId())) {
        boxes.clear();
    }
    ~BoxWatcher() { UnhookWindowsHookEx(hook_); }
    // A copy would remove the same hook a second time.
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    BoxWatcher(BoxWatcher&&) = delete;
    BoxWatcher& operator=(BoxWatcher&&) = delete;

private:
    HHOOK hook_;
};

// Called after a form's window has been destroyed. A WM_QUIT left in the thread's queue would end
// the next message loop, a message box's included, as soon as it started. The filter takes out no
// other message.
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
    // A window of the system's STATIC class needs no class registration and has no tie to the
    // form, so the form passed to show_error cannot account for it as an owner.
    HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    Win32Application application;
    {
        const BoxWatcher watcher;
        SetActiveWindow(other);
        // Activation can fail, and then the owner checked below would say nothing about the rule,
        // so the test stops here.
        ASSERT_EQ(GetActiveWindow(), other);
        application.show_error("korvane", "'x' is not a valid integer value.", &form);
        SetActiveWindow(main_window);
        ASSERT_EQ(GetActiveWindow(), main_window);
        application.show_error("korvane", "'y' is not a valid integer value.", &form);
    }
    ASSERT_EQ(boxes.size(), 2U);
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
    // Each length is tried as one unbroken run of digits and as words of five digits and a space.
    // For 1000 that makes 166 words, 996 characters.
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
            ASSERT_EQ(boxes.size(), 1U) << digits;
            const Box& box = boxes.front();
            EXPECT_GE(box.frame.left, box.screen.left) << digits << " " << narrow(box.text);
            EXPECT_GE(box.frame.top, box.screen.top) << digits;
            EXPECT_LE(box.frame.right, box.screen.right) << digits;
            EXPECT_LE(box.frame.bottom, box.screen.bottom) << digits;
            // A number too long for one line is cut; words wrap.
            if (user == number) {
                // The whole message adds quotes and words to the number, so a text shorter than
                // the number alone proves that digits were left out.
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
        // A nonzero result for HCBT_CREATEWND makes the window's creation fail. Only the form's
        // class is refused, so the error box that reports the failure can still be opened.
        if (std::wstring(name) == L"KorvaneForm") return 1;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(Win32Application, ReportsAWindowThatCouldNotBeMadeOnceAndEnds) {
    // The hook is in place from before the form's construction until after Loaded, so it covers
    // every step that might make the window.
    HHOOK hook = SetWindowsHookExW(WH_CBT, fail_form, nullptr, GetCurrentThreadId());
    TForm form;
    form.NewEdit();
    form.NewButton();
    form.Loaded();
    UnhookWindowsHookEx(hook);
    // The failure is stored with the window, not shown at once: no watcher is there yet to close a
    // box. run then reports it and returns.
    ASSERT_TRUE(form.Window().creation_error().has_value());
    Win32Application application;
    int exit_code = 0;
    {
        const BoxWatcher watcher;
        exit_code = application.run(&form, ShowState::normal);
    }
    EXPECT_EQ(exit_code, 1);
    ASSERT_EQ(boxes.size(), 1U);
    // rfind with position 0 looks only at the start, so a result of 0 means that the text begins
    // with this sentence.
    EXPECT_EQ(boxes[0].text.rfind(L"The window could not be opened.", 0), 0U)
        << narrow(boxes[0].text);
    EXPECT_EQ(
        window_failure_text(ERROR_NOT_ENOUGH_MEMORY).rfind(L"The window could not be opened. ", 0),
        0U);
    // A known error code adds a reason after the sentence, while code 0 gives a shorter text.
    EXPECT_GT(window_failure_text(ERROR_NOT_ENOUGH_MEMORY).size(), window_failure_text(0).size());
}

}  // namespace
