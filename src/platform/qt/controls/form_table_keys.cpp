// The keyboard in the form's table: F6 in and out, and from cell to cell.

#include <QApplication>
#include <QKeyEvent>
#include <optional>

#include "platform/core/table_navigation.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_label.h"
#include "platform/qt/controls/qt_text.h"

bool FormWindow::in_table() const {
    const auto* label = dynamic_cast<const QtLabel*>(QApplication::focusWidget());
    if (label == nullptr) return false;
    const auto place = table_.place_of(label);
    return place && place->column >= 0;
}

void FormWindow::toggle_table_focus() {
    if (table_.cells.empty() || table_.column_headers.empty()) return;
    if (in_table()) {
        if (before_table_ != nullptr) before_table_->setFocus(Qt::OtherFocusReason);
        return;
    }
    before_table_ = QApplication::focusWidget();
    // A new result: its selected cell, the cheapest total, rather than the cell last left.
    const std::optional<TableLayout::Place> selected =
        selection_since_visit_ ? table_.selected_place() : std::nullopt;
    selection_since_visit_ = false;
    const TableLayout::Place to =
        table_entry_place(table_.row_count(), table_.column_count(), selected, table_place_);
    focus_cell(to.row, to.column);
    // A screen reader reads the row it lands in, race first, but not the column.
    announce(to_qstring(table_.entered_column(table_place_.column)));
}

void FormWindow::focus_cell(int row, int column) {
    table_place_ = clamped_to_table(table_.row_count(), table_.column_count(), {row, column});
    // Cells stay out of the tab order and the mouse's reach; only this gives them the focus.
    widget_of(table_.cells[static_cast<std::size_t>(table_place_.row)]
                          [static_cast<std::size_t>(table_place_.column)])
        ->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::move_in_table(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control) return false;
    std::optional<TableKey> table_key;
    switch (key.key()) {
        case Qt::Key_Left:
            table_key = TableKey::left;
            break;
        case Qt::Key_Right:
            table_key = TableKey::right;
            break;
        case Qt::Key_Up:
            table_key = TableKey::up;
            break;
        case Qt::Key_Down:
            table_key = TableKey::down;
            break;
        case Qt::Key_Home:
            table_key = TableKey::home;
            break;
        case Qt::Key_End:
            table_key = TableKey::end;
            break;
        default:
            return false;
    }
    const std::optional<TableMove> move = table_move_for(*table_key, control);
    if (!move) return false;
    const TableLayout::Place to =
        moved_in_table(table_.row_count(), table_.column_count(), table_place_, *move);
    focus_cell(to.row, to.column);
    return true;
}
