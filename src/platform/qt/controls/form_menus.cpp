// The form's context menus: their shortcuts, which work anywhere in the window, and the menus
// themselves, opened by the mouse, the Menu key or Shift+F10.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include "platform/core/handler_boundary.h"
#include "platform/core/t_controls.h"
#include "platform/core/t_menus.h"
#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_text.h"

namespace {

// The key as its label names it, so that the menu shows what the Windows menu shows.
QKeySequence key_sequence(TShortCut shortcut) {
    return QKeySequence::fromString(to_qstring(shortcut_label(shortcut)),
                                    QKeySequence::PortableText);
}

}  // namespace

// The menu's shortcuts work anywhere in the window, once per menu however many controls open
// it; the menu that opens on a control shows them.
void FormWindow::set_popup_menu(QWidget* control, TPopupMenu& menu) {
    if (std::ranges::find(shortcut_menus_, &menu) == shortcut_menus_.end()) {
        for (const auto& item : menu.Items()) {
            if (item->ShortCut.empty()) continue;
            auto* action = new QAction(to_qstring(item->Caption), this);
            action->setShortcut(key_sequence(item->ShortCut));
            TMenuItem* shortcut_item = item.get();
            connect(action, &QAction::triggered, this, [shortcut_item] {
                call_handler([shortcut_item] { shortcut_item->OnClick(shortcut_item); });
            });
            addAction(action);
        }
        shortcut_menus_.push_back(&menu);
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

// Every opening gets a menu and items of its own. An item that outlives its menu (the window's
// shortcut action shown in it) keeps an accessible whose menu is gone: the next menu's focus
// events on that item then reach no screen reader. The item shows the key; the window's action
// answers it, as an item's shortcut in a context menu never matches.
void FormWindow::show_popup_menu(QWidget* control, TPopupMenu& menu, QPoint at,
                                 bool from_keyboard) {
    QMenu shown(this);
    for (const auto& item : menu.Items()) {
        TMenuItem* chosen = item.get();
        QAction* action = shown.addAction(to_qstring(chosen->Caption), [chosen] {
            call_handler([chosen] { chosen->OnClick(chosen); });
        });
        if (!chosen->ShortCut.empty()) {
            action->setShortcut(key_sequence(chosen->ShortCut));
            action->setShortcutVisibleInContextMenu(true);
        }
    }
    menu.PopupComponent = dynamic_cast<TControl*>(control);
    if (from_keyboard) highlight_first_item(shown);
    shown.exec(control->mapToGlobal(at));
    menu.PopupComponent = nullptr;
}
