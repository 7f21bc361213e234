#include "platform/qt/accessibility/accessible_factories.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/qt/accessibility/edit_accessible.h"
#include "platform/qt/accessibility/form_accessible.h"
#include "platform/qt/accessibility/label_accessible.h"
#include "platform/qt/controls/announcer.h"
#include "platform/qt/controls/qt_edit.h"
#include "platform/qt/controls/qt_label.h"

namespace {

QAccessibleInterface* label_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QLabel")) return nullptr;
    auto* label = dynamic_cast<QtLabel*>(object);
    return label != nullptr ? new LabelAccessible(label) : nullptr;
}

QAccessibleInterface* edit_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QLineEdit")) return nullptr;
    auto* edit = dynamic_cast<QtEdit*>(object);
    return edit != nullptr ? new EditAccessible(edit) : nullptr;
}

// A notification named by the message.
QAccessibleInterface* announcer_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QWidget")) return nullptr;
    auto* announcer = dynamic_cast<Announcer*>(object);
    return announcer != nullptr ? new QAccessibleWidget(announcer, QAccessible::Notification)
                                : nullptr;
}

}  // namespace

void install_accessible_factories() {
    QAccessible::installFactory(label_accessible);
    QAccessible::installFactory(edit_accessible);
    QAccessible::installFactory(announcer_accessible);
    QAccessible::installFactory(form_accessible);
}
