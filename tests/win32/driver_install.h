#pragma once

// What the two installer scenarios share (driver_install.cpp): where the installer puts things,
// what is there, and running a program to its end.

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace driver {

struct InstallPlaces {
    std::wstring folder;  // %LOCALAPPDATA%\Programs\Korvane
    std::wstring program;
    std::wstring start_menu;
    std::wstring shortcut;
};
InstallPlaces install_places();

bool exists(const std::wstring& path);
bool uninstall_key();
std::optional<DWORD> uninstall_dword(const wchar_t* name);
// The files of `folder` (not below it): their count and their sizes in all.
std::pair<int, ULONGLONG> folder_files(const std::wstring& folder,
                                       const std::wstring& pattern = L"*");
// What an earlier run left installed goes, so that every run starts from a user with nothing
// installed.
void remove_earlier_install(const InstallPlaces& places);
// Runs `command_line` and waits for its exit code (9999 if it could not start).
DWORD run_and_wait(const std::wstring& command_line);
// The installed program's window, if a process running it (and no other korvane.exe) shows one
// within `milliseconds`.
HWND installed_program_window(const InstallPlaces& places, int milliseconds);

}  // namespace driver
