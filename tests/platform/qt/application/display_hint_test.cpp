#include <QTest>

#include "platform/qt/application/qt_application.h"

// "cannot open a display" says which variable to set only where neither names a display.
class DisplayHintTest : public QObject {
    Q_OBJECT

private slots:
    void names_the_variables_only_where_neither_is_set() {
        const QString hint(display_hint(nullptr, nullptr));
        QVERIFY(hint.contains(QLatin1String("DISPLAY")) &&
                hint.contains(QLatin1String("WAYLAND_DISPLAY")));
        QCOMPARE(QString(display_hint("", "")), hint);
        QCOMPARE(QString(display_hint(":0", nullptr)), QString());
        QCOMPARE(QString(display_hint(nullptr, "wayland-0")), QString());
        QCOMPARE(QString(display_hint(":987", "")), QString());
    }
};

QTEST_APPLESS_MAIN(DisplayHintTest)
#include "display_hint_test.moc"
