#pragma once

// The clipboard as text, for Clipboard(): Unicode text with Windows' line ends, owned by
// `owner`. The clipboard is tried `attempts` times, `pause` milliseconds apart, while another
// program holds it; a copy that fails throws, so that the user is told.

#include <windows.h>

#include <string_view>

void set_clipboard_text(HWND owner, std::string_view text, int attempts = 20, DWORD pause = 25);
