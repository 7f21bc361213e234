// What assistive technology gets of a context menu's items: each named by its caption alone,
// the key that does the same as its key binding, and every item of every opening a live
// accessible, however often the menu has opened before.

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/t_application.h"
#include "platform/qt/accessibility/menu_item_accessible.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

namespace {

struct Item {
    QString name;
    QString key;
    bool operator==(const Item&) const = default;
};

Item item_of(QAccessibleInterface* item) {
    QAccessibleActionInterface* actions = item->actionInterface();
    const QStringList keys =
        actions != nullptr
            ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())
            : QStringList();
    return {item->text(QAccessible::Name), keys.join(u';')};
}

}  // namespace

class MenuItemTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TCalculatorForm> form;

private slots:
    void init() {
        form = std::make_unique<TCalculatorForm>();
        qt(form.get())->show();
        QVERIFY(QTest::qWaitForWindowExposed(qt(form.get())));
    }
    void cleanup() { form.reset(); }

    void a_caption_names_its_item_and_its_key() {
        QCOMPARE(menu_item_name("&Undo\tCtrl+Z"), QString("Undo"));
        QCOMPARE(menu_item_key("&Undo\tCtrl+Z"), QString("Ctrl+Z"));
        QCOMPARE(menu_item_name("Cu&t\tCtrl+X"), QString("Cut"));
        QCOMPARE(menu_item_name("Fish && Chips&"), QString("Fish & Chips"));
        QCOMPARE(menu_item_name("Copy Table"), QString("Copy Table"));
        QCOMPARE(menu_item_key("Copy Table"), QString());
    }

    // Qt's own edit menu writes each key into its caption after a tab.
    void an_entry_menu_item_has_its_key_apart() {
        std::unique_ptr<QMenu> menu(qt(form->StrEdt)->createStandardContextMenu());
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu.get());
        QCOMPARE(shown->childCount(), menu->actions().size());
        QList<Item> items;
        for (int i = 0; i < shown->childCount(); ++i) {
            QAccessibleInterface* item = shown->child(i);
            QVERIFY(item->isValid());
            QCOMPARE(shown->indexOfChild(item), i);
            QCOMPARE(item->parent(), shown);
            if (item->role() == QAccessible::MenuItem) items << item_of(item);
        }
        QVERIFY2(items.contains(Item{"Undo", QKeySequence(QKeySequence::Undo).toString()}),
                 qPrintable(QStringLiteral("the first item is (%1, %2)")
                                .arg(items.value(0).name, items.value(0).key)));
        QVERIFY(items.contains(Item{"Paste", QKeySequence(QKeySequence::Paste).toString()}));
        for (const Item& item : items) QVERIFY2(!item.name.contains(u'\t'), qPrintable(item.name));
    }

    // A cell's menu, opened three times: each time its items are live, "Copy Table" with its
    // key, and the highlighted item is the focused one.
    void every_opening_of_a_cell_menu_has_live_items() {
        QtLabel* cell = qt(form->HobbitSumLbl);
        for (int opening = 0; opening < 3; ++opening) {
            std::vector<std::pair<Item, bool>> seen;
            QTimer picker;
            picker.setSingleShot(true);
            QObject::connect(&picker, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;
                QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
                for (int i = 0; i < shown->childCount(); ++i) {
                    menu->setActiveAction(menu->actions().at(i));
                    QAccessibleInterface* item = shown->child(i);
                    seen.emplace_back(item_of(item), item->isValid() && item->state().focused);
                }
                menu->close();
            });
            picker.start(0);
            emit cell->customContextMenuRequested(QPoint(5, 5));
            const std::vector<std::pair<Item, bool>> want = {
                {{"Copy", ""}, true}, {{"Copy Table", "Ctrl+Shift+C"}, true}};
            QCOMPARE(seen, want);
        }
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    MenuItemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "menu_item_test.moc"
