// The window on a screen of 144 logical dpi (run with QT_FONT_DPI=144 and integer device-pixel
// scaling, so Qt leaves the density to the window): the font follows the density and every
// control is rescaled by the measured text height over the designed 13.

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "platform/core/t_application.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

namespace {

int scaled(int value, int measured) {
    return static_cast<int>(std::lround(value * static_cast<double>(measured) / 13));
}

QRect scaled(const QRect& designed, int measured) {
    return {QPoint(scaled(designed.left(), measured), scaled(designed.top(), measured)),
            QPoint(scaled(designed.left() + designed.width(), measured) - 1,
                   scaled(designed.top() + designed.height(), measured) - 1)};
}

}  // namespace

class FormScalingTest : public QObject {
    Q_OBJECT

private slots:
    void controls_follow_the_measured_text_height() {
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
        TCalculatorForm calculator;
        FormWindow& form = calculator.Window();

        QCOMPARE(form.font().pixelSize(), 17);  // 11 * 144 / 96 = 16.5, rounded
        const int measured = QFontMetrics(form.font()).height();
        QVERIFY(measured > 13);

        QCOMPARE(qt(calculator.TrollSumLbl)->geometry(), scaled(QRect(400, 190, 60, 13), measured));
        QCOMPARE(qt(calculator.HalfelfWisLbl)->geometry(),
                 scaled(QRect(250, 130, 30, 13), measured));
        QCOMPARE(qt(calculator.HumanLbl)->geometry(), scaled(QRect(26, 170, 60, 13), measured));
        QCOMPARE(qt(calculator.SumBtn)->geometry(), scaled(QRect(400, 20, 60, 21), measured));
        // An entry keeps the height its font gives it.
        const QRect int_entry = scaled(QRect(300, 20, 30, 21), measured);
        QCOMPARE(qt(calculator.IntEdt)->geometry(),
                 QRect(int_entry.topLeft(), QSize(int_entry.width(), measured + 8)));

        // Headers: 11 designed pixels are 6 points here, times the same ratio.
        const int header_points = scaled(6, measured);
        QCOMPARE(qt(calculator.WisLbl)->font().pointSize(), header_points);
        QVERIFY(qt(calculator.WisLbl)->font().bold());
        QCOMPARE(qt(calculator.TrollLbl)->font().pointSize(), header_points);
        const QFontMetrics header(qt(calculator.WisLbl)->font());
        QCOMPARE(qt(calculator.WisLbl)->geometry(),
                 QRect(QPoint(scaled(250, measured), scaled(5, measured)),
                       QSize(header.horizontalAdvance("WIS:"), header.height())));

        // The window keeps its size; the larger sheet is reached through the scroll bars.
        QCOMPARE(form.size(), QSize(485, 249));
        QCOMPARE(form.client()->size(), QSize(scaled(460, measured), scaled(190 + 13, measured)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.horizontalScrollBar()->isVisible());
        QVERIFY(form.verticalScrollBar()->isVisible());
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    FormScalingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_scaling_test.moc"
