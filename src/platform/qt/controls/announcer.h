#pragma once

// Tells screen readers something that happened without the user moving: a notification, an
// empty box that shows for a moment with the message as its name (its accessible is made in
// accessibility/).
// Qt 6.4: there is no announcement event (QAccessibleAnnouncementEvent comes with Qt 6.8); Orca
// 43 speaks a notification as it shows. It would speak a new description of the focused
// control too, but Qt 6.4 sends the control instead of the text with that change.

#include <QString>
#include <QWidget>

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);

    // Heard once each time, the same message too. Does nothing without assistive technology.
    void announce(const QString& message);
};
