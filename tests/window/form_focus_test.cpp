// Where the focus goes on the window: the STR entry first, the tab order, the selection and
// the caret across clicks and activations, and the scrolling that keeps the focused control in
// view in a window too small for the sheet.

#include <QScrollBar>

#include "window/calculator_form_fixture.h"

class FormFocusTest : public CalculatorFormFixture {
    Q_OBJECT

private slots:
    void first_activation_selects_the_str_entry() {
        show_and_activate();
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QCOMPARE(qt(form->StrEdt)->selectedText(), QString("1"));
        QTest::keyClick(qt(form->StrEdt), Qt::Key_4);
        QCOMPARE(qt(form->StrEdt)->text(), QString("4"));
        QCOMPARE(caption("BarbarianStrLbl"), QString("5"));  // typing computes nothing
    }

    void tab_order_wraps_both_ways() {
        show_and_activate();
        const QList<QWidget*> order = {qt(form->StrEdt), qt(form->DexEdt), qt(form->ConEdt),
                                       qt(form->WisEdt), qt(form->IntEdt), qt(form->ChaEdt),
                                       qt(form->SumBtn), qt(form->StrEdt)};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
            if (auto* edit = dynamic_cast<QtEdit*>(order[i])) {
                QCOMPARE(edit->selectedText(), edit->text());
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
    }

    void selection_is_hidden_while_the_window_is_inactive() {
        show_and_activate();
        QVERIFY(qt(form->StrEdt)->hasSelectedText());
        const QColor highlight =
            qt(form->StrEdt)->palette().color(QPalette::Active, QPalette::Highlight);
        const auto shows_highlight = [&] {
            const QImage image = qt(form->StrEdt)->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == highlight) return true;
                }
            }
            return false;
        };
        QVERIFY(shows_highlight());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(qt(form->StrEdt)->hasSelectedText());  // kept for when the window comes back
        QVERIFY(!shows_highlight());
    }

    void mouse_click_places_the_caret() {
        show_and_activate();
        QTest::mouseClick(qt(form->ChaEdt), Qt::LeftButton, {}, QPoint(25, 10));
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());
        // The field left behind keeps its selection (dropped, it would be announced), but does
        // not show it.
        QVERIFY(qt(form->StrEdt)->hasSelectedText());
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QImage image = qt(form->StrEdt)->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) QVERIFY(image.pixelColor(x, y) != highlight);
        }
    }

    void reactivation_keeps_a_placed_caret() {
        show_and_activate();
        qt(form->ChaEdt)->setText("12345");
        QTest::mouseClick(qt(form->ChaEdt), Qt::LeftButton, {}, QPoint(3, 10));
        const int caret = qt(form->ChaEdt)->cursorPosition();
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // Back where it was, caret and all: the next key inserts instead of replacing the text.
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());
        QCOMPARE(qt(form->ChaEdt)->cursorPosition(), caret);
    }

    // A control that takes the focus is scrolled wholly into view, however it takes it, in a
    // window far smaller than its controls.
    void focus_scrolls_the_whole_control_into_view() {
        show_and_activate();
        window()->resize(220, 130);
        QTest::qWait(0);
        QVERIFY(window()->horizontalScrollBar()->isVisible());
        const auto shown_whole = [this](TControl* control) {
            const QRect visible(-window()->client()->pos(), window()->viewport()->size());
            const QRect bounds = widget_of(control)->geometry();
            return visible.contains(bounds);
        };
        const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
        };
        for (int i = 0; i < 6; ++i) key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        QVERIFY(shown_whole(form->SumBtn));
        // Round to STR: its left edge shows too.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QVERIFY(shown_whole(form->StrEdt));
        QCOMPARE(window()->horizontalScrollBar()->value(), 100);

        // Into the table and back: CHA shows whole, clear of the scroll bars.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        key(Qt::Key_F6);
        key(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(shown_whole(form->TrollSumLbl));
        key(Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(shown_whole(form->BarbarianStrLbl));
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(shown_whole(form->ChaEdt));

        // A click on an entry partly out of view.
        window()->horizontalScrollBar()->setValue(qt(form->DexEdt)->x() + 10);
        QVERIFY(!shown_whole(form->DexEdt));
        QTest::mouseClick(qt(form->DexEdt), Qt::LeftButton, {}, QPoint(25, 10));
        QCOMPARE(QApplication::focusWidget(), qt(form->DexEdt));
        QVERIFY(shown_whole(form->DexEdt));
    }

    void scroll_bars_exactly_below_the_controls_extent() {
        show_and_activate();
        const QRect troll_total = qt(form->TrollSumLbl)->geometry();

        window()->resize(460, 203);
        QTest::qWait(0);
        QVERIFY(!window()->horizontalScrollBar()->isVisible());
        QVERIFY(!window()->verticalScrollBar()->isVisible());

        window()->resize(459, 202);
        QTest::qWait(0);
        QVERIFY(window()->horizontalScrollBar()->isVisible());
        QVERIFY(window()->verticalScrollBar()->isVisible());
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);

        // A control gaining the focus while partly hidden is scrolled into view.
        window()->resize(300, 120);
        qt(form->StrEdt)->setFocus(Qt::TabFocusReason);
        QCOMPARE(window()->horizontalScrollBar()->value(), 0);
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        const QRect visible(-window()->client()->pos(), window()->viewport()->size());
        QVERIFY(visible.contains(qt(form->SumBtn)->geometry()));

        window()->resize(1000, 700);
        QTest::qWait(0);
        QVERIFY(!window()->horizontalScrollBar()->isVisible());
        QCOMPARE(window()->client()->pos(), QPoint(0, 0));
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);

        window()->showMaximized();
        QTest::qWait(0);
        QCOMPARE(window()->client()->pos(), QPoint(0, 0));
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);
    }
};

int main(int argc, char** argv) {
    return run_calculator_form_test<FormFocusTest>(argc, argv);
}

#include "form_focus_test.moc"
