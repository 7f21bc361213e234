/*
 * Presents an action shown in a menu to assistive technology as a menu item. The factory
 * `menu_item_accessible` looks up the menu with `shown_in` and pairs it with the action in one
 * `MenuItemAccessible`. The item caches nothing: it reads its state, place and texts from the two
 * live objects at each call. Name and key both come from splitting the caption at its first tab,
 * but a shortcut set on the action itself goes before the caption's key.
 */
#include "platform/qt/accessibility/menu_item_accessible.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

// The menu that shows the action. An action shown in one menu and carried by another widget
// (the window, for its shortcut) is an item of that menu alone.
QMenu* shown_in(const QAction& action) {
    const QObjectList holders = action.associatedObjects();
    // The latest first (clang 14 takes no std::views::reverse of libstdc++ 12).
    for (qsizetype at = holders.size(); at-- > 0;) {
        // The cast gives null for a holder that is no menu, so a window carrying the action is
        // passed over.
        if (auto* menu = qobject_cast<QMenu*>(holders[at])) return menu;
    }
    return nullptr;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    bool isValid() const override { return action_ != nullptr && menu_ != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        return menu_ != nullptr ? menu_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QAccessible::Role role() const override {
        return action_ != nullptr && action_->isSeparator() ? QAccessible::Separator
                                                            : QAccessible::MenuItem;
    }
    QRect rect() const override {
        if (menu_ == nullptr) return {};
        // The item's place is in the menu's coordinates: at (4, 30) in a menu standing at (200,
        // 100) on the screen, it is reported at (204, 130).
        return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Returns before the lines below dereference the menu and the action, either of which may
        // be gone by now.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.hotTracked =
            menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu_) != 0;
        // A separator counts as disabled even when its action is enabled, matching `actionNames`,
        // which offers no press for one.
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        if (action_ == nullptr) return {};
        if (kind == QAccessible::Name) return menu_item_name(action_->text());
        if (kind == QAccessible::Accelerator) return key();
        return {};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (action_ == nullptr || action_->isSeparator()) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        // A foreign action name, a dead item or a disabled one makes this do nothing.
        if (name == pressAction() && isValid() && action_->isEnabled()) action_->trigger();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction() || key().isEmpty()) return {};
        return {key()};
    }

private:
    QString key() const {
        if (action_ == nullptr) return {};
        const QKeySequence shortcut = action_->shortcut();
        // Portable text keeps the key's name the same in every language, such as "Ctrl+Z".
        if (!shortcut.isEmpty()) return shortcut.toString(QKeySequence::PortableText);
        return menu_item_key(action_->text());
    }

    // Both become null by themselves when Qt deletes the object, which is what the null checks
    // above rely on.
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

}  // namespace

QString menu_item_name(const QString& caption) {
    const QString shown = caption.section(u'\t', 0, 0);
    QString name;
    name.reserve(shown.size());
    // "Save && &Exit" becomes "Save & Exit": the doubled mark adds one "&" and skips its second
    // half, while the single mark before "E" is dropped, as one at the very end would be.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != u'&') {
            name += shown[i];
        } else if (i + 1 < shown.size() && shown[i + 1] == u'&') {
            name += shown[++i];
        }
    }
    return name;
}

QString menu_item_key(const QString& caption) {
    // Without a tab there is no second section, and the key is empty.
    return caption.section(u'\t', 1).trimmed();
}

QAccessibleInterface* menu_item_accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QAction")) return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    if (action == nullptr) return nullptr;
    QMenu* menu = shown_in(*action);
    return menu != nullptr ? new MenuItemAccessible(action, menu) : nullptr;
}
