// A label's text is the program's alone, in process: a text another program sets on a cell or a
// total after a SUM is refused and never shows, and the next SUM reads none of it.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/core/t_application.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_control.h"
#include "window/calculator_form.h"

namespace {

// Message boxes this thread would open: counted, and not made, so that none waits for a click.
int boxes = 0;

LRESULT CALLBACK refuse_boxes(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(wparam), name, 16);
        if (std::wstring(name) == L"#32770") {
            ++boxes;
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

HWND handle_of(TControl* control) {
    return dynamic_cast<Win32Control*>(control)->handle();
}

std::wstring window_text(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Every label's text as the window shows it.
std::vector<std::wstring> shown_sheet(HWND form) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (std::wstring(name) == L"Static")
                reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(window_text(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST(Win32Label, RefusesATextFromOutsideSoThatSumNeverReadsIt) {
    boxes = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, refuse_boxes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    {
        static char name[] = "korvane";
        char* argv[] = {name, nullptr};
        int argc = 1;
        TApplication application(argc, argv);
        auto* form = application.CreateForm<TCalculatorForm>();
        HWND window = form->Window().handle();
        HWND sum = handle_of(form->SumBtn);
        // As the button tells the form when it is clicked.
        const auto press_sum = [&] {
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(sum), BN_CLICKED),
                         reinterpret_cast<LPARAM>(sum));
        };
        form->StrEdt->SetText("4");
        press_sum();
        const std::vector<std::wstring> summed = shown_sheet(window);
        ASSERT_EQ(form->ElfStrLbl->Caption(), "39");
        const struct {
            TLabel* label;
            const wchar_t* foreign;
        } cases[] = {{form->ElfStrLbl, L"garbage"}, {form->TrollSumLbl, L"-99999"}};
        for (const auto& c : cases) {
            const std::string caption = c.label->Caption();
            EXPECT_EQ(SendMessageW(handle_of(c.label), WM_SETTEXT, 0,
                                   reinterpret_cast<LPARAM>(c.foreign)),
                      FALSE)
                << narrow(c.foreign);
            EXPECT_EQ(window_text(handle_of(c.label)), widen(caption)) << narrow(c.foreign);
            EXPECT_EQ(c.label->Caption(), caption) << narrow(c.foreign);
        }
        press_sum();
        EXPECT_EQ(shown_sheet(window), summed);
        EXPECT_EQ(boxes, 0);
    }
    UnhookWindowsHookEx(hook);
}

}  // namespace
