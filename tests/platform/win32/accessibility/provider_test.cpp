// The form's UI Automation provider, in process under Wine: made only when a client first asks,
// the grid as a table through the provider's own methods (Grid, Table, GridItem, TableItem,
// names, types, places, the tree's order), the announcement raised both ways, elements a
// client keeps after the window is gone, the references of every interface handed out, and the
// cell the table keys focus. UIAutomationCore's functions are the test's own, so that what the
// provider asks of the system is seen (Wine 8 has no UI Automation client).

#include <gtest/gtest.h>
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

using Microsoft::WRL::ComPtr;

namespace {

const HRESULT not_available = static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);

// What the provider asked of UIAutomationCore.
struct Calls {
    std::vector<std::pair<HWND, LPARAM>> returned;  // UiaReturnRawElementProvider
    std::vector<IRawElementProviderSimple*> returned_elements;
    std::vector<std::pair<std::wstring, EVENTID>> events;  // the sender's name and the event
    std::vector<std::wstring> notifications;
    int disconnected = 0;
};
Calls calls;

std::wstring name_of(IRawElementProviderSimple* element) {
    VARIANT value;
    VariantInit(&value);
    std::wstring name;
    if (SUCCEEDED(element->GetPropertyValue(UIA_NamePropertyId, &value)) && value.vt == VT_BSTR) {
        name = value.bstrVal;
    }
    VariantClear(&value);
    return name;
}

UiaFunctions fake_functions(bool notifications) {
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
const UiaFunctions with_notifications = fake_functions(true);
const UiaFunctions without_notifications = fake_functions(false);

// WM_QUIT posted by a closed form window, which would end the next loop run here.
void drop_quit() {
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
        dynamic_cast<Win32Control*>(races[1])->set_accessible_name(L"Half elf");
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

HWND handle_of(const TControl* control) {
    return dynamic_cast<const Win32Control*>(control)->handle();
}

RECT window_rect(const TLabel* label) {
    RECT rect{};
    GetWindowRect(handle_of(label), &rect);
    return rect;
}

// Shown and active, with the focus on its entry, as the keys find it.
void activate(Sheet& sheet) {
    HWND window = sheet.form.Window().handle();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(handle_of(sheet.entry));
}

RECT rect_of(IUnknown* element) {
    ComPtr<IRawElementProviderFragment> fragment;
    UiaRect rect{};
    if (SUCCEEDED(element->QueryInterface(IID_PPV_ARGS(&fragment))))
        fragment->get_BoundingRectangle(&rect);
    return RECT{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top),
                static_cast<LONG>(rect.left + rect.width),
                static_cast<LONG>(rect.top + rect.height)};
}

bool same_rect(RECT a, RECT b) {
    return EqualRect(&a, &b) != FALSE;
}

// A yes or no property, or none if the element leaves it to UI Automation's default.
std::optional<bool> bool_property(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    std::optional<bool> yes;
    if (SUCCEEDED(element->GetPropertyValue(property, &value)) && value.vt == VT_BOOL)
        yes = value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return yes;
}

int int_property(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    int number = -1;
    if (SUCCEEDED(element->GetPropertyValue(property, &value)) && value.vt == VT_I4)
        number = value.lVal;
    VariantClear(&value);
    return number;
}

std::vector<int> runtime_id(IUnknown* element) {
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

ComPtr<IRawElementProviderFragment> navigate(IUnknown* element, NavigateDirection direction) {
    ComPtr<IRawElementProviderFragment> fragment;
    ComPtr<IRawElementProviderFragment> found;
    if (SUCCEEDED(element->QueryInterface(IID_PPV_ARGS(&fragment))))
        fragment->Navigate(direction, &found);
    return found;
}

ComPtr<IRawElementProviderSimple> simple(IUnknown* element) {
    ComPtr<IRawElementProviderSimple> provider;
    if (element != nullptr) element->QueryInterface(IID_PPV_ARGS(&provider));
    return provider;
}

// The names of the providers in a SAFEARRAY of them, which it destroys.
std::vector<std::wstring> names_in(SAFEARRAY* array) {
    std::vector<std::wstring> names;
    if (array == nullptr) return names;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IUnknown* item = nullptr;
        SafeArrayGetElement(array, &i, &item);
        if (item != nullptr) {
            names.push_back(name_of(simple(item).Get()));
            item->Release();
        }
    }
    SafeArrayDestroy(array);
    return names;
}

template <class Pattern>
ComPtr<Pattern> pattern_of(IRawElementProviderSimple* element, PATTERNID id) {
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
int made = 0;

TEST_F(FormProviderTest, IsMadeOnlyWhenAClientFirstAsks) {
    set_form_automation_maker([](FormWindow& form) -> std::unique_ptr<FormAutomation> {
        ++made;
        return std::make_unique<FormProvider>(form, with_notifications);
    });
    made = 0;
    {
        Sheet sheet;
        FormWindow& window = sheet.form.Window();
        HWND hwnd = window.handle();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(window.automation(), nullptr);
        SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        sheet.form.Announce("nobody listens");
        EXPECT_EQ(window.automation(), nullptr);
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(calls.events.empty());
        // UI Automation's request: answered by the provider, through UiaReturnRawElementProvider.
        EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId)), 42);
        EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId)), 42);
        EXPECT_EQ(made, 1);
        ASSERT_NE(window.automation(), nullptr);
        ASSERT_EQ(calls.returned.size(), 2U);
        EXPECT_EQ(calls.returned[0].first, hwnd);
        EXPECT_EQ(static_cast<LONG>(calls.returned[0].second), UiaRootObjectId);
        EXPECT_EQ(calls.returned_elements[0],
                  dynamic_cast<FormProvider*>(window.automation())->root());
        // Closed: UI Automation is told the window's elements are gone, once.
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        drop_quit();
        ASSERT_EQ(calls.returned.size(), 3U);
        EXPECT_EQ(calls.returned[2], std::make_pair(hwnd, LPARAM{0}));
        EXPECT_EQ(calls.returned_elements[2], nullptr);
        EXPECT_EQ(calls.disconnected, 1);
    }
    EXPECT_EQ(calls.disconnected, 1);
    set_form_automation_maker(nullptr);
}

TEST_F(FormProviderTest, ShowsTheGridAsATable) {
    Sheet sheet;
    FormProvider provider(sheet.form.Window(), with_notifications);
    IRawElementProviderSimple* root = provider.root();

    // The root's children: the table, then the live region.
    const ComPtr<IRawElementProviderFragment> table_fragment =
        navigate(root, NavigateDirection_FirstChild);
    ASSERT_TRUE(table_fragment);
    const ComPtr<IRawElementProviderSimple> table = simple(table_fragment.Get());
    EXPECT_EQ(int_property(table.Get(), UIA_ControlTypePropertyId), UIA_TableControlTypeId);
    const ComPtr<IRawElementProviderFragment> live =
        navigate(table.Get(), NavigateDirection_NextSibling);
    ASSERT_TRUE(live);
    EXPECT_EQ(int_property(simple(live.Get()).Get(), UIA_ControlTypePropertyId),
              UIA_TextControlTypeId);
    EXPECT_EQ(int_property(simple(live.Get()).Get(), UIA_LiveSettingPropertyId), 1);  // polite
    EXPECT_FALSE(navigate(live.Get(), NavigateDirection_NextSibling));
    EXPECT_EQ(runtime_id(navigate(root, NavigateDirection_LastChild).Get()),
              runtime_id(live.Get()));
    EXPECT_EQ(runtime_id(navigate(live.Get(), NavigateDirection_PreviousSibling).Get()),
              runtime_id(table.Get()));

    // The table over its headers and cells, as on the screen.
    RECT all = window_rect(sheet.attributes[0]);
    auto add = [&all](const TLabel* label) {
        const RECT rect = window_rect(label);
        UnionRect(&all, &all, &rect);
    };
    for (const TLabel* label : sheet.attributes) add(label);
    for (const TLabel* label : sheet.races) add(label);
    for (const auto& line : sheet.cells) {
        for (const TLabel* label : line) add(label);
    }
    EXPECT_TRUE(same_rect(rect_of(table.Get()), all));

    // Its children: the column headers, then each row's header and cells, each child of it.
    const std::vector<std::wstring> order{L"STR", L"DEX",      L"Total", L"Elf", L"0", L"1",
                                          L"2",   L"Half elf", L"10",    L"11",  L"12"};
    std::vector<std::wstring> seen;
    std::vector<std::vector<int>> ids;
    for (ComPtr<IRawElementProviderFragment> child =
             navigate(table.Get(), NavigateDirection_FirstChild);
         child; child = navigate(child.Get(), NavigateDirection_NextSibling)) {
        seen.push_back(name_of(simple(child.Get()).Get()));
        ids.push_back(runtime_id(child.Get()));
        EXPECT_EQ(runtime_id(navigate(child.Get(), NavigateDirection_Parent).Get()),
                  runtime_id(table.Get()));
        ASSERT_LE(seen.size(), order.size());
    }
    EXPECT_EQ(seen, order);
    std::vector<std::wstring> backwards;
    for (ComPtr<IRawElementProviderFragment> child =
             navigate(table.Get(), NavigateDirection_LastChild);
         child; child = navigate(child.Get(), NavigateDirection_PreviousSibling)) {
        backwards.push_back(name_of(simple(child.Get()).Get()));
        ASSERT_LE(backwards.size(), order.size());
    }
    EXPECT_EQ(backwards, std::vector<std::wstring>(order.rbegin(), order.rend()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i].size(), 2U);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }

    // Grid and Table on the table.
    const auto grid = pattern_of<IGridProvider>(table.Get(), UIA_GridPatternId);
    const auto table_pattern = pattern_of<ITableProvider>(table.Get(), UIA_TablePatternId);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(table_pattern);
    int rows = 0;
    int columns = 0;
    EXPECT_EQ(grid->get_RowCount(&rows), S_OK);
    EXPECT_EQ(grid->get_ColumnCount(&columns), S_OK);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    SAFEARRAY* headers = nullptr;
    EXPECT_EQ(table_pattern->GetRowHeaders(&headers), S_OK);
    EXPECT_EQ(names_in(headers), (std::vector<std::wstring>{L"Elf", L"Half elf"}));
    EXPECT_EQ(table_pattern->GetColumnHeaders(&headers), S_OK);
    EXPECT_EQ(names_in(headers), (std::vector<std::wstring>{L"STR", L"DEX", L"Total"}));
    RowOrColumnMajor major = RowOrColumnMajor_Indeterminate;
    EXPECT_EQ(table_pattern->get_RowOrColumnMajor(&major), S_OK);
    EXPECT_EQ(major, RowOrColumnMajor_RowMajor);
    ComPtr<IRawElementProviderSimple> none;
    for (const auto& [row, column] :
         {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(grid->GetItem(row, column, &none), E_INVALIDARG) << row << ", " << column;
        EXPECT_FALSE(none);
    }
    EXPECT_FALSE(pattern_of<IGridItemProvider>(table.Get(), UIA_GridItemPatternId));

    // Every cell a GridItem and TableItem headed by its race and its attribute or name.
    const wchar_t* race_names[] = {L"Elf", L"Half elf"};
    const wchar_t* column_names[] = {L"STR", L"DEX", L"Total"};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << row << ", " << column);
            ComPtr<IRawElementProviderSimple> cell;
            ASSERT_EQ(grid->GetItem(row, column, &cell), S_OK);
            const TLabel* label =
                sheet.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            EXPECT_EQ(name_of(cell.Get()), std::to_wstring(row * 10 + column));
            EXPECT_EQ(int_property(cell.Get(), UIA_ControlTypePropertyId), UIA_TextControlTypeId);
            EXPECT_TRUE(same_rect(rect_of(cell.Get()), window_rect(label)));
            const auto item = pattern_of<IGridItemProvider>(cell.Get(), UIA_GridItemPatternId);
            const auto table_item =
                pattern_of<ITableItemProvider>(cell.Get(), UIA_TableItemPatternId);
            ASSERT_TRUE(item);
            ASSERT_TRUE(table_item);
            int value = -1;
            EXPECT_EQ(item->get_Row(&value), S_OK);
            EXPECT_EQ(value, row);
            EXPECT_EQ(item->get_Column(&value), S_OK);
            EXPECT_EQ(value, column);
            EXPECT_EQ(item->get_RowSpan(&value), S_OK);
            EXPECT_EQ(value, 1);
            EXPECT_EQ(item->get_ColumnSpan(&value), S_OK);
            EXPECT_EQ(value, 1);
            ComPtr<IRawElementProviderSimple> containing;
            EXPECT_EQ(item->get_ContainingGrid(&containing), S_OK);
            EXPECT_EQ(runtime_id(containing.Get()), runtime_id(table.Get()));
            EXPECT_EQ(table_item->GetRowHeaderItems(&headers), S_OK);
            EXPECT_EQ(names_in(headers), std::vector<std::wstring>{race_names[row]});
            EXPECT_EQ(table_item->GetColumnHeaderItems(&headers), S_OK);
            EXPECT_EQ(names_in(headers), std::vector<std::wstring>{column_names[column]});
            EXPECT_FALSE(pattern_of<IGridProvider>(cell.Get(), UIA_GridPatternId));
        }
    }

    // Headers: a label's place, and the named one over its column, level with the labels.
    EXPECT_EQ(table_pattern->GetColumnHeaders(&headers), S_OK);
    LONG index = 2;
    IUnknown* total = nullptr;
    SafeArrayGetElement(headers, &index, &total);
    ASSERT_NE(total, nullptr);
    const RECT column = window_rect(sheet.cells[0][2]);
    const RECT level = window_rect(sheet.attributes[0]);
    EXPECT_TRUE(
        same_rect(rect_of(total), RECT{column.left, level.top, column.right, level.bottom}));
    EXPECT_EQ(int_property(simple(total).Get(), UIA_ControlTypePropertyId),
              UIA_HeaderItemControlTypeId);
    total->Release();
    index = 0;
    IUnknown* strength = nullptr;
    SafeArrayGetElement(headers, &index, &strength);
    ASSERT_NE(strength, nullptr);
    EXPECT_TRUE(same_rect(rect_of(strength), level));
    strength->Release();
    SafeArrayDestroy(headers);

    // The cheapest total says so; the root finds a cell by its place on the screen.
    ComPtr<IRawElementProviderSimple> cheapest;
    ASSERT_EQ(grid->GetItem(1, 2, &cheapest), S_OK);
    VARIANT description;
    VariantInit(&description);
    EXPECT_EQ(cheapest->GetPropertyValue(UIA_FullDescriptionPropertyId, &description), S_OK);
    ASSERT_EQ(description.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(description.bstrVal), L"Cheapest");
    VariantClear(&description);
    ComPtr<IRawElementProviderFragmentRoot> fragment_root;
    ASSERT_EQ(root->QueryInterface(IID_PPV_ARGS(&fragment_root)), S_OK);
    const RECT place = window_rect(sheet.cells[1][0]);
    ComPtr<IRawElementProviderFragment> hit;
    EXPECT_EQ(fragment_root->ElementProviderFromPoint(place.left + 1.0, place.top + 1.0, &hit),
              S_OK);
    EXPECT_EQ(name_of(simple(hit.Get()).Get()), L"10");
    EXPECT_EQ(fragment_root->ElementProviderFromPoint(-5000.0, -5000.0, &hit), S_OK);
    EXPECT_FALSE(hit);
}

// Both ways, where the system has the notification event; the live region alone where not.
TEST_F(FormProviderTest, AnnouncesThroughTheLiveRegionAndTheNotificationEvent) {
    for (const bool notifications : {true, false}) {
        SCOPED_TRACE(notifications);
        calls = {};
        Sheet sheet;
        FormProvider provider(sheet.form.Window(),
                              notifications ? with_notifications : without_notifications);
        provider.announce(L"Cheapest Elf, 5");
        provider.announce(L"Tie for cheapest, Elf and Half elf, 0");
        const std::vector<std::pair<std::wstring, EVENTID>> events{
            {L"Cheapest Elf, 5", UIA_LiveRegionChangedEventId},
            {L"Tie for cheapest, Elf and Half elf, 0", UIA_LiveRegionChangedEventId}};
        EXPECT_EQ(calls.events, events);
        std::vector<std::wstring> notified;
        if (notifications)
            notified = {L"Cheapest Elf, 5", L"Tie for cheapest, Elf and Half elf, 0"};
        EXPECT_EQ(calls.notifications, notified);
        const ComPtr<IRawElementProviderFragment> live =
            navigate(provider.root(), NavigateDirection_LastChild);
        EXPECT_EQ(name_of(simple(live.Get()).Get()), L"Tie for cheapest, Elf and Half elf, 0");
    }
}

// A client may keep elements after the window is gone: they say so, and go when it lets go.
TEST_F(FormProviderTest, ElementsKeptAfterTheWindowAnswerThatItIsGone) {
    auto sheet = std::make_unique<Sheet>();
    auto provider = std::make_unique<FormProvider>(sheet->form.Window(), with_notifications);
    ComPtr<IRawElementProviderFragment> table =
        navigate(provider->root(), NavigateDirection_FirstChild);
    ASSERT_TRUE(table);
    const auto grid = pattern_of<IGridProvider>(simple(table.Get()).Get(), UIA_GridPatternId);
    ASSERT_TRUE(grid);
    IRawElementProviderSimple* cell = nullptr;
    ASSERT_EQ(grid->GetItem(0, 0, &cell), S_OK);
    IRawElementProviderFragmentRoot* root = nullptr;
    ASSERT_EQ(table->get_FragmentRoot(&root), S_OK);
    ASSERT_NE(root, nullptr);

    provider->window_destroyed();
    provider.reset();
    sheet.reset();
    drop_quit();
    EXPECT_EQ(calls.disconnected, 1);

    int count = 0;
    EXPECT_EQ(grid->get_RowCount(&count), not_available);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(cell->GetPropertyValue(UIA_NamePropertyId, &value), not_available);
    EXPECT_EQ(value.vt, VT_EMPTY);
    ComPtr<IRawElementProviderFragment> next;
    EXPECT_EQ(table->Navigate(NavigateDirection_FirstChild, &next), not_available);
    EXPECT_FALSE(next);
    UiaRect rect{};
    EXPECT_EQ(table->get_BoundingRectangle(&rect), not_available);
    ComPtr<IRawElementProviderFragment> hit;
    EXPECT_EQ(root->ElementProviderFromPoint(0, 0, &hit), not_available);
    // Each element goes with the last reference to it, the root with the last element.
    EXPECT_EQ(cell->Release(), 0U);
    EXPECT_EQ(root->Release(), 1U);  // the table still holds it
    table.Reset();
    EXPECT_EQ(grid.Get()->AddRef(), 2U);
    EXPECT_EQ(grid.Get()->Release(), 1U);
}

// How many references `object` has, counted by its own AddRef and Release.
ULONG references(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// What a call hands out: each a reference of the caller's.
using Handed = std::vector<IUnknown*>;

template <class Interface>
void keep(Handed& handed, Interface* out) {
    if (out != nullptr) handed.push_back(out);
}

// Each provider in `array`, then the array destroyed, which lets go of its own references.
void keep_all(Handed& handed, SAFEARRAY* array) {
    if (array == nullptr) return;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IUnknown* item = nullptr;
        SafeArrayGetElement(array, &i, &item);
        keep(handed, item);
    }
    SafeArrayDestroy(array);
}

// What a client holds while it asks: the root and one element of each kind under it, and the
// patterns of the table and of a cell.
struct Held {
    FormProvider& provider;
    ComPtr<IRawElementProviderSimple> root;
    ComPtr<IRawElementProviderSimple> table;
    ComPtr<IRawElementProviderSimple> header;        // STR, a label
    ComPtr<IRawElementProviderSimple> named_header;  // Total, no label
    ComPtr<IRawElementProviderSimple> row_header;    // Elf
    ComPtr<IRawElementProviderSimple> cell;          // Elf's STR
    ComPtr<IRawElementProviderSimple> live;
    ComPtr<IGridProvider> grid;
    ComPtr<ITableProvider> table_pattern;
    ComPtr<IGridItemProvider> grid_item;
    ComPtr<ITableItemProvider> table_item;

    explicit Held(FormProvider& form_provider) : provider(form_provider), root(provider.root()) {
        table = simple(navigate(root.Get(), NavigateDirection_FirstChild).Get());
        live = simple(navigate(root.Get(), NavigateDirection_LastChild).Get());
        if (!table) return;
        header = simple(navigate(table.Get(), NavigateDirection_FirstChild).Get());
        named_header = next(next(header));
        row_header = next(named_header);
        cell = next(row_header);
        grid = pattern_of<IGridProvider>(table.Get(), UIA_GridPatternId);
        table_pattern = pattern_of<ITableProvider>(table.Get(), UIA_TablePatternId);
        if (!cell) return;
        grid_item = pattern_of<IGridItemProvider>(cell.Get(), UIA_GridItemPatternId);
        table_item = pattern_of<ITableItemProvider>(cell.Get(), UIA_TableItemPatternId);
    }

    static ComPtr<IRawElementProviderSimple> next(const ComPtr<IRawElementProviderSimple>& from) {
        if (!from) return nullptr;
        return simple(navigate(from.Get(), NavigateDirection_NextSibling).Get());
    }
    std::vector<IUnknown*> elements() const {
        return {root.Get(),       table.Get(), header.Get(), named_header.Get(),
                row_header.Get(), cell.Get(),  live.Get()};
    }
    bool complete() const {
        for (IUnknown* element : elements()) {
            if (element == nullptr) return false;
        }
        return grid && table_pattern && grid_item && table_item;
    }
    std::vector<ULONG> counts() const {
        std::vector<ULONG> counted;
        for (IUnknown* element : elements()) counted.push_back(references(element));
        return counted;
    }
    // `object` is one of these elements, not one made for the call.
    bool holds(IUnknown* object) const {
        ComPtr<IUnknown> identity;
        if (FAILED(object->QueryInterface(IID_PPV_ARGS(&identity)))) return false;
        for (IUnknown* element : elements()) {
            if (element == identity.Get()) return true;
        }
        return false;
    }
};

using ReferenceCall = std::function<void(const Held&, Handed&)>;

// A call that hands out an Interface through `out`, or an array of them.
template <class Interface, class Call>
ReferenceCall one(Call call) {
    return [call](const Held& held, Handed& handed) {
        Interface* out = nullptr;
        call(held, &out);
        keep(handed, out);
    };
}
template <class Call>
ReferenceCall array(Call call) {
    return [call](const Held& held, Handed& handed) {
        SAFEARRAY* out = nullptr;
        call(held, &out);
        keep_all(handed, out);
    };
}

struct ReferenceCase {
    std::string what;
    ReferenceCall call;
    std::size_t hands;  // how many interfaces it hands out
};

std::vector<ReferenceCase> reference_cases(const Sheet& sheet) {
    const RECT cell_place = window_rect(sheet.cells[1][0]);
    using Fragment = IRawElementProviderFragment;
    using Simple = IRawElementProviderSimple;
    const auto pattern = [](ComPtr<Simple> Held::*element, PATTERNID id) {
        return one<IUnknown>([element, id](const Held& held, IUnknown** out) {
            (held.*element)->GetPatternProvider(id, out);
        });
    };
    const auto focus_on = [](HWND focused) {
        return one<Fragment>([focused](const Held& held, Fragment** out) {
            SetFocus(focused);
            ComPtr<IRawElementProviderFragmentRoot> root;
            if (SUCCEEDED(held.root.As(&root))) root->GetFocus(out);
        });
    };
    const auto from_point = [](double x, double y) {
        return one<Fragment>([x, y](const Held& held, Fragment** out) {
            ComPtr<IRawElementProviderFragmentRoot> root;
            if (SUCCEEDED(held.root.As(&root))) root->ElementProviderFromPoint(x, y, out);
        });
    };
    std::vector<ReferenceCase> cases{
        {"ElementProviderFromPoint on a cell",
         from_point(cell_place.left + 1.0, cell_place.top + 1.0), 1},
        {"ElementProviderFromPoint on nothing", from_point(-5000.0, -5000.0), 0},
        {"GetFocus on the entry", focus_on(handle_of(sheet.entry)), 0},
        {"GetFocus on a cell", focus_on(handle_of(sheet.cells[1][2])), 1},
        {"the root's QueryInterface",
         one<IRawElementProviderFragmentRoot>(
             [](const Held& held, IRawElementProviderFragmentRoot** out) {
                 held.root->QueryInterface(IID_PPV_ARGS(out));
             }),
         1},
        {"the table's Grid", pattern(&Held::table, UIA_GridPatternId), 1},
        {"the table's Table", pattern(&Held::table, UIA_TablePatternId), 1},
        {"the table's GridItem", pattern(&Held::table, UIA_GridItemPatternId), 0},
        {"a cell's GridItem", pattern(&Held::cell, UIA_GridItemPatternId), 1},
        {"a cell's TableItem", pattern(&Held::cell, UIA_TableItemPatternId), 1},
        {"a header's Grid", pattern(&Held::header, UIA_GridPatternId), 0},
        {"GetItem",
         one<Simple>([](const Held& held, Simple** out) { held.grid->GetItem(1, 2, out); }), 1},
        {"GetItem outside",
         one<Simple>([](const Held& held, Simple** out) { held.grid->GetItem(2, 0, out); }), 0},
        {"GetRowHeaders",
         array([](const Held& held, SAFEARRAY** out) { held.table_pattern->GetRowHeaders(out); }),
         2},
        {"GetColumnHeaders", array([](const Held& held, SAFEARRAY** out) {
             held.table_pattern->GetColumnHeaders(out);
         }),
         3},
        {"get_ContainingGrid", one<Simple>([](const Held& held, Simple** out) {
             held.grid_item->get_ContainingGrid(out);
         }),
         1},
        {"GetRowHeaderItems",
         array([](const Held& held, SAFEARRAY** out) { held.table_item->GetRowHeaderItems(out); }),
         1},
        {"GetColumnHeaderItems", array([](const Held& held, SAFEARRAY** out) {
             held.table_item->GetColumnHeaderItems(out);
         }),
         1},
        // Hands the live region to UI Automation's functions, and nothing to the caller.
        {"announce", [](const Held& held, Handed&) { held.provider.announce(L"Cheapest Elf, 5"); },
         0},
    };
    // Every element each way, and its fragment root. What each way finds: its parent, first
    // child, last child, next sibling, previous sibling.
    const std::pair<const char*, ComPtr<Simple> Held::*> elements[] = {
        {"the root", &Held::root},           {"the table", &Held::table},
        {"a header", &Held::header},         {"a named header", &Held::named_header},
        {"a row header", &Held::row_header}, {"a cell", &Held::cell},
        {"the live region", &Held::live}};
    const std::size_t found[][5] = {{0, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 0, 0, 1, 0},
                                    {1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}, {1, 0, 0, 1, 1},
                                    {1, 0, 0, 0, 1}};
    const std::pair<const char*, NavigateDirection> directions[] = {
        {"parent", NavigateDirection_Parent},
        {"first child", NavigateDirection_FirstChild},
        {"last child", NavigateDirection_LastChild},
        {"next sibling", NavigateDirection_NextSibling},
        {"previous sibling", NavigateDirection_PreviousSibling}};
    for (std::size_t e = 0; e < std::size(elements); ++e) {
        const auto [name, element] = elements[e];
        for (std::size_t d = 0; d < std::size(directions); ++d) {
            const NavigateDirection direction = directions[d].second;
            cases.push_back({std::string(name) + "'s " + directions[d].first,
                             one<Fragment>([element, direction](const Held& held, Fragment** out) {
                                 ComPtr<Fragment> fragment;
                                 if (SUCCEEDED((held.*element).As(&fragment)))
                                     fragment->Navigate(direction, out);
                             }),
                             found[e][d]});
        }
        cases.push_back({std::string(name) + "'s fragment root",
                         one<IRawElementProviderFragmentRoot>(
                             [element](const Held& held, IRawElementProviderFragmentRoot** out) {
                                 ComPtr<Fragment> fragment;
                                 if (SUCCEEDED((held.*element).As(&fragment)))
                                     fragment->get_FragmentRoot(out);
                             }),
                         1});
    }
    return cases;
}

// Every interface handed out is the caller's to release: once it has, each element is back to
// the references it had, and one made for the call is gone (each holds the root, which counts
// them).
TEST_F(FormProviderTest, EveryInterfaceHandedOutGoesBackWhenTheCallerReleasesIt) {
    Sheet sheet;
    FormProvider provider(sheet.form.Window(), with_notifications);
    const Held held(provider);
    ASSERT_TRUE(held.complete());
    activate(sheet);
    for (const ReferenceCase& c : reference_cases(sheet)) {
        SCOPED_TRACE(c.what);
        const std::vector<ULONG> before = held.counts();
        Handed handed;
        c.call(held, handed);
        EXPECT_EQ(handed.size(), c.hands);
        for (IUnknown* item : handed) {
            const bool kept = held.holds(item);
            const ULONG left = item->Release();
            // Made for the call, it goes with the caller's reference.
            if (!kept) {
                EXPECT_EQ(left, 0U);
            }
        }
        EXPECT_EQ(held.counts(), before);
    }
}

// The table's keys take the focus to a cell (F6 from the entry, then the arrows) and back (F6):
// every cell may take it and nothing else of ours may; the focused cell, and it alone, says it
// has it, and the root answers with it.
TEST_F(FormProviderTest, TheCellTheTableKeysFocusIsTheFocusedElement) {
    Sheet sheet;
    FormProvider provider(sheet.form.Window(), with_notifications);
    const Held held(provider);
    ASSERT_TRUE(held.complete());
    activate(sheet);
    ASSERT_EQ(GetFocus(), handle_of(sheet.entry));
    ComPtr<IRawElementProviderFragmentRoot> root;
    ASSERT_EQ(held.root.As(&root), S_OK);
    const std::pair<const char*, IRawElementProviderSimple*> focusless[] = {
        {"table", held.table.Get()},
        {"header", held.header.Get()},
        {"named header", held.named_header.Get()},
        {"row header", held.row_header.Get()},
        {"live region", held.live.Get()}};
    using Place = std::optional<std::pair<int, int>>;
    const std::pair<WPARAM, Place> steps[] = {
        {0, std::nullopt},          {VK_F6, std::pair{0, 0}},  {VK_RIGHT, std::pair{0, 1}},
        {VK_DOWN, std::pair{1, 1}}, {VK_END, std::pair{1, 2}}, {VK_F6, std::nullopt}};
    for (const auto& [key, focused] : steps) {
        SCOPED_TRACE(testing::Message() << "after key " << key);
        if (key != 0) {
            MSG down{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
            EXPECT_TRUE(sheet.form.Window().pre_translate(down));
        }
        for (const auto& [what, element] : focusless) {
            EXPECT_EQ(bool_property(element, UIA_IsKeyboardFocusablePropertyId), false) << what;
            EXPECT_EQ(bool_property(element, UIA_HasKeyboardFocusPropertyId), false) << what;
        }
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                ComPtr<IRawElementProviderSimple> cell;
                ASSERT_EQ(held.grid->GetItem(row, column, &cell), S_OK);
                EXPECT_EQ(bool_property(cell.Get(), UIA_IsKeyboardFocusablePropertyId), true);
                const bool has_it = focused == std::pair{row, column};
                EXPECT_EQ(bool_property(cell.Get(), UIA_HasKeyboardFocusPropertyId), has_it)
                    << row << ", " << column;
            }
        }
        ComPtr<IRawElementProviderFragment> answer;
        EXPECT_EQ(root->GetFocus(&answer), S_OK);
        if (!focused) {
            EXPECT_FALSE(answer);
            EXPECT_EQ(GetFocus(), handle_of(sheet.entry));
            continue;
        }
        ASSERT_TRUE(answer);
        const auto item =
            pattern_of<IGridItemProvider>(simple(answer.Get()).Get(), UIA_GridItemPatternId);
        ASSERT_TRUE(item);
        std::pair<int, int> place{-1, -1};
        item->get_Row(&place.first);
        item->get_Column(&place.second);
        EXPECT_EQ(place, *focused);
        EXPECT_EQ(bool_property(simple(answer.Get()).Get(), UIA_HasKeyboardFocusPropertyId), true);
    }
}

}  // namespace
