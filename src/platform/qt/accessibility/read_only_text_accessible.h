#pragma once

// What assistive technology sees of a read-only text box (the error box's details): a read-only
// multi-line text, read through the text interface in characters with the box's caret and
// selection, its ranges clamped as everywhere (text_boundaries.h), with no editable-text
// interface. Qt 6.4 to 6.8: Qt's own accessible for a text box offers edits of a read-only one
// and carries them out, and answers a range past the end with an empty text and a warning.

#include <QAccessibleWidget>

#include "platform/qt/accessibility/text_boundaries.h"

class QTextEdit;

class ReadOnlyTextAccessible : public QAccessibleWidget, public OneLineTextInterface {
public:
    explicit ReadOnlyTextAccessible(QTextEdit* box);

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

protected:
    QString whole_text() const override;

private:
    QTextEdit* box() const;
    // Selects characters `start` to `end` (clamped), the caret at `end`.
    void select(int start, int end);
};

// The accessible of a read-only QTextEdit, for QAccessible::installFactory.
QAccessibleInterface* read_only_text_accessible(const QString& class_name, QObject* object);
