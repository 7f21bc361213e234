/*
 * Checks how Qt version strings are parsed and compared, first with fixed strings and then with
 * the library the test runs on. The latter checks use QLibraryInfo and qVersion as the reference,
 * so they hold for whichever Qt 6 is installed.
 */
#include "platform/qt/controls/qt_version.h"

#include <QLibraryInfo>
#include <QTest>

class QtVersionTest : public QObject {
    Q_OBJECT

private slots:
    // Both ends of the range count, and the patch release plays no part. Text without a readable
    // major and minor number is in no range.
    void minor_between_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("from_4_to_8");
        QTest::newRow("first") << "6.4.2" << true;
        QTest::newRow("last") << "6.8.2" << true;
        QTest::newRow("no patch release") << "6.6" << true;
        QTest::newRow("two-digit patch release") << "6.8.10" << true;
        QTest::newRow("before") << "6.3.9" << false;
        QTest::newRow("after") << "6.9.0" << false;
        // Minor numbers must be compared as numbers: 10 is above 8, while as text "10" would sort
        // before "4".
        QTest::newRow("two-digit minor") << "6.10.1" << false;
        QTest::newRow("another major") << "7.5.0" << false;
        QTest::newRow("Qt 5") << "5.15.8" << false;
        QTest::newRow("no minor") << "6" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a number") << "six.eight" << false;
    }
    void minor_between() {
        QFETCH(QString, version);
        QFETCH(bool, from_4_to_8);
        QCOMPARE(qt6_minor_between(version.toStdString(), 4, 8), from_4_to_8);
    }
    void version_number_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("number");
        // QT_VERSION_CHECK puts each part in its own byte, so 6.8.2 is 0x060802.
        QTest::newRow("release") << "6.8.2" << QT_VERSION_CHECK(6, 8, 2);
        QTest::newRow("two-digit parts") << "6.10.11" << QT_VERSION_CHECK(6, 10, 11);
        QTest::newRow("no patch release") << "6.4" << QT_VERSION_CHECK(6, 4, 0);
        QTest::newRow("a suffix") << "6.9.0-beta1" << QT_VERSION_CHECK(6, 9, 0);
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "six" << 0;
    }
    void version_number() {
        QFETCH(QString, version);
        QFETCH(int, number);
        QCOMPARE(qt_version_number(version.toStdString()), number);
    }
    // The version read at run time is the running library's, not the one built against.
    void running_version() {
        const int minor = QLibraryInfo::version().minorVersion();
        QVERIFY(running_qt6_minor_between(minor, minor));
        // A range that starts just above the running minor version must be refused, which shows
        // that the lower bound is used.
        QVERIFY(!running_qt6_minor_between(minor + 1, minor + 9));
        QCOMPARE(running_qt_version(), qt_version_number(qVersion()));
        // The shift drops the patch byte: 0x060802 becomes 0x0608, major and minor alone.
        QCOMPARE(running_qt_version() >> 8, (QLibraryInfo::version().majorVersion() << 8) | minor);
    }
};

QTEST_GUILESS_MAIN(QtVersionTest)
#include "qt_version_test.moc"
