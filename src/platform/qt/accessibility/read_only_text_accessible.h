#pragma once

// What assistive technology sees of a read-only text box (the error box's details): a read-only
// multi-line text, read through the text interface in characters with the box's caret and
// selection, its ranges clamped as everywhere (text_boundaries.h), with no editable-text
// interface. Qt 6.4 to 6.8: Qt's own accessible for a text box offers edits of a read-only one
// and carries them out, and answers a range past the end with an empty text and a warning.
//
// The text is read from the box once per change, and each character's box measured once per
// layout (caret_places.h): a screen reader asking for every character of a long message gets
// each answer at once.

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QString>
#include <cstddef>

#include "platform/qt/accessibility/caret_places.h"
#include "platform/qt/accessibility/text_boundaries.h"

class QTextDocument;
class QTextEdit;

class ReadOnlyTextAccessible : public QAccessibleWidget, public OneLineTextInterface {
public:
    explicit ReadOnlyTextAccessible(QTextEdit* box);
    ~ReadOnlyTextAccessible() override;
    ReadOnlyTextAccessible(const ReadOnlyTextAccessible&) = delete;
    ReadOnlyTextAccessible& operator=(const ReadOnlyTextAccessible&) = delete;
    ReadOnlyTextAccessible(ReadOnlyTextAccessible&&) = delete;
    ReadOnlyTextAccessible& operator=(ReadOnlyTextAccessible&&) = delete;

    using OneLineTextInterface::text;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // What characterRect has measured of the box's layout so far (caret_places.h).
    const CaretPlaces& measured() const { return carets_; }

protected:
    QString whole_text() const override;

private:
    QTextEdit* box() const;
    // Reads the box's document anew after it changed, or after the box took another one.
    void follow(const QTextDocument* document) const;
    // Selects characters `start` to `end` (clamped), the caret at `end`.
    void select(int start, int end);

    mutable const QTextDocument* followed_ = nullptr;
    mutable QMetaObject::Connection following_;
    mutable QString text_;
    mutable int contents_ = 0;  // the text's generation, counted up on every change
    mutable bool current_ = false;
    mutable CaretPlaces carets_;
};

// The accessible of a read-only QTextEdit, for QAccessible::installFactory.
QAccessibleInterface* read_only_text_accessible(const QString& class_name, QObject* object);
