// The Windows layer's controls, in process under Wine: the UTF-8/UTF-16 boundary through the
// system's controls, their limits, styles and fonts, a frame kept on the screen, the icon, the
// window's life (made once, its handles gone with it), the wheel, the default button and the
// clipboard.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "platform/win32/controls/clipboard.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_control.h"
#include "platform/win32/controls/win32_label.h"

namespace {

// Outside the Basic Multilingual Plane (a musical symbol, an emoji), right to left (Hebrew,
// Arabic with Arabic digits), combining marks and a lone "%s".
const std::vector<std::string> texts{
    "",
    "1",
    "\xF0\x9D\x84\x9E clef",
    "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD9\xA1\xD9\xA2\xD9\xA3",
    "e\xCC\x81 %s \xE2\x80\xAE",
};

TEST(WideText, RoundTripsEveryCharacter) {
    for (const std::string& text : texts) {
        EXPECT_EQ(narrow(widen(text)), text) << text;
    }
    EXPECT_EQ(widen("\xF0\x9D\x84\x9E"), std::wstring(L"\xD834\xDD1E"));
    // Not UTF-8: a replacement character, never a cut.
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              std::wstring(L"a\xFFFD"
                           L"b"));
}

TEST(WideText, RoundTripsThroughTheSystemControls) {
    TForm form;
    TEdit* edit = form.NewEdit();
    TLabel* label = form.NewLabel();
    TButton* button = form.NewButton();
    // Made now: every text below goes through the system controls.
    form.Loaded();
    for (const std::string& text : texts) {
        edit->SetText(text);
        EXPECT_EQ(edit->Text(), text);
        label->SetCaption(text);
        EXPECT_EQ(label->Caption(), text);
        button->SetCaption(text);
        EXPECT_EQ(button->Caption(), text);
    }
}

TEST(Win32Edit, TakesTheControlsOwnMaximumAndHidesItsSelection) {
    TForm form;
    auto* edit = dynamic_cast<Win32Control*>(form.NewEdit());
    form.Loaded();
    EXPECT_EQ(SendMessageW(edit->handle(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    const LONG_PTR style = GetWindowLongPtrW(edit->handle(), GWL_STYLE);
    EXPECT_EQ(style & ES_NOHIDESEL, 0);
    EXPECT_NE(style & WS_TABSTOP, 0);
    EXPECT_NE(style & ES_AUTOHSCROLL, 0);
}

TEST(Win32Label, IsCutOnlyWhenTooNarrowAndSizedToItsText) {
    TForm form;
    TLabel* label = form.NewLabel();
    auto* win32_label = dynamic_cast<Win32Label*>(label);
    label->SetBounds(0, 0, 30, 13);
    label->SetAlignment(TAlignment::taRightJustify);
    form.Loaded();
    label->SetCaption("10");
    EXPECT_FALSE(win32_label->cut());
    label->SetCaption("-2147483648");
    EXPECT_TRUE(win32_label->cut());
    // Sized to its text: a bold caption is wider than a regular one, left edge kept.
    label->SetBounds(100, 5, 1, 1);
    label->SetAutoSize(true);
    const int regular = label->BoundsRect().width;
    label->SetBold(true);
    EXPECT_GT(label->BoundsRect().width, regular);
    EXPECT_EQ(label->BoundsRect().left, 100);
}

TEST(FormWindow, KeepsTheFrameOnTheScreen) {
    const RECT screen{0, 0, 640, 400};
    const struct {
        POINT place;
        POINT kept;
    } cases[] = {
        {{203, 103}, {155, 103}},
        {{10, 300}, {10, 151}},
        {{-20, -5}, {0, 0}},
    };
    for (const auto& c : cases) {
        const POINT kept = FormWindow::kept_on_screen(c.place, {485, 249}, screen);
        EXPECT_EQ(kept.x, c.kept.x);
        EXPECT_EQ(kept.y, c.kept.y);
    }
    // Larger than the screen: its top left corner stays on it.
    const POINT large = FormWindow::kept_on_screen({203, 103}, {800, 500}, screen);
    EXPECT_EQ(large.x, 0);
    EXPECT_EQ(large.y, 0);
}

// The icon the title bar or the taskbar shows: the window's own, or else its class's.
int shown_icon_width(HWND window, WPARAM kind) {
    auto* icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
    if (icon == nullptr)
        icon = reinterpret_cast<HICON>(
            GetClassLongPtrW(window, kind == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    ICONINFO info{};
    if (icon == nullptr || GetIconInfo(icon, &info) == FALSE) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST(FormWindow, ShowsTheProgramsIconInBothSizes) {
    TForm form;
    form.Loaded();
    HWND window = form.Window().handle();
    const UINT dpi = dpi_for_window(window);
    EXPECT_EQ(shown_icon_width(window, ICON_BIG), system_metric_for_dpi(SM_CXICON, dpi));
    EXPECT_EQ(shown_icon_width(window, ICON_SMALL), system_metric_for_dpi(SM_CXSMICON, dpi));
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

// WM_QUIT posted by a closed form window, which would end the next loop run here.
void drop_quit() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST(FormWindow, ForgetsItsHandlesOnceDestroyed) {
    TForm form;
    auto* edit = dynamic_cast<Win32Control*>(form.NewEdit());
    form.NewLabel()->SetBounds(0, 0, 30, 13);
    form.Loaded();
    FormWindow& window = form.Window();
    HWND hwnd = window.handle();
    ASSERT_NE(hwnd, nullptr);
    // The tooltips are made as the mouse first moves over the window.
    MSG move{hwnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    window.pre_translate(move);
    ASSERT_NE(window.tooltip(), nullptr);
    HWND tooltip = window.tooltip();
    ASSERT_NE(edit->handle(), nullptr);
    // Closed as the user closes it: the window, its controls and its tooltips are destroyed.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    drop_quit();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_EQ(window.tooltip(), nullptr);
    EXPECT_EQ(edit->handle(), nullptr);
    // Changes after that reach no window, and make none.
    form.SetCaption("after");
    dynamic_cast<TEdit*>(edit)->SetText("2");
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_EQ(dynamic_cast<TEdit*>(edit)->Text(), "2");
}

// Fails the making of every window of one class, counting the attempts.
std::wstring failed_class;
int failed_attempts = 0;

LRESULT CALLBACK fail_creation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wparam), name, 64);
        if (failed_class == name) {
            ++failed_attempts;
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(FormWindow, AWindowThatCouldNotBeMadeIsNotTriedAgain) {
    for (const wchar_t* window_class : {L"KorvaneForm", L"Edit"}) {
        failed_class = window_class;
        failed_attempts = 0;
        HHOOK hook = SetWindowsHookExW(WH_CBT, fail_creation, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        {
            TForm form;
            TEdit* edit = form.NewEdit();
            form.NewLabel();
            form.Loaded();
            const FormWindow& window = form.Window();
            EXPECT_TRUE(window.creation_error().has_value()) << narrow(window_class);
            // Asked again, nothing is made again.
            form.Loaded();
            edit->SetText("3");
            form.SetCaption("again");
            EXPECT_EQ(failed_attempts, 1) << narrow(window_class);
            EXPECT_EQ(dynamic_cast<Win32Control*>(edit)->handle(), nullptr);
            EXPECT_EQ(edit->Text(), "3");
        }
        UnhookWindowsHookEx(hook);
        drop_quit();
    }
    TForm made;
    made.NewEdit();
    made.Loaded();
    EXPECT_FALSE(made.Window().creation_error().has_value());
    EXPECT_NE(made.Window().handle(), nullptr);
}

TEST(FormWindow, KeepsWhatAWheelTurnIsTooSmallToScroll) {
    const struct {
        std::vector<int> deltas;
        int line_height;
        int pixels;  // in all
    } cases[] = {
        // A notch is three lines; upwards scrolls back.
        {{-120}, 13, 39},
        {{120}, 13, 39 * -1},
        {{-120, 120}, 13, 0},
        // A touchpad's small steps add up to what one notch scrolls.
        {{-12, -12, -12, -12, -12, -12, -12, -12, -12, -12}, 13, 39},
        {{-1, -1, -1, -1}, 13, 1},
        {{-40, -40, -40}, 20, 60},
        {{30, 30, 30, 30}, 13, -39},
    };
    for (const auto& c : cases) {
        int remainder = 0;
        int pixels = 0;
        for (const int delta : c.deltas)
            pixels += FormWindow::wheel_pixels(delta, c.line_height, remainder);
        EXPECT_EQ(pixels, c.pixels) << c.deltas.size() << " turns of " << c.deltas.front();
    }
}

TEST(Win32Button, IsTheDefaultButtonWhileFocusedHoweverTheFocusCame) {
    TForm form;
    TEdit* edit = form.NewEdit();
    TButton* button = form.NewButton();
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    form.SetTabOrder(*edit, 0);
    form.SetTabOrder(*button, 1);
    form.Loaded();
    HWND window = form.Window().handle();
    HWND edit_hwnd = dynamic_cast<Win32Control*>(edit)->handle();
    HWND button_hwnd = dynamic_cast<Win32Control*>(button)->handle();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    const auto button_kind = [button_hwnd] {
        return GetWindowLongPtrW(button_hwnd, GWL_STYLE) & BS_TYPEMASK;
    };
    const auto press = [&form](HWND target, WPARAM key) {
        MSG down{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
        return form.Window().pre_translate(down);
    };
    // Focused as a click focuses it, not by Tab.
    SetFocus(button_hwnd);
    ASSERT_EQ(GetFocus(), button_hwnd);
    EXPECT_EQ(button_kind(), BS_DEFPUSHBUTTON);
    EXPECT_TRUE(press(button_hwnd, VK_RETURN));
    EXPECT_EQ(clicks, 1);
    // In the entry the button is an ordinary one again; Enter and Escape there do nothing.
    SetFocus(edit_hwnd);
    EXPECT_EQ(button_kind(), BS_PUSHBUTTON);
    press(edit_hwnd, VK_RETURN);
    press(edit_hwnd, VK_ESCAPE);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(IsWindowVisible(window));
    DestroyWindow(window);
    drop_quit();
}

std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Another thread holds the clipboard open for `milliseconds`, as another program may.
class ClipboardHolder {
public:
    explicit ClipboardHolder(DWORD milliseconds)
        : thread_([this, milliseconds] {
              opened_ = OpenClipboard(nullptr) != FALSE;
              held_ = true;
              Sleep(milliseconds);
              if (opened_) CloseClipboard();
          }) {
        while (!held_) Sleep(1);
    }
    ~ClipboardHolder() { thread_.join(); }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    ClipboardHolder(ClipboardHolder&&) = delete;
    ClipboardHolder& operator=(ClipboardHolder&&) = delete;

    bool opened() const { return opened_; }

private:
    std::atomic<bool> opened_ = false;
    std::atomic<bool> held_ = false;
    std::thread thread_;
};

TEST(Clipboard, CopiesTextWithWindowsLineEnds) {
    Clipboard().SetAsText("a\tb\nc\r\n\xF0\x9F\x98\x80");
    EXPECT_EQ(clipboard_text(), L"a\tb\r\nc\r\n\xD83D\xDE00");
}

TEST(Clipboard, WaitsForAnotherProgramToLetGo) {
    Clipboard().SetAsText("before");
    {
        const ClipboardHolder holder(150);
        ASSERT_TRUE(holder.opened());
        EXPECT_NO_THROW(Clipboard().SetAsText("after"));
    }
    EXPECT_EQ(clipboard_text(), L"after");
}

TEST(Clipboard, SaysSoWhenItCannotCopy) {
    Clipboard().SetAsText("kept");
    {
        const ClipboardHolder holder(1500);
        ASSERT_TRUE(holder.opened());
        EXPECT_THROW(Clipboard().SetAsText("lost"), std::runtime_error);
    }
    EXPECT_EQ(clipboard_text(), L"kept");
    EXPECT_THROW(set_clipboard_text(nullptr, "no owner"), std::runtime_error);
}

// Where Windows lacks the density functions, the answers are the system's own at its one
// density, and scale with the density asked for.
TEST(Dpi, FallsBackWhereWindowsLacksTheFunctions) {
    const DpiFunctions none;
    const DpiFunctions& found = system_dpi_functions();
    ASSERT_NE(found.for_window, nullptr);
    ASSERT_NE(found.metrics_for_dpi, nullptr);
    ASSERT_NE(found.parameters_for_dpi, nullptr);
    TForm form;
    form.Loaded();
    HWND window = form.Window().handle();
    const UINT system = dpi_for_system(found);
    EXPECT_EQ(dpi_for_system(none), system);
    EXPECT_EQ(dpi_for_window(window, none), dpi_for_window(window, found));
    for (const int metric : {SM_CXICON, SM_CXSMICON, SM_CYBORDER, SM_CYCAPTION}) {
        EXPECT_EQ(system_metric_for_dpi(metric, system, none),
                  system_metric_for_dpi(metric, system, found))
            << metric;
        EXPECT_EQ(system_metric_for_dpi(metric, system * 2, none),
                  2 * system_metric_for_dpi(metric, system, none))
            << metric;
    }
    const NONCLIENTMETRICSW own = nonclient_metrics_for_dpi(system, found);
    const NONCLIENTMETRICSW fallen_back = nonclient_metrics_for_dpi(system, none);
    EXPECT_EQ(fallen_back.lfMessageFont.lfHeight, own.lfMessageFont.lfHeight);
    EXPECT_EQ(std::wstring(fallen_back.lfMessageFont.lfFaceName),
              std::wstring(own.lfMessageFont.lfFaceName));
    EXPECT_EQ(nonclient_metrics_for_dpi(system * 2, none).lfMessageFont.lfHeight,
              2 * own.lfMessageFont.lfHeight);
    DestroyWindow(window);
    drop_quit();
}

}  // namespace
