// The command-line scenario: -v, the help and a wrong option answered on the console the program
// was started from, on none, and redirected to a file.

#include <cstdio>
#include <string>

#include "driver.h"

namespace driver {

namespace {

// Starts the program as a console starts a program of the Windows subsystem: with no standard
// handles of its own, or with `output` where they are redirected. Its exit code.
DWORD run_with_output(const std::wstring& exe, const std::wstring& arguments, HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, output != nullptr, 0,
                        nullptr, nullptr, &startup, &process))
        return 9999;
    return finish(process, 30000);
}

// The text on this process's console, which is then cleared.
std::string take_console_text() {
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    std::wstring text(cells, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), cells, {0, 0}, &read);
    text.resize(read);
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen, L' ', cells, {0, 0}, &written);
    SetConsoleCursorPosition(screen, {0, 0});
    CloseHandle(screen);
    return narrow(text);
}

}  // namespace

void scenario_command_line(const std::wstring& exe) {
    const struct {
        const wchar_t* arguments;
        DWORD exit_code;
        const char* answer;
    } cases[] = {
        {L"-v", 0, "korvane "},
        {L"--help", 0, "Usage: korvane [-iconic | -maximized]  "},
        {L"/?", 0, "/?              show this help and exit, as -h does"},
        {L"--bogus", 2, "Try 'korvane --help' for more information."},
    };
    step("the answers reach the console the program was started from");
    FreeConsole();
    check(AllocConsole() != FALSE, "the driver has a console of its own");
    take_console_text();
    for (const auto& c : cases) {
        const std::string name = narrow(c.arguments);
        const DWORD code = run_with_output(exe, c.arguments, nullptr);
        check(code == c.exit_code, name + " ends with exit code " + std::to_string(c.exit_code) +
                                       " (" + std::to_string(code) + ")");
        const std::string shown = take_console_text();
        check(shown.find(c.answer) != std::string::npos,
              name + " shows \"" + c.answer + "\" on the console");
        // Windows has no options of a platform underneath to pass on.
        check(shown.find("platform options") == std::string::npos,
              name + " names no platform options");
    }
    step("with no console, nothing is shown and the exit codes stand");
    FreeConsole();
    for (const auto& c : cases) {
        const DWORD code = run_with_output(exe, c.arguments, nullptr);
        check(code == c.exit_code, narrow(c.arguments) + " ends with exit code " +
                                       std::to_string(c.exit_code) + " (" + std::to_string(code) +
                                       ")");
    }
    step("redirected, the answer goes where it was sent");
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"kor", 0, path);
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    check(run_with_output(exe, L"-v", file) == 0, "-v > file ends with exit code 0");
    CloseHandle(file);
    std::string written;
    if (std::FILE* stream = _wfopen(path, L"rb")) {
        char buffer[256] = {};
        written.assign(buffer, std::fread(buffer, 1, sizeof(buffer), stream));
        std::fclose(stream);
    }
    DeleteFileW(path);
    check(written.rfind("korvane ", 0) == 0, "the file holds the version: " + written);
}

}  // namespace driver
