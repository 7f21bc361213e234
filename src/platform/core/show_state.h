#pragma once

// How the main window opens: as the launcher or the command line asks.
enum class ShowState { normal, minimized, maximized };
