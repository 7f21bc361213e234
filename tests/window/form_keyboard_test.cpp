// The window from the keyboard: the keys that run SUM and those that do not, F6 into the table
// and about it, the frame on the focused cell and the tooltip of its cut number.

#include <QToolTip>
#include <utility>

#include "window/calculator_form_fixture.h"

class FormKeyboardTest : public CalculatorFormFixture {
    Q_OBJECT

private slots:
    void keys_that_run_sum_and_keys_that_do_not() {
        show_and_activate();
        set_entries({"2", "2", "2", "2", "2", "2"});
        const QStringList initial = totals();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(qt(form->StrEdt), key);
            QCOMPARE(caption("BarbarianStrLbl"), QString("5"));
        }
        QCOMPARE(lime_totals(), QStringList());

        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Human"}));

        set_entries({"1", "1", "1", "1", "1", "1"});
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Return);
        QCOMPARE(totals(), QStringList(8, "0"));
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));

        // After a click SUM keeps the focus, so Enter runs it again.
        set_entries({"3", "1", "1", "1", "1", "1"});
        QTest::mouseClick(qt(form->SumBtn), Qt::LeftButton);
        QCOMPARE(caption("TrollStrLbl"), QString("8"));
        set_entries({"0", "1", "1", "1", "1", "1"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(caption("TrollStrLbl"), QString("-4"));
        QCOMPARE(lime_totals(), QStringList({"Gnome"}));
    }

    // For a screen reader, every number is a few keys away, outside the tab order: F6 into the
    // table, the arrows, Home and End (with Ctrl, of the whole table) in it, F6 or Escape back.
    void f6_takes_the_keyboard_into_the_table_and_back() {
        show_and_activate();
        const auto focused = [] { return QApplication::focusWidget(); };
        const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(focused(), pressed, modifiers);
        };
        key(Qt::Key_Tab);
        QCOMPARE(focused(), qt(form->DexEdt));
        key(Qt::Key_F6);  // no total is selected before a SUM: the first cell
        QCOMPARE(focused(), qt(form->BarbarianStrLbl));
        const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, const char*> moves[] = {
            {{Qt::Key_Right, {}}, "BarbarianDexLbl"},
            {{Qt::Key_Right, {}}, "BarbarianConLbl"},
            {{Qt::Key_Right, {}}, "BarbarianWisLbl"},
            {{Qt::Key_End, {}}, "BarbarianSumLbl"},
            {{Qt::Key_Right, {}}, "BarbarianSumLbl"},
            {{Qt::Key_Down, {}}, "DwarfSumLbl"},
            {{Qt::Key_Left, {}}, "DwarfChaLbl"},
            {{Qt::Key_Home, {}}, "DwarfStrLbl"},
            {{Qt::Key_Up, {}}, "BarbarianStrLbl"},
            {{Qt::Key_Up, {}}, "BarbarianStrLbl"},
            {{Qt::Key_End, Qt::ControlModifier}, "TrollSumLbl"},
            {{Qt::Key_Down, {}}, "TrollSumLbl"},
            {{Qt::Key_Up, {}}, "HumanSumLbl"},
            {{Qt::Key_Home, Qt::ControlModifier}, "BarbarianStrLbl"},
            {{Qt::Key_Down, Qt::KeypadModifier}, "DwarfStrLbl"},
        };
        for (const auto& [press, name] : moves) {
            key(press.first, press.second);
            QCOMPARE(focused(), label(name));
        }
        key(Qt::Key_Escape);
        QCOMPARE(focused(), qt(form->DexEdt));
        QVERIFY(qt(form->DexEdt)->hasSelectedText());
        key(Qt::Key_F6);  // back where it was left
        QCOMPARE(focused(), label("DwarfStrLbl"));
        key(Qt::Key_F6);
        QCOMPARE(focused(), qt(form->DexEdt));
        // Tab goes on from the control the table was entered from; the tab order is the same.
        key(Qt::Key_F6);
        key(Qt::Key_Tab);
        QCOMPARE(focused(), qt(form->ConEdt));
        key(Qt::Key_F6);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), qt(form->DexEdt));
        // A click leaves the cells alone; typing keys in a cell do nothing.
        QTest::mouseClick(label("HobbitSumLbl"), Qt::LeftButton);
        QCOMPARE(focused(), qt(form->DexEdt));
        key(Qt::Key_F6);
        key(Qt::Key_5);
        QCOMPARE(caption("DwarfStrLbl"), QString("5"));
        QCOMPARE(qt(form->DexEdt)->text(), QString("1"));
    }

    void f6_after_a_sum_starts_at_the_cheapest_total() {
        show_and_activate();
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Hobbit"}));
        const auto key = [](Qt::Key pressed) {
            QTest::keyClick(QApplication::focusWidget(), pressed);
        };
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        key(Qt::Key_Left);
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        // No new result: back to the cell last left, not to the cheapest total.
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitChaLbl"));
        key(Qt::Key_F6);
        // A new result, with another winner: its cheapest total.
        set_entries({"1", "1", "1", "1", "3", "1"});
        key(Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Elf"}));
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("ElfSumLbl"));
        key(Qt::Key_Escape);
        // And after the same winner again, once more the cheapest total.
        key(Qt::Key_F6);
        key(Qt::Key_Home);
        key(Qt::Key_F6);
        key(Qt::Key_Space);
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("ElfSumLbl"));
    }

    // A number its cell cuts shows whole in a tooltip just below the cell, as long as the
    // keyboard stays on it: another cell, a control or another window takes it away.
    void cut_number_shows_whole_below_the_focused_cell() {
        show_and_activate();
        set_entries({"1000", "-99999", "2147483647", "1", "1", "1"});
        qt(form->SumBtn)->click();
        // What the tooltip shows now, or "" once it has gone.
        const auto shown = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
        const auto gone = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }); };
        const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
        };
        key(Qt::Key_F6);
        const struct {
            Qt::Key key = Qt::Key_unknown;
            Qt::KeyboardModifiers modifiers;
            const char* cell = nullptr;
            const char* tool_tip = nullptr;  // "": none
        } steps[] = {
            {Qt::Key_Home, Qt::ControlModifier, "BarbarianStrLbl", ""},  // 4995 fits
            {Qt::Key_Right, {}, "BarbarianDexLbl", "-800000"},
            {Qt::Key_Right, {}, "BarbarianConLbl", "2147483634"},
            {Qt::Key_Right, {}, "BarbarianWisLbl", ""},
            {Qt::Key_End, {}, "BarbarianSumLbl", "2146688629"},
            {Qt::Key_Right, {}, "BarbarianSumLbl", "2146688629"},  // no move: it stays
            {Qt::Key_Left, {}, "BarbarianChaLbl", ""},
            {Qt::Key_Home, {}, "BarbarianStrLbl", ""},
            {Qt::Key_Right, {}, "BarbarianDexLbl", "-800000"},
        };
        for (const auto& step : steps) {
            key(step.key, step.modifiers);
            QCOMPARE(QApplication::focusWidget(), label(step.cell));
            if (*step.tool_tip == '\0') {
                QVERIFY2(gone(), step.cell);
            } else {
                QCOMPARE(shown(), QString(step.tool_tip));
            }
        }

        // Just below the cell, left edges aligned (the window's, with whatever frame the
        // platform gives it).
        const QWidget* tip = nullptr;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == "qtooltip_label") tip = widget;
        }
        QVERIFY(tip != nullptr);
        const QRect cell(label("BarbarianDexLbl")->mapToGlobal(QPoint(0, 0)),
                         label("BarbarianDexLbl")->size());
        QCOMPARE(tip->frameGeometry().left(), cell.left());
        QVERIFY2(tip->frameGeometry().top() > cell.bottom() &&
                     tip->frameGeometry().top() <= cell.bottom() + 16,
                 qPrintable(QString("tooltip at %1, cell's bottom at %2")
                                .arg(tip->frameGeometry().top())
                                .arg(cell.bottom())));

        key(Qt::Key_Escape);
        QVERIFY(gone());
        key(Qt::Key_F6);
        QCOMPARE(shown(), QString("-800000"));
        // Another window takes the focus, and the tooltip; back, the cell shows it again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(gone());
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QCOMPARE(QApplication::focusWidget(), label("BarbarianDexLbl"));
        QCOMPARE(shown(), QString("-800000"));
        key(Qt::Key_Tab);
        QVERIFY(gone());
    }

    // The cell with the focus is framed in its text colour, on a white cell and on the lime
    // total, under a light and a dark colour scheme; leaving it takes the frame away.
    void focused_cell_is_framed_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light scheme") << false;
        QTest::newRow("dark scheme") << true;
    }
    void focused_cell_is_framed() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) {
            QPalette scheme(QColor(0x30, 0x30, 0x30), QColor(0x24, 0x24, 0x24));
            scheme.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
            QApplication::setPalette(scheme);
            form = std::make_unique<TCalculatorForm>();
        }
        show_and_activate();
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        QCOMPARE(lime_totals(), QStringList({"Hobbit"}));

        // Black on the box's two outermost rings of pixels, all round, and nowhere while it
        // has no focus.
        const auto framed = [](QtLabel* cell) {
            const QImage image = cell->grab().toImage();
            const QColor ink = cell->palette().color(cell->foregroundRole());
            const int right = image.width() - 1;
            const int bottom = image.height() - 1;
            for (int ring = 0; ring < 2; ++ring) {
                for (int x = 0; x <= right; ++x) {
                    if (image.pixelColor(x, ring) != ink ||
                        image.pixelColor(x, bottom - ring) != ink)
                        return false;
                }
                for (int y = 0; y <= bottom; ++y) {
                    if (image.pixelColor(ring, y) != ink ||
                        image.pixelColor(right - ring, y) != ink)
                        return false;
                }
            }
            return true;
        };
        const auto edge_is = [](QtLabel* cell, const QColor& color) {
            const QImage image = cell->grab().toImage();
            return image.pixelColor(0, image.height() / 2) == color &&
                   image.pixelColor(image.width() / 2, 0) == color;
        };
        const QImage unfocused = window()->grab().toImage();
        QVERIFY(!framed(label("HobbitSumLbl")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        QVERIFY(framed(label("HobbitSumLbl")));
        QCOMPARE(label("HobbitSumLbl")->palette().color(label("HobbitSumLbl")->foregroundRole()),
                 QColor(Qt::black));
        const QImage on_total = window()->grab().toImage();
        QVERIFY(on_total != unfocused);
        if (!qEnvironmentVariableIsEmpty("KORVANE_SHOTS")) {
            on_total.save(qEnvironmentVariable("KORVANE_SHOTS") +
                          (dark ? "/focused-total-dark.png" : "/focused-total.png"));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(framed(label("HobbitChaLbl")));
        if (!qEnvironmentVariableIsEmpty("KORVANE_SHOTS")) {
            window()->grab().save(qEnvironmentVariable("KORVANE_SHOTS") +
                                  (dark ? "/focused-cell-dark.png" : "/focused-cell.png"));
        }
        QVERIFY(edge_is(label("HobbitSumLbl"), QColor(0, 255, 0)));
        QVERIFY(window()->grab().toImage() != on_total);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(framed(label("HalfelfChaLbl")));
        QVERIFY(edge_is(label("HobbitChaLbl"), QColor(255, 255, 255)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        for (const char* race : race_ids) {
            for (const QString column : {"Str", "Dex", "Con", "Wis", "Int", "Cha", "Sum"}) {
                QtLabel* cell = label(race + column + "Lbl");
                QVERIFY2(edge_is(cell, background(cell)), qPrintable(cell->objectName()));
            }
        }
        QApplication::setPalette(before);
    }
};

int main(int argc, char** argv) {
    return run_calculator_form_test<FormKeyboardTest>(argc, argv);
}

#include "form_keyboard_test.moc"
