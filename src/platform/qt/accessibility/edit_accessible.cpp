/*
 * Lets assistive technology read and edit an entry by translating between two ways of counting:
 * clients give offsets in characters, the entry works in UTF-16 units. Offsets coming in pass
 * through utf16_range or insert_position with CodePointIndex::utf16, and positions going out
 * through CodePointIndex::character. Text, caret and selection are asked of the entry itself. The
 * calls that change the text end in replace, which leaves a read-only entry alone and cuts the new
 * text to the room left.
 */
#include "platform/qt/accessibility/edit_accessible.h"

#include "platform/qt/controls/qt_edit.h"

EditAccessible::EditAccessible(QtEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QtEdit* EditAccessible::edit() const {
    // The cast holds because the constructor takes nothing but a QtEdit.
    return static_cast<QtEdit*>(widget());
}

QString EditAccessible::whole_text() const {
    return edit()->text();
}

QString EditAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        case QAccessible::Name:
            return accessible_text(widget()->accessibleName());
        case QAccessible::Value:
            return accessible_text(edit()->text());
        default:
            return QAccessibleWidget::text(kind);
    }
}

void EditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value) {
        // The range is the whole text, already in UTF-16 units, so it needs no conversion.
        if (!edit()->isReadOnly()) replace(0, edit()->text().size(), text);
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
    // The caller gets a void pointer and reads it as the interface asked for. Each base has its
    // own address within the object, so the cast to that base must come first.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // An entry has one selection, index 0; any other index, or no selection, leaves the empty
    // range 0 to 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    const CodePointIndex& index = characters();
    *startOffset = index.character(edit()->selectionStart());
    *endOffset = index.character(edit()->selectionEnd());
}

int EditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

// With a single selection to hold, adding one replaces the one there.
void EditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const auto [start, end] = utf16_range(startOffset, endOffset);
    // The entry takes a start and a length, not an end: units 2 to 5 become 2 and 3.
    edit()->setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

int EditAccessible::cursorPosition() const {
    return characters().character(edit()->cursorPosition());
}

void EditAccessible::setCursorPosition(int position) {
    const CodePointIndex& index = characters();
    // A character outside the basic plane takes two units: after one at the start of the text,
    // character 2 is at unit 3.
    edit()->setCursorPosition(
        static_cast<int>(index.utf16(insert_position(position, index.count()))));
}

QRect EditAccessible::characterRect(int offset) const {
    // Cheap before anything else. Qt 6.4 to 6.8: the bridge measures a range by asking for
    // each of its offsets, in range or not.
    if (offset < 0) return {};
    const CodePointIndex& index = characters();
    // The offset just past the last character is a valid caret position but has no box.
    if (offset >= index.count()) return {};
    const QRect local = edit()->character_rect(static_cast<int>(index.utf16(offset)),
                                               static_cast<int>(index.units(offset)));
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = widget()->mapFromGlobal(point);
    // Checked first, since the entry would give the nearest position even for a point outside it.
    if (!widget()->rect().contains(local)) return -1;
    return characters().character(edit()->cursorPositionAt(local));
}

void EditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Moving the caret is what scrolls a line edit; the end first, so the start stays in view.
    const auto [start, end] = utf16_range(startIndex, endIndex);
    edit()->setCursorPosition(static_cast<int>(end));
    edit()->setCursorPosition(static_cast<int>(start));
}

// The whole text is one run without attributes, whatever the offset.
QString EditAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void EditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString& text) {
    const CodePointIndex& index = characters();
    const qsizetype at = index.utf16(insert_position(offset, index.count()));
    // Both InsertText and PasteText come this way; only the bridge's own padding holds a NUL.
    replace(at, at, bridge_inserted_text(text));
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const auto [start, end] = utf16_range(startOffset, endOffset);
    replace(start, end, text);
}

void EditAccessible::replace(qsizetype start, qsizetype end, const QString& text) {
    if (edit()->isReadOnly()) return;
    // The units about to be replaced count as free: with a maximum of 10, a text of 8 and a range
    // of 3, there is room for 5.
    const qsizetype room = edit()->maxLength() - (edit()->text().size() - (end - start));
    // As typing would: through the entry's own editing, so that its undo and its events follow.
    edit()->setSelection(static_cast<int>(start), static_cast<int>(end - start));
    // Inserting replaces the selection just made, so an empty text deletes the range; an empty
    // range only places the caret, and nothing is lost.
    edit()->insert(fitted_text(text, room));
}
