// The Windows layer's controls, in process under Wine: the UTF-8/UTF-16 boundary through the
// system's controls, their limits, styles and fonts, a frame kept on the screen, the icon.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/core/t_form.h"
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

TEST(FormWindow, ShowsTheProgramsIconInBothSizes) {
    const TForm form;
    HWND window = form.Window().handle();
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

}  // namespace
