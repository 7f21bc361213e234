#pragma once

// What assistive technology sees of an entry: an editable text named by its accessible name, its
// value the entry's text, read and edited through the text and editable-text interfaces with
// the entry's caret and selection, in characters (text_boundaries.h). The boundary queries (the
// word at an offset, say) are answered by OneLineTextInterface (Qt 6.4 to 6.8:
// QAccessibleLineEdit loops for ever on one at the end of the text). An edit changes only the
// range it names; an insertion replaces nothing, and what does not fit the entry's maximum
// length is cut at a whole character.

#include <QAccessibleWidget>

#include "platform/qt/accessibility/text_boundaries.h"

class QtEdit;

class EditAccessible : public QAccessibleWidget,
                       public OneLineTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QtEdit* edit);

    using OneLineTextInterface::text;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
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

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    QString whole_text() const override;

private:
    QtEdit* edit() const;
    // Replaces UTF-16 units `start` to `end` of the text with `text`, as typing would.
    void replace(qsizetype start, qsizetype end, const QString& text);
};
