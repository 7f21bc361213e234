// The window itself: its frame on the screen, the first activation, the tab order, scrolling
// to the focus, the focused cell's tooltip and announcements. Its fonts and scaling, menus and
// the table's keys have files of their own (form_scaling.cpp, form_menus.cpp,
// form_table_keys.cpp).

#include "platform/qt/controls/form_window.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/focus_tooltip.h"
#include "platform/core/screen_rect.h"
#include "platform/core/scroll_into_view.h"
#include "platform/core/t_form.h"
#include "platform/qt/controls/announcer.h"
#include "platform/qt/controls/qt_label.h"
#include "platform/qt/controls/qt_text.h"

FormWindow::FormWindow() : client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Button);
    client_->setBackgroundRole(QPalette::Button);
    setWidget(client_);

    setFont(window_font());

    // Ctrl+Q closes the window as its close box does.
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    auto* table_key = new QAction(this);
    table_key->setShortcut(QKeySequence(Qt::Key_F6));
    connect(table_key, &QAction::triggered, this, [this] { this->table_key(FormKey::f6, {}); });
    addAction(table_key);

    // The Menu key's other half, for keyboards without one.
    auto* menu_key = new QAction(this);
    menu_key->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(menu_key, &QAction::triggered, this, &FormWindow::open_context_menu_from_keyboard);
    addAction(menu_key);

    // Bring a control that gains the focus fully into view, however it got there; then the
    // keyboard's cell shows its cut number whole where it has come to (focus_tooltip.h).
    // Whatever takes the focus from a cell (another cell, a control, another window) takes its
    // tooltip away.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now != nullptr && client_->isAncestorOf(now)) scroll_into_view(now);
        auto* cell = dynamic_cast<QtLabel*>(now);
        if (const std::optional<std::string> whole = focus_tooltip(table_, cell);
            whole && cell != nullptr)
            cell->show_focus_tooltip(to_qstring(*whole));
        else if (table_.place_of(dynamic_cast<const TLabel*>(old)))
            QToolTip::hideText();
    });
}

FormWindow::~FormWindow() {
    // Closing the window moves the focus; the table is gone by then.
    qApp->disconnect(this);
    if (table_accessible_id != 0) QAccessible::deleteAccessibleInterface(table_accessible_id);
}

void FormWindow::set_frame(QRect frame) {
    frame_size_ = frame.size();
    move(frame.topLeft());
    resize(frame_size_);
}

void FormWindow::set_tab_order(QWidget* control, int tab_order) {
    tab_order_.emplace_back(tab_order, control);
}

void FormWindow::loaded() {
    const QRect designed = client_->childrenRect();
    designed_extent_ = QSize(designed.x() + designed.width(), designed.y() + designed.height());
    const int measured = QFontMetrics(font()).height();
    if (measured != TForm::designed_text_height) scale_controls(measured);

    std::ranges::stable_sort(tab_order_, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tab_order_.size(); ++i) {
        setTabOrder(tab_order_[i - 1].second, tab_order_[i].second);
    }
    // The scroll range: everything from the origin to the controls' right and bottom edges.
    const QRect extent = client_->childrenRect();
    client_->resize(extent.x() + extent.width(), extent.y() + extent.height());
    keep_on_screen();
}

void FormWindow::announce(const QString& message) {
    // Beside the client area, out of the controls' way.
    if (announcer_ == nullptr) announcer_ = new Announcer(this);
    announcer_->announce(message);
}

// A frame that would run off the screen at its designed place (a small screen, a large scale
// factor) moves in just enough; one that fits stays exactly where it was designed.
void FormWindow::keep_on_screen() {
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QPoint place = kept_on_screen(pos(), frame_size_, screen->availableGeometry());
    if (place != pos()) move(place);
}

QPoint FormWindow::kept_on_screen(QPoint place, QSize size, QRect available) {
    const ScreenRect kept =
        ::kept_on_screen({place.x(), place.y(), size.width(), size.height()},
                         {available.x(), available.y(), available.width(), available.height()});
    return {kept.left, kept.top};
}

bool FormWindow::event(QEvent* event) {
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

void FormWindow::fit_frame() {
    // The frame's decoration is known only once the window manager has framed the window.
    // A resize would bring a minimized window back to the normal state: wait for its restore.
    if (frame_fitted_ || !isVisible() || isMinimized() || isMaximized() || isFullScreen()) return;
    const QSize decoration = frameGeometry().size() - size();
    if (decoration.width() <= 0 && decoration.height() <= 0) return;
    frame_fitted_ = true;
    // The designed frame, but never a client area too small for the controls as designed: a
    // thick frame (Qt 6.8's own decoration on GNOME's Wayland) would otherwise open the window
    // with scroll bars. (Controls scaled up for larger text still take the scroll bars.)
    resize((frame_size_ - decoration).expandedTo(designed_extent_));
}

// The whole control, by the platform core's rule: QScrollArea::ensureWidgetVisible shows only
// an entry's text cursor, which leaves the rest of the entry cut off.
void FormWindow::scroll_into_view(QWidget* control) {
    const QRect bounds(control->mapTo(client_, QPoint(0, 0)), control->size());
    const ScrollPosition to = scrolled_into_view(
        {horizontalScrollBar()->value(), verticalScrollBar()->value()}, viewport()->width(),
        viewport()->height(), {bounds.x(), bounds.y(), bounds.width(), bounds.height()});
    horizontalScrollBar()->setValue(to.x);
    verticalScrollBar()->setValue(to.y);
}

bool FormWindow::focusNextPrevChild(bool next) {
    // Tab order goes on from the control the table was entered from.
    table_key(FormKey::tab, KeyModifiers{false, !next, false});
    // QScrollArea's version scrolls with a margin of its own; the focus hook scrolls exactly.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (table_key(form_key(event->key()), key_modifiers(event->modifiers()))) return;
    // Keys the controls leave alone (Enter, Escape, Page Up...) do nothing, and never scroll.
    event->ignore();
}

// The form owns its window. Its destructor is the class's first virtual function, so TForm's
// type information is emitted here, with the window whatever links the window links too.
TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;
