#pragma once

// What the provider tests share: UIAutomationCore's functions as the tests' own, a small sheet
// on a real form window, and helpers that read what the provider answers.

#include <windows.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/t_form.h"
#include "platform/win32/accessibility/form_provider.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/win32_control.h"
#include "platform/win32/controls/win32_label.h"

using Microsoft::WRL::ComPtr;
#include <gtest/gtest.h>

namespace provider_fixture {

inline const HRESULT not_available = static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);

// What the provider asked of UIAutomationCore.
struct Calls {
    std::vector<std::pair<HWND, LPARAM>> returned;  // UiaReturnRawElementProvider
    std::vector<IRawElementProviderSimple*> returned_elements;
    std::vector<std::pair<std::wstring, EVENTID>> events;  // the sender's name and the event
    std::vector<std::wstring> notifications;
    int disconnected = 0;
};
inline Calls calls;

inline std::wstring name_of(IRawElementProviderSimple* element) {
    VARIANT value;
    VariantInit(&value);
    std::wstring name;
    if (SUCCEEDED(element->GetPropertyValue(UIA_NamePropertyId, &value)) && value.vt == VT_BSTR) {
        name = value.bstrVal;
    }
    VariantClear(&value);
    return name;
}

inline UiaFunctions fake_functions(bool notifications) {
    UiaFunctions functions;
    functions.return_raw_element_provider = [](HWND window, WPARAM, LPARAM lparam,
                                               IRawElementProviderSimple* element) -> LRESULT {
        calls.returned.emplace_back(window, lparam);
        calls.returned_elements.push_back(element);
        return 42;
    };
    functions.raise_automation_event = [](IRawElementProviderSimple* element,
                                          EVENTID id) -> HRESULT {
        calls.events.emplace_back(name_of(element), id);
        return S_OK;
    };
    if (notifications) {
        functions.raise_notification_event = [](IRawElementProviderSimple*, int kind,
                                                int processing, BSTR text, BSTR) -> HRESULT {
            EXPECT_EQ(kind, 2);        // an action completed
            EXPECT_EQ(processing, 3);  // the most recent one counts
            calls.notifications.emplace_back(text);
            return S_OK;
        };
    }
    functions.disconnect_provider = [](IRawElementProviderSimple*) -> HRESULT {
        ++calls.disconnected;
        return S_OK;
    };
    return functions;
}
inline const UiaFunctions with_notifications = fake_functions(true);
inline const UiaFunctions without_notifications = fake_functions(false);

// WM_QUIT posted by a closed form window, which would end the next loop run here.
inline void drop_quit() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// Two races by two attributes and a total column named, not headed by a label, and an entry
// that has the focus when the window is first activated.
struct Sheet {
    TForm form;
    TEdit* entry = nullptr;
    std::vector<TLabel*> attributes;
    std::vector<TLabel*> races;
    std::vector<std::vector<TLabel*>> cells;

    Sheet() {
        for (const char* name : {"STR", "DEX"}) attributes.push_back(label(name, 10));
        races.push_back(label("Elf", 30));
        races.push_back(label("Half-elf", 50));
        dynamic_cast<Win32Label*>(races[1])->set_accessible_name(L"Half elf");
        TableLayout table;
        table.row_headers = races;
        for (TLabel* attribute : attributes) table.column_headers.push_back({attribute, {}});
        table.column_headers.push_back({nullptr, "Total"});
        for (int row = 0; row < 2; ++row) {
            cells.emplace_back();
            for (int column = 0; column < 3; ++column) {
                TLabel* cell = label(std::to_string(row * 10 + column), 30 + 20 * row);
                cell->SetBounds(60 + 40 * column, 30 + 20 * row, 30, 13);
                cells.back().push_back(cell);
            }
        }
        table.cells = cells;
        // What MSAA reads, which knows no table; UI Automation's cell shows its number.
        cells[0][0]->SetAccessibleName("Elf STR");
        cells[1][2]->SetAccessibleDescription("Cheapest");
        for (std::size_t i = 0; i < attributes.size(); ++i)
            attributes[i]->SetBounds(60 + 40 * static_cast<int>(i), 10, 30, 13);
        form.SetAccessibleTable(table);
        entry = form.NewEdit();
        entry->SetBounds(10, 120, 80, 21);
        form.SetTabOrder(*entry, 0);
        form.SetBounds(100, 100, 300, 200);
        form.Loaded();
    }
    TLabel* label(const char* caption, int top) {
        TLabel* made = form.NewLabel();
        made->SetCaption(caption);
        made->SetBounds(10, top, 40, 13);
        return made;
    }
    TLabel* label(const std::string& caption, int top) { return label(caption.c_str(), top); }
};

inline HWND handle_of(const TControl* control) {
    return dynamic_cast<const Win32Control*>(control)->handle();
}

// Where a label is drawn on the screen: its place on the client area, as scrolled.
inline RECT window_rect(const TLabel* label) {
    const FormWindow& form = dynamic_cast<const Win32Label*>(label)->form();
    const TRect bounds = label->BoundsRect();
    POINT corners[2] = {
        {bounds.left - form.scroll_position().x, bounds.top - form.scroll_position().y},
        {bounds.left + bounds.width - form.scroll_position().x,
         bounds.top + bounds.height - form.scroll_position().y}};
    MapWindowPoints(form.handle(), nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The keyboard is on `label`: the form window has it, with the label its current cell.
inline bool keyboard_on(const Sheet& sheet, const TLabel* label) {
    return GetFocus() == sheet.form.Window().handle() &&
           sheet.form.Window().focused_label() == label;
}

// A key as the message loop hands it to the form.
inline bool press(Sheet& sheet, WPARAM key) {
    MSG down{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
    return sheet.form.Window().pre_translate(down);
}

// The keyboard brought to a cell as a user brings it: F6 from the entry, then the arrows.
inline void focus_cell(Sheet& sheet, std::size_t row, std::size_t column) {
    if (sheet.form.Window().focused_label() == nullptr) {
        SetFocus(handle_of(sheet.entry));
        press(sheet, VK_F6);
    }
    for (std::size_t i = 0; i < sheet.cells.size(); ++i) press(sheet, VK_UP);
    press(sheet, VK_HOME);
    for (std::size_t i = 0; i < row; ++i) press(sheet, VK_DOWN);
    for (std::size_t i = 0; i < column; ++i) press(sheet, VK_RIGHT);
}

// Shown and active, with the focus on its entry, as the keys find it.
inline void activate(Sheet& sheet) {
    HWND window = sheet.form.Window().handle();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(handle_of(sheet.entry));
}

// Another program's window takes the keyboard; the caller destroys it.
inline HWND focus_another_window() {
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (other == nullptr) return nullptr;
    SetForegroundWindow(other);
    SetFocus(other);
    return other;
}

inline RECT rect_of(IUnknown* element) {
    ComPtr<IRawElementProviderFragment> fragment;
    UiaRect rect{};
    if (SUCCEEDED(element->QueryInterface(IID_PPV_ARGS(&fragment))))
        fragment->get_BoundingRectangle(&rect);
    return RECT{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top),
                static_cast<LONG>(rect.left + rect.width),
                static_cast<LONG>(rect.top + rect.height)};
}

inline bool same_rect(RECT a, RECT b) {
    return EqualRect(&a, &b) != FALSE;
}

// A yes or no property, or none if the element leaves it to UI Automation's default.
inline std::optional<bool> bool_property(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    std::optional<bool> yes;
    if (SUCCEEDED(element->GetPropertyValue(property, &value)) && value.vt == VT_BOOL)
        yes = value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return yes;
}

inline int int_property(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    int number = -1;
    if (SUCCEEDED(element->GetPropertyValue(property, &value)) && value.vt == VT_I4)
        number = value.lVal;
    VariantClear(&value);
    return number;
}

inline std::vector<int> runtime_id(IUnknown* element) {
    ComPtr<IRawElementProviderFragment> fragment;
    std::vector<int> id;
    SAFEARRAY* array = nullptr;
    if (FAILED(element->QueryInterface(IID_PPV_ARGS(&fragment))) ||
        FAILED(fragment->GetRuntimeId(&array)) || array == nullptr)
        return id;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        int value = 0;
        SafeArrayGetElement(array, &i, &value);
        id.push_back(value);
    }
    SafeArrayDestroy(array);
    return id;
}

inline ComPtr<IRawElementProviderFragment> navigate(IUnknown* element,
                                                    NavigateDirection direction) {
    ComPtr<IRawElementProviderFragment> fragment;
    ComPtr<IRawElementProviderFragment> found;
    if (SUCCEEDED(element->QueryInterface(IID_PPV_ARGS(&fragment))))
        fragment->Navigate(direction, &found);
    return found;
}

inline ComPtr<IRawElementProviderSimple> simple(IUnknown* element) {
    ComPtr<IRawElementProviderSimple> provider;
    if (element != nullptr) element->QueryInterface(IID_PPV_ARGS(&provider));
    return provider;
}

// Each provider in a SAFEARRAY of them, with the reference the array hands out, to `take`; then
// the array destroyed, which lets go of its own references.
inline void take_each(SAFEARRAY* array, const std::function<void(IUnknown*)>& take) {
    if (array == nullptr) return;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IUnknown* item = nullptr;
        SafeArrayGetElement(array, &i, &item);
        if (item != nullptr) take(item);
    }
    SafeArrayDestroy(array);
}

// The names of the providers in a SAFEARRAY of them, which it destroys.
inline std::vector<std::wstring> names_in(SAFEARRAY* array) {
    std::vector<std::wstring> names;
    take_each(array, [&names](IUnknown* item) {
        names.push_back(name_of(simple(item).Get()));
        item->Release();
    });
    return names;
}

template <class Pattern>
inline ComPtr<Pattern> pattern_of(IRawElementProviderSimple* element, PATTERNID id) {
    ComPtr<IUnknown> object;
    ComPtr<Pattern> pattern;
    if (SUCCEEDED(element->GetPatternProvider(id, &object)) && object) object.As(&pattern);
    return pattern;
}

class FormProviderTest : public ::testing::Test {
protected:
    void SetUp() override { calls = {}; }
    void TearDown() override { drop_quit(); }
};

// Made by the installed maker at UI Automation's first request, never at MSAA's, and once.
inline int made = 0;

}  // namespace provider_fixture
