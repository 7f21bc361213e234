#pragma once

// What assistive technology sees of a form's TableLayout: one table whose children are its
// cells, row by row, so that a child's index is row * columns + column, the one mapping AT-SPI's
// index calls agree on. Each row's header is its first cell (column 0, with no column header)
// and heads its row too: a screen reader reading a row as the focus moves to it (Orca's default
// on Up and Down) reads its cells and leaves the row's header out, so the header must be one of
// them. The column headers are children of the area the table stands on, as the column-header
// labels already are. The labels keep their places, their looks and their tab order.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <vector>

#include "platform/core/table_layout.h"

class FormWindow;
class QWidget;

// The table. `area` is the widget its labels are placed on; the table is its child.
class TableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    TableAccessible(const TableLayout& grid, QWidget* area);
    ~TableAccessible() override;
    TableAccessible(const TableAccessible&) = delete;
    TableAccessible& operator=(const TableAccessible&) = delete;
    TableAccessible(TableAccessible&&) = delete;
    TableAccessible& operator=(TableAccessible&&) = delete;

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Every row and column has an answer: outside the table, a cell that stands nowhere
    // (table_accessible.cpp).
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

    // The header of a table column: its control's accessible, or the named header's; none
    // over the row headers' column.
    QAccessibleInterface* column_header(int column) const;
    // The column headers that have no label, in column order; children of the area.
    std::vector<QAccessibleInterface*> named_headers() const;

private:
    const TableLayout& grid_;
    QWidget* area_;
    std::vector<QAccessible::Id> named_headers_;  // by column; 0 where the column has a control
    QAccessible::Id no_cell_ = 0;
};

// The table of `form`'s TableLayout, made and registered when first asked for; null when the
// form has none.
TableAccessible* table_accessible(const FormWindow& form);
