// The provider's references: every interface it hands out goes back to the count it had once
// the caller releases it, and the cell the table keys focus is the focused element.

#include <algorithm>

#include "provider_fixture.h"

namespace {

using namespace provider_fixture;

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
    take_each(array, [&handed](IUnknown* item) { keep(handed, item); });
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
        const std::vector<IUnknown*> all = elements();
        return std::ranges::any_of(all,
                                   [&](IUnknown* element) { return element == identity.Get(); });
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

std::vector<ReferenceCase> reference_cases(Sheet& sheet) {
    const RECT cell_place = window_rect(sheet.cells[1][0]);
    using Fragment = IRawElementProviderFragment;
    using Simple = IRawElementProviderSimple;
    const auto pattern = [](ComPtr<Simple> Held::*element, PATTERNID id) {
        return one<IUnknown>([element, id](const Held& held, IUnknown** out) {
            (held.*element)->GetPatternProvider(id, out);
        });
    };
    const auto focus_on = [](const std::function<void()>& focus) {
        return one<Fragment>([focus](const Held& held, Fragment** out) {
            focus();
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
        {"GetFocus on the entry", focus_on([&sheet] { SetFocus(handle_of(sheet.entry)); }), 0},
        {"GetFocus on a cell", focus_on([&sheet] { focus_cell(sheet, 1, 2); }), 1},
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
        // Apart, not bound: a lambda can capture a structured binding only from C++20 on, which
        // clang 14 does not take.
        const auto& name = elements[e].first;
        const auto element = elements[e].second;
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
