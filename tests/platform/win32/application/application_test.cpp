// The Windows layer's application pieces, in process under Wine: the title rule, the error
// box's text and the start-up show state.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/application/app_title.h"
#include "platform/win32/application/error_text.h"
#include "platform/win32/application/show_command.h"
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

}  // namespace
