/*
 * Checks the verdict of is_accessibility_bridge_noise on pairs of log category and message. Qt
 * Test runs the test slot once for each row of the data slot with the same name plus "_data", so a
 * new case needs only a new row.
 */
#include "platform/qt/application/bridge_noise.h"

#include <QTest>

// Only the bridge's reports on what clients ask are kept back; the program's messages, Qt's
// others and a message that merely mentions the bridge go out.
class BridgeNoiseTest : public QObject {
    Q_OBJECT

private slots:
    void only_the_bridges_reports_are_noise_data() {
        // Names and types here must match the QFETCH lines below, or the fetch fails at run time.
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noise");
        QTest::newRow("a gone object's path")
            << QByteArray("qt.accessibility.atspi")
            << R"(Could not find accessible on path: "/org/a11y/atspi/accessible/2147483739")"
            << true;
        QTest::newRow("an event for a gone interface")
            << QByteArray("qt.accessibility.atspi") << "Received text event for invalid interface."
            << true;
        // The category "default" is shared with the program's own messages, so here the text has
        // to decide.
        QTest::newRow("a key event's time-out")
            << QByteArray("default")
            << R"(QSpiApplication::keyEventError  "org.freedesktop.DBus.Error.NoReply" "...")"
            << true;
        QTest::newRow("the program's own")
            << QByteArray("default") << "korvane: cannot open a display" << false;
        QTest::newRow("another of Qt's categories")
            << QByteArray("qt.qpa.wayland") << "Failed to load client buffer integration" << false;
        // A prefix comparison of categories would wrongly give true here.
        QTest::newRow("a category that only starts the same")
            << QByteArray("qt.accessibility.atspi.other") << "anything" << false;
        // The name starts at offset 4, after "see ", so finding it anywhere in the text is not
        // enough.
        QTest::newRow("the time-out named inside another message")
            << QByteArray("default") << "see QSpiApplication::keyEventError" << false;
    }
    void only_the_bridges_reports_are_noise() {
        QFETCH(QByteArray, category);
        QFETCH(QString, message);
        QFETCH(bool, noise);
        QCOMPARE(is_accessibility_bridge_noise(category.constData(), message), noise);
    }
};

QTEST_APPLESS_MAIN(BridgeNoiseTest)
#include "bridge_noise_test.moc"
