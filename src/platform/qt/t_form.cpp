#include "platform/qt/t_form.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/qt/announce.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/t_edit.h"

namespace {

int scale(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : TForm::designed_dpi;
}

// The designed face where it is installed, else DejaVu Sans. Naming a face that is not installed
// would send fontconfig on a costly search for substitutes that lands on DejaVu Sans anyway.
QString window_font_family() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return QLatin1String(family);
    }
    return QStringLiteral("DejaVu Sans");
}

}  // namespace

QAccessibleInterface* TForm::accessible_interface(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QScrollArea")) return nullptr;
    auto* form = dynamic_cast<TForm*>(object);
    return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

TForm::TForm() : client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Button);
    client_->setBackgroundRole(QPalette::Button);
    setWidget(client_);

    // The designed font height follows the screen density; Loaded() measures what it gives.
    const double dpi = screen_dpi();
    QFont font;
    font.setFamilies({window_font_family()});
    font.setPixelSize(static_cast<int>(std::lround(designed_font_pixels * dpi / designed_dpi)));
    // Also the application's: Qt lays some texts out in the application font before a control
    // takes the window's (an entry's first layout, say), which would load a face nothing shows.
    QApplication::setFont(font);
    setFont(font);

    // Ctrl+Q closes the window as its close box does.
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    // Bring a control that gains the focus fully into view, however it got there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && client_->isAncestorOf(now)) ensureWidgetVisible(now, 0, 0);
    });
}

void TForm::SetCaption(std::string_view caption) {
    setWindowTitle(to_qstring(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    frame_size_ = QSize(width, height);
    move(left, top);
    resize(frame_size_);
}

void TForm::SetTabOrder(QWidget* control, int tab_order) {
    tab_order_.emplace_back(tab_order, control);
}

void TForm::Loaded() {
    const int measured = QFontMetrics(font()).height();
    if (measured != designed_text_height) scale_controls(measured, screen_dpi());

    std::ranges::stable_sort(tab_order_, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tab_order_.size(); ++i) {
        setTabOrder(tab_order_[i - 1].second, tab_order_[i].second);
    }
    // The scroll range: everything from the origin to the controls' right and bottom edges.
    const QRect extent = client_->childrenRect();
    client_->resize(extent.x() + extent.width(), extent.y() + extent.height());
    keep_on_screen();
}

void TForm::Announce(std::string_view message) {
    // Beside the client area, out of the controls' way.
    if (announcer_ == nullptr) announcer_ = new Announcer(this);
    announcer_->announce(to_qstring(message));
}

// A frame that would run off the screen at its designed place (a small screen, a large scale
// factor) moves in just enough; one that fits stays exactly where it was designed.
void TForm::keep_on_screen() {
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    QPoint place = pos();
    place.setX(std::max(available.left(),
                        std::min(place.x(), available.right() + 1 - frame_size_.width())));
    place.setY(std::max(available.top(),
                        std::min(place.y(), available.bottom() + 1 - frame_size_.height())));
    if (place != pos()) move(place);
}

void TForm::scale_controls(int measured_height, double dpi) {
    const auto scaled = [measured_height](int value) {
        return scale(value, measured_height, designed_text_height);
    };
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect designed = control->geometry();
        QRect bounds(QPoint(scaled(designed.left()), scaled(designed.top())),
                     QPoint(scaled(designed.left() + designed.width()) - 1,
                            scaled(designed.top() + designed.height()) - 1));
        if (const auto* edit = dynamic_cast<TEdit*>(control)) bounds.setHeight(edit->font_height());
        control->setGeometry(bounds);
        if (control->testAttribute(Qt::WA_SetFont)) {
            // A font of its own: designed in pixels, scaled in whole points. A label sized to its
            // text follows the new font from its new left edge.
            QFont font = control->font();
            const int points = scale(font.pixelSize(), 72, static_cast<int>(std::lround(dpi)));
            font.setPointSize(std::max(1, scaled(points)));
            control->setFont(font);
        }
    }
}

bool TForm::event(QEvent* event) {
    const bool result = QScrollArea::event(event);
    switch (event->type()) {
        case QEvent::WindowActivate:
            // The first activation starts at the first control in tab order, as if tabbed to.
            if (!activated_ && !tab_order_.empty()) {
                activated_ = true;
                tab_order_.front().second->setFocus(Qt::TabFocusReason);
            }
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            fit_frame();
            break;
        default:
            break;
    }
    return result;
}

void TForm::fit_frame() {
    // The frame's decoration is known only once the window manager has framed the window.
    // A resize would bring a minimized window back to the normal state: wait for its restore.
    if (frame_fitted_ || !isVisible() || isMinimized() || isMaximized() || isFullScreen()) return;
    const QSize decoration = frameGeometry().size() - size();
    if (decoration.width() <= 0 && decoration.height() <= 0) return;
    frame_fitted_ = true;
    resize(frame_size_ - decoration);
}

bool TForm::focusNextPrevChild(bool next) {
    // QScrollArea's version scrolls with a margin of its own; the focus hook scrolls exactly.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Keys the controls leave alone (Enter, Escape, Page Up...) do nothing, and never scroll.
    event->ignore();
}
