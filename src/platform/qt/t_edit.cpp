#include "platform/qt/t_edit.h"

#include <QFocusEvent>
#include <QFontMetrics>

#include "platform/qt/qt_text.h"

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
