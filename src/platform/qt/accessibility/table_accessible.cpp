#include "platform/qt/accessibility/table_accessible.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/core/t_controls.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_control.h"

namespace {

// A column header that has no control: its name, over its column.
class NamedHeaderAccessible : public QAccessibleInterface {
public:
    NamedHeaderAccessible(TableAccessible* table, QString name, QRect area_rect, QWidget* area)
        : table_(table), name_(std::move(name)), area_rect_(area_rect), area_(area) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    // A child of the area, listed there in screen order, not of the table.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(area_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? name_ : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    QRect rect() const override {
        return {area_->mapToGlobal(area_rect_.topLeft()), area_rect_.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !area_->isVisible();
        return state;
    }

private:
    TableAccessible* table_;
    QString name_;
    QRect area_rect_;
    QWidget* area_;
};

// Where there is no cell the table answers with this one: in no row or column, spanning
// nothing, never selected, with no headers and no place in the tree, so that a client asking
// about a place outside the table gets the interface's "nothing" (0, false, -1) on every Qt.
// Qt 6.4: the bridge dereferences cellAt() unchecked in GetRowColumnExtentsAtIndex,
// GetRowExtentAt, GetColumnExtentAt, IsSelected and GetRowHeader, for any row and column a
// client sends, and dies on the null that means no cell. Qt 6.8 checks, but answers null with
// the error "No such object path" naming the table's own path (tests/e2e/plain_qt_faults.py
// shows both on a plain Qt table); this cell is kept on every Qt for the answer it gives.
class NoCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit NoCellAccessible(TableAccessible* table) : table_(table) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text /*kind*/) const override { return {}; }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return nullptr; }

private:
    TableAccessible* table_;
};

}  // namespace

TableAccessible::TableAccessible(const TableLayout& grid, QWidget* area)
    : grid_(grid), area_(area), named_headers_(grid.column_headers.size(), 0) {
    const auto bounds = [](const TLabel* label) {
        const QWidget* widget = widget_of(label);
        return TRect{widget->x(), widget->y(), widget->width(), widget->height()};
    };
    for (std::size_t column = 0; column < grid.column_headers.size(); ++column) {
        if (grid.column_headers[column].control != nullptr || grid.cells.empty()) continue;
        const TRect place = grid.named_header_bounds(static_cast<int>(column), bounds);
        auto* header = new NamedHeaderAccessible(
            this, QString::fromStdString(grid.column_headers[column].name),
            QRect(place.left, place.top, place.width, place.height), area);
        // Qt's accessibility cache owns what is registered; the destructor unregisters it.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        named_headers_[column] = QAccessible::registerAccessibleInterface(header);
    }
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    no_cell_ = QAccessible::registerAccessibleInterface(new NoCellAccessible(this));
}

TableAccessible::~TableAccessible() {
    for (const QAccessible::Id id : named_headers_) {
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    QAccessible::deleteAccessibleInterface(no_cell_);
}

QWindow* TableAccessible::window() const {
    return area_->window()->windowHandle();
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* item = child(i);
        if (item != nullptr && item->rect().contains(x, y)) return item;
    }
    return nullptr;
}

QAccessibleInterface* TableAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(area_);
}

QAccessibleInterface* TableAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || index >= childCount() || columns == 0) return nullptr;
    return cellAt(index / columns, index % columns);
}

int TableAccessible::childCount() const {
    return rowCount() * columnCount();
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) return -1;
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child) return i;
    }
    return -1;
}

QString TableAccessible::text(QAccessible::Text /*kind*/) const {
    return {};
}

QRect TableAccessible::rect() const {
    // Over its row headers too, as the table is seen on the screen.
    QRect bounds;
    for (std::size_t row = 0; row < grid_.cells.size(); ++row) {
        if (row < grid_.row_headers.size()) bounds |= widget_of(grid_.row_headers[row])->geometry();
        for (TLabel* cell : grid_.cells[row]) bounds |= widget_of(cell)->geometry();
    }
    return {area_->mapToGlobal(bounds.topLeft()), bounds.size()};
}

QAccessible::State TableAccessible::state() const {
    QAccessible::State state;
    state.invisible = !area_->isVisible();
    state.readOnly = true;
    return state;
}

void* TableAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                               : nullptr;
}

QAccessibleInterface* TableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return QAccessible::accessibleInterface(no_cell_);
    }
    const auto line = static_cast<std::size_t>(row);
    TLabel* label = column == 0 ? grid_.row_headers[line]
                                : grid_.cells[line][static_cast<std::size_t>(column - 1)];
    return QAccessible::queryAccessibleInterface(widget_of(label));
}

int TableAccessible::selectedCellCount() const {
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> TableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> selected;
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface* cell = child(index);
        if (cell != nullptr && cell->state().selected) selected.append(cell);
    }
    return selected;
}

QAccessibleInterface* TableAccessible::column_header(int column) const {
    // The races' column has no header.
    if (column < 1 || column >= columnCount()) return nullptr;
    const auto index = static_cast<std::size_t>(column - 1);
    if (TLabel* control = grid_.column_headers[index].control) {
        return QAccessible::queryAccessibleInterface(widget_of(control));
    }
    return QAccessible::accessibleInterface(named_headers_[index]);
}

std::vector<QAccessibleInterface*> TableAccessible::named_headers() const {
    std::vector<QAccessibleInterface*> headers;
    for (const QAccessible::Id id : named_headers_) {
        if (id != 0) headers.push_back(QAccessible::accessibleInterface(id));
    }
    return headers;
}

QString TableAccessible::columnDescription(int column) const {
    const QAccessibleInterface* header = column_header(column);
    return header != nullptr ? header->text(QAccessible::Name) : QString();
}

QString TableAccessible::rowDescription(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const QAccessibleInterface* header = QAccessible::queryAccessibleInterface(
        widget_of(grid_.row_headers[static_cast<std::size_t>(row)]));
    return header != nullptr ? header->text(QAccessible::Name) : QString();
}

int TableAccessible::columnCount() const {
    return static_cast<int>(grid_.column_headers.size()) + 1;
}

int TableAccessible::rowCount() const {
    return static_cast<int>(grid_.row_headers.size());
}

TableAccessible* table_accessible(const FormWindow& form) {
    if (form.table_layout().row_headers.empty()) return nullptr;
    if (form.table_accessible_id == 0) {
        // Qt's accessibility cache owns what is registered; the window unregisters it.
        auto* table = new TableAccessible(form.table_layout(), form.client());
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        form.table_accessible_id = QAccessible::registerAccessibleInterface(table);
    }
    return static_cast<TableAccessible*>(
        QAccessible::accessibleInterface(form.table_accessible_id));
}
