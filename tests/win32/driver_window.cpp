// The window scenario: the frame, the program's resources, every control at its designed place,
// the focus and keys, SUM, the clipboard, the error box and its texts, the tooltip of a cut
// number, scrolling in a window smaller than its controls, and closing.

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"

namespace driver {

namespace {

// The modal message box that the program's window owns.
HWND error_box(const Program& program) {
    // The lambda stores each find here, so after a timeout the caller gets the result of the last
    // try: null, or a box that is not visible yet.
    HWND box = nullptr;
    wait_for([&] {
        box = program.find(L"#32770", nullptr);
        return box != nullptr && IsWindowVisible(box);
    });
    return box;
}

// The sizes and colour depths of the program's MAINICON, smallest first.
std::string icon_sizes(const std::wstring& exe) {
    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return "no program";
    std::string sizes;
    HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (found != nullptr) {
        // The pointer leads into the loaded module, so it needs no freeing of its own but must not
        // be used after FreeLibrary. The sizes are copied into strings before that.
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        // The group header is three little-endian 16-bit words, and the number of pictures is the
        // third, in bytes 4 and 5.
        const int count = data[4] | (data[5] << 8);
        std::vector<std::string> entries;
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            // Entries of 14 bytes follow the 6-byte header, so entry 2 starts at byte 34.
            const BYTE* entry = data + 6 + 14 * i;
            // A byte cannot hold 256, so the format writes that size as 0.
            const int width = entry[0] == 0 ? 256 : entry[0];
            const int height = entry[1] == 0 ? 256 : entry[1];
            // The colour depth is a little-endian word at bytes 6 and 7 of the entry.
            const int bits = entry[6] | (entry[7] << 8);
            entries.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" +
                              std::to_string(bits));
        }
        // std::stoi stops at the first x, so the order is by width as a number: 32x32x4 comes
        // before 256x256x32, which sorting as text would reverse. Entries of equal width have no
        // fixed order.
        std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a) < std::stoi(b);
        });
        for (const std::string& entry : entries) sizes += (sizes.empty() ? "" : " ") + entry;
    }
    FreeLibrary(module);
    return sizes;
}

// Reads one string of the version resource, or gives an empty string when the file has no version
// data or lacks the name. Only the 040904B0 string table is searched, so a value kept under
// another language would also read as empty.
std::wstring version_value(const std::wstring& exe, const std::wstring& name) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
    std::vector<BYTE> data(size);
    // The size is tested first, so a file without version data never reaches the second call with
    // an empty buffer.
    if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, data.data())) return L"";
    wchar_t* name_text = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&name_text), &length))
        return L"";
    // name_text points into `data`, which ends with this function; the returned wstring is a copy
    // made before that.
    return name_text;
}

}  // namespace

// One program runs through all the steps, and they build on each other: a step counts on the
// entries, totals and focus that the one before it left. Moving or removing a step can therefore
// break later checks. Places are designed client coordinates at scale 1.
void scenario_window(const std::wstring& exe, const std::wstring& shots) {
    Program program(exe, L"");
    if (program.window == nullptr) return;
    // The simulated keys below go to the active window.
    activate(program.window);
    const Form form(program.window);

    step("the window");
    RECT frame{};
    GetWindowRect(program.window, &frame);
    check(frame.left == 203 && frame.top == 103, "the frame at 203,103");
    check(frame.right - frame.left == 485 && frame.bottom - frame.top == 249,
          "the frame 485 x 249");
    check(text_of(program.window) == L"Korvane Calculator", "the caption");
    // 70 labels and 7 windows of controls: the labels may be windows too, or drawn by the form.
    const std::vector<Label> labels = labels_of(program.window);
    // Windows of class Static are left out, so the count is 7 whether labels have windows or not:
    // six entries and SUM.
    const auto windows =
        std::count_if(form.children.begin(), form.children.end(),
                      [](const Child& child) { return child.window_class != L"Static"; });
    // The 70 labels are 6 column headers and 8 rows of a row header, 6 cells and a total: 6 + 8 *
    // 8 = 70.
    check(labels.size() == 70 && windows == 7, "70 labels and 7 control windows, found " +
                                                   std::to_string(labels.size()) + " and " +
                                                   std::to_string(windows));
    // Wine 8: another process reads no icon from a window (WM_GETICON and GCLP_HICON answer
    // 0), so the window's icon is checked in process (platform_test.cpp) and the program's
    // resources here.
    check(icon_sizes(exe) == "16x16x32 24x24x32 32x32x4 48x48x32 64x64x32 256x256x32",
          "the program's icon: the 16-colour 32 x 32 picture and the other sizes: " +
              icon_sizes(exe));
    check(version_value(exe, L"ProductName") == L"Korvane Calculator",
          "the version resource names the product");
    check(version_value(exe, L"LegalCopyright") == L"Copyright (c) 2026 The Korvane developers",
          "and carries the copyright line: " + narrow(version_value(exe, L"LegalCopyright")));
    const LONG_PTR style = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((style & (WS_HSCROLL | WS_VSCROLL)) == 0, "no scroll bars at the designed size");

    step("controls by their places");
    for (int c = 0; c < 6; ++c) {
        const std::optional<Label> header = form.label_at(columns[c], 5);
        // Two texts are used for one header: header_names holds the accessible name, while headers
        // holds the text as drawn, which `bold` needs to draw the same ink for comparison.
        check(header && header->name == header_names[c] &&
                  header->role == ROLE_SYSTEM_COLUMNHEADER && bold(header->screen, headers[c]),
              "bold column header " + narrow(headers[c]));
        HWND entry = form.at(columns[c], 20);
        check(entry != nullptr && class_of(entry) == L"Edit" && text_of(entry) == L"1",
              "entry under " + narrow(headers[c]) + " holds 1");
        RECT rect{};
        GetWindowRect(entry, &rect);
        check(rect.right - rect.left == 30 && rect.bottom - rect.top == 21, "entry 30 x 21");
        // Named by its column, without the header's colon.
        check(msaa_name(entry) == header_names[c],
              "entry under " + narrow(headers[c]) + " named " + narrow(msaa_name(entry)));
    }
    HWND sum = form.at(400, 20);
    check(sum != nullptr && class_of(sum) == L"Button" && text_of(sum) == L"SUM", "the SUM button");
    for (int r = 0; r < 8; ++r) {
        // The list read at the start still holds, because nothing has changed the sheet yet. Later
        // steps use form.text_at, which reads the labels afresh.
        const std::optional<Label> header = label_in(labels, 26, row_tops[r], 1.0);
        check(header && header->name == race_names[r] && header->role == ROLE_SYSTEM_ROWHEADER &&
                  bold(header->screen, races[r]) && ends_right(header->screen),
              "bold right-aligned row header " + narrow(races[r]));
        bool cells = true;
        for (int c = 0; c < 6; ++c) {
            const std::optional<Label> cell = label_in(labels, columns[c], row_tops[r], 1.0);
            const std::wstring cost = std::to_wstring(costs[r][c]);
            // The first bad cell keeps `cells` false for the row, and a missing label stops the
            // chain before it is dereferenced. The background is sampled one pixel in from the
            // corner.
            cells = cells && cell && cell->value == cost && cell->role == ROLE_SYSTEM_CELL &&
                    cell->name == race_names[r] + std::wstring(L" ") + header_names[c] &&
                    !bold(cell->screen, cost) &&
                    screen_pixel(cell->screen, 1, 1) == RGB(255, 255, 255);
        }
        check(cells, "white cells of " + narrow(races[r]) + " show the costs");
        const std::optional<Label> total = label_in(labels, 400, row_tops[r], 1.0);
        // Before the first SUM no row may be marked, neither by colour nor by the selected state.
        check(total && total->value == std::to_wstring(sums[r]) && !lime(*total) &&
                  !total->selected() && screen_pixel(total->screen, 1, 1) == RGB(255, 255, 255),
              "white total of " + narrow(races[r]));
    }
    // Found by place and by direction as a screen reader finds them: from Half elf's DEX, from
    // the DEX header and from Half elf's header.
    const auto id_at = [&labels](int left, int top) {
        // A missing label gives -1, not 0: label_next answers 0 when it finds nothing, so a
        // missing target cannot pass as a failed move.
        const std::optional<Label> label = label_in(labels, left, top, 1.0);
        return label ? label->id : -1;
    };
    const long half_elf_dex = id_at(150, row_tops[4]);
    // Hit testing takes screen coordinates, hence the label's screen rectangle and not its client
    // one.
    const RECT middle_cell = label_in(labels, 150, row_tops[4], 1.0).value_or(Label{}).screen;
    check(label_hit(program.window, {(middle_cell.left + middle_cell.right) / 2,
                                     (middle_cell.top + middle_cell.bottom) / 2}) == half_elf_dex,
          "the point in Half elf DEX's middle hits it");
    // One navigation to try: the starting id, the direction, and the id it must reach.
    struct Move {
        long from;
        long direction;
        long to;
        const char* what;
    };
    // The ids are looked up by place, so the table does not depend on the order in which the
    // program numbers its labels. It covers moves between cells, from both kinds of header into
    // the cells, and from a cell back to its row header.
    const Move moves[] = {
        {half_elf_dex, NAVDIR_DOWN, id_at(150, row_tops[5]), "Half elf DEX down: Hobbit DEX"},
        {half_elf_dex, NAVDIR_UP, id_at(150, row_tops[3]), "Half elf DEX up: Gnome DEX"},
        {half_elf_dex, NAVDIR_RIGHT, id_at(200, row_tops[4]), "Half elf DEX right: CON"},
        {id_at(150, 5), NAVDIR_DOWN, id_at(150, row_tops[0]), "DEX down: Barbarian DEX"},
        {id_at(26, row_tops[4]), NAVDIR_RIGHT, id_at(100, row_tops[4]), "Half elf right: STR"},
        {id_at(100, row_tops[0]), NAVDIR_LEFT, id_at(26, row_tops[0]),
         "Barbarian STR left: Barbarian"},
    };
    for (const Move& move : moves) {
        // A starting label that was not found has id -1, and the test for > 0 fails it before any
        // call is made.
        check(move.from > 0 && label_next(program.window, move.from, move.direction) == move.to,
              move.what);
    }
    screenshot(program.window, shots, L"window");

    step("focus and keys");
    HWND str = form.at(100, 20);
    check(program.focus() == str, "STR has the focus");
    // This must be sampled now, while STR has the focus and SUM is not the default button.
    // looks_default and looks_ordinary compare against it for the rest of the scenario.
    const COLORREF ordinary_edge = button_edge(sum);
    check((GetWindowLongPtrW(sum, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON,
          "SUM is no default button while STR has the focus");
    const LRESULT selection = SendMessageW(str, EM_GETSEL, 0, 0);
    // EM_GETSEL packs the start into the low word and the end into the high word, so 0 and 1 mean
    // that the single character is selected.
    check(LOWORD(selection) == 0 && HIWORD(selection) == 1, "with its 1 selected");
    // No text is cleared first: the 4 replaces the 1 only because the 1 is selected.
    key('4');
    check(text_of(str) == L"4", "typing 4 replaces it");
    // The stops after STR, in the same order as `names` below. STR comes last because Tab wraps
    // round after SUM.
    HWND order[] = {form.at(150, 20),
                    form.at(200, 20),
                    form.at(250, 20),
                    form.at(300, 20),
                    form.at(350, 20),
                    sum,
                    str};
    const char* names[] = {"DEX", "CON", "WIS", "INT", "CHA", "SUM", "STR (wrapped)"};
    for (int i = 0; i < 7; ++i) {
        key(VK_TAB);
        check(program.focus() == order[i], std::string("Tab goes to ") + names[i]);
    }
    key(VK_TAB, true);
    check(program.focus() == sum, "Shift+Tab on STR goes to SUM");
    // Tab moves from SUM on to STR and Shift+Tab back again, which leaves the focus on SUM for the
    // next step.
    key(VK_TAB);
    key(VK_TAB, true);
    check(program.focus() == sum, "Shift+Tab comes back");

    step("SUM");
    check(looks_default(sum, ordinary_edge), "SUM reached by Tab is the default button, drawn so");
    key(VK_SPACE);
    // The result of the wait is not used: it only gives the program up to 3 seconds, and the check
    // after it reads the text again and reports.
    wait_for([&] { return form.text_at(400, 190) == L"12"; }, 3000);
    check(form.text_at(400, 190) == L"12", "Space on SUM: Troll's total is 12");
    // Rows count from 0, so 7 is the eighth row, Troll. The colour is read from the screen and may
    // appear later than the text, so it has a wait of its own.
    wait_for([&] { return lime_rows(form) == std::vector<int>{7}; }, 3000);
    check(lime_rows(form) == std::vector<int>{7} && selected_rows(form) == std::vector<int>{7},
          "only Troll's total is lime, and selected");
    // Setting the text from here does not move the focus, so the Enter below still goes to SUM.
    SetWindowTextW(str, L"1");
    key(VK_RETURN);
    wait_for([&] { return form.text_at(400, 190) == L"0"; }, 3000);
    check(form.text_at(400, 190) == L"0", "Enter on SUM runs it again");
    wait_for([&] { return lime_rows(form) == std::vector<int>{0}; }, 3000);
    check(lime_rows(form) == std::vector<int>{0} && selected_rows(form) == std::vector<int>{0},
          "a tie: the first row, Barbarian, is lime, and selected");

    step("Enter and Escape in an entry");
    key(VK_TAB);
    check(program.focus() == str, "back in STR");
    // With 4 in STR a run would turn Troll's total from 0 into 12, so a total that stays 0 proves
    // that Enter ran nothing.
    SetWindowTextW(str, L"4");
    key(VK_RETURN);
    key(VK_ESCAPE);
    // There is no change to wait for when nothing should happen, so a fixed pause gives an
    // unwanted run time to show.
    Sleep(200);
    check(form.text_at(400, 190) == L"0", "Enter in an entry runs nothing");
    check(IsWindowVisible(program.window) && program.focus() == str,
          "Escape leaves the window open and the focus where it was");
    check(looks_ordinary(sum, ordinary_edge), "SUM is no default button while STR has the focus");

    step("Enter on a clicked SUM");
    click(sum);
    wait_for([&] { return form.text_at(400, 190) == L"12"; }, 3000);
    // The focus is still in STR before the click, so this also shows that clicking moves it to
    // SUM.
    check(program.focus() == sum && form.text_at(400, 190) == L"12",
          "a click on SUM runs it and gives it the focus");
    check(looks_default(sum, ordinary_edge), "SUM is then the default button, drawn so");
    SetWindowTextW(str, L"1");
    key(VK_RETURN);
    wait_for([&] { return form.text_at(400, 190) == L"0"; }, 3000);
    check(form.text_at(400, 190) == L"0", "Enter runs it again");
    key(VK_TAB);
    check(program.focus() == str && looks_ordinary(sum, ordinary_edge),
          "Tab on to STR: SUM is ordinary again");
    key(VK_RETURN);
    key(VK_ESCAPE);
    // STR held 1 for the Enter above, where a run would have left the total at 0 as well. With 4
    // in it, the next Enter would show a run as 12.
    SetWindowTextW(str, L"4");
    key(VK_RETURN);
    Sleep(200);
    check(form.text_at(400, 190) == L"0", "Enter in STR still runs nothing");

    step("the whole sheet to the clipboard");
    // The two flags are Shift and Ctrl, in that order.
    key('C', true, true);
    const std::wstring table = clipboard_text();
    check(table.find(L"Barbarian\t") != std::wstring::npos &&
              table.find(L"\r\n") != std::wstring::npos,
          "Ctrl+Shift+C copies the table, tab-separated, in lines");

    step("the error box");
    HWND dex = form.at(150, 20);
    SetWindowTextW(dex, L"abc");
    SetWindowTextW(str, L"4");
    // Posted, not sent: handling the click opens a modal box, and a sent message would not return
    // until that box was closed, which is this thread's own task further down.
    PostMessageW(sum, BM_CLICK, 0, 0);
    HWND box = error_box(program);
    check(box != nullptr, "a message box opens");
    if (box != nullptr) {
        check(GetWindow(box, GW_OWNER) == program.window, "owned by the window");
        check(text_of(box) == L"korvane", "titled with the program's name");
        int buttons = 0;
        bool ok = false;
        bool stop_icon = false;
        std::wstring message;
        for (const Child& child : children_of(box)) {
            // Hidden children are no part of what the user sees, so they must not count as buttons
            // or replace the message.
            if (!IsWindowVisible(child.hwnd)) continue;
            const LONG_PTR kind = GetWindowLongPtrW(child.hwnd, GWL_STYLE);
            if (child.window_class == L"Button") {
                ++buttons;
                // This keeps the answer for the last button seen; together with buttons == 1 below
                // it speaks for the only one.
                ok = text_of(child.hwnd) == L"OK";
            } else if (child.window_class == L"Static" && (kind & SS_TYPEMASK) == SS_ICON) {
                const HWND icon = child.hwnd;
                // The box can be visible before its icon is painted, so the pixels are compared
                // again until they match or 3 seconds pass.
                stop_icon = wait_for([icon] { return shows_stop_icon(icon); }, 3000);
            } else if (child.window_class == L"Static") {
                message = text_of(child.hwnd);
            }
        }
        check(message == L"'abc' is not a valid integer value.", "the message: " + narrow(message));
        check(buttons == 1 && ok, "one OK button");
        check(stop_icon, "the stop icon");
        check(!IsWindowEnabled(program.window), "the window is disabled while it is open");
        // The sheet as far as the computation got: Barbarian's STR cell.
        check(form.text_at(100, 50) == L"15", "the partly computed sheet stays");
        screenshot(box, shots, L"error-box");
        // IDOK is the command that the OK button would send, so neither focus nor pointer is
        // needed.
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        check(wait_for([&] { return !IsWindow(box); }, 5000), "OK closes it");
        check(IsWindowEnabled(program.window), "the window is usable again");
    }

    step("text round trip through the box");
    // Outside the Basic Multilingual Plane, and right to left: the box shows it exactly,
    // isolated in a sentence kept left to right.
    const std::wstring typed = L"\xD834\xDD1E \x05E9\x05DC\x05D5\x05DD";
    SetWindowTextW(dex, typed.c_str());
    PostMessageW(sum, BM_CLICK, 0, 0);
    box = error_box(program);
    if (box != nullptr) {
        std::wstring message;
        for (const Child& child : children_of(box)) {
            const LONG_PTR kind = GetWindowLongPtrW(child.hwnd, GWL_STYLE);
            if (child.window_class == L"Static" && (kind & SS_TYPEMASK) != SS_ICON &&
                IsWindowVisible(child.hwnd))
                message = text_of(child.hwnd);
        }
        // A left-to-right mark (U+200E) opens the sentence, and the typed text stands between a
        // first strong isolate (U+2068) and its end (U+2069), so its Hebrew letters cannot reorder
        // the quotes or the words around them. The plain 'abc' message above is expected without
        // these marks.
        check(message == L"\x200E'\x2068" + typed + L"\x2069' is not a valid integer value.",
              "the typed text whole: " + narrow(message));
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        wait_for([&] { return !IsWindow(box); }, 5000);
    } else {
        check(false, "a message box for the typed text");
    }

    step("the box fits the screen however long the text");
    // The digits repeat 0 to 9. Even 200 of them are far beyond the range of an integer, so each
    // length should bring up the error box.
    for (const int digits : {200, 1000, 2000}) {
        std::wstring number;
        for (int i = 0; i < digits; ++i) number += static_cast<wchar_t>(L'0' + i % 10);
        SetWindowTextW(dex, number.c_str());
        PostMessageW(sum, BM_CLICK, 0, 0);
        box = error_box(program);
        if (box == nullptr) {
            check(false, "a message box for " + std::to_string(digits) + " digits");
            // Without a box there is nothing to measure or close, so the next length is tried.
            continue;
        }
        RECT box_frame{};
        GetWindowRect(box, &box_frame);
        MONITORINFO monitor{};
        // GetMonitorInfoW needs the structure's size filled in before the call.
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        // The limit is the whole monitor, not the work area, so a box over the taskbar still
        // passes.
        const RECT& screen = monitor.rcMonitor;
        check(box_frame.left >= screen.left && box_frame.top >= screen.top &&
                  box_frame.right <= screen.right && box_frame.bottom <= screen.bottom,
              std::to_string(digits) + " digits: the box (" + std::to_string(box_frame.left) +
                  ", " + std::to_string(box_frame.top) + ", " + std::to_string(box_frame.right) +
                  ", " + std::to_string(box_frame.bottom) + ") lies on the screen");
        if (digits == 2000) screenshot(box, shots, L"error-box-2000-digits");
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        // The old box must be gone before the next round, or error_box could find it instead of
        // the new one.
        wait_for([&] { return !IsWindow(box); }, 5000);
    }

    step("a corrected entry");
    SetWindowTextW(dex, L"2");
    // Sent this time: with valid entries no box is expected, so the call returns once the click
    // has been handled.
    SendMessageW(sum, BM_CLICK, 0, 0);
    wait_for([&] { return lime_rows(form) == std::vector<int>{0}; }, 3000);
    check(form.text_at(400, 50) == L"23" && lime_rows(form) == std::vector<int>{0},
          "STR 4 and DEX 2: Barbarian's 23 is lime");
    screenshot(program.window, shots, L"after-sum");

    step("texts sent from another program");
    // Every window of the form's but the entries (whose texts SUM reads, as the user's) is sent
    // foreign texts; no label is one of them, and SUM gives the same sheet again, with no box.
    const auto sheet_shown = [&] {
        // Takes the whole sheet as one "name=value" text per label, in id order, so that a single
        // comparison finds a changed, missing or moved label.
        std::vector<std::wstring> texts;
        for (const Label& label : labels_of(program.window))
            texts.push_back(label.name + L"=" + label.value);
        return texts;
    };
    const std::vector<std::wstring> summed = sheet_shown();
    // Counts the attempts, whatever their outcome, so that the check below cannot pass when the
    // loop found no window to send to.
    int sent = 0;
    for (const Child& child : children_of(program.window)) {
        if (child.window_class == L"Edit") continue;
        for (const wchar_t* foreign : {L"garbage", L"-99999"}) {
            DWORD_PTR answer = 0;
            // The time limit keeps a window that does not respond from blocking the test.
            SendMessageTimeoutW(child.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(foreign),
                                SMTO_ABORTIFHUNG, 5000, &answer);
            ++sent;
        }
    }
    // The loop also overwrote the caption of the SUM button, so it is put back before the click.
    SetWindowTextW(sum, L"SUM");
    SendMessageW(sum, BM_CLICK, 0, 0);
    Sleep(200);
    // Asking for 70 labels rules out two empty lists that would compare equal.
    check(sent > 0 && summed.size() == 70 && sheet_shown() == summed &&
              program.find(L"#32770", nullptr) == nullptr,
          "SUM again: the same sheet, no box");

    step("a cut number in a tooltip");
    SetWindowTextW(str, L"2147483647");
    SendMessageW(sum, BM_CLICK, 0, 0);
    // The cell showed 15 before, so a text longer than six characters can only come from the new
    // run.
    wait_for([&] { return form.text_at(100, 50).size() > 6; }, 3000);
    const std::optional<Label> cut = form.label_at(100, 50);
    // If the label is missing, the empty text fails the length check below and the empty rectangle
    // keeps the code from dereferencing nothing.
    const std::wstring number = cut ? cut->value : L"";
    const RECT cell = cut ? cut->screen : RECT{};
    SetCursorPos(cell.left + 5, cell.top + 5);
    // The second position makes sure that the pointer really moves, even if it already stood at
    // the first one.
    SetCursorPos(cell.left + 6, cell.top + 6);
    HWND tip = nullptr;
    // Tooltips appear after a delay, so the search repeats for up to 5 seconds. `tip` keeps the
    // last window found, which is why its visibility is tested again afterwards.
    wait_for(
        [&] {
            tip = program.find(L"tooltips_class32", nullptr);
            return tip != nullptr && IsWindowVisible(tip);
        },
        5000);
    check(number.size() > 6 && tip != nullptr && IsWindowVisible(tip),
          "hovering the cut number " + narrow(number) + " shows a tooltip");
    if (tip != nullptr) {
        check(text_of(tip) == number, "with the whole number: " + narrow(text_of(tip)));
    }
    // The pointer leaves the cell so that the tooltip does not stay over the window, and STR goes
    // back to 4 for the steps that follow.
    SetCursorPos(0, 0);
    SetWindowTextW(str, L"4");
    SendMessageW(sum, BM_CLICK, 0, 0);

    step("a window smaller than its controls");
    // The two zeros are ignored because of SWP_NOMOVE: only the size changes.
    SetWindowPos(program.window, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    const LONG_PTR small = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((small & WS_HSCROLL) != 0 && (small & WS_VSCROLL) != 0, "both scroll bars show");
    SendMessageW(program.window, WM_VSCROLL, SB_BOTTOM, 0);
    RECT client{};
    GetClientRect(program.window, &client);
    // The controls have moved, so their places are read into a new Form.
    const Form scrolled(program.window);
    // The controls take 203 pixels of client height, so scrolling to the bottom moves them up by
    // 203 - client.bottom. If 100 pixels were visible, the shift would be 103: the Troll header
    // would go from 190 to 87 and STR from 20 to -83.
    check(scrolled.label_at(26, 190 - (203 - client.bottom)).has_value() &&
              scrolled.at(100, 20 - (203 - client.bottom)) != nullptr,
          "scrolling moves all controls");
    // With the same 100 visible pixels this header would lie at 5 - 103 = -98, above the client
    // area. It must still be listed as a label, but marked off-screen.
    const std::optional<Label> first_header = scrolled.label_at(100, 5 - (203 - client.bottom));
    check(first_header && (first_header->state & STATE_SYSTEM_OFFSCREEN) != 0,
          "a header scrolled out of view is off-screen");
    SetWindowPos(program.window, nullptr, 0, 0, 485, 249, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(200);
    const LONG_PTR restored = GetWindowLongPtrW(program.window, GWL_STYLE);
    check((restored & (WS_HSCROLL | WS_VSCROLL)) == 0, "and go when it is large enough again");
    // Comparing with the handle from the start shows that STR is the same window as before, not a
    // new one at the same place.
    check(Form(program.window).at(100, 20) == str, "every control back at its place");

    step("close");
    // As a screen reader would, still holding the form's client object.
    IAccessible* held = msaa_client(program.window);
    check(held != nullptr, "the form's client object, held");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const auto code = program.exit_code();
    // exit_code may hold no value, which is tested first, so a program that has not ended fails
    // the check.
    check(code && *code == 0,
          "closing the window ends the program with exit code 0, its client object held");
    // Released only after the exit code was read: an earlier release would take away the very
    // condition this step tests.
    if (held != nullptr) held->Release();
}

}  // namespace driver
