// Qt's own behaviour without this program's work-arounds, on the Qt the test runs on: each fault
// a work-around keeps out is asserted where the work-around's comment says Qt has it, and its
// absence everywhere else, so that on a new Qt a failure here names a work-around to drop or a
// claim to widen. The program's own answers are tested in accessibility_test.
//
// Qt sends accessibility events only while a screen reader listens, which needs a display and
// the accessibility bus: the tests of events skip under the offscreen platform, and
// tests/e2e/accessibility_test.sh runs them on its display with the bus switched on. Run with
// `--plain-table` the program shows a table of Qt's own instead, for the end-to-end check of
// Qt's AT-SPI bridge (tests/e2e/plain_qt_faults.py).

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/qt/controls/announcer.h"
#include "platform/qt/controls/qt_version.h"

namespace {

// The events Qt hands to assistive technology, as the update handler sees them.
std::vector<std::pair<QAccessible::Event, QObject*>> sent;

void record(QAccessibleEvent* event) {
    sent.emplace_back(event->type(), event->object());
}

// Whether Qt sends events here: skipped under the offscreen platform (see the top).
bool events_sent() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
}

// The probe run in a child process: a plain line edit's own answer to a boundary query at the
// end of its text.
int ask_boundary_at_end(int argc, char** argv, QAccessible::TextBoundaryType boundary) {
    QApplication application(argc, argv);
    QLineEdit edit(QStringLiteral("12 34"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    int start = 0;
    int end = 0;
    text->textAtOffset(static_cast<int>(edit.text().size()), boundary, &start, &end);
    return 0;
}

// A table of Qt's own on the display, for a client over AT-SPI.
int show_plain_table(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plain-qt-table"));
    QTableWidget table(2, 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            table.setItem(row, column, new QTableWidgetItem(QString::number(row * 2 + column)));
        }
    }
    table.show();
    return QApplication::exec();
}

}  // namespace

class QtFaultsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt 6.4 to 6.8: QAccessibleLineEdit's word and sentence at the end of its text never
    // return (text_boundaries.h answers them for labels and entries). A character there is
    // answered, which shows the probe itself runs.
    void a_line_edit_hangs_on_a_boundary_at_its_end_data() {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<bool>("hangs");
        const bool claimed = running_qt6_minor_between(4, 8);
        QTest::newRow("word") << int(QAccessible::WordBoundary) << claimed;
        QTest::newRow("sentence") << int(QAccessible::SentenceBoundary) << claimed;
        QTest::newRow("character") << int(QAccessible::CharBoundary) << false;
    }
    void a_line_edit_hangs_on_a_boundary_at_its_end() {
        QFETCH(int, boundary);
        QFETCH(bool, hangs);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--boundary-at-end"), QString::number(boundary)});
        QVERIFY(probe.waitForStarted());
        const bool answered = probe.waitForFinished(5000);
        if (!answered) {
            probe.kill();
            probe.waitForFinished();
        } else {
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
            QCOMPARE(probe.exitCode(), 0);
        }
        QCOMPARE(!answered, hangs);
    }

    // Qt 6.4 to 6.8: a line edit taking the focus with Tab selects its text, and its caret and
    // selection reach assistive technology before its focus does (accessible_factories.cpp
    // holds them back).
    void a_line_edit_tells_its_caret_before_its_focus() {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QSKIP("no events offscreen: run by tests/e2e/accessibility_test.sh");
        }
        QVERIFY2(events_sent(), "no screen reader listening");
        QWidget window;
        QHBoxLayout layout(&window);
        QLineEdit first_edit(QStringLiteral("1"), &window);
        QLineEdit second_edit(QStringLiteral("2"), &window);
        QLineEdit* first = &first_edit;
        QLineEdit* second = &second_edit;
        layout.addWidget(first);
        layout.addWidget(second);
        window.show();
        // No window manager gives it the keyboard on the test's display: it takes it itself.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QAccessible::installUpdateHandler(record);
        sent.clear();
        QTest::keyClick(first, Qt::Key_Tab);
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(QApplication::focusWidget(), second);

        const auto first_of = [&](std::initializer_list<QAccessible::Event> types) {
            for (std::size_t i = 0; i < sent.size(); ++i) {
                if (sent[i].second == second &&
                    std::ranges::find(types, sent[i].first) != types.end()) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        const int focus = first_of({QAccessible::Focus});
        const int caret =
            first_of({QAccessible::TextCaretMoved, QAccessible::TextSelectionChanged});
        QVERIFY2(focus >= 0, "no focus event");
        QVERIFY2(caret >= 0, "no caret or selection event");
        QCOMPARE(caret < focus, running_qt6_minor_between(4, 8));
    }

    // Qt 6.4: no announcement event, which comes with Qt 6.8; the announcer shows a
    // notification instead on a build with an older Qt.
    void an_announcement_goes_out_as_the_build_can() {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QSKIP("no events offscreen: run by tests/e2e/accessibility_test.sh");
        }
        QVERIFY2(events_sent(), "no screen reader listening");
        QWidget window;
        Announcer announcer_widget(&window);
        Announcer* announcer = &announcer_widget;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessible::installUpdateHandler(record);
        sent.clear();
        announcer->announce(QStringLiteral("Cheapest Troll, 72"));
        QAccessible::installUpdateHandler(nullptr);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].first, QAccessible::Announcement);
        QCOMPARE(sent[0].second, &window);
        QVERIFY(announcer->isHidden());
#else
        QVERIFY(!announcer->isHidden());
        QCOMPARE(announcer->accessibleName(), QStringLiteral("Cheapest Troll, 72"));
        QVERIFY(std::ranges::find(sent, std::pair<QAccessible::Event, QObject*>(
                                            QAccessible::ObjectShow, announcer)) != sent.end());
#endif
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--boundary-at-end") == 0) {
        return ask_boundary_at_end(
            1, argv, static_cast<QAccessible::TextBoundaryType>(QByteArray(argv[2]).toInt()));
    }
    if (argc == 2 && std::strcmp(argv[1], "--plain-table") == 0) {
        return show_plain_table(1, argv);
    }
    QApplication application(argc, argv);
    QtFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_faults_test.moc"
