/*
 * Turns a message into the accessible name of an empty widget and shows that widget, which the
 * factory presents as a notification.
 */
#include "platform/qt/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString& message) {
    if (!QAccessible::isActive()) return;
    // Showing a visible widget does nothing, so it is hidden first to give each message its own
    // show.
    hide();
    setAccessibleName(message);
    show();
}

QAccessibleInterface* Announcer::accessible_interface(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QWidget")) return nullptr;
    auto* announcer = dynamic_cast<Announcer*>(object);
    return announcer != nullptr ? new QAccessibleWidget(announcer, QAccessible::Notification)
                                : nullptr;
}
