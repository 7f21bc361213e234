#pragma once

// A grid of controls that assistive technology sees as one table: rows headed by row-header
// controls, columns headed by column-header controls or, for a column without one, by a name.
// The table holds the row headers and the cells, row by row, and the named column headers; the
// controls keep their places, their looks and their tab order.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

struct AccessibleGrid {
    struct ColumnHeader {
        QWidget* control = nullptr;  // or, where the column has no header control:
        QString name;
    };
    std::vector<QWidget*> row_headers;
    std::vector<ColumnHeader> column_headers;
    std::vector<std::vector<QWidget*>> cells;  // by row, then column

    // Where `control` stands: its row and column, column -1 for a row header.
    struct Place {
        int row;
        int column;
    };
    std::optional<Place> place_of(const QWidget* control) const;
};

// The table. `area` is the widget the grid's controls are placed on; the table is its child.
class GridAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    GridAccessible(const AccessibleGrid& grid, QWidget* area);
    ~GridAccessible() override;
    GridAccessible(const GridAccessible&) = delete;
    GridAccessible& operator=(const GridAccessible&) = delete;
    GridAccessible(GridAccessible&&) = delete;
    GridAccessible& operator=(GridAccessible&&) = delete;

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

    // The header of a column: its control's accessible, or the named header's.
    QAccessibleInterface* column_header(int column) const;

private:
    const AccessibleGrid& grid_;
    QWidget* area_;
    // The children: the named column headers (a null control), then row by row the row header
    // and the cells.
    std::vector<QWidget*> children_;
    std::vector<QAccessible::Id> named_headers_;  // by column; 0 where the column has a control
};
