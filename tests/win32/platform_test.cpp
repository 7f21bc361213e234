// The Windows platform layer's own pieces, in process under Wine: the UTF-8/UTF-16 boundary
// through the system's controls, the title rule, the error box's text, the start-up show
// state, a frame kept on the screen, and the controls' limits, fonts and order.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/core/t_form.h"
#include "platform/win32/application/app_title.h"
#include "platform/win32/application/error_text.h"
#include "platform/win32/application/show_command.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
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
    EXPECT_EQ(SendMessageW(edit->handle(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    const LONG_PTR style = GetWindowLongPtrW(edit->handle(), GWL_STYLE);
    EXPECT_EQ(style & ES_NOHIDESEL, 0);
    EXPECT_NE(style & WS_TABSTOP, 0);
    EXPECT_NE(style & ES_AUTOHSCROLL, 0);
}

TEST(Win32Label, IsOneLineTopAlignedAndCutOnlyWhenTooNarrow) {
    TForm form;
    TLabel* label = form.NewLabel();
    auto* win32_label = dynamic_cast<Win32Label*>(label);
    label->SetBounds(0, 0, 30, 13);
    label->SetAlignment(TAlignment::taRightJustify);
    const LONG_PTR style = GetWindowLongPtrW(win32_label->handle(), GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, SS_RIGHT);
    EXPECT_NE(style & SS_NOPREFIX, 0);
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

}  // namespace

namespace {

TEST(FormWindow, ShowsTheProgramsIconInBothSizes) {
    const TForm form;
    HWND window = form.Window().handle();
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

}  // namespace
