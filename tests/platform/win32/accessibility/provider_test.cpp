// The form's UI Automation provider, in process under Wine: made only when a client first asks,
// the grid as a table through the provider's own methods (Grid, Table, GridItem, TableItem,
// names, types, places, the tree's order), the announcement raised both ways, and elements a
// client keeps after the window is gone. UIAutomationCore's functions are the test's own, so
// that what the provider asks of the system is seen (Wine 8 has no UI Automation client).

#include "provider_fixture.h"

namespace {

using namespace provider_fixture;

// Handing WM_GETOBJECT to a real window and counting through made shows when the maker runs. The
// sheet lives in an inner block so that its destruction also falls under the last check.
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
        // An Active Accessibility client asks with OBJID_CLIENT, which must not create the
        // provider. An announcement made before any UI Automation request must not create it
        // either, so no event reaches calls.
        SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        sheet.form.Announce("nobody listens");
        EXPECT_EQ(window.automation(), nullptr);
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(calls.events.empty());
        // UI Automation's request: answered by the provider, through UiaReturnRawElementProvider.
        EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId)), 42);
        // The repeated request gets the same answer while made stays at 1: the window keeps its
        // provider between requests.
        EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId)), 42);
        EXPECT_EQ(made, 1);
        ASSERT_NE(window.automation(), nullptr);
        ASSERT_EQ(calls.returned.size(), 2U);
        EXPECT_EQ(calls.returned[0].first, hwnd);
        // UiaRootObjectId is a negative 32-bit number, so the recorded LPARAM is narrowed back to
        // LONG before the two are compared.
        EXPECT_EQ(static_cast<LONG>(calls.returned[0].second), UiaRootObjectId);
        // The window knows its provider only as a FormAutomation, and root() belongs to
        // FormProvider, hence the cast.
        EXPECT_EQ(calls.returned_elements[0],
                  dynamic_cast<FormProvider*>(window.automation())->root());
        // Closed: UI Automation is told the window's elements are gone, once.
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        drop_quit();
        ASSERT_EQ(calls.returned.size(), 3U);
        // Zero parameters and a null element are the documented way to tell UI Automation that a
        // window's providers can be released. It is the third call recorded, after the two
        // requests above.
        EXPECT_EQ(calls.returned[2], std::make_pair(hwnd, LPARAM{0}));
        EXPECT_EQ(calls.returned_elements[2], nullptr);
        EXPECT_EQ(calls.disconnected, 1);
    }
    // The sheet has been destroyed by now. A count still at 1 shows that its destructor did not
    // disconnect again after WM_CLOSE already had.
    EXPECT_EQ(calls.disconnected, 1);
    // The maker is set through a free function that names no form, so it would outlive this sheet
    // unless it were taken out here.
    set_form_automation_maker(nullptr);
}

// The provider is built straight on the sheet's window, without WM_GETOBJECT or the maker.
// Expected values follow from the sheet: two races by three columns, each cell named row * 10 +
// column, so row 1, column 2 reads 12.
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
    // Elements are compared by runtime id, the identity clients go by, rather than by pointer. The
    // check therefore holds even if navigation hands out a new object for the same element.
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
        // This also ends the walk if NextSibling ever runs in a circle: a twelfth element leaves
        // the test instead of looping for good.
        ASSERT_LE(seen.size(), order.size());
    }
    EXPECT_EQ(seen, order);
    // The walk from the last child has to give the exact reverse, which ties PreviousSibling and
    // LastChild to the forward order checked above.
    std::vector<std::wstring> backwards;
    for (ComPtr<IRawElementProviderFragment> child =
             navigate(table.Get(), NavigateDirection_LastChild);
         child; child = navigate(child.Get(), NavigateDirection_PreviousSibling)) {
        backwards.push_back(name_of(simple(child.Get()).Get()));
        ASSERT_LE(backwards.size(), order.size());
    }
    EXPECT_EQ(backwards, std::vector<std::wstring>(order.rbegin(), order.rend()));
    // Each id is compared with all those before it, 55 pairs for eleven elements, because a client
    // takes two elements with equal runtime ids for one and the same.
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
    // Starting from Indeterminate means that a call which returned S_OK without writing its result
    // would fail the next check.
    RowOrColumnMajor major = RowOrColumnMajor_Indeterminate;
    EXPECT_EQ(table_pattern->get_RowOrColumnMajor(&major), S_OK);
    EXPECT_EQ(major, RowOrColumnMajor_RowMajor);
    ComPtr<IRawElementProviderSimple> none;
    // One step beyond each edge of the 2 by 3 grid: row 2, column 3, and -1 on either side. The
    // indexes count from zero, so row 2 is the first that does not exist. A refused call must also
    // leave the out pointer null.
    for (const auto& [row, column] :
         {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(grid->GetItem(row, column, &none), E_INVALIDARG) << row << ", " << column;
        EXPECT_FALSE(none);
    }
    // The patterns stay apart: the table offers Grid but is no item of a grid, and further down
    // each cell is an item but offers no Grid. A client tells the two kinds of element apart by
    // this.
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
            // With 0 as the start, a get_Row that wrote nothing would pass for row 0; -1 is no
            // valid row or column.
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
            // Each cell names exactly one header in either direction. The cell at row 1, column 2
            // answers Half elf for its row and Total for its column.
            EXPECT_EQ(names_in(headers), std::vector<std::wstring>{race_names[row]});
            EXPECT_EQ(table_item->GetColumnHeaderItems(&headers), S_OK);
            EXPECT_EQ(names_in(headers), std::vector<std::wstring>{column_names[column]});
            EXPECT_FALSE(pattern_of<IGridProvider>(cell.Get(), UIA_GridPatternId));
        }
    }

    // Headers: a label's place, and the named one over its column, level with the labels.
    EXPECT_EQ(table_pattern->GetColumnHeaders(&headers), S_OK);
    // SafeArrayGetElement adds a reference to the interface it copies out, so total and strength
    // are released by hand, and the array itself is destroyed once both have been read. Index 2 is
    // Total, index 0 is STR.
    LONG index = 2;
    IUnknown* total = nullptr;
    SafeArrayGetElement(headers, &index, &total);
    ASSERT_NE(total, nullptr);
    // Total is given by name and has no label to measure, so its rectangle is put together from
    // two others: the width of the first cell below it and the height of the STR label.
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
    // This is the Total cell of Half elf. Its name stays the plain 12 checked above, and the mark
    // travels in the full description. The mark cannot come from comparing these texts, since the
    // other total reads 2.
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
    // One pixel in from the corner keeps the point clear of the label's edge. The coordinates are
    // screen coordinates, like the rectangles compared above.
    EXPECT_EQ(fragment_root->ElementProviderFromPoint(place.left + 1.0, place.top + 1.0, &hit),
              S_OK);
    EXPECT_EQ(name_of(simple(hit.Get()).Get()), L"10");
    // A point that hits nothing is a success with a null element, not an error.
    EXPECT_EQ(fragment_root->ElementProviderFromPoint(-5000.0, -5000.0, &hit), S_OK);
    EXPECT_FALSE(hit);
}

// Both ways, where the system has the notification event; the live region alone where not.
TEST_F(FormProviderTest, AnnouncesThroughTheLiveRegionAndTheNotificationEvent) {
    for (const bool notifications : {true, false}) {
        SCOPED_TRACE(notifications);
        // The fixture's record is shared by both passes, so it is emptied first; otherwise the
        // second pass would also find the events and notifications of the first.
        calls = {};
        Sheet sheet;
        FormProvider provider(sheet.form.Window(),
                              notifications ? with_notifications : without_notifications);
        provider.announce(L"Cheapest Elf, 5");
        provider.announce(L"Tie for cheapest, Elf and Half elf, 0");
        // Each event is paired with a text, so both announcements have to show up in order, each
        // with its own words rather than the last one twice. The list is the same in both passes.
        const std::vector<std::pair<std::wstring, EVENTID>> events{
            {L"Cheapest Elf, 5", UIA_LiveRegionChangedEventId},
            {L"Tie for cheapest, Elf and Half elf, 0", UIA_LiveRegionChangedEventId}};
        EXPECT_EQ(calls.events, events);
        std::vector<std::wstring> notified;
        if (notifications)
            notified = {L"Cheapest Elf, 5", L"Tie for cheapest, Elf and Half elf, 0"};
        // Without the notification event notified stays empty, so this also proves that the
        // provider does not raise it there.
        EXPECT_EQ(calls.notifications, notified);
        const ComPtr<IRawElementProviderFragment> live =
            navigate(provider.root(), NavigateDirection_LastChild);
        // The live region holds one text at a time: the second announcement has replaced the
        // first.
        EXPECT_EQ(name_of(simple(live.Get()).Get()), L"Tie for cheapest, Elf and Half elf, 0");
    }
}

// A client may keep elements after the window is gone: they say so, and go when it lets go.
TEST_F(FormProviderTest, ElementsKeptAfterTheWindowAnswerThatItIsGone) {
    // Sheet and provider are held by pointer so that both can be destroyed in mid-test while the
    // elements taken from them live on.
    auto sheet = std::make_unique<Sheet>();
    auto provider = std::make_unique<FormProvider>(sheet->form.Window(), with_notifications);
    ComPtr<IRawElementProviderFragment> table =
        navigate(provider->root(), NavigateDirection_FirstChild);
    ASSERT_TRUE(table);
    const auto grid = pattern_of<IGridProvider>(simple(table.Get()).Get(), UIA_GridPatternId);
    ASSERT_TRUE(grid);
    // Raw pointers, unlike ComPtr, leave the last Release to the test, which reads the remaining
    // count from its result.
    IRawElementProviderSimple* cell = nullptr;
    ASSERT_EQ(grid->GetItem(0, 0, &cell), S_OK);
    IRawElementProviderFragmentRoot* root = nullptr;
    ASSERT_EQ(table->get_FragmentRoot(&root), S_OK);
    ASSERT_NE(root, nullptr);

    // The provider hears of the window's end while it still exists, and it goes before the sheet
    // whose window it was given. The single disconnect counted below shows that destroying the
    // provider afterwards adds no second one.
    provider->window_destroyed();
    provider.reset();
    sheet.reset();
    drop_quit();
    EXPECT_EQ(calls.disconnected, 1);

    int count = 0;
    EXPECT_EQ(grid->get_RowCount(&count), not_available);
    VARIANT value;
    VariantInit(&value);
    // A failed property call has to leave the VARIANT empty, so there is nothing in it for the
    // caller to free.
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
    // With the table pointer gone, grid is the last reference, so AddRef gives 2 and Release goes
    // back to 1. The element goes when grid leaves scope, and its hold on the root goes with it.
    EXPECT_EQ(grid.Get()->AddRef(), 2U);
    EXPECT_EQ(grid.Get()->Release(), 1U);
}

}  // namespace
