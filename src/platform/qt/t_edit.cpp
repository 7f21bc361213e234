#include "platform/qt/t_edit.h"

#include <QFocusEvent>
#include <QFontMetrics>

#include "platform/qt/qt_text.h"
#include "platform/qt/t_edit_accessible.h"

namespace {

// Eight times a one-pixel system border around the text line.
constexpr int border_allowance = 8;

}  // namespace

// No length limit of our own: QLineEdit's own maximum applies.
TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    setPalette(palette);
}

std::string TEdit::Text() const {
    return to_std_string(text());
}

void TEdit::SetText(std::string_view text) {
    setText(to_qstring(text));
}

int TEdit::font_height() const {
    return QFontMetrics(font()).height() + border_allowance;
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click places the caret; a context menu closing or the window coming back to the front
    // is no new focus, so the user's selection stays.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason) {
        selectAll();
    }
}

QRect TEdit::character_rect(int offset) const {
    // The caret's box tells where the text starts, however far it has scrolled.
    const QFontMetrics metrics(font());
    const QString whole = text();
    const QRect caret = cursorRect();
    const int origin = caret.center().x() - metrics.horizontalAdvance(whole.left(cursorPosition()));
    const int left = origin + metrics.horizontalAdvance(whole.left(offset));
    return {left, caret.top(), metrics.horizontalAdvance(whole.mid(offset, 1)), caret.height()};
}

QAccessibleInterface* TEdit::accessible_interface(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QLineEdit")) return nullptr;
    auto* edit = dynamic_cast<TEdit*>(object);
    return edit != nullptr ? new TEditAccessible(edit) : nullptr;
}
