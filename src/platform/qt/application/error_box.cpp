#include "platform/qt/application/error_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <cstddef>
#include <string_view>

#include "platform/core/error_text.h"
#include "platform/core/screen_rect.h"
#include "platform/qt/accessibility/text_boundaries.h"
#include "platform/qt/controls/qt_version.h"

namespace {

std::u16string_view utf16(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QString from_utf16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The message's room as the box's label lays it out, in the box's font.
TextRoom message_room(const QFont& font, QSize room) {
    TextRoom measured;
    measured.line_width = room.width();
    measured.fits = [metrics = QFontMetrics(font), room](std::u16string_view text) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, room.width(), 0), Qt::TextWordWrap, from_utf16(text));
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    measured.width = [metrics = QFontMetrics(font)](std::u16string_view text) {
        return metrics.horizontalAdvance(from_utf16(text));
    };
    return measured;
}

// Qt 6.4: shaping a grapheme of thousands of combining accents costs about 5 microseconds an
// accent each time the details are laid out or measured (0.17 s for an entry's 32,766), and
// showing them lays them out twice. There each grapheme of the details keeps the units a line
// of the box shows at most, and an ellipsis after a cut; the box's accessible description
// still holds the whole message.
QString details_text(const QString& message) {
    if (!running_qt6_minor_between(4, 4)) return message;
    QString kept;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, message);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > start;
         end = graphemes.toNextBoundary()) {
        const QString grapheme = message.mid(start, end - start);
        const auto room = static_cast<qsizetype>(longest_shown_text);
        kept += grapheme.size() > room ? fitted_text(grapheme, room) + QChar(0x2026) : grapheme;
        start = end;
    }
    return kept;
}

}  // namespace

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
    const DisplayedMessage shown = displayed_message(utf16(message), message_room(font(), room));
    const QString text = from_utf16(shown.text);
    setText(text);
    // Screen readers get the text whole: a NUL would end it on the bus.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(accessible_text(text));
    }
    // Dropped first, so that details expanded for an earlier message start collapsed. The box
    // deletes its dropped details later, which a box about to run its modal loop would reach
    // only once it closes: hidden, they would still show the earlier message to screen readers.
    // Deleted now, as the box asked.
    setDetailedText(QString());
    for (QObject* child : children())
        QCoreApplication::sendPostedEvents(child, QEvent::DeferredDelete);
    setDetailedText(shown.shortened ? details_text(message) : QString());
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
        const ScreenRect kept =
            kept_on_screen({placed.x(), placed.y(), placed.width(), placed.height()},
                           {available.x(), available.y(), available.width(), available.height()});
        placed.moveTopLeft(QPoint(kept.left, kept.top));
    }
    move(placed.topLeft());
}
