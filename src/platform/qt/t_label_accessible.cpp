/*
 * Presents one TLabel to Qt's accessibility layer, as plain static text or as part of a form's
 * grid. What it reports turns on place(), which asks the label's TForm where the label sits: no
 * place means static text, a negative column means a row header, and any other column means a
 * cell. The role, parent, table and header methods look the place up again on each call, so
 * nothing is cached here. The text methods share caption() and measure it with the label's font to
 * turn character offsets into screen positions and back.
 */
#include "platform/qt/t_label_accessible.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/qt/t_form.h"
#include "platform/qt/t_label.h"

TLabelAccessible::TLabelAccessible(TLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString TLabelAccessible::caption() const {
    return static_cast<const QLabel*>(widget())->text();
}

// The name falls back to the caption when no accessible name is set. The value is the caption in
// either case, so a label with a spoken name still gives its shown text.
QString TLabelAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? caption() : widget()->accessibleName();
        case QAccessible::Value:
            return caption();
        case QAccessible::Description:
            // Not the tooltip, which repeats a cut caption.
            return widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(kind);
    }
}

QAccessible::State TLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const auto* label = static_cast<const TLabel*>(widget());
    state.selectable = label->Selectable();
    state.selected = label->Selected();
    return state;
}

// The result is a void pointer, so each branch must cast to the exact interface first, or the
// caller would read the wrong base. A row header has a place but a negative column, and so is not
// offered as a table cell.
void* TLabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::TableCellInterface) {
        const auto where = place();
        return where && where->column >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                           : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
}

// Null when the label's top-level window is not a TForm; place() then reports no place.
TForm* TLabelAccessible::form() const {
    return dynamic_cast<TForm*>(widget()->window());
}

std::optional<AccessibleGrid::Place> TLabelAccessible::place() const {
    const TForm* window = form();
    return window != nullptr ? window->accessible_grid().place_of(widget()) : std::nullopt;
}

QAccessible::Role TLabelAccessible::role() const {
    const auto where = place();
    if (!where) return QAccessible::StaticText;
    return where->column < 0 ? QAccessible::RowHeader : QAccessible::Cell;
}

// A label in the grid hangs under the grid object, the same one table() returns, and not under its
// parent widget.
QAccessibleInterface* TLabelAccessible::parent() const {
    if (place()) return form()->grid_accessible();
    return QAccessibleWidget::parent();
}

bool TLabelAccessible::isSelected() const {
    return static_cast<const TLabel*>(widget())->Selected();
}

QList<QAccessibleInterface*> TLabelAccessible::columnHeaderCells() const {
    auto* grid = static_cast<GridAccessible*>(table());
    QAccessibleInterface* header = grid != nullptr ? grid->column_header(columnIndex()) : nullptr;
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
}

// The row from place() indexes row_headers directly, so the two must stay in step.
QList<QAccessibleInterface*> TLabelAccessible::rowHeaderCells() const {
    const auto where = place();
    if (!where) return {};
    QWidget* header = form()->accessible_grid().row_headers[static_cast<std::size_t>(where->row)];
    return {QAccessible::queryAccessibleInterface(header)};
}

int TLabelAccessible::columnIndex() const {
    const auto where = place();
    return where ? where->column : -1;
}

int TLabelAccessible::rowIndex() const {
    const auto where = place();
    return where ? where->row : -1;
}

QAccessibleInterface* TLabelAccessible::table() const {
    return place() ? form()->grid_accessible() : nullptr;
}

void TLabelAccessible::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

// A negative end means the end of the caption, and both offsets are clamped. For "Strength", 2 and
// -1 give "rength", while 5 and 3 give an empty string because the end cannot fall before the
// start.
QString TLabelAccessible::text(int startOffset, int endOffset) const {
    const QString whole = caption();
    const int size = static_cast<int>(whole.size());
    const int start = std::clamp(startOffset, 0, size);
    const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
    return whole.mid(start, end - start);
}

int TLabelAccessible::characterCount() const {
    return static_cast<int>(caption().size());
}

// In the label's own coordinates. With a contents box from 0, 100 wide, and a caption 40 wide,
// centred text starts at 30 and right-aligned text at 60; the 1 is added because QRect::right() is
// the last pixel inside, here 99.
int TLabelAccessible::caption_left() const {
    const auto* label = static_cast<const QLabel*>(widget());
    const QRect box = label->contentsRect();
    const int width = QFontMetrics(label->font()).horizontalAdvance(caption());
    if (label->alignment() & Qt::AlignHCenter) return box.left() + (box.width() - width) / 2;
    if (label->alignment() & Qt::AlignRight) return box.right() + 1 - width;
    return box.left();
}

QRect TLabelAccessible::characterRect(int offset) const {
    const QString whole = caption();
    // The offset one past the last character has no rectangle either.
    if (offset < 0 || offset >= whole.size()) return {};
    const QFontMetrics metrics(widget()->font());
    const int left = caption_left() + metrics.horizontalAdvance(whole.left(offset));
    const QRect local(left, widget()->contentsRect().top(),
                      metrics.horizontalAdvance(whole.at(offset)), metrics.height());
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
}

// Walks the right edge of each character. With the caption starting at 30 and characters 8 wide, x
// = 41 passes the edge at 38, stops before 46 and gives offset 1; x = 25 stops at the first
// character but lies left of it, so gives -1.
int TLabelAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = widget()->mapFromGlobal(point);
    const QString whole = caption();
    const QFontMetrics metrics(widget()->font());
    const int left = caption_left();
    int right = left;
    for (int offset = 0; offset < whole.size(); ++offset) {
        right += metrics.horizontalAdvance(whole.at(offset));
        if (local.x() < right) return local.x() >= left ? offset : -1;
    }
    return -1;
}

// The whole caption is one run without attributes, whatever offset is asked for.
QString TLabelAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
