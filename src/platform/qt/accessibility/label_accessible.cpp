#include "platform/qt/accessibility/label_accessible.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/core/spoken_caption.h"
#include "platform/qt/accessibility/table_accessible.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_label.h"
#include "platform/qt/controls/qt_text.h"

LabelAccessible::LabelAccessible(QtLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString LabelAccessible::caption() const {
    return static_cast<const QLabel*>(widget())->text();
}

QString LabelAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        case QAccessible::Name:
            // A cell is named by its row alone ("Half elf", not "Half elf CHA"): screen readers
            // say the column's header with a cell, and Orca 48's "where am I" says the name
            // beside it, which named the column twice ("Half elf CHA. CHA 0.").
            if (const auto where = place(); where && where->column >= 0) {
                TLabel* header =
                    form()->table_layout().row_headers[static_cast<std::size_t>(where->row)];
                if (QAccessibleInterface* row =
                        QAccessible::queryAccessibleInterface(widget_of(header))) {
                    return row->text(QAccessible::Name);
                }
            }
            return accessible_text(
                widget()->accessibleName().isEmpty() ? caption() : widget()->accessibleName());
        case QAccessible::Value:
            return accessible_text(whole_text());
        case QAccessible::Description:
            // Not the tooltip, which repeats a cut caption.
            return widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(kind);
    }
}

QAccessible::State LabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const auto* label = static_cast<const QtLabel*>(widget());
    // Only the selected label is selectable: Orca 48 says "not selected" of every selectable
    // cell that is not, after every row and total it reads. The table's selection is still
    // the selected label alone.
    state.selected = label->Selected();
    state.selectable = label->Selectable() && state.selected;
    // A cell takes the focus from the keyboard, outside the tab order (FormWindow).
    const auto where = place();
    if (where && where->column >= 0) state.focusable = true;
    return state;
}

void* LabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::TableCellInterface) {
        return place() ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    if (type == QAccessible::TableInterface) {
        // Qt 6.4 to 6.8: the bridge takes Table calls on a table cell too, then dereferences
        // the cell's table interface unchecked and dies; a cell answers them as its table
        // (tests/e2e/plain_qt_faults.py shows it on a plain Qt table's cell).
        return place() ? table_accessible(*form())->interface_cast(QAccessible::TableInterface)
                       : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
}

FormWindow* LabelAccessible::form() const {
    return dynamic_cast<FormWindow*>(widget()->window());
}

std::optional<TableLayout::Place> LabelAccessible::place() const {
    const FormWindow* window = form();
    return window != nullptr
               ? window->table_layout().place_of(static_cast<const QtLabel*>(widget()))
               : std::nullopt;
}

// A row header is a cell too, which heads its row. Qt 6.4 to 6.8: the bridge answers
// Table.GetColumnAtIndex with -1 and GetRowAtIndex with the index modulo the column count for a
// child whose role is a row header, so the row's first cell would stand nowhere.
QAccessible::Role LabelAccessible::role() const {
    return place() ? QAccessible::Cell : QAccessible::StaticText;
}

QAccessibleInterface* LabelAccessible::parent() const {
    if (place()) return table_accessible(*form());
    return QAccessibleWidget::parent();
}

bool LabelAccessible::isSelected() const {
    return static_cast<const QtLabel*>(widget())->Selected();
}

QList<QAccessibleInterface*> LabelAccessible::columnHeaderCells() const {
    auto* grid = static_cast<TableAccessible*>(table());
    QAccessibleInterface* header = grid != nullptr ? grid->column_header(columnIndex()) : nullptr;
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
}

// A row header heads its own row too: the bridge answers Table.GetRowHeader with the row's
// first cell's row headers.
QList<QAccessibleInterface*> LabelAccessible::rowHeaderCells() const {
    const auto where = place();
    if (!where) return {};
    TLabel* header = form()->table_layout().row_headers[static_cast<std::size_t>(where->row)];
    return {QAccessible::queryAccessibleInterface(widget_of(header))};
}

// The row header is the table's column 0.
int LabelAccessible::columnIndex() const {
    const auto where = place();
    return where ? where->column + 1 : -1;
}

int LabelAccessible::rowIndex() const {
    const auto where = place();
    return where ? where->row : -1;
}

QAccessibleInterface* LabelAccessible::table() const {
    return place() ? table_accessible(*form()) : nullptr;
}

void LabelAccessible::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

// A header of the table reads as its name where its caption is the name and punctuation for the
// eye ("Hobbit:" named "Hobbit", "Half-elf:" named "Half elf"): a screen reader at its usual
// punctuation level reads a colon or a hyphen out, and it reads a header's text, in a table's row
// as in flat review. The name is the caption as said (spoken_caption): it stands where the caption
// starts, character for character, so every offset still stands on the caption's own character.
QString LabelAccessible::whole_text() const {
    QString shown = caption();
    QString name = widget()->accessibleName();
    if (name.isEmpty() || name.size() >= shown.size() || !heads_table()) return shown;
    return name == to_qstring(spoken_caption(to_std_string(shown))) ? name : shown;
}

bool LabelAccessible::heads_table() const {
    const auto where = place();
    if (where) return where->column < 0;
    const FormWindow* window = form();
    if (window == nullptr) return false;
    const auto* label = static_cast<const QtLabel*>(widget());
    return std::ranges::any_of(
        window->table_layout().column_headers,
        [label](const TableLayout::ColumnHeader& header) { return header.control == label; });
}

int LabelAccessible::caption_left() const {
    const auto* label = static_cast<const QLabel*>(widget());
    const QRect box = label->contentsRect();
    const int width = QFontMetrics(label->font()).horizontalAdvance(caption());
    if (label->alignment() & Qt::AlignHCenter) return box.left() + (box.width() - width) / 2;
    if (label->alignment() & Qt::AlignRight) return box.right() + 1 - width;
    return box.left();
}

QRect LabelAccessible::characterRect(int offset) const {
    // Cheap before anything else. Qt 6.4 to 6.8: the bridge measures a range by asking for
    // each of its offsets, in range or not.
    if (offset < 0) return {};
    const CodePointIndex& index = characters();
    if (offset >= index.count()) return {};
    const QString& whole = index.text();
    const QFontMetrics metrics(widget()->font());
    const qsizetype at = index.utf16(offset);
    const int left = caption_left() + metrics.horizontalAdvance(whole.left(at));
    const QRect local(left, widget()->contentsRect().top(),
                      metrics.horizontalAdvance(whole.mid(at, index.units(offset))),
                      metrics.height());
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
}

int LabelAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = widget()->mapFromGlobal(point);
    const CodePointIndex& index = characters();
    const QFontMetrics metrics(widget()->font());
    const int left = caption_left();
    int right = left;
    for (int offset = 0; offset < index.count(); ++offset) {
        right +=
            metrics.horizontalAdvance(index.text().mid(index.utf16(offset), index.units(offset)));
        if (local.x() < right) return local.x() >= left ? offset : -1;
    }
    return -1;
}

QString LabelAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
