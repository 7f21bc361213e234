#include "platform/qt/accessibility/accessible_factories.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <atomic>

#include "platform/qt/accessibility/edit_accessible.h"
#include "platform/qt/accessibility/form_accessible.h"
#include "platform/qt/accessibility/label_accessible.h"
#include "platform/qt/accessibility/menu_item_accessible.h"
#include "platform/qt/accessibility/read_only_text_accessible.h"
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4: no announcement event (announcer.h): the announcer is a notification named by the
// message.
QAccessibleInterface* announcer_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QWidget")) return nullptr;
    auto* announcer = dynamic_cast<Announcer*>(object);
    return announcer != nullptr ? new QAccessibleWidget(announcer, QAccessible::Notification)
                                : nullptr;
}
#endif

// Qt 6.4 to 6.8: a widget's focus reaches assistive technology only after its focus handler has
// run, so an entry that selects its text on taking the focus (QLineEdit on Tab, AutoSelect
// always) sends the caret and the selection first. Orca then says the value, "selected", and the
// field with its value again, about two seconds before the field's name. The entry's caret and
// selection events while it takes the focus are dropped: the focus event that follows makes a
// screen reader read the field, its value and its selection once, as they are by then
// (qt_faults_test shows the order on the Qt it runs on).
QAccessible::UpdateHandler next_update_handler = nullptr;

// The popup menus open, as their start and end events tell.
std::atomic<int> popup_menus{0};

void accessibility_update(QAccessibleEvent* event);

void send_on(QAccessibleEvent* event) {
    if (next_update_handler != nullptr) {
        next_update_handler(event);
        return;
    }
    // Qt hands an event to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(accessibility_update);
}

void accessibility_update(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type == QAccessible::PopupMenuStart) ++popup_menus;
    if (type == QAccessible::PopupMenuEnd && popup_menus > 0) --popup_menus;
    if (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) {
        const auto* edit = dynamic_cast<const QtEdit*>(event->object());
        if (edit != nullptr && edit->taking_focus()) return;
    }
    send_on(event);
}

}  // namespace

void install_accessibility_hooks() {
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(accessibility_update);
    if (before != accessibility_update) next_update_handler = before;
    QAccessible::installFactory(label_accessible);
    QAccessible::installFactory(edit_accessible);
    QAccessible::installFactory(read_only_text_accessible);
    QAccessible::installFactory(menu_item_accessible);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(announcer_accessible);
#endif
    QAccessible::installFactory(form_accessible);
}

bool popup_menu_open() {
    return popup_menus > 0;
}
