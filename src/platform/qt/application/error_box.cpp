#include "platform/qt/application/error_box.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringView>
#include <algorithm>

#include "platform/qt/accessibility/text_boundaries.h"

namespace {

constexpr QChar left_to_right_mark(0x200E);
constexpr QChar first_strong_isolate(0x2068);
constexpr QChar pop_directional_isolate(0x2069);
constexpr QChar return_symbol(0x21B5);
constexpr QChar ellipsis(0x2026);

bool is_line_break(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Characters that can move text around them: strong right-to-left letters, Arabic digits and
// every embedding, override and isolate control.
bool affects_direction(QChar c) {
    switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
    }
}

bool fits(const QString& text, const QFontMetrics& metrics, QSize room) {
    if (std::ranges::any_of(text, is_line_break)) return false;
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 0), Qt::TextWordWrap, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// One line: line breaks become a visible symbol, and the middle goes when it is too wide.
QString shortened(QStringView text, const QFontMetrics& metrics, int width) {
    QString line = text.toString();
    std::ranges::replace_if(line, is_line_break, return_symbol);
    QString elided = metrics.elidedText(line, Qt::ElideMiddle, std::max(width, 0));
    // Qt gives up on a width too small for anything but the ellipsis; keep the ends visible.
    if (elided.isEmpty() && !line.isEmpty()) elided = ellipsis;
    return elided;
}

// `text` in an isolate of its own. Its own isolate controls are balanced first: a stray pop
// would otherwise end the isolate early, an unclosed one would carry on past its end.
QString isolated(const QString& text) {
    qsizetype open = 0;
    qsizetype stray_pops = 0;
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirLRI || direction == QChar::DirRLI ||
            direction == QChar::DirFSI) {
            ++open;
        } else if (direction == QChar::DirPDI) {
            if (open > 0) {
                --open;
            } else {
                ++stray_pops;
            }
        }
    }
    return first_strong_isolate + QString(stray_pops, first_strong_isolate) + text +
           QString(open, pop_directional_isolate) + pop_directional_isolate;
}

}  // namespace

DisplayedMessage displayed_message(const QString& message, const QFontMetrics& metrics,
                                   QSize room) {
    // The quoted text runs from the first apostrophe to the last; without two, all is quoted.
    const qsizetype open = message.indexOf(u'\'');
    const qsizetype close = message.lastIndexOf(u'\'');
    const bool quoted = open >= 0 && close > open;
    const QStringView head = quoted ? QStringView(message).first(open + 1) : QStringView();
    const QStringView tail = quoted ? QStringView(message).sliced(close) : QStringView();
    const QStringView user =
        quoted ? QStringView(message).sliced(open + 1, close - open - 1) : QStringView(message);

    QString shown_user = user.toString();
    const bool shorten = !fits(message, metrics, room);
    if (shorten) {
        const int rest = metrics.horizontalAdvance(head.toString() + tail.toString());
        shown_user = shortened(user, metrics, room.width() - rest);
    }
    if (quoted && std::ranges::any_of(user, affects_direction)) {
        // The label takes its paragraph's direction from the first strong character, isolate
        // or not: a leading left-to-right mark keeps the sentence left to right.
        return {left_to_right_mark + head.toString() + isolated(shown_user) + tail.toString(),
                shorten};
    }
    return {head.toString() + shown_user + tail.toString(), shorten};
}

ErrorBox::ErrorBox() : QMessageBox(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok) {
    // The desktop's message font, not the calculator window's.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
}

void ErrorBox::show_message(const QString& title, const QString& message, QWidget* owner) {
    // An error raised while the box is open (SUM pressed through the accessibility bus, which
    // a modal box does not stop) takes the place of the one shown: still one box, one modal
    // loop.
    if (isVisible()) {
        set_message(message);
        return;
    }
    if (owner == this) owner = nullptr;
    setParent(owner, windowFlags());
    setWindowTitle(title);
    set_message(message);
    exec();
}

void ErrorBox::set_message(const QString& message) {
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    // Half the screen's width and a third of its height leave room for the icon, the button
    // and the frame on the smallest screens.
    const QSize room(available.width() / 2, available.height() / 3);
    const DisplayedMessage shown = displayed_message(message, QFontMetrics(font()), room);
    setText(shown.text);
    // Screen readers get the text whole: a NUL would end it on the bus.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(accessible_text(shown.text));
    }
    // Dropped first, so that details expanded for an earlier message start collapsed.
    setDetailedText(QString());
    setDetailedText(shown.shortened ? message : QString());
    setAccessibleDescription(shown.shortened ? accessible_text(message) : QString());
}

void ErrorBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    place();
}

// Showing or hiding the details, or a new message, changes the size: the box stays on the
// screen.
void ErrorBox::resizeEvent(QResizeEvent* event) {
    QMessageBox::resizeEvent(event);
    if (isVisible()) place();
}

void ErrorBox::place() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr) return;
    // Our own frame is not known before it is mapped: take the owner's decoration.
    const QRect owner_frame = owner->frameGeometry();
    const QSize frame = size() + owner_frame.size() - owner->size();
    QRect placed(QPoint(), frame);
    placed.moveCenter(owner_frame.center());
    if (const QScreen* screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(
            std::clamp(placed.left(), available.left(),
                       std::max(available.left(), available.right() + 1 - frame.width())));
        placed.moveTop(
            std::clamp(placed.top(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - frame.height())));
    }
    move(placed.topLeft());
}
