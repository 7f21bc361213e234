#pragma once

// What assistive technology sees of a label: a static text whose name is the label's accessible
// name (its caption when it has none), whose text is its caption (a header's without the
// punctuation its name leaves out), read through the text interface as screen readers read a
// label, and whose description is only what was set as such.

#include <QAccessibleWidget>
#include <optional>

#include "platform/core/table_layout.h"
#include "platform/qt/accessibility/text_boundaries.h"

class FormWindow;
class QtLabel;

class LabelAccessible : public QAccessibleWidget,
                        public OneLineTextInterface,
                        public QAccessibleTableCellInterface {
public:
    explicit LabelAccessible(QtLabel* label);

    using OneLineTextInterface::text;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    // In its window's table, a label is a cell, a child of the table.
    QAccessible::Role role() const override;
    QAccessibleInterface* parent() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // A label's text has no selection and no caret.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    QString whole_text() const override;

private:
    QString caption() const;
    // Whether it heads a row or a column of its window's table.
    bool heads_table() const;
    // Where the label stands in its window's table, if it does.
    std::optional<TableLayout::Place> place() const;
    FormWindow* form() const;
    // Left edge of the caption's first character, in the label's coordinates.
    int caption_left() const;
};
