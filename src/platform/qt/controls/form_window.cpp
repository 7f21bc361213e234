#include "platform/qt/controls/form_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/core/control_measures.h"
#include "platform/core/handler_boundary.h"
#include "platform/core/screen_rect.h"
#include "platform/core/scroll_into_view.h"
#include "platform/core/t_form.h"
#include "platform/core/table_navigation.h"
#include "platform/qt/controls/announcer.h"
#include "platform/qt/controls/qt_button.h"
#include "platform/qt/controls/qt_edit.h"
#include "platform/qt/controls/qt_label.h"
#include "platform/qt/controls/qt_text.h"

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

// The key as its label names it, so that the menu shows what the Windows menu shows.
QKeySequence key_sequence(TShortCut shortcut) {
    return QKeySequence::fromString(to_qstring(shortcut_label(shortcut)),
                                    QKeySequence::PortableText);
}

}  // namespace

// The designed font height follows the screen density; loaded() measures what it gives.
// Every property is the window's own: a bold or italic desktop font would otherwise reach each
// number, and the bold headers would no longer stand out.
QFont window_font() {
    QFont font(window_font_family());
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setStyleName(QString());
    font.setPixelSize(static_cast<int>(
        std::lround(TForm::designed_font_pixels * screen_dpi() / TForm::designed_dpi)));
    return font;
}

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
    connect(table_key, &QAction::triggered, this, &FormWindow::toggle_table_focus);
    addAction(table_key);

    // The Menu key's other half, for keyboards without one.
    auto* menu_key = new QAction(this);
    menu_key->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(menu_key, &QAction::triggered, this, &FormWindow::open_context_menu_from_keyboard);
    addAction(menu_key);

    // Bring a control that gains the focus fully into view, however it got there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && client_->isAncestorOf(now)) scroll_into_view(now);
    });
}

FormWindow::~FormWindow() {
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

// The menu's shortcuts work anywhere in the window, once per menu however many controls open
// it; the menu that opens on a control shows them.
void FormWindow::set_popup_menu(QWidget* control, TPopupMenu& menu) {
    auto shortcuts = std::ranges::find(menu_shortcuts_, &menu, &MenuShortcuts::first);
    if (shortcuts == menu_shortcuts_.end()) {
        std::vector<QAction*> actions;
        for (const auto& item : menu.Items()) {
            if (item->ShortCut.empty()) {
                actions.push_back(nullptr);
                continue;
            }
            auto* action = new QAction(to_qstring(item->Caption), this);
            action->setShortcut(key_sequence(item->ShortCut));
            action->setShortcutVisibleInContextMenu(true);
            TMenuItem* shortcut_item = item.get();
            connect(action, &QAction::triggered, this, [shortcut_item] {
                call_handler([shortcut_item] { shortcut_item->OnClick(shortcut_item); });
            });
            addAction(action);
            actions.push_back(action);
        }
        shortcuts = menu_shortcuts_.insert(menu_shortcuts_.end(), {&menu, std::move(actions)});
    }
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control, &menu](QPoint at) { show_popup_menu(control, menu, at, false); });
    // A request from the keyboard is caught before it becomes that signal, which cannot say
    // where it came from.
    popup_menus_.emplace_back(control, &menu);
    control->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        const auto found = std::ranges::find(popup_menus_, watched, [](const auto& entry) {
            return static_cast<QObject*>(entry.first);
        });
        if (found != popup_menus_.end() && request->reason() == QContextMenuEvent::Keyboard) {
            show_popup_menu(found->first, *found->second, request->pos(), true);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// As the Menu key does (on X11, Qt turns it into a context menu request): at the focused
// control's text cursor, or the middle of a control without one.
void FormWindow::open_context_menu_from_keyboard() {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !client_->isAncestorOf(focused)) return;
    const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QApplication::sendEvent(focused, &request);
}

void FormWindow::highlight_first_item(QMenu& menu) {
    const QList<QAction*> actions = menu.actions();
    const auto first = std::ranges::find_if(actions, [](const QAction* action) {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    });
    if (first != actions.end()) menu.setActiveAction(*first);
}

void FormWindow::show_popup_menu(QWidget* control, TPopupMenu& menu, QPoint at,
                                 bool from_keyboard) {
    const auto shortcuts = std::ranges::find(menu_shortcuts_, &menu, &MenuShortcuts::first);
    QMenu shown(this);
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
        TMenuItem* item = menu.Items()[i].get();
        if (QAction* action = shortcuts->second[i]) {
            shown.addAction(action);
        } else {
            shown.addAction(to_qstring(item->Caption),
                            [item] { call_handler([item] { item->OnClick(item); }); });
        }
    }
    menu.PopupComponent = dynamic_cast<TControl*>(control);
    if (from_keyboard) highlight_first_item(shown);
    shown.exec(control->mapToGlobal(at));
    menu.PopupComponent = nullptr;
}

void FormWindow::loaded() {
    const QRect designed = client_->childrenRect();
    designed_extent_ = QSize(designed.x() + designed.width(), designed.y() + designed.height());
    const int measured = QFontMetrics(font()).height();
    if (measured != TForm::designed_text_height) scale_controls(measured, screen_dpi());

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

void FormWindow::scale_controls(int measured_height, double dpi) {
    const auto scaled = [measured_height](int value) {
        return scale(value, measured_height, TForm::designed_text_height);
    };
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect designed = control->geometry();
        QRect bounds(QPoint(scaled(designed.left()), scaled(designed.top())),
                     QPoint(scaled(designed.left() + designed.width()) - 1,
                            scaled(designed.top() + designed.height()) - 1));
        if (const auto* edit = dynamic_cast<QtEdit*>(control))
            bounds.setHeight(edit->font_height());
        control->setGeometry(bounds);
        if (control->testAttribute(Qt::WA_SetFont)) {
            // A font of its own: designed in pixels, scaled in whole points. A label sized to its
            // text follows the new font from its new left edge.
            QFont font = control->font();
            font.setPointSize(
                header_points(font.pixelSize(), static_cast<int>(std::lround(dpi)),
                              static_cast<double>(measured_height) / TForm::designed_text_height));
            control->setFont(font);
        }
    }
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
    if (in_table() && before_table_ != nullptr) before_table_->setFocus(Qt::OtherFocusReason);
    // QScrollArea's version scrolls with a margin of its own; the focus hook scrolls exactly.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (in_table()) {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            toggle_table_focus();
            return;
        }
        if (move_in_table(*event)) return;
    }
    // Keys the controls leave alone (Enter, Escape, Page Up...) do nothing, and never scroll.
    event->ignore();
}

bool FormWindow::in_table() const {
    const auto* label = dynamic_cast<const QtLabel*>(QApplication::focusWidget());
    if (label == nullptr) return false;
    const auto place = table_.place_of(label);
    return place && place->column >= 0;
}

void FormWindow::toggle_table_focus() {
    if (table_.cells.empty() || table_.column_headers.empty()) return;
    if (in_table()) {
        if (before_table_ != nullptr) before_table_->setFocus(Qt::OtherFocusReason);
        return;
    }
    before_table_ = QApplication::focusWidget();
    std::optional<TableLayout::Place> selected;
    if (selection_since_visit_) {
        // A new result: its selected cell, the cheapest total, rather than the cell last left.
        selection_since_visit_ = false;
        for (std::size_t row = 0; row < table_.cells.size(); ++row) {
            for (std::size_t column = 0; column < table_.cells[row].size(); ++column) {
                if (table_.cells[row][column]->Selected()) {
                    selected = {static_cast<int>(row), static_cast<int>(column)};
                }
            }
        }
    }
    const TableLayout::Place to =
        table_entry_place(table_.row_count(), table_.column_count(), selected, table_place_);
    focus_cell(to.row, to.column);
}

void FormWindow::focus_cell(int row, int column) {
    table_place_ = clamped_to_table(table_.row_count(), table_.column_count(), {row, column});
    // Cells stay out of the tab order and the mouse's reach; only this gives them the focus.
    widget_of(table_.cells[static_cast<std::size_t>(table_place_.row)]
                          [static_cast<std::size_t>(table_place_.column)])
        ->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::move_in_table(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control) return false;
    std::optional<TableKey> table_key;
    switch (key.key()) {
        case Qt::Key_Left:
            table_key = TableKey::left;
            break;
        case Qt::Key_Right:
            table_key = TableKey::right;
            break;
        case Qt::Key_Up:
            table_key = TableKey::up;
            break;
        case Qt::Key_Down:
            table_key = TableKey::down;
            break;
        case Qt::Key_Home:
            table_key = TableKey::home;
            break;
        case Qt::Key_End:
            table_key = TableKey::end;
            break;
        default:
            return false;
    }
    const std::optional<TableMove> move = table_move_for(*table_key, control);
    if (!move) return false;
    const TableLayout::Place to =
        moved_in_table(table_.row_count(), table_.column_count(), table_place_, *move);
    focus_cell(to.row, to.column);
    return true;
}

// The form and its controls, on the window.

TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view caption) {
    window_->setWindowTitle(to_qstring(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    window_->set_frame(QRect(left, top, width, height));
}

TLabel* TForm::NewLabel() {
    return new QtLabel(window_->client());
}

TEdit* TForm::NewEdit() {
    return new QtEdit(window_->client());
}

TButton* TForm::NewButton() {
    return new QtButton(window_->client());
}

void TForm::SetTabOrder(TControl& control, int tab_order) {
    window_->set_tab_order(widget_of(&control), tab_order);
}

void TForm::SetPopupMenu(TControl& control, TPopupMenu& menu) {
    window_->set_popup_menu(widget_of(&control), menu);
}

void TForm::Loaded() {
    window_->loaded();
}

void TForm::Announce(std::string_view message) {
    window_->announce(to_qstring(message));
}

void TForm::SetAccessibleTable(TableLayout table) {
    table.check_shape();
    window_->set_table_layout(std::move(table));
}
