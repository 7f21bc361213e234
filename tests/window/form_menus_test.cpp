// The cells' context menus and what they copy, opened with the mouse and from the keyboard,
// the table's copy key, and the entries' own edit menu.

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "window/calculator_form_fixture.h"

class FormMenusTest : public CalculatorFormFixture {
    Q_OBJECT

private slots:
    void context_menu_copies_a_number_or_the_table() {
        show_and_activate();
        const auto choose = [](QtLabel* label, const QString& item) {
            QVERIFY(label->contextMenuPolicy() == Qt::CustomContextMenu);
            QStringList offered;
            QStringList keys;
            // Picks the item once the menu is open: the menu runs its own event loop.
            QTimer picker;
            picker.setSingleShot(true);
            QObject::connect(&picker, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                for (QAction* action : menu->actions()) {
                    offered << action->text();
                    keys << (action->isShortcutVisibleInContextMenu()
                                 ? action->shortcut().toString()
                                 : QString());
                    if (action->text() == item) action->trigger();
                }
                menu->close();
            });
            picker.start(0);
            emit label->customContextMenuRequested(QPoint(5, 5));
            QCOMPARE(offered, QStringList({"Copy", "Copy Table"}));
            QCOMPARE(keys, QStringList({"", "Ctrl+Shift+C"}));
        };
        set_entries({"1000", "-99999", "2", "1", "1", "1"});
        qt(form->SumBtn)->click();

        choose(qt(form->BarbarianDexLbl), "Copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("-800000"));
        choose(qt(form->HumanSumLbl), "Copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("-788998"));
        choose(qt(form->ElfWisLbl), "Copy Table");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("\tSTR\tDEX\tCON\tWIS\tINT\tCHA\tTotal\n"
                         "Barbarian\t4995\t-800000\t7\t0\t0\t0\t-794998\n"
                         "Dwarf\t4995\t-1400000\t5\t0\t0\t0\t-1395000\n"
                         "Elf\t12987\t-1000000\t20\t0\t0\t0\t-986993\n"
                         "Gnome\t19980\t-700000\t20\t0\t0\t0\t-680000\n"
                         "Half-elf\t11988\t-1000000\t15\t0\t0\t0\t-987997\n"
                         "Hobbit\t17982\t-300000\t15\t0\t0\t0\t-282003\n"
                         "Human\t10989\t-800000\t13\t0\t0\t0\t-788998\n"
                         "Troll\t3996\t-1400000\t4\t0\t0\t0\t-1396000\n"));
        // Headers have no such menu.
        QCOMPARE(qt(form->StrLbl)->contextMenuPolicy(), Qt::DefaultContextMenu);

        // The table is one key away wherever the focus is, the entries' own keys untouched.
        const QString table = QGuiApplication::clipboard()->text();
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        for (QWidget* focused :
             std::initializer_list<QWidget*>{qt(form->DexEdt), qt(form->SumBtn)}) {
            QGuiApplication::clipboard()->clear();
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), table);
        }
        QCOMPARE(qt(form->DexEdt)->Text(), std::string("-99999"));
    }

    // Shift+F10 and the Menu key open the focused control's context menu with its first item
    // highlighted, so that Enter chooses it: Copy on a cell, Qt's edit menu on an entry. SUM
    // has none. (What a screen reader hears of each copy: orca_test.sh.)
    void context_menus_from_the_keyboard() {
        show_and_activate();
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        // Opens a menu with `open`; once it is open, notes what it offers and which item is
        // highlighted, then presses Enter in it.
        struct Opened {
            QStringList items;
            QString highlighted;
        };
        const auto open_and_enter = [](const std::function<void()>& open) {
            Opened opened;
            QTimer picker;
            picker.setSingleShot(true);
            QObject::connect(&picker, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;
                for (QAction* action : menu->actions()) {
                    if (!action->isSeparator()) opened.items << action->text().remove('&');
                }
                if (menu->activeAction() != nullptr)
                    opened.highlighted = menu->activeAction()->text().remove('&');
                QTest::keyClick(menu, Qt::Key_Return);
                if (QApplication::activePopupWidget() == menu) menu->close();
            });
            picker.start(50);
            open();
            // A menu opened with popup() rather than exec() is still open here.
            if (!QTest::qWaitFor([&] { return !picker.isActive(); })) opened.items << "(late)";
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
                opened.items << "(stays open)";
            return opened;
        };
        const auto shift_f10 = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        };
        // What Qt makes of the Menu key on X11 (and on every platform from Qt 6.8).
        const auto menu_key = [] {
            QWidget* focused = QApplication::focusWidget();
            const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
            QApplication::sendEvent(focused, &request);
        };

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        QGuiApplication::clipboard()->clear();
        Opened opened = open_and_enter(shift_f10);
        QCOMPARE(opened.items, QStringList({"Copy", "Copy Table"}));
        QCOMPARE(opened.highlighted, QString("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("6"));
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));

        // The Menu key, as Qt delivers it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QGuiApplication::clipboard()->clear();
        opened = open_and_enter(menu_key);
        QCOMPARE(opened.highlighted, QString("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("0"));

        // The table's key: the whole sheet, confirmed as such.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("\tSTR\tDEX"));

        // An entry's own edit menu, its first item that can be chosen highlighted: Cut.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QCOMPARE(qt(form->StrEdt)->selectedText(), QString("1"));
        opened = open_and_enter(shift_f10);
        QVERIFY2(opened.items.size() > 4 && opened.items.contains(opened.highlighted),
                 qPrintable(opened.items.join(", ")));
        QVERIFY(opened.highlighted.startsWith("Cut"));
        QCOMPARE(qt(form->StrEdt)->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("1"));

        // SUM has no menu: nothing opens, nothing changes.
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        opened = open_and_enter(shift_f10);
        QVERIFY(opened.items.isEmpty());
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
    }
};

int main(int argc, char** argv) {
    return run_calculator_form_test<FormMenusTest>(argc, argv);
}

#include "form_menus_test.moc"
