// The installer scenario with its pages, as a user clicks through them: what each page says,
// the space it gives against what it installs, the program's icon and name where the installer
// builder would show its own, the finish page's offer to start the program, the message when
// the program runs during an upgrade, and the uninstaller's pages.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"
#include "driver_install.h"
// After windows.h (driver.h), which it needs.
#include <shellapi.h>

namespace driver {

namespace {

// The outer window's header and branding lines.
constexpr int header_title = 1037;
constexpr int branding = 1028;

// Returns at once, unlike run_and_wait, so that the caller can work through the pages and pass the
// process to `finish` afterwards. If the start fails the structure stays zeroed.
PROCESS_INFORMATION start(const std::wstring& command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring command = command_line;
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process) != 0;
    check(started, "start " + narrow(command_line));
    return process;
}

// A shown dialog of `process`: the installer's window (owned by none) or a message box it
// owns.
HWND dialog_of(const PROCESS_INFORMATION& process, bool message_box) {
    HWND found = nullptr;
    wait_for(
        [&] {
            // Each poll starts again from the first top-level window; passing the last match back
            // to FindWindowExW then moves on to the next. When the matches run out `found` is
            // null, so a timeout returns null and not some other program's dialog.
            found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"#32770", nullptr)) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(found, &pid);
                // All standard dialogs share this class, so the process id picks out the
                // installer's. The owner then tells its main window, which has none, from a
                // message box on top of it.
                if (pid == process.dwProcessId && IsWindowVisible(found) &&
                    (GetWindow(found, GW_OWNER) != nullptr) == message_box)
                    return true;
            }
            return false;
        },
        30000);
    return found;
}

// The texts of the window's shown controls, its pages' included.
std::vector<std::wstring> shown_texts(HWND window) {
    std::vector<std::wstring> texts;
    for (const Child& child : children_of(window)) {
        // A control on a hidden page counts as hidden too, since IsWindowVisible looks at the
        // parents as well.
        if (!IsWindowVisible(child.hwnd)) continue;
        std::wstring text = text_of(child.hwnd);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

// A window's title as it shows: the installer builder ends it with a space.
std::wstring title_of(HWND window) {
    std::wstring title = text_of(window);
    while (!title.empty() && title.back() == L' ') title.pop_back();
    return title;
}

// Compares a control's whole text, so a longer sentence that merely contains `text` does not
// count.
bool shows(HWND window, const std::wstring& text) {
    const std::vector<std::wstring> texts = shown_texts(window);
    return std::ranges::find(texts, text) != texts.end();
}

// Puts " | " before each text, as in " | Back | Cancel", so a failed check prints the whole page.
// The first page's check also searches this string for a name that must not appear.
std::string said(HWND window) {
    std::string all;
    for (const std::wstring& text : shown_texts(window)) all += " | " + narrow(text);
    return all;
}

// As the button tells its dialog when it is clicked.
void press(HWND dialog, int id) {
    // Posted and not sent, so the call returns even when the click opens a message box or starts a
    // long installation, and the test can go on to look at what appears.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The finish page's check box that starts the program.
HWND run_box(HWND window) {
    // Also serves as the wait for the installation itself: the box shows only on the last page.
    // The label is matched with its ampersand, the mark of its access key, as the window's text
    // keeps it.
    HWND box = nullptr;
    wait_for(
        [&] {
            for (const Child& child : children_of(window)) {
                if (child.window_class == L"Button" && IsWindowVisible(child.hwnd) &&
                    text_of(child.hwnd) == L"&Run Korvane Calculator")
                    box = child.hwnd;
            }
            return box != nullptr;
        },
        30000);
    return box;
}

// A file's icon as the shell shows it, drawn at 32 x 32 on white.
std::vector<COLORREF> icon_pixels(const std::wstring& file) {
    // Takes the file's first large icon. A file without one gives an empty list, and two of those
    // would compare equal, so the caller checks that the program's list is not empty.
    HICON icon = nullptr;
    if (ExtractIconExW(file.c_str(), 0, &icon, nullptr, 1) == 0 || icon == nullptr) return {};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen and not `dc`: a new memory context holds a 1 x 1 monochrome bitmap,
    // and a bitmap compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT area{0, 0, 32, 32};
    // Where the icon is transparent the background shows through, so it must be the same for each
    // file compared.
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    // A bitmap cannot be deleted properly while it is selected into a context, so the earlier one
    // goes back in first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    return pixels;
}

}  // namespace

// Each press moves the dialog to its next page, so texts and screenshots have to be taken before
// the press that leaves their page.
void scenario_install_pages(const std::wstring& setup, const std::wstring& shots) {
    const InstallPlaces places = install_places();
    remove_earlier_install(places);

    step("the installer's pages");
    PROCESS_INFORMATION installer = start(L"\"" + setup + L"\"");
    HWND window = dialog_of(installer, false);
    check(window != nullptr, "the installer shows its first page");
    check(title_of(window) == L"Korvane Calculator Setup", "titled " + narrow(title_of(window)));
    check(
        text_of(GetDlgItem(window, header_title)) == L"Choose where to install Korvane Calculator",
        "the folder page:" + said(window));
    const std::wstring brand = text_of(GetDlgItem(window, branding));
    // Searching backwards from position 0 tests for a prefix. The space at its end means that
    // something must follow the name, which is where the version stands.
    check(brand.rfind(L"Korvane Calculator ", 0) == 0 &&
              said(window).find("Nullsoft") == std::string::npos,
          "the program's name and version where the builder's would be: " + narrow(brand));
    // Kept now because the folder page is gone after the next press, while the files it is
    // compared with exist only once the installation is done.
    std::wstring space;
    for (const std::wstring& text : shown_texts(window)) {
        if (text.rfind(L"Space required: ", 0) == 0) space = text;
    }
    screenshot(window, shots, L"installer_folder");
    press(window, IDOK);
    HWND run = run_box(window);
    check(run != nullptr && SendMessageW(run, BM_GETCHECK, 0, 0) == BST_CHECKED,
          "the last page offers to start the program, ticked");
    check(shows(window, L"Korvane Calculator is installed"), "and says so:" + said(window));
    screenshot(window, shots, L"installer_finish");
    press(window, IDOK);
    check(finish(installer, 30000) == 0, "Finish ends the installer with exit code 0");
    HWND started = installed_program_window(places, 30000);
    check(started != nullptr, "and starts the installed program");
    // Closed and waited for, so that the upgrade below meets only the copy it starts itself.
    PostMessageW(started, WM_CLOSE, 0, 0);
    wait_for([&] { return !IsWindow(started); });

    step("the space the installer gave, and its icon");
    const auto [files, bytes] = folder_files(places.folder);
    const auto kilobytes = static_cast<DWORD>((bytes + 1023) / 1024);
    // The page shows whole kilobytes with ".0" after them: 130500 bytes round up to 128, so the
    // text has to be "Space required: 128.0 KB".
    check(space == L"Space required: " + std::to_wstring(kilobytes) + L".0 KB" &&
              uninstall_dword(L"EstimatedSize") == kilobytes,
          "the space shown (" + narrow(space) + ") and the estimated size are the " +
              std::to_string(files) + " files' " + std::to_string(kilobytes) + " KB");
    const std::vector<COLORREF> icon = icon_pixels(places.program);
    check(!icon.empty() && icon_pixels(setup) == icon &&
              icon_pixels(places.folder + L"\\uninstall.exe") == icon,
          "the installer and the uninstaller show the program's icon");

    step("an upgrade with its pages while the program runs");
    {
        Program running(places.program, L"");
        PROCESS_INFORMATION upgrade = start(L"\"" + setup + L"\"");
        window = dialog_of(upgrade, false);
        press(window, IDOK);
        // `window` is still the installer's main window; the question is a separate dialog owned
        // by it, which the second argument asks for.
        HWND box = dialog_of(upgrade, true);
        check(box != nullptr &&
                  shows(box,
                        L"Korvane Calculator is running. Close it to continue, or let the "
                        L"installer close it."),
              "the installer asks:" + said(box));
        screenshot(box, shots, L"installer_running");
        press(box, IDOK);
        // The exit code shows that the program ended by itself in the normal way and was not
        // killed.
        check(running.exit_code(10000) == 0U, "OK closes the program, with exit code 0");
        run = run_box(window);
        // Sent and not posted, so the box is cleared before Finish is pressed and the installer
        // reads it.
        SendMessageW(run, BM_SETCHECK, BST_UNCHECKED, 0);
        press(window, IDOK);
        check(finish(upgrade, 30000) == 0, "the upgrade ends with exit code 0");
        // The program that ran before has already ended, so a window found now could only come
        // from the finish page. The wait gives it time to appear.
        check(installed_program_window(places, 2000) == nullptr,
              "left unticked, Finish starts nothing");
    }

    step("the uninstaller's pages");
    // Run in place with `_?=`, so that the process started here shows the pages itself; the
    // dialogs are looked up by its id and its exit code is checked at the end.
    PROCESS_INFORMATION uninstaller =
        start(L"\"" + places.folder + L"\\uninstall.exe\" _?=" + places.folder);
    window = dialog_of(uninstaller, false);
    check(window != nullptr && title_of(window) == L"Korvane Calculator Uninstall",
          "the uninstaller shows its first page, titled " + narrow(title_of(window)));
    check(text_of(GetDlgItem(window, header_title)) == L"Remove Korvane Calculator",
          "it says what it does:" + said(window));
    screenshot(window, shots, L"uninstaller_confirm");
    press(window, IDOK);
    // The dialog stays the same from page to page and only its header changes, so the end of the
    // removal is read from that text.
    wait_for([&] {
        return text_of(GetDlgItem(window, header_title)) == L"Korvane Calculator has been removed";
    });
    check(text_of(GetDlgItem(window, header_title)) == L"Korvane Calculator has been removed",
          "and then that it is done:" + said(window));
    screenshot(window, shots, L"uninstaller_done");
    press(window, IDOK);
    check(finish(uninstaller, 30000) == 0, "Close ends the uninstaller with exit code 0");
    wait_for([&] { return !exists(places.folder); }, 60000);
    check(!exists(places.folder) && !exists(places.shortcut) && !uninstall_key(),
          "everything is gone");
}

}  // namespace driver
