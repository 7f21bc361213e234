// The installer scenario: refused on a Windows too old, installed silently for this user with
// the program and its licence, the program started from there, upgraded and uninstalled while it
// runs, and stopped by a program that cannot be closed. What the installer scenarios share is
// here too (driver_install.h).

#include "driver_install.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "driver.h"

namespace driver {

namespace {

// The buffer starts zeroed, so a variable that is not set reads as an empty string and the result
// is then `rest` alone.
std::wstring known_folder_path(const std::wstring& variable, const std::wstring& rest) {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(variable.c_str(), value, MAX_PATH);
    return std::wstring(value) + rest;
}

}  // namespace

// Builds the paths from the user's environment and looks at nothing on disk, so the scenarios can
// call it before anything is installed and keep the result through every step.
InstallPlaces install_places() {
    InstallPlaces places;
    places.folder = known_folder_path(L"LOCALAPPDATA", L"\\Programs\\Korvane");
    places.program = places.folder + L"\\korvane.exe";
    places.start_menu =
        known_folder_path(L"APPDATA", L"\\Microsoft\\Windows\\Start Menu\\Programs");
    places.shortcut = places.start_menu + L"\\Korvane Calculator.lnk";
    return places;
}

// True for a folder as well as a file: the scenarios ask it about the installation folder too. A
// failure to read the attributes counts as not there.
bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Looks under the current user's branch of the registry, where an installation for one user
// belongs. The key is closed again at once, so no handle of the test stays on it while an
// uninstaller deletes it.
bool uninstall_key() {
    HKEY key = nullptr;
    const bool found =
        RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", 0,
                      KEY_READ, &key) == ERROR_SUCCESS;
    if (found) RegCloseKey(key);
    return found;
}

DWORD run_and_wait(const std::wstring& command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own and
    // not the caller's constant string.
    std::wstring command = command_line;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        // Read before the message is built, since a later call may replace the thread's last
        // error.
        const DWORD error = GetLastError();
        check(false, "the installer starts (CreateProcess's error " + std::to_string(error) + ")");
        // None of the exit codes the scenarios expect (0, 2 and 3), so a caller that compares the
        // result fails its own check as well.
        return 9999;
    }
    return finish(process, 120000);
}

// Gives no value when the entry is missing and also when it has another type, which the type flag
// refuses. An empty optional equals no number, so callers can compare the result directly with the
// size they expect.
std::optional<DWORD> uninstall_dword(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", name,
                     RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Walks the matches of one wildcard pattern and adds up their sizes. No match, or no such folder,
// gives {0, 0}, the same as a folder that holds only folders.
std::pair<int, ULONGLONG> folder_files(const std::wstring& folder, const std::wstring& pattern) {
    int count = 0;
    ULONGLONG bytes = 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {0, 0};
    do {
        // Skips subfolders and the entries "." and "..". In a do-while loop `continue` goes on to
        // the condition, so FindNextFileW still moves the search forward.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        ++count;
        // The size comes in two halves of 32 bits. The high one is widened before the shift,
        // because shifting a 32-bit value by 32 is undefined: a high half of 1 and a low half of 5
        // give 4294967301 bytes.
        bytes += (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return {count, bytes};
}

// One that failed half-way, before a timing-sensitive test's second run, leaves some.
void remove_earlier_install(const InstallPlaces& places) {
    // With an error code these calls do not throw for a file system error. Finding nothing to
    // remove is the usual case, so the outcome is dropped, as it is for the registry key below.
    std::error_code ignored;
    std::filesystem::remove_all(places.folder, ignored);
    std::filesystem::remove(places.shortcut, ignored);
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane");
}

// Polls until a window with the program's class and title turns up, then asks which file its
// process runs. Class and title alone would also match a copy of the program started from another
// folder.
HWND installed_program_window(const InstallPlaces& places, int milliseconds) {
    HWND found = nullptr;
    wait_for(
        [&] {
            found = FindWindowW(L"KorvaneForm", L"Korvane Calculator");
            if (found == nullptr) return false;
            DWORD pid = 0;
            GetWindowThreadProcessId(found, &pid);
            // The limited query right is enough to read the image's path. If the process has ended
            // meanwhile the handle is null, `named` is false and the poll goes on.
            HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
            wchar_t image[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            const bool named =
                process != nullptr && QueryFullProcessImageNameW(process, 0, image, &size) != 0;
            if (process != nullptr) CloseHandle(process);
            // Compared without regard to case, since Windows may report the path in another case
            // than the one built from the environment.
            return named && lstrcmpiW(image, places.program.c_str()) == 0;
        },
        milliseconds);
    return found;
}

namespace {

// Asks for the attributes only, which works while the program runs from this file. A file that
// cannot be opened gives a time of zero.
FILETIME write_time(const std::wstring& path) {
    FILETIME time{};
    HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return time;
    GetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return time;
}

// The two null arguments leave the creation and access times as they are. Access to the attributes
// alone does not clash with another handle's sharing mode, so the file can be stamped even while
// the scenario holds it open.
void set_write_time(const std::wstring& path, FILETIME time) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

bool same_time(FILETIME a, FILETIME b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// The Windows version Wine reports to programs started from now on ("vista"), or its own
// default (empty).
void set_wine_version(const std::wstring& version) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                    &key, nullptr);
    if (version.empty()) {
        RegDeleteValueW(key, L"Version");
    } else {
        // The registry wants the size in bytes with the closing null: "vista" has 5 characters, so
        // 6 are stored, 12 bytes in all.
        RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                       static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

// Returns an empty string for a value that is missing, is not a string or does not fit in 1024
// characters with its null, so a comparison with the expected command simply fails.
std::wstring uninstall_string(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane", name,
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

// A file's bytes, its line ends as they are.
std::string text_file(const std::wstring& path) {
    // A file that cannot be opened reads as empty. Two missing files would therefore compare
    // equal, which is why the licence check also asks for some text.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// The steps build on each other: the upgrade, the held file and the uninstall all work on what the
// silent install left, so their order matters.
void scenario_install(const std::wstring& setup, const std::wstring& licence) {
    const InstallPlaces places = install_places();
    const std::wstring& folder = places.folder;
    const std::wstring& program = places.program;
    const std::wstring& start_menu = places.start_menu;
    const std::wstring& shortcut = places.shortcut;
    const std::wstring silent = L"\"" + setup + L"\" /S";
    // As the installed apps entry has it: in place, so that its exit code is the uninstall's.
    const std::wstring uninstall = L"\"" + folder + L"\\uninstall.exe\" /S _?=" + folder;

    remove_earlier_install(places);
    step("a Windows too old for the program");
    set_wine_version(L"vista");
    const DWORD too_old = run_and_wait(silent);
    // Put back straight after the one refused run, because the installers started further down
    // have to see a version they accept.
    set_wine_version(L"");
    check(too_old == 3, "on Windows Vista the installer stops with exit code 3 (" +
                            std::to_string(too_old) + ")");
    check(!exists(folder) && !uninstall_key(), "having installed nothing");

    step("silent install, for this user");
    check(run_and_wait(silent) == 0, "the installer ends with exit code 0");
    check(exists(program), "the program in " + narrow(folder));
    check(exists(folder + L"\\uninstall.exe"), "its uninstaller beside it");
    check(exists(shortcut), "a Start menu entry");
    check(uninstall_key(), "an entry under installed apps");
    std::string expected_licence;
    // The expected text is the source licence with a carriage return put before each line feed:
    // "a\nb" becomes "a\r\nb". The source must have plain line feeds, or its lines would end in
    // two carriage returns.
    for (const char c : text_file(licence))
        expected_licence += c == '\n' ? "\r\n" : std::string(1, c);
    check(!expected_licence.empty() && text_file(folder + L"\\LICENSE.txt") == expected_licence,
          "the licence beside it, as LICENSE.txt with CRLF line ends");
    const auto [files, bytes] = folder_files(folder);
    const std::optional<DWORD> estimated = uninstall_dword(L"EstimatedSize");
    // Rounds up to whole kilobytes: 1024 bytes give 1, 1025 give 2.
    const auto kilobytes = static_cast<DWORD>((bytes + 1023) / 1024);
    // The three files are the program, its uninstaller and the licence. One more or one less fails
    // here even if the size agrees.
    check(files == 3 && estimated == kilobytes,
          "its estimated size is what was installed: " + std::to_string(kilobytes) + " KB in " +
              std::to_string(files) + " files, " +
              (estimated ? std::to_string(*estimated) : std::string("none")) + " KB given");
    // The finish page's offer to start it is a page's: a silent install starts nothing.
    check(installed_program_window(places, 2000) == nullptr, "the program was not started");
    {
        step("the installed program");
        Program installed(program, L"");
        check(installed.window != nullptr, "starts from where it was installed");
        PostMessageW(installed.window, WM_CLOSE, 0, 0);
        check(installed.exit_code() == 0U, "and ends with exit code 0");
    }

    step("an upgrade while the program runs");
    // An old time marks the copy that runs; the upgrade puts the new one in its place.
    const FILETIME installed_time = write_time(program);
    // The high half counts steps of 2^32 times 100 ns from 1601, so this is a date in the early
    // 19th century, which no freshly installed file has.
    const FILETIME old_time{0, 0x01000000};
    set_write_time(program, old_time);
    {
        Program running(program, L"");
        check(running.window != nullptr, "the installed program runs");
        const DWORD code = run_and_wait(silent);
        check(code == 0, "the installer ends with exit code 0 (" + std::to_string(code) + ")");
        check(running.exit_code(5000) == 0U, "the program was asked to close and ended with 0");
        // If the upgrade had left the old copy in place, its stamp would still be there and differ
        // from the first installation's time.
        check(same_time(write_time(program), installed_time), "the new program is in place");
        // The pattern also catches a second shortcut under a slightly different name, which a look
        // at the expected path alone would miss.
        check(folder_files(start_menu, L"*Korvane*").first == 1, "one Start menu entry");
        check(uninstall_key() && exists(folder + L"\\uninstall.exe"),
              "uninstall entry and uninstaller");
    }

    step("a program that cannot be closed");
    // Held open by us, the program cannot be replaced nor removed, as if it ran and would not
    // close.
    HANDLE held = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The handle shares reading but neither writing nor deletion. Windows refuses both to others
    // as long as it is open, so it must stay open over the installer's and the uninstaller's runs
    // below.
    check(held != INVALID_HANDLE_VALUE, "the program is held open");
    set_write_time(program, old_time);
    const DWORD stopped = run_and_wait(silent);
    check(stopped == 2, "the installer stops with exit code 2 (" + std::to_string(stopped) + ")");
    check(uninstall_string(L"QuietUninstallString") == uninstall,
          "the installed apps entry uninstalls in place: " +
              narrow(uninstall_string(L"QuietUninstallString")));
    const DWORD kept = run_and_wait(uninstall);
    check(kept == 2, "the uninstaller stops with exit code 2 (" + std::to_string(kept) + ")");
    check(exists(program) && exists(folder + L"\\uninstall.exe") && exists(shortcut) &&
              uninstall_key(),
          "and leaves everything in place, its own entry too");
    // Released before the next step, where the uninstaller must be able to delete the program.
    CloseHandle(held);

    step("silent uninstall while the program runs");
    {
        Program running(program, L"");
        check(running.window != nullptr, "the installed program runs");
        const DWORD code = run_and_wait(uninstall);
        check(code == 0, "the uninstaller ends with exit code 0 (" + std::to_string(code) + ")");
        // A copy of the uninstaller removes it and the folder once it has ended.
        wait_for([&] { return !exists(folder); }, 60000);
        check(running.exit_code(5000) == 0U, "the program was asked to close and ended with 0");
    }
    check(!exists(folder), "the program's folder is gone");
    check(!exists(shortcut), "the Start menu entry is gone");
    check(!uninstall_key(), "the installed apps entry is gone");

    step("the uninstaller started as a file (NSIS runs it from a copy)");
    check(run_and_wait(silent) == 0, "installed again");
    // Without `_?=` the process started here hands over to its copy and ends early, so its exit
    // code tells nothing about the removal and is not looked at. The folder's disappearance is
    // what the test waits for.
    run_and_wait(L"\"" + folder + L"\\uninstall.exe\" /S");
    wait_for([&] { return !exists(folder); }, 60000);
    check(!exists(folder) && !exists(shortcut) && !uninstall_key(), "everything is gone");
}

}  // namespace driver
