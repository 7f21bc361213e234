#pragma once

// The one place that hooks the program into Qt's accessibility, process-wide: which accessible
// each of our widgets gets (labels, entries, menu items, the form's window and client area, the
// announcer), and the update handler every accessibility event passes through on its way to the
// bridge.
void install_accessibility_hooks();

// Whether a popup menu of the program is open, as the accessibility events on their way to the
// bridge have told. From any thread.
bool popup_menu_open();
