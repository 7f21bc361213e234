/*
 * Lets a screen reader read, select and scroll a read-only QTextEdit. Clients count in characters
 * while the document counts in UTF-16 units, so offsets are converted on their way in and out.
 * `whole_text` supplies the text from a copy that `follow` marks stale when the document changes,
 * and the same signal advances the generation under which `carets_` is asked for its measurements.
 * Selection and caret are the box's own cursor, so a client that moves them moves what the user
 * sees.
 */
#include "platform/qt/accessibility/read_only_text_accessible.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

ReadOnlyTextAccessible::ReadOnlyTextAccessible(QTextEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

ReadOnlyTextAccessible::~ReadOnlyTextAccessible() {
    // The connection's context is the document, not this object, so a document that lives on would
    // otherwise call the lambda with a dangling `this`.
    QObject::disconnect(following_);
}

QTextEdit* ReadOnlyTextAccessible::box() const {
    return static_cast<QTextEdit*>(widget());
}

void ReadOnlyTextAccessible::follow(const QTextDocument* document) const {
    if (document == followed_) return;
    QObject::disconnect(following_);
    followed_ = document;
    current_ = false;
    // Another document counts as a change too, so places measured in the old one are not asked for
    // under the same generation.
    ++contents_;
    following_ = QObject::connect(document, &QTextDocument::contentsChanged, document, [this] {
        current_ = false;
        ++contents_;
    });
}

QString ReadOnlyTextAccessible::whole_text() const {
    const QTextDocument* document = box()->document();
    follow(document);
    // However many changes came since the last call, the text is copied once, when it is next
    // wanted.
    if (!current_) {
        text_ = document->toPlainText();
        current_ = true;
    }
    return text_;
}

QString ReadOnlyTextAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) return accessible_text(whole_text());
    return QAccessibleWidget::text(kind);
}

QAccessible::State ReadOnlyTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    // Refused although the role is EditableText, so a client finds no interface to edit through.
    if (type == QAccessible::EditableTextInterface) return nullptr;
    return QAccessibleWidget::interface_cast(type);
}

void ReadOnlyTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    const QTextCursor cursor = box()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection()) return;
    // A character beyond the 16-bit range takes two units: a selection of units 1 to 3 around one
    // emoji is characters 1 to 2.
    const CodePointIndex& index = characters();
    *startOffset = index.character(cursor.selectionStart());
    *endOffset = index.character(cursor.selectionEnd());
}

int ReadOnlyTextAccessible::selectionCount() const {
    return box()->textCursor().hasSelection() ? 1 : 0;
}

void ReadOnlyTextAccessible::select(int start, int end) {
    const auto [from, to] = utf16_range(start, end);
    QTextCursor cursor = box()->textCursor();
    // The first move sets the anchor and the second leaves it there. Equal ends thus select
    // nothing and only place the caret, as `setCursorPosition` needs.
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    // `textCursor()` hands out a copy, so the box changes only when the cursor is set back.
    box()->setTextCursor(cursor);
}

void ReadOnlyTextAccessible::addSelection(int startOffset, int endOffset) {
    // The box has a single selection, so adding one replaces what was selected.
    select(startOffset, endOffset);
}

void ReadOnlyTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    QTextCursor cursor = box()->textCursor();
    cursor.clearSelection();
    box()->setTextCursor(cursor);
}

void ReadOnlyTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) select(startOffset, endOffset);
}

int ReadOnlyTextAccessible::cursorPosition() const {
    return characters().character(box()->textCursor().position());
}

void ReadOnlyTextAccessible::setCursorPosition(int position) {
    select(position, position);
}

QRect ReadOnlyTextAccessible::characterRect(int offset) const {
    const CodePointIndex& index = characters();
    if (offset < 0 || offset >= index.count()) return {};
    const QTextDocument& document = *box()->document();
    const QRect before = carets_.at(document, contents_, static_cast<int>(index.utf16(offset)));
    const QRect after = carets_.at(document, contents_, static_cast<int>(index.utf16(offset + 1)));
    // The width is the distance to the next caret: lefts of 40 and 48 give 8. When the next caret
    // stands on another line, or not to the right, the width is 1, so the rectangle is never empty
    // across.
    const int width = after.top() == before.top() ? std::max(after.left() - before.left(), 1) : 1;
    // Scrolled as the box scrolls its text (from the right in a right-to-left box).
    const QScrollBar* across = box()->horizontalScrollBar();
    // In a right-to-left box, a maximum of 300 and a value of 250 mean a shift of 50.
    const int left = box()->isRightToLeft() ? across->maximum() - across->value() : across->value();
    const QRect local(before.left() - left, before.top() - box()->verticalScrollBar()->value(),
                      width, before.height());
    return {box()->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

int ReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    // Checked first because `cursorForPosition` answers with the nearest position even for a point
    // outside.
    if (!box()->viewport()->rect().contains(local)) return -1;
    return characters().character(box()->cursorForPosition(local).position());
}

void ReadOnlyTextAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const auto [from, to] = utf16_range(startIndex, endIndex);
    QTextCursor cursor(box()->document());
    // The end is shown first and the start last, so when the range is taller than the box its
    // start is what stays in view. The caret is left at the start, and an earlier selection is
    // gone.
    cursor.setPosition(static_cast<int>(to));
    box()->setTextCursor(cursor);
    box()->ensureCursorVisible();
    cursor.setPosition(static_cast<int>(from));
    box()->setTextCursor(cursor);
    box()->ensureCursorVisible();
}

QString ReadOnlyTextAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QAccessibleInterface* read_only_text_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QTextEdit")) return nullptr;
    auto* box = qobject_cast<QTextEdit*>(object);
    // An editable box gets null here, leaving it to other factories or Qt's own accessible.
    return box != nullptr && box->isReadOnly() ? new ReadOnlyTextAccessible(box) : nullptr;
}
