#include "platform/qt/controls/announcer.h"

#include <QAccessible>

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString& message) {
    if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From the window, which a screen reader knows; the announcer itself stays hidden.
    QAccessibleAnnouncementEvent event(parentWidget(), message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // Qt 6.4: no announcement event (see the header); a notification shown anew each time.
    hide();
    setAccessibleName(message);
    show();
#endif
}
