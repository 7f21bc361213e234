#include "platform/qt/controls/qt_label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <limits>

#include "platform/core/control_measures.h"
#include "platform/core/t_form.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_text.h"

QtLabel::QtLabel(QWidget* parent) : QtControl(parent) {
    // User-visible numbers and captions must never be read as markup.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string QtLabel::Caption() const {
    return to_std_string(text());
}

void QtLabel::SetCaption(std::string_view caption) {
    const QString text = to_qstring(caption);
    const QString previous = this->text();
    if (text == previous) return;
    setText(text);
    adjust_bounds();
    // Screen readers follow a label's number through its text changes.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, previous, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void QtLabel::SetColor(TColor color) {
    if (color_ == color) return;
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(color.red, color.green, color.blue));
    // A fixed background needs a fixed text colour: the scheme's text colour may be light.
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
}

void QtLabel::SetSelected(bool selected) {
    selectable_ = true;
    const bool changed = selected != selected_;
    selected_ = selected;
    if (selected) {
        if (auto* form = dynamic_cast<FormWindow*>(window())) form->table_selection_made();
    }
    if (!QAccessible::isActive() || (!changed && !selected)) return;
    QAccessibleEvent event(this,
                           selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&event);
}

std::string QtLabel::AccessibleDescription() const {
    return to_std_string(accessibleDescription());
}

void QtLabel::SetAccessibleDescription(std::string_view description) {
    setAccessibleDescription(to_qstring(description));
}

void QtLabel::SetBold(bool bold) {
    // Designed in pixels at 96 dpi, as the places are: the form scales both (Loaded).
    QFont bolder = font();
    bolder.setPixelSize(TForm::designed_font_pixels);
    bolder.setBold(bold);
    setFont(bolder);
}

int QtLabel::TextWidth() const {
    return QFontMetrics(font()).horizontalAdvance(text());
}

void QtLabel::SetAlignment(TAlignment alignment) {
    const Qt::Alignment horizontal = alignment == TAlignment::taCenter         ? Qt::AlignHCenter
                                     : alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}

void QtLabel::SetAutoSize(bool auto_size) {
    auto_size_ = auto_size;
    adjust_bounds();
}

void QtLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) adjust_bounds();
}

bool QtLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || auto_size_) return QLabel::event(event);
    // Only a caption cut by its box has a tooltip: the whole caption, as plain text.
    const QString caption = text();
    if (!caption_cut(QFontMetrics(font()).horizontalAdvance(caption), contentsRect().width())) {
        QToolTip::hideText();
    } else {
        // Qt's own time, after which a tooltip goes.
        show_tooltip(static_cast<QHelpEvent*>(event)->globalPos(), caption, -1);
    }
    return true;
}

// Qt puts a tooltip 2 pixels right of the point it is given and a pointer's height below it, as
// it would below the mouse; with the smallest pointer, 16 pixels, this point puts it on the
// label's bottom edge, and a larger pointer a little lower, never over the label. It stays as
// long as the focus does: the keyboard's user reads it at their own pace.
void QtLabel::show_focus_tooltip(const QString& text) {
    constexpr int tooltip_offset_x = 2;
    constexpr int least_pointer_height = 16;
    show_tooltip(mapToGlobal(QPoint(-tooltip_offset_x, height() - least_pointer_height)), text,
                 std::numeric_limits<int>::max());
}

void QtLabel::show_tooltip(QPoint at, const QString& text, int shown_for) {
    const QString shown = Qt::mightBeRichText(text)
                              ? "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>"
                              : text;
    QToolTip::showText(at, shown, this, {}, shown_for);
}

// The frame is drawn in the text's colour, which the label's background is chosen to set off
// (black on the white and lime cells, whatever the colour scheme), so it shows wherever the
// text does: two pixels wide on the box's edges, clear of the text's line in the middle.
void QtLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    constexpr int thickness = 2;
    QPainter painter(this);
    const QColor ink = palette().color(foregroundRole());
    const QRect box = rect();
    painter.fillRect(QRect(box.left(), box.top(), box.width(), thickness), ink);
    painter.fillRect(QRect(box.left(), box.bottom() + 1 - thickness, box.width(), thickness), ink);
    painter.fillRect(QRect(box.left(), box.top(), thickness, box.height()), ink);
    painter.fillRect(QRect(box.right() + 1 - thickness, box.top(), thickness, box.height()), ink);
}

void QtLabel::adjust_bounds() {
    if (!auto_size_) return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}
