#include "platform/qt/accessibility/edit_accessible.h"

#include <algorithm>

#include "platform/qt/controls/qt_edit.h"

EditAccessible::EditAccessible(QtEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QtEdit* EditAccessible::edit() const {
    return static_cast<QtEdit*>(widget());
}

std::pair<int, int> EditAccessible::range(int start, int end) const {
    const int size = characterCount();
    if (end < 0) end = size;
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    return std::minmax(start, end);
}

QString EditAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Value:
            return edit()->text();
        default:
            return QAccessibleWidget::text(kind);
    }
}

void EditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value) {
        edit()->setText(text);
    } else {
        QAccessibleWidget::setText(kind, text);
    }
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int EditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void EditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const auto [start, end] = range(startOffset, endOffset);
    edit()->setSelection(start, end - start);
}

int EditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void EditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString EditAccessible::text(int startOffset, int endOffset) const {
    const auto [start, end] = range(startOffset, endOffset);
    return edit()->text().mid(start, end - start);
}

int EditAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

QRect EditAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount()) return {};
    const QRect local = edit()->character_rect(offset);
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = widget()->mapFromGlobal(point);
    if (!widget()->rect().contains(local)) return -1;
    return edit()->cursorPositionAt(local);
}

void EditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Moving the caret is what scrolls a line edit; the end first, so the start stays in view.
    edit()->setCursorPosition(range(startIndex, endIndex).second);
    edit()->setCursorPosition(range(startIndex, endIndex).first);
}

QString EditAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void EditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (edit()->isReadOnly()) return;
    const auto [start, end] = range(startOffset, endOffset);
    // As typing would: through the entry's own editing, so that its undo and its events follow.
    edit()->setSelection(start, end - start);
    edit()->insert(text);
}
