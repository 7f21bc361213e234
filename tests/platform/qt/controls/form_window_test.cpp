/*
 * Checks with plain rectangles, and no window, that FormWindow::kept_on_screen moves a frame just
 * far enough to lie in the available area, and prefers its top left corner when it cannot fit.
 */
#include "platform/qt/controls/form_window.h"

#include <QTest>

// Where a frame of the designed 485 x 249 lands on screens of several sizes.
class FormWindowTest : public QObject {
    Q_OBJECT

private slots:
    void kept_on_screen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QPoint>("kept");
        const QPoint designed(203, 103);
        QTest::newRow("fits: stays") << QRect(0, 0, 1024, 768) << designed << designed;
        // The frame ends at 203 + 485 = 688 and 103 + 249 = 352, so touching the edge counts as
        // fitting.
        QTest::newRow("exactly fits") << QRect(0, 0, 688, 352) << designed << designed;
        // The right edge at 688 is 88 too far, and 203 - 88 = 115.
        QTest::newRow("too narrow: moves left just enough")
            << QRect(0, 0, 600, 768) << designed << QPoint(115, 103);
        QTest::newRow("too low: moves up just enough")
            << QRect(0, 0, 1024, 300) << designed << QPoint(203, 51);
        QTest::newRow("smaller than the frame: top left corner shows")
            << QRect(0, 0, 320, 200) << designed << QPoint(0, 0);
        QTest::newRow("panel at the top and left")
            << QRect(40, 30, 984, 738) << QPoint(10, 5) << QPoint(40, 30);
        // The area ends at 1024 + 800 = 1824, and 1824 - 485 = 1339.
        QTest::newRow("second screen to the right")
            << QRect(1024, 0, 800, 600) << QPoint(1700, 103) << QPoint(1339, 103);
    }
    void kept_on_screen() {
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QFETCH(QPoint, kept);
        QCOMPARE(FormWindow::kept_on_screen(place, QSize(485, 249), available), kept);
    }
};

QTEST_MAIN(FormWindowTest)
#include "form_window_test.moc"
