#pragma once

// Tells screen readers something that happened without the user moving: a notification, an
// empty box that shows for a moment with the message as its name. Qt 6.4 has no announcement
// event; Orca 43 speaks a notification as it shows. (It would speak a new description of the
// focused control too, but Qt 6.4 sends the control instead of the text with that change.)

#include <QString>
#include <QWidget>

class QAccessibleInterface;

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);

    // Heard once each time, the same message too. Does nothing without assistive technology.
    void announce(const QString& message);

    // Accessibility factory: a notification named by the message.
    static QAccessibleInterface* accessible_interface(const QString& class_name, QObject* object);
};
