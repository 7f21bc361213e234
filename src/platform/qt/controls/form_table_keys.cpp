// The keyboard in the form's table, by the platform core's rules (table_keyboard.h): Qt's keys
// named as the form's, and what the rules answer carried out.

#include <QApplication>
#include <QKeyEvent>

#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_control.h"
#include "platform/qt/controls/qt_text.h"

FormKey form_key(int key) {
    switch (key) {
        case Qt::Key_F6:
            return FormKey::f6;
        case Qt::Key_Escape:
            return FormKey::escape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return FormKey::tab;
        case Qt::Key_Left:
            return FormKey::left;
        case Qt::Key_Right:
            return FormKey::right;
        case Qt::Key_Up:
            return FormKey::up;
        case Qt::Key_Down:
            return FormKey::down;
        case Qt::Key_Home:
            return FormKey::home;
        case Qt::Key_End:
            return FormKey::end;
        default:
            return FormKey::other;
    }
}

// The keypad's flag is where a key is, not a modifier; Meta counts as one more, as Alt does.
KeyModifiers key_modifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
            modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier)};
}

bool FormWindow::table_key(FormKey key, KeyModifiers modifiers) {
    const TableKeyAnswer answer =
        table_keys_.key(key, modifiers, dynamic_cast<TControl*>(QApplication::focusWidget()));
    // Cells stay out of the tab order and the mouse's reach; only this gives them the focus.
    // The focus hook scrolls whatever takes the focus into view.
    if (answer.cell) {
        widget_of(table_.cells[static_cast<std::size_t>(answer.cell->row)]
                              [static_cast<std::size_t>(answer.cell->column)])
            ->setFocus(Qt::OtherFocusReason);
    }
    if (QWidget* control = widget_of(answer.control); control != nullptr)
        control->setFocus(Qt::OtherFocusReason);
    if (!answer.announcement.empty()) announce(to_qstring(answer.announcement));
    return answer.handled;
}
