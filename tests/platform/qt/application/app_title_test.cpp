/*
 * Checks, row by row, that a program path becomes a title: directory dropped, name cut at its
 * first dot, first character kept and the rest lowercased.
 */
#include "platform/qt/application/app_title.h"

#include <QTest>

class AppTitleTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without `_data` and runs that slot once
    // per row.
    void title_from_path_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/korvane"
                               << "korvane";
        QTest::newRow("first letter keeps its case") << "/opt/KORVANE"
                                                     << "Korvane";
        QTest::newRow("several dots") << "/home/u/My.Calc.Tool.bin"
                                      << "My";
        // The directory has to go before the cut at the dot: the other order would leave "/home/u"
        // and give "u".
        QTest::newRow("dot in a directory") << "/home/u.v/Calc"
                                            << "Calc";
        QTest::newRow("leading dot") << "/tmp/.Hidden"
                                     << "";
        QTest::newRow("no directory") << "Korvane.exe"
                                      << "Korvane";
        // The last sigma is expected as σ, not the word-final ς, so lowercasing takes no account
        // of a letter's place in the word.
        QTest::newRow("non-ASCII") << "/opt/ÄÖÜ-ΣΑΣ.x"
                                   << "Äöü-σασ";
        QTest::newRow("non-ASCII first keeps its case") << "/opt/Élan"
                                                        << "Élan";
        // This first character takes two UTF-16 units, and both must come through intact.
        QTest::newRow("astral first character") << "/opt/\U0001D400BC"
                                                << "\U0001D400bc";
        QTest::newRow("backslash is no separator here") << "/opt/A\\B"
                                                        << "A\\b";
    }
    void title_from_path() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        // The `::` is needed because the slot of the same name hides the free function inside the
        // class.
        QCOMPARE(::title_from_path(path), title);
    }
};

QTEST_APPLESS_MAIN(AppTitleTest)
#include "app_title_test.moc"
