#pragma once

// Tells screen readers something that happened without the user moving, politely (after what
// they are saying): on Qt 6.8 and later an announcement of the window's.
// Qt 6.4: there is no announcement event (QAccessibleAnnouncementEvent comes with Qt 6.8), so a
// build on an older Qt shows a notification instead, an empty box that shows for a moment with
// the message as its name (its accessible is made in accessibility/), which Orca speaks as it
// shows. It would speak a new description of the focused control too, but Qt 6.4 sends the
// control instead of the text with that change. The build's Qt decides: a build on Qt 6.4
// cannot send the event even where it runs on Qt 6.8, and the notification still speaks there.

#include <QString>
#include <QWidget>

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);

    // Heard once each time, the same message too. Does nothing without assistive technology.
    void announce(const QString& message);
};
