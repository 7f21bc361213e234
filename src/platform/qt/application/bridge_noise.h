#pragma once

#include <QString>

// Qt's accessibility bridge writes to standard error about what screen readers ask of it: a
// path of an object that is gone (a closed menu, a closed error box, which Orca 48 goes on
// asking about), an event for an interface it no longer has, a key event Orca took longer than
// the bridge's 100 ms to answer (the key goes on to the program all the same). Nothing there is
// the user's business, and a session with Orca writes hundreds of lines of it. This keeps those
// messages of Qt's to itself; every other message, the program's own included, goes out as
// before, and all of it where QT_LOGGING_RULES names Qt's accessibility categories.
void quiet_accessibility_bridge();

// Whether a message with this category and text is one of those.
bool is_accessibility_bridge_noise(const char* category, const QString& message);
