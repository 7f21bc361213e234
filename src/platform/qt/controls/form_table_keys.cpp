// The keyboard in the form's table: F6 in and out, and from cell to cell.

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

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
    if (selection_since_visit_) {
        // A new result: its selected cell, the cheapest total, rather than the cell last left.
        selection_since_visit_ = false;
        for (std::size_t row = 0; row < table_.cells.size(); ++row) {
            for (std::size_t column = 0; column < table_.cells[row].size(); ++column) {
                if (table_.cells[row][column]->Selected()) {
                    table_place_ = {static_cast<int>(row), static_cast<int>(column)};
                }
            }
        }
    }
    focus_cell(table_place_.row, table_place_.column);
    // A screen reader reads the row it lands in, race first, but not the column.
    announce(to_qstring(table_.entered_column(table_place_.column)));
}

void FormWindow::focus_cell(int row, int column) {
    row = std::clamp(row, 0, table_.row_count() - 1);
    column = std::clamp(column, 0, table_.column_count() - 1);
    table_place_ = {row, column};
    // Cells stay out of the tab order and the mouse's reach; only this gives them the focus.
    widget_of(table_.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
        ->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::move_in_table(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool whole_table = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !whole_table) return false;
    const auto [row, column] = table_place_;
    const int last_row = table_.row_count() - 1;
    const int last_column = table_.column_count() - 1;
    switch (key.key()) {
        case Qt::Key_Up:
            if (whole_table) return false;
            focus_cell(row - 1, column);
            return true;
        case Qt::Key_Down:
            if (whole_table) return false;
            focus_cell(row + 1, column);
            return true;
        case Qt::Key_Left:
            if (whole_table) return false;
            focus_cell(row, column - 1);
            return true;
        case Qt::Key_Right:
            if (whole_table) return false;
            focus_cell(row, column + 1);
            return true;
        case Qt::Key_Home:
            focus_cell(whole_table ? 0 : row, 0);
            return true;
        case Qt::Key_End:
            focus_cell(whole_table ? last_row : row, last_column);
            return true;
        default:
            return false;
    }
}
