#pragma once

// Qt 6.4 to 6.8: on a GTK desktop (GNOME, Xfce, Cinnamon, MATE, ...) Qt takes its GTK 3 theme,
// which starts GTK whole for a handful of settings: a plain Qt program takes 50 to 100 MB of
// memory instead of some 30, with a second connection to the display and GTK's own
// accessibility bridge. Unless the user chose a theme, the program asks Qt for its plain GNOME
// theme, and then reads those settings itself, where GTK reads them.

#include <vector>

// Whether the running Qt takes its GTK theme on a GTK desktop (Qt 6.4 to 6.8).
bool qt_loads_gtk_theme();

// Whether Qt would take its GTK theme here: a GTK desktop, and no theme chosen by the user
// (QT_QPA_PLATFORMTHEME or -platformtheme).
bool takes_gtk_theme(int argc, char** argv);

// Makes Qt take its GNOME theme: "-platformtheme gnome" added to the command line Qt will be
// given, and the desktop ignored while Qt picks its theme, as Qt would otherwise try its GTK
// theme first. Neither the environment nor the desktop's name change: GNOME's settings store
// (its defaults for one desktop) and any program started from here see them as they were.
// Call before the application object is made.
void avoid_gtk_theme(std::vector<char*>& qt_argv);

// Reads the settings where GTK would (its settings files, then the X settings manager on X11 or
// GNOME's settings store on Wayland) and gives the running application what the GTK theme would
// have: the dark palette when the desktop asks for the dark variant, the cursor's blinking, the
// double-click time, the drag distance and the icon theme.
void follow_gtk_settings();
