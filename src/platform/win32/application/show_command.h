#pragma once

// How the main window is first shown: as the command line asks (-iconic, -maximized), else as
// the launcher asked in the process's start-up information (a shortcut set to run minimized
// passes SW_SHOWMINNOACTIVE, one set to run maximized SW_SHOWMAXIMIZED), else normally.
// Minimized, the window waits on the taskbar without taking the focus.

#include <windows.h>

#include "platform/core/show_state.h"

int show_command(ShowState state, const STARTUPINFOW& startup);
