// A label's text is the program's alone, in process: the labels have no window, so the form's
// only child windows are its entries and its button, and a text sent to each window that is no
// entry after a SUM reaches no label: the next SUM shows the same sheet, with no error box.

#include "platform/win32/controls/win32_label.h"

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

std::vector<HWND> children_of(HWND form) {
    std::vector<HWND> children;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring class_of(HWND hwnd) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return name;
}

// Every label's caption, in creation order.
std::vector<std::string> sheet_of(const FormWindow& window) {
    std::vector<std::string> captions;
    for (const Win32Label* label : window.labels()) captions.push_back(label->Caption());
    return captions;
}

TEST(Win32Label, NoTextFromOutsideReachesALabelSoSumNeverReadsOne) {
    boxes = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, refuse_boxes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    {
        static char name[] = "korvane";
        char* argv[] = {name, nullptr};
        int argc = 1;
        TApplication application(argc, argv);
        auto* form = application.CreateForm<TCalculatorForm>();
        const FormWindow& window = form->Window();
        HWND sum = handle_of(form->SumBtn);
        // As the button tells the form when it is clicked.
        const auto press_sum = [&] {
            SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(sum), BN_CLICKED),
                         reinterpret_cast<LPARAM>(sum));
        };
        form->StrEdt->SetText("4");
        press_sum();
        ASSERT_EQ(form->ElfStrLbl->Caption(), "39");
        const std::vector<std::string> summed = sheet_of(window);
        ASSERT_EQ(summed.size(), 70U);
        int edits = 0;
        int buttons = 0;
        for (HWND child : children_of(window.handle())) {
            const std::wstring kind = class_of(child);
            edits += kind == L"Edit" ? 1 : 0;
            buttons += kind == L"Button" ? 1 : 0;
            EXPECT_TRUE(kind == L"Edit" || kind == L"Button") << narrow(kind);
            if (kind == L"Edit") continue;
            for (const wchar_t* foreign : {L"garbage", L"-99999"})
                SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(foreign));
        }
        EXPECT_EQ(edits, 6);
        EXPECT_EQ(buttons, 1);
        press_sum();
        EXPECT_EQ(sheet_of(window), summed);
        EXPECT_EQ(boxes, 0);
    }
    UnhookWindowsHookEx(hook);
}

}  // namespace
