#include "platform/qt/controls/qt_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScopedValueRollback>

#include "platform/core/control_measures.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_text.h"

// No length limit of our own: QLineEdit's own maximum applies.
QtEdit::QtEdit(QWidget* parent) : QtControl(parent) {
    show_selection(false);
}

// The selection is drawn in the highlight colours while the field has the focus in the active
// window, and in the field's own colours, unseen, otherwise.
void QtEdit::show_selection(bool shown) {
    const QPalette theme = QApplication::palette(this);
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const bool drawn = shown && group == QPalette::Active;
        palette.setColor(group, QPalette::Highlight,
                         theme.color(group, drawn ? QPalette::Highlight : QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText,
                         theme.color(group, drawn ? QPalette::HighlightedText : QPalette::Text));
    }
    setPalette(palette);
}

std::string QtEdit::Text() const {
    return to_std_string(text());
}

void QtEdit::SetText(std::string_view text) {
    setText(to_qstring(text));
}

int QtEdit::font_height() const {
    // Qt has no system border width: the one-pixel border the window is designed with.
    return entry_height(QFontMetrics(font()).height(), 1);
}

void QtEdit::focusOutEvent(QFocusEvent* event) {
    // The selection stays, unseen, as it does while the window is inactive: dropped, it would
    // have a screen reader say "unselected" of a field the user has just left.
    QFocusEvent keeping_selection(event->type(), Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keeping_selection);
    show_selection(false);
}

void QtEdit::focusInEvent(QFocusEvent* event) {
    show_selection(true);
    const QScopedValueRollback taking_focus(taking_focus_, true);
    QLineEdit::focusInEvent(event);
    // A click places the caret; a context menu closing or the window coming back to the front
    // is no new focus, so the user's selection stays.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason) {
        selectAll();
    }
}

void QtEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    if (event->reason() == QContextMenuEvent::Keyboard) FormWindow::highlight_first_item(*menu);
}

QRect QtEdit::character_rect(int offset, int units) const {
    const QString whole = text();
    if (!whole.isSharedWith(edges_.text) || whole.size() != edges_.text.size() ||
        edges_.cursor != cursorPosition() || edges_.width != width() || edges_.font != font()) {
        // One pass over the text, a character at a time (kerning aside, as the field draws it).
        const QFontMetricsF metrics(font());
        edges_.text = whole;
        edges_.cursor = cursorPosition();
        edges_.width = width();
        edges_.font = font();
        edges_.left.assign(static_cast<std::size_t>(whole.size()) + 1, 0);
        qreal x = 0;
        for (qsizetype i = 0; i < whole.size();) {
            const qsizetype size = whole.at(i).isHighSurrogate() && i + 1 < whole.size() &&
                                           whole.at(i + 1).isLowSurrogate()
                                       ? 2
                                       : 1;
            edges_.left[static_cast<std::size_t>(i)] = qRound(x);
            x += size == 1 ? metrics.horizontalAdvance(whole.at(i))
                           : metrics.horizontalAdvance(whole.mid(i, size));
            if (size == 2) edges_.left[static_cast<std::size_t>(i) + 1] = qRound(x);
            i += size;
        }
        edges_.left.back() = qRound(x);
        // The caret's box tells where the text starts, however far it has scrolled.
        edges_.caret = cursorRect();
        edges_.origin =
            edges_.caret.center().x() - edges_.left[static_cast<std::size_t>(cursorPosition())];
    }
    if (offset < 0 || units < 1 || offset + units > whole.size()) return {};
    const int left = edges_.left[static_cast<std::size_t>(offset)];
    const int right =
        edges_.left[static_cast<std::size_t>(offset) + static_cast<std::size_t>(units)];
    return {edges_.origin + left, edges_.caret.top(), right - left, edges_.caret.height()};
}
