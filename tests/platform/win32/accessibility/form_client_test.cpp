// The form's MSAA client object, in process under Wine: made only at a client's first request,
// its children (the labels by id, then the entry's window), their names, roles, values, states
// and places, hit testing, navigation through the children and the table, the focus and the
// selection, an entry named by its column, and a client that keeps the object after the window
// is gone. The system's OleAcc does the rest, as it does for a client in another process.

#include "platform/win32/accessibility/form_client.h"

#include <oleacc.h>

#include <string>

#include "platform/win32/accessibility/named_control.h"
#include "provider_fixture.h"

namespace {

using namespace provider_fixture;

// The variant holds a plain number and owns nothing, so it can be passed by value and needs no
// VariantClear. CHILDID_SELF is 0, so child(0) asks about the object itself.
VARIANT child(long id) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = id;
    return value;
}

// The getter is a pointer to member, so one helper reads names, values and descriptions. A failed
// call and a successful one that gives a null string both read as "(none)", while an empty string
// that is not null reads as empty.
std::wstring text(HRESULT (IAccessible::*getter)(VARIANT, BSTR*), IAccessible* object, long id) {
    BSTR value = nullptr;
    std::wstring read = SUCCEEDED((object->*getter)(child(id), &value)) && value != nullptr
                            ? std::wstring(value)
                            : L"(none)";
    // Freed only after the copy into `read`; a null string is allowed here.
    SysFreeString(value);
    return read;
}

// Reads roles and states. An answer that is not a VT_I4, such as a role given as a string, reads
// as -1 just as a failed call does.
long number(HRESULT (IAccessible::*getter)(VARIANT, VARIANT*), IAccessible* object, long id) {
    VARIANT value;
    VariantInit(&value);
    const long read =
        SUCCEEDED((object->*getter)(child(id), &value)) && value.vt == VT_I4 ? value.lVal : -1;
    VariantClear(&value);
    return read;
}

// MSAA answers with a left, a top and a size; the sum gives the right and bottom edges, so that
// same_rect can compare the result with a window's RECT. A call that fails without writing leaves
// 0, 0, 0, 0.
RECT location(IAccessible* object, long id) {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    object->accLocation(&left, &top, &width, &height, child(id));
    return RECT{left, top, left + width, top + height};
}

// What a child-naming answer names: a child id, the window of a full object, or nothing.
struct Named {
    // Not 0, which is CHILDID_SELF and a real answer: {-1, nullptr} stands for nothing found, {-1,
    // window} for a full object.
    long id = -1;
    HWND window = nullptr;
    // Compares both the id and the window, so an answer of the wrong kind never equals the
    // expected one.
    friend bool operator==(const Named&, const Named&) = default;
};

// Uses up the variant: a VT_I4 becomes an id, a VT_DISPATCH a window, and anything else, VT_EMPTY
// included, stays the default Named. The caller must not use the object in `value` afterwards,
// since its reference is released here.
Named named(VARIANT& value) {
    Named found;
    if (value.vt == VT_I4) found.id = value.lVal;
    if (value.vt == VT_DISPATCH && value.pdispVal != nullptr) {
        ComPtr<IOleWindow> window;
        if (SUCCEEDED(value.pdispVal->QueryInterface(IID_PPV_ARGS(&window))))
            window->GetWindow(&found.window);
        if (found.window == nullptr) {
            // The system's window object may not say its window: known by its place instead.
            ComPtr<IAccessible> object;
            value.pdispVal->QueryInterface(IID_PPV_ARGS(&object));
            // Marks an object whose window is still unknown. If the look by place fails too, the
            // -2 stays, so the answer cannot pass for "nothing found", which has -1.
            found.id = -2;
            if (object) {
                const RECT rect = location(object.Get(), CHILDID_SELF);
                // WindowFromPoint takes screen coordinates, as accLocation gives them, and finds
                // the window showing at that point. The form must therefore be shown and
                // uncovered, which is why the tests call activate first.
                found.window =
                    WindowFromPoint({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
            }
            if (found.window != nullptr) found.id = -1;
        }
    }
    // Releases the object in the variant, so it comes after the last use of pdispVal.
    VariantClear(&value);
    return found;
}

// The call's result is not looked at: a move that finds no child leaves the variant empty and
// reads as Named{}.
Named navigated(IAccessible* object, long from, long direction) {
    VARIANT found;
    VariantInit(&found);
    object->accNavigate(direction, child(from), &found);
    return named(found);
}

// The point is in screen coordinates, as accHitTest expects, not in those of the client area.
Named hit(IAccessible* object, POINT point) {
    VARIANT found;
    VariantInit(&found);
    object->accHitTest(point.x, point.y, &found);
    return named(found);
}

POINT middle(RECT rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The sheet's labels by child id: STR 1, DEX 2, Elf 3, Half-elf 4, the cells 5 to 10 by row;
// its entry's window is child 11.
constexpr long str = 1;
constexpr long dex = 2;
constexpr long elf = 3;
constexpr long half_elf = 4;
// A cell's id is first_cell + 3 * row + column: cells[1][2] is 5 + 3 + 2 = 10.
constexpr long first_cell = 5;
// The last child, so its id is also the child count.
constexpr long entry_child = 11;

// Makes the client object directly, with no makers installed. The Sheet base is built before
// `client` and destroyed after it, so the window the client is given exists by then.
struct ClientSheet : Sheet {
    FormClient client{form.Window(), system_msaa_functions()};
    IAccessible* object() const { return client.object(); }
    Named id(long label) const { return {label, nullptr}; }
};

TEST_F(FormProviderTest, TheClientObjectIsMadeAtTheFirstRequestOnly) {
    // Installed for this test and cleared at its end, after the inner scope has let go of the
    // object and then the sheet.
    set_accessible_makers({&make_form_client, &answer_named_control});
    {
        Sheet sheet;
        sheet.form.SetCaption("Sheet");
        FormWindow& window = sheet.form.Window();
        // Neither making the window nor setting its caption has made the object; only the request
        // below does.
        EXPECT_EQ(window.accessible(), nullptr);
        ComPtr<IAccessible> object;
        // OBJID_CLIENT is a negative LONG, hence the cast to the DWORD the function takes.
        ASSERT_HRESULT_SUCCEEDED(system_msaa_functions().accessible_object_from_window(
            window.handle(), static_cast<DWORD>(OBJID_CLIENT), IID_PPV_ARGS(&object)));
        ASSERT_NE(window.accessible(), nullptr);
        EXPECT_EQ(text(&IAccessible::get_accName, object.Get(), CHILDID_SELF), L"Sheet");
        EXPECT_EQ(number(&IAccessible::get_accRole, object.Get(), CHILDID_SELF),
                  ROLE_SYSTEM_CLIENT);
        EXPECT_EQ(text(&IAccessible::get_accName, object.Get(), first_cell), L"Elf STR");
    }
    set_accessible_makers({});
}

TEST_F(FormProviderTest, TheClientObjectsChildrenAreTheLabelsThenTheEntry) {
    ClientSheet sheet;
    activate(sheet);
    IAccessible* object = sheet.object();
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(object->get_accChildCount(&count));
    // Four headers, six cells and the entry make 11. The total column's header has no label and so
    // is no child.
    EXPECT_EQ(count, entry_child);
    struct Case {
        long id;
        long role;
        const wchar_t* name;
        const wchar_t* value;
        const TLabel* label;
    };
    // A name set for accessibility wins over the caption: "Half elf" over "Half-elf", "Elf STR"
    // over "0". Without one the caption is the name, as with "12" from row 1 * 10 + column 2.
    // Cells give their caption as value too, headers give none.
    const Case cases[] = {
        {str, ROLE_SYSTEM_COLUMNHEADER, L"STR", L"(none)", sheet.attributes[0]},
        {dex, ROLE_SYSTEM_COLUMNHEADER, L"DEX", L"(none)", sheet.attributes[1]},
        {elf, ROLE_SYSTEM_ROWHEADER, L"Elf", L"(none)", sheet.races[0]},
        {half_elf, ROLE_SYSTEM_ROWHEADER, L"Half elf", L"(none)", sheet.races[1]},
        {first_cell, ROLE_SYSTEM_CELL, L"Elf STR", L"0", sheet.cells[0][0]},
        {first_cell + 2, ROLE_SYSTEM_CELL, L"2", L"2", sheet.cells[0][2]},
        {first_cell + 5, ROLE_SYSTEM_CELL, L"12", L"12", sheet.cells[1][2]},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(text(&IAccessible::get_accName, object, each.id), each.name) << each.id;
        EXPECT_EQ(number(&IAccessible::get_accRole, object, each.id), each.role) << each.id;
        EXPECT_EQ(text(&IAccessible::get_accValue, object, each.id), each.value) << each.id;
        EXPECT_TRUE(same_rect(location(object, each.id), window_rect(each.label))) << each.id;
        // A label is a simple element that its parent answers for, so get_accChild succeeds with
        // S_FALSE and hands out no object.
        IDispatch* none = nullptr;
        EXPECT_EQ(object->get_accChild(child(each.id), &none), S_FALSE) << each.id;
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_EQ(text(&IAccessible::get_accDescription, object, first_cell + 5), L"Cheapest");
    // The entry is the system's own object for its window.
    ComPtr<IDispatch> entry;
    ASSERT_HRESULT_SUCCEEDED(object->get_accChild(child(entry_child), &entry));
    VARIANT as_variant;
    VariantInit(&as_variant);
    as_variant.vt = VT_DISPATCH;
    // Detach passes the reference on to the variant, and named() releases it there. With Get() it
    // would be released twice.
    as_variant.pdispVal = entry.Detach();
    EXPECT_EQ(named(as_variant), (Named{-1, handle_of(sheet.entry)}));
    RECT entry_rect{};
    GetWindowRect(handle_of(sheet.entry), &entry_rect);
    EXPECT_TRUE(same_rect(location(object, entry_child), entry_rect));
    // No child beyond the last, and no text a client could set.
    BSTR name = nullptr;
    // Valid ids run from 0, the form itself, to 11; the ids just past each end are refused.
    EXPECT_EQ(object->get_accName(child(entry_child + 1), &name), E_INVALIDARG);
    EXPECT_EQ(object->get_accName(child(-1), &name), E_INVALIDARG);
    EXPECT_EQ(object->put_accName(child(first_cell), nullptr), E_NOTIMPL);
    EXPECT_EQ(object->put_accValue(child(first_cell), nullptr), E_NOTIMPL);
}

TEST_F(FormProviderTest, TheClientObjectsChildrenAreFoundByPlaceAndByDirection) {
    ClientSheet sheet;
    activate(sheet);
    IAccessible* object = sheet.object();
    // Row 1, column 1 is id 5 + 3 + 1 = 9.
    EXPECT_EQ(hit(object, middle(window_rect(sheet.cells[1][1]))), sheet.id(first_cell + 4));
    EXPECT_EQ(hit(object, middle(window_rect(sheet.races[1]))), sheet.id(half_elf));
    RECT entry_rect{};
    GetWindowRect(handle_of(sheet.entry), &entry_rect);
    EXPECT_EQ(hit(object, middle(entry_rect)), (Named{-1, handle_of(sheet.entry)}));
    RECT client{};
    GetClientRect(sheet.form.Window().handle(), &client);
    // Treats the RECT as two POINTs and moves both corners to the screen.
    MapWindowPoints(sheet.form.Window().handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Free ground: the labels end at 170 across and the entry at 141 down, well short of this
    // corner. The form then answers with itself, id 0.
    EXPECT_EQ(hit(object, {client.right - 2, client.bottom - 2}), sheet.id(CHILDID_SELF));
    EXPECT_EQ(hit(object, {client.left - 50, client.top - 50}), Named{});

    struct Move {
        long from = 0;
        long direction = 0;
        Named to;
    };
    const Named none{};
    const Named entry{-1, handle_of(sheet.entry)};
    // Next and previous follow the child ids, across the end of a row and on to the entry. The
    // four directions follow the table instead: down from cell 5 is 5 + 3 = 8, right is 6.
    const Move moves[] = {
        {CHILDID_SELF, NAVDIR_FIRSTCHILD, sheet.id(str)},
        {CHILDID_SELF, NAVDIR_LASTCHILD, entry},
        {str, NAVDIR_NEXT, sheet.id(dex)},
        {str, NAVDIR_PREVIOUS, none},
        {first_cell + 5, NAVDIR_NEXT, entry},
        {entry_child, NAVDIR_PREVIOUS, sheet.id(first_cell + 5)},
        {entry_child, NAVDIR_NEXT, none},
        {first_cell, NAVDIR_FIRSTCHILD, none},
        // In the table: a column's header above its first cell, a row's left of it.
        {first_cell, NAVDIR_UP, sheet.id(str)},
        {first_cell, NAVDIR_LEFT, sheet.id(elf)},
        {first_cell, NAVDIR_RIGHT, sheet.id(first_cell + 1)},
        {first_cell, NAVDIR_DOWN, sheet.id(first_cell + 3)},
        {first_cell + 2, NAVDIR_UP, none},  // the total's header has no label
        {first_cell + 2, NAVDIR_RIGHT, none},
        {first_cell + 5, NAVDIR_DOWN, none},
        {str, NAVDIR_DOWN, sheet.id(first_cell)},
        {str, NAVDIR_RIGHT, sheet.id(dex)},
        {str, NAVDIR_LEFT, none},
        {str, NAVDIR_UP, none},
        {elf, NAVDIR_DOWN, sheet.id(half_elf)},
        {elf, NAVDIR_UP, none},
        {half_elf, NAVDIR_RIGHT, sheet.id(first_cell + 3)},
        {entry_child, NAVDIR_UP, none},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(navigated(object, move.from, move.direction), move.to)
            << move.from << " " << move.direction;
    }
}

TEST_F(FormProviderTest, TheClientObjectSaysWhatIsFocusedSelectedAndOutOfView) {
    ClientSheet sheet;
    IAccessible* object = sheet.object();
    activate(sheet);
    // Reads through named(), so a focused entry shows as its window and a focused cell as its id.
    const auto focus = [object] {
        VARIANT found;
        VariantInit(&found);
        object->get_accFocus(&found);
        return named(found);
    };
    const auto state = [object](long id) { return number(&IAccessible::get_accState, object, id); };
    EXPECT_EQ(focus(), (Named{-1, handle_of(sheet.entry)}));
    EXPECT_EQ(state(first_cell), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(state(str), STATE_SYSTEM_READONLY);
    // F6 into the table: the focus on its first cell.
    MSG f6{GetFocus(), WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    // No message loop runs here, so the key is handed to the form directly; true means that the
    // form took it.
    ASSERT_TRUE(sheet.form.Window().pre_translate(f6));
    EXPECT_EQ(focus(), sheet.id(first_cell));
    EXPECT_EQ(state(first_cell),
              STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    // The lime total is the selection.
    VARIANT selection;
    VariantInit(&selection);
    // With nothing selected the call still succeeds, so S_FALSE has to be checked by name.
    EXPECT_EQ(object->get_accSelection(&selection), S_FALSE);
    sheet.cells[1][2]->SetSelected(true);
    ASSERT_HRESULT_SUCCEEDED(object->get_accSelection(&selection));
    EXPECT_EQ(named(selection), sheet.id(first_cell + 5));
    // Selectable comes together with selected: the exact comparisons above show a cell that is not
    // selected with neither.
    EXPECT_EQ(state(first_cell + 5), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE |
                                         STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED);
    // Room for the first column alone: the totals are scrolled out of view, not hidden.
    SetWindowPos(sheet.form.Window().handle(), nullptr, 0, 0, 130, 110, SWP_NOMOVE | SWP_NOZORDER);
    // The total starts at 60 + 2 * 40 = 140, past a window 130 wide. The comparison is exact, so
    // it also shows that STATE_SYSTEM_INVISIBLE is not set.
    EXPECT_EQ(state(first_cell + 2),
              STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_OFFSCREEN);
    ShowWindow(sheet.form.Window().handle(), SW_HIDE);
    // Only this bit is checked, whatever other states a hidden form's cell has.
    EXPECT_EQ(state(first_cell) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
}

TEST_F(FormProviderTest, AnEntryIsNamedByItsColumnWithItsOwnValue) {
    set_accessible_makers({&make_form_client, &answer_named_control});
    {
        Sheet sheet;
        dynamic_cast<Win32Control*>(sheet.entry)->set_accessible_name(L"STR");
        sheet.entry->SetText("42");
        ComPtr<IAccessible> entry;
        // Asks the entry's own window, not the form's, so the name comes by way of
        // answer_named_control rather than the form's client object.
        ASSERT_HRESULT_SUCCEEDED(system_msaa_functions().accessible_object_from_window(
            handle_of(sheet.entry), static_cast<DWORD>(OBJID_CLIENT), IID_PPV_ARGS(&entry)));
        EXPECT_EQ(text(&IAccessible::get_accName, entry.Get(), CHILDID_SELF), L"STR");
        EXPECT_EQ(text(&IAccessible::get_accValue, entry.Get(), CHILDID_SELF), L"42");
        EXPECT_EQ(number(&IAccessible::get_accRole, entry.Get(), CHILDID_SELF), ROLE_SYSTEM_TEXT);
    }
    set_accessible_makers({});
}

TEST_F(FormProviderTest, AClientObjectKeptAfterTheWindowIsGoneSaysSo) {
    set_accessible_makers({&make_form_client, &answer_named_control});
    // Declared outside the inner scope, so that this reference outlives the sheet and its window.
    ComPtr<IAccessible> kept;
    {
        Sheet sheet;
        ASSERT_HRESULT_SUCCEEDED(system_msaa_functions().accessible_object_from_window(
            sheet.form.Window().handle(), static_cast<DWORD>(OBJID_CLIENT), IID_PPV_ARGS(&kept)));
        // Closes the window while the sheet still exists, so the sheet's end then runs with its
        // window already closed. The quit message a closed form posts is dropped at once.
        SendMessageW(sheet.form.Window().handle(), WM_CLOSE, 0, 0);
        drop_quit();
        // Already let go: the form's own end adds nothing.
    }
    set_accessible_makers({});
    BSTR name = nullptr;
    long count = 0;
    VARIANT found;
    VariantInit(&found);
    // Asked about itself or about a label, the object gives the same error, and does so before it
    // looks at the id or the point.
    EXPECT_EQ(kept->get_accName(child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->get_accName(child(first_cell), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->accHitTest(0, 0, &found), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &found),
              CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->get_accFocus(&found), CO_E_OBJNOTCONNECTED);
    // The failed calls hand out nothing, so there is nothing to free or clear.
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(found.vt, VT_EMPTY);
}

}  // namespace
