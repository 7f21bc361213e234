// The keyboard scenarios: the focus in a window far smaller than its controls and an entry's
// menu from the keyboard (keys), and the table of labels from the keyboard (table-keys).

#include <string>
#include <vector>

#include "driver.h"

namespace driver {

namespace {

// Whether `control` lies wholly on the client area of `window`, clear of its scroll bars.
bool shown_whole(HWND window, HWND control) {
    // The client area leaves out the scroll bars, so a control partly under one is not whole. The
    // control's rectangle comes in screen coordinates and is mapped into the window's, both
    // corners in one call.
    RECT client{};
    GetClientRect(window, &client);
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    // Right and bottom lie one past the last pixel, so equal is still inside: in a client area 200
    // wide a control from 150 to 200 is whole, one from 151 to 201 is not.
    return rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
           rect.bottom <= client.bottom;
}

// The context menu open in the program, if any.
HWND open_menu(const Program& program) {
    HWND menu = nullptr;
    wait_for(
        [&] {
            // The class Windows gives to popup menus. The menu's window may exist before it is
            // shown, so being visible is part of the condition.
            menu = program.find(L"#32768", nullptr);
            return menu != nullptr && IsWindowVisible(menu);
        },
        3000);
    // Tested once more because a timeout can leave a hidden menu in `menu`.
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

}  // namespace

// In a window shrunk to 220 x 130: a control that takes the focus by Tab or by a click scrolls
// wholly into view; Shift+F10 and the Menu key open an entry's edit menu with its first item
// that can be chosen highlighted, so that Enter chooses it.
void scenario_keys(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    activate(program.window);
    const Form form(program.window);
    // The handles are fetched while the window still has its first size; they stay valid however
    // far it is shrunk and scrolled afterwards.
    HWND str = form.at(100, 20);
    HWND dex = form.at(150, 20);
    HWND con = form.at(200, 20);
    HWND cha = form.at(350, 20);
    HWND sum = form.at(400, 20);

    step("a control that takes the focus shows whole");
    // The size is the whole window's with its frame and title, so the client area left for the
    // controls is smaller still.
    SetWindowPos(program.window, nullptr, 0, 0, 220, 130, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    // Keys go where the focus is once it has come: Wine 10 takes its time.
    check(wait_for([&] { return program.focus() == str; }, 5000), "STR has the focus");
    const auto focus_comes_to = [&](HWND control) {
        return wait_for([&] { return program.focus() == control; }, 2000);
    };
    // Six stops on from STR: DEX, CON, the controls at 250 and 300, CHA and SUM.
    for (int i = 0; i < 6; ++i) key(VK_TAB);
    check(focus_comes_to(sum) && shown_whole(program.window, sum), "Tab to SUM shows it whole");
    key(VK_TAB);
    check(focus_comes_to(str) && shown_whole(program.window, str),
          "Tab round to STR shows its left edge too");
    // Backwards from STR the order wraps round to SUM, and the second press reaches CHA.
    key(VK_TAB, true);
    key(VK_TAB, true);
    check(focus_comes_to(cha) && shown_whole(program.window, cha),
          "Shift+Tab back to CHA shows it whole, clear of the scroll bar");
    screenshot(program.window, shots, L"small-window-cha");
    // DEX half out of view at the left, its middle showing: a click there.
    RECT dex_rect{};
    // Scrolls left one line at a time until DEX's middle is more than 2 pixels inside. With edges
    // at -18 and 22 the middle is 2 and it goes on; at -17 and 23 it is 3 and it stops, the left
    // edge still outside. The 40 rounds keep a window that does not scroll from looping for ever.
    for (int i = 0; i < 40; ++i) {
        GetWindowRect(dex, &dex_rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&dex_rect), 2);
        if ((dex_rect.left + dex_rect.right) / 2 > 2) break;
        SendMessageW(program.window, WM_HSCROLL, SB_LINEUP, 0);
    }
    check(dex_rect.left < 0 && (dex_rect.left + dex_rect.right) / 2 > 2,
          "DEX partly out of view at the left: " + std::to_string(dex_rect.left));
    click(dex);
    check(focus_comes_to(dex) && shown_whole(program.window, dex), "a click on DEX shows it whole");

    step("Shift+F10 and the Menu key on an entry");
    key(VK_TAB);
    // EM_GETSEL gives the start in the low word and the end in the high word: 0 and 1 mean that
    // the entry's single character is selected.
    check(focus_comes_to(con) && LOWORD(SendMessageW(con, EM_GETSEL, 0, 0)) == 0 &&
              HIWORD(SendMessageW(con, EM_GETSEL, 0, 0)) == 1,
          "Tab to CON selects its 1");
    // The edit menu's first item is Undo: highlighted as Windows highlights it, greyed or not,
    // so a change to undo first.
    key('7');
    check(wait_for([&] { return text_of(con) == L"7"; }, 2000), "typing 7 replaces it");
    key(VK_F10, true);
    HWND menu = open_menu(program);
    check(menu != nullptr, "Shift+F10 opens CON's edit menu");
    screenshot(menu, shots, L"entry-menu-shift-f10");
    key(VK_RETURN);
    wait_for([&] { return text_of(con) == L"1"; }, 3000);
    check(text_of(con) == L"1",
          "Enter chooses its first item, highlighted: Undo gives 1: " + narrow(text_of(con)));
    // The first Undo can itself be undone, so the same item chosen again brings the 7 back.
    key(VK_APPS);
    menu = open_menu(program);
    check(menu != nullptr, "the Menu key opens it too");
    key(VK_RETURN);
    wait_for([&] { return text_of(con) == L"7"; }, 3000);
    check(text_of(con) == L"7",
          "Enter chooses Undo again, which undoes the undo: " + narrow(text_of(con)));
    // A closed menu's window may be gone or only hidden, and either counts as closed.
    check(program.find(L"#32768", nullptr) == nullptr ||
              !IsWindowVisible(program.find(L"#32768", nullptr)),
          "and the menu is closed");
    // Only for the messages: names the focused control by its class and its place in the window,
    // so a failed check tells where the focus went.
    const auto where = [&](HWND focus) {
        RECT rect{};
        GetWindowRect(focus, &rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&rect), 2);
        return narrow(class_of(focus)) + " at " + std::to_string(rect.left) + ", " +
               std::to_string(rect.top);
    };
    check(program.focus() == con, "the focus back on CON: " + where(program.focus()));
    // The controls that follow CON in tab order. One Tab for each, checked one by one, shows that
    // the menu did not disturb the order.
    HWND on_from_con[] = {form.at(250, 20), form.at(300, 20), cha, sum};
    for (HWND next : on_from_con) {
        key(VK_TAB);
        check(focus_comes_to(next), "Tab on: the focus is on " + where(program.focus()));
    }
    key(VK_F10, true);
    // There is no event to wait for when nothing should happen, so a fixed pause gives a menu the
    // time to appear.
    Sleep(300);
    check(program.find(L"#32768", nullptr) == nullptr ||
              !IsWindowVisible(program.find(L"#32768", nullptr)),
          "SUM has no menu: Shift+F10 opens none");

    step("the table from DEX in a window of 220 x 130");
    // Five back from SUM: CHA, the controls at 300 and 250, CON and DEX.
    for (int i = 0; i < 5; ++i) key(VK_TAB, true);
    check(focus_comes_to(dex), "Shift+Tab back to DEX");
    // The focused cell, drawn by the form, lies wholly in the client area.
    const auto cell_shown_whole = [&](const wchar_t* name) {
        // The cell has no window to ask, so its place comes from the focused label, in screen
        // coordinates; the client area is mapped to the same before the two are compared. The name
        // is checked as well, or another visible cell would pass.
        return wait_for(
            [&] {
                const std::optional<Label> cell = focused_label(program.window);
                RECT client{};
                GetClientRect(program.window, &client);
                MapWindowPoints(program.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
                return cell && cell->name == name && cell->screen.left >= client.left &&
                       cell->screen.top >= client.top && cell->screen.right <= client.right &&
                       cell->screen.bottom <= client.bottom;
            },
            2000);
    };
    key(VK_F6);
    check(cell_shown_whole(L"Barbarian STR"), "F6: the first cell, Barbarian STR, shows whole");
    // The second argument of `key` holds Shift down, the third Ctrl.
    key(VK_END, false, true);
    check(cell_shown_whole(L"Troll total"),
          "Ctrl+End: Troll's total, far off at first, shows whole");
    // The table was entered from DEX, so Tab goes to the control after DEX, wherever in the table
    // the focused cell was.
    key(VK_TAB);
    check(focus_comes_to(con) && !focused_label(program.window),
          "Tab from the table goes on from DEX, to CON");

    step("Shift+C and Ctrl+C in an entry");
    // 0 and -1 select the whole text, so the typed C replaces it and does not join it.
    SendMessageW(con, EM_SETSEL, 0, -1);
    key('C', true);
    check(wait_for([&] { return text_of(con) == L"C"; }, 2000),
          "Shift+C types a C: " + narrow(text_of(con)));
    // Emptied first, so that a C found there afterwards can only come from this copy.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // Selected again, because typing left only a caret, and Ctrl+C copies nothing without a
    // selection.
    SendMessageW(con, EM_SETSEL, 0, -1);
    key('C', false, true);
    check(wait_for([&] { return clipboard_text() == L"C"; }, 2000),
          "Ctrl+C copies the entry's selection: " + narrow(clipboard_text()));

    step("close");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const auto code = program.exit_code();
    check(code && *code == 0, "the program ends with exit code 0");
}

// The table from the keyboard: F6 into it and back, the arrow keys, Home and End from cell to
// cell, Escape back, the focused cell framed, and its menu from the keyboard.
void scenario_table_keys(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    activate(program.window);
    const Form form(program.window);
    HWND str = form.at(100, 20);
    HWND sum = form.at(400, 20);
    // Where the keyboard is: on a label, as MSAA says, or on a control window.
    const auto where = [&] {
        // Asked first: when a cell has the focus, the focused window alone would not tell which
        // one.
        if (focused_label(program.window)) return form.focus_text();
        HWND focus = program.focus();
        RECT rect{};
        GetWindowRect(focus, &rect);
        MapWindowPoints(nullptr, program.window, reinterpret_cast<POINT*>(&rect), 2);
        return narrow(class_of(focus)) + " \"" + narrow(text_of(focus)) + "\" at " +
               std::to_string(rect.left) + ", " + std::to_string(rect.top);
    };
    // A cell by its designed place.
    struct Place {
        int left;
        int top;
    };
    const auto focus_comes_to = [&](Place cell) {
        return wait_for([&] { return form.focus_at(cell.left, cell.top); }, 2000);
    };
    // Both conditions are needed: the control must have the focus and no cell may still be
    // reported as focused.
    const auto focus_comes_back_to = [&](HWND control) {
        return wait_for(
            [&] { return program.focus() == control && !focused_label(program.window); }, 2000);
    };
    // A place without a label gives an empty rectangle, so callers pass places the table is known
    // to have.
    const auto screen_of = [&](Place cell) {
        const std::optional<Label> label = form.label_at(cell.left, cell.top);
        return label ? label->screen : RECT{};
    };
    constexpr COLORREF black = RGB(0, 0, 0);
    constexpr COLORREF white = RGB(255, 255, 255);
    constexpr COLORREF lime_green = RGB(0, 255, 0);
    // Two pixels of black on every edge, the cell's own colour just inside.
    const auto framed = [&](Place place, COLORREF inside) {
        // The cell's place is read once and only its pixels are polled, as the frame is painted
        // some time after the focus has moved.
        const RECT cell = screen_of(place);
        return wait_for(
            [&] {
                const RECT& rect = cell;
                // Offsets from the cell's own corner: in a cell 40 wide the last column is 39, so
                // the right edge of the frame is read at 39 and 38.
                const int right = rect.right - rect.left - 1;
                const int bottom = rect.bottom - rect.top - 1;
                const int middle = bottom / 2;
                // Samples points and not whole edges: two columns on each side at half height, the
                // top row and the last row but one at half width, then the pixel at 2, 2, the
                // first one inside a frame 2 wide.
                return screen_pixel(cell, 0, middle) == black &&
                       screen_pixel(cell, 1, middle) == black &&
                       screen_pixel(cell, right, middle) == black &&
                       screen_pixel(cell, right - 1, middle) == black &&
                       screen_pixel(cell, right / 2, 0) == black &&
                       screen_pixel(cell, right / 2, bottom - 1) == black &&
                       screen_pixel(cell, 2, 2) == inside;
            },
            2000);
    };
    const auto unframed = [&](Place place, COLORREF background) {
        const RECT cell = screen_of(place);
        return wait_for(
            [&] {
                // Both points would lie within a frame 2 pixels wide, so finding the background
                // there shows that the frame has been painted over.
                return screen_pixel(cell, 0, 2) == background &&
                       screen_pixel(cell, 1, 1) == background;
            },
            2000);
    };

    step("F6 after a SUM lands on the cheapest total");
    check(wait_for([&] { return program.focus() == str; }, 5000), "STR has the focus");
    SetWindowTextW(str, L"4");
    click(sum);
    // The rows are compared as a whole list, so a second lime row fails as surely as a missing
    // one.
    wait_for([&] { return lime_rows(form) == std::vector<int>{7}; }, 3000);
    check(lime_rows(form) == std::vector<int>{7} && selected_rows(form) == std::vector<int>{7},
          "STR 4: Troll's total is lime, and selected");
    // The table's last row and, at 400, its last column: the corner that Ctrl+End has to reach
    // further down.
    const Place total{400, row_tops[7]};
    key(VK_F6);
    check(focus_comes_to(total), "F6 moves the focus to the lime total: " + where());
    check(framed(total, lime_green), "which shows a black frame 2 px wide, lime within");
    screenshot(program.window, shots, L"table-focus-total");

    step("the arrow keys, Home and End move it");
    const Place cha_cell{350, row_tops[7]};
    key(VK_LEFT);
    check(focus_comes_to(cha_cell), "Left: CHA's cell: " + where());
    // Looks at the cell just left too, since it has to be painted again in its own lime without
    // the frame.
    check(framed(cha_cell, white) && unframed(total, lime_green),
          "the frame moves with it, onto the white cell");
    screenshot(program.window, shots, L"table-focus-cell");
    key(VK_UP);
    check(focus_comes_to({350, row_tops[6]}), "Up: the cell above: " + where());
    key(VK_HOME);
    check(focus_comes_to({100, row_tops[6]}), "Home: the row's first cell: " + where());
    // Pressed from the first cell of the row above, so it has to change both the row and the
    // column.
    key(VK_END, false, true);
    check(focus_comes_to(total), "Ctrl+End: the table's last cell: " + where());
    // From the last cell neither key has anywhere to go; the focus must neither wrap round nor
    // leave the table.
    key(VK_DOWN);
    key(VK_RIGHT);
    check(form.focus_at(total.left, total.top), "Down and Right stop at the edge: " + where());
    key(VK_HOME, false, true);
    const Place first{100, row_tops[0]};
    check(focus_comes_to(first), "Ctrl+Home: the table's first cell: " + where());
    key(VK_UP);
    key(VK_LEFT);
    check(form.focus_at(first.left, first.top), "Up and Left stop at the edge: " + where());

    step("Escape and F6 go back to the control the keyboard came from");
    // SUM was clicked before F6 went into the table, so SUM is where Escape has to lead.
    key(VK_ESCAPE);
    check(focus_comes_back_to(sum), "Escape: back on SUM: " + where());
    check(unframed(first, white), "and no cell is framed");
    key(VK_F6);
    // The first F6 after the sum went to the cheapest total; this one must return to the cell that
    // Escape left, the first one.
    check(focus_comes_to(first), "F6 again: the cell last left: " + where());
    key(VK_F6);
    check(focus_comes_back_to(sum), "F6: back on SUM: " + where());

    step("Shift+F10 and Enter copy the focused cell");
    key(VK_F6);
    // F6 returns to the first cell, so the total has to be reached again before its menu is
    // opened.
    key(VK_END, false, true);
    check(focus_comes_to(total), "Troll's total: " + where());
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    key(VK_F10, true);
    HWND menu = open_menu(program);
    check(menu != nullptr, "Shift+F10 opens the cell's menu");
    screenshot(menu, shots, L"cell-menu-shift-f10");
    // A menu opened from the keyboard has its first item highlighted already, so Enter alone is
    // enough here.
    key(VK_RETURN);
    check(wait_for([&] { return clipboard_text() == L"12"; }, 3000),
          "Enter chooses Copy, highlighted: the clipboard holds Troll's 12: " +
              narrow(clipboard_text()));
    check(focus_comes_to(total), "the focus back on the total: " + where());

    step("Tab goes on from the control the keyboard came from");
    // SUM is the last control in tab order, so going on from it means wrapping round to STR.
    key(VK_TAB);
    check(focus_comes_back_to(str), "Tab from the cell: on from SUM to STR: " + where());

    step("a right click on a cell opens its menu");
    // The label under the mouse, found by the form: Copy copies that cell's number, Gnome's STR
    // (20 a point), which no other cell shows.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // The cell's place and text are read before the click, so the copied number is compared with
    // what the table showed: 60, which is 3 points at 20 each.
    const RECT gnome_str = screen_of({100, row_tops[3]});
    const std::wstring gnome_number = form.text_at(100, row_tops[3]);
    press_mouse(gnome_str, true);
    check(gnome_number == L"60" && open_menu(program) != nullptr, "the menu opens on Gnome STR");
    // A menu opened with the mouse has nothing highlighted yet, so Down picks the first item
    // before Enter chooses it.
    key(VK_DOWN);
    key(VK_RETURN);
    check(wait_for([&] { return clipboard_text() == gnome_number; }, 3000),
          "Copy copies its 60: " + narrow(clipboard_text()));
    // Takes the pointer off the table, so that the next step does not begin with it over a cell.
    SetCursorPos(0, 0);
    step("a right click beside the cells opens none");
    const RECT beside = screen_of({400, row_tops[7]});
    // A rectangle without width or height, 10 pixels right of and below the last cell, leaves a
    // single point to press, outside the table.
    press_mouse({beside.right + 10, beside.bottom + 10, beside.right + 10, beside.bottom + 10},
                true);
    Sleep(300);
    check(program.find(L"#32768", nullptr) == nullptr ||
              !IsWindowVisible(program.find(L"#32768", nullptr)),
          "no menu below Troll's total");
    SetCursorPos(0, 0);

    step("close");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    // The exit code is optional, so the check below asks for its presence first: a program that
    // has not ended in time fails the check and no empty value is read.
    const auto code = program.exit_code();
    check(code && *code == 0, "the program ends with exit code 0");
}

}  // namespace driver
