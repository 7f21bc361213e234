#include "platform/qt/t_form.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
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

// The window: the client area, and the scroll bars while they show.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> all = children();
        if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(all[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> all = children();
        const auto found = std::find_if(all.begin(), all.end(), [child](QWidget* widget) {
            return child != nullptr && child->object() == widget;
        });
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QWidget*> children() const {
        const auto* form = static_cast<const TForm*>(widget());
        std::vector<QWidget*> all{form->client()};
        for (const QScrollBar* bar : {form->horizontalScrollBar(), form->verticalScrollBar()}) {
            // The bar sits in a container of Qt's, which shows and hides with it.
            if (bar->isVisible()) all.push_back(bar->parentWidget());
        }
        return all;
    }
};

// The client area: its controls and the table, in screen order, top to bottom and left to right.
class ClientAccessible : public QAccessibleWidget {
public:
    ClientAccessible(QWidget* client, TForm* form)
        : QAccessibleWidget(client, QAccessible::Client), form_(form) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(form_);
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> all = children();
        return index >= 0 && index < static_cast<int>(all.size())
                   ? all[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QAccessibleInterface*> children() const {
        std::vector<std::pair<QRect, QAccessibleInterface*>> placed;
        for (QWidget* control : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden() || form_->accessible_grid().place_of(control)) continue;
            if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control)) {
                placed.emplace_back(control->geometry(), item);
            }
        }
        if (QAccessibleInterface* table = form_->grid_accessible()) {
            const QRect bounds = table->rect();
            placed.emplace_back(QRect(widget()->mapFromGlobal(bounds.topLeft()), bounds.size()),
                                table);
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.top(), a.first.left()) <
                   std::pair(b.first.top(), b.first.left());
        });
        std::vector<QAccessibleInterface*> all;
        all.reserve(placed.size());
        for (const auto& [rect, item] : placed) all.push_back(item);
        return all;
    }

    TForm* form_;
};

}  // namespace

QAccessibleInterface* TForm::accessible_interface(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("QScrollArea")) {
        auto* form = dynamic_cast<TForm*>(object);
        return form != nullptr ? new FormAccessible(form) : nullptr;
    }
    if (class_name == QLatin1String("QWidget")) {
        auto* client = qobject_cast<QWidget*>(object);
        QWidget* viewport = client != nullptr ? client->parentWidget() : nullptr;
        auto* form = viewport != nullptr ? dynamic_cast<TForm*>(viewport->parentWidget()) : nullptr;
        if (form != nullptr && form->client() == client) return new ClientAccessible(client, form);
    }
    return nullptr;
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

TForm::~TForm() {
    if (grid_accessible_ != 0) QAccessible::deleteAccessibleInterface(grid_accessible_);
}

void TForm::SetAccessibleGrid(AccessibleGrid grid) {
    grid_ = std::move(grid);
}

QAccessibleInterface* TForm::grid_accessible() const {
    if (grid_.row_headers.empty()) return nullptr;
    if (grid_accessible_ == 0) {
        // Qt's accessibility cache owns what is registered; the destructor unregisters it.
        auto* table = new GridAccessible(grid_, client_);
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        grid_accessible_ = QAccessible::registerAccessibleInterface(table);
    }
    return QAccessible::accessibleInterface(grid_accessible_);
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
