/*
 * Checks the message box that Application->ShowException opens, by raising one with a made-up
 * conversion error and inspecting it on screen. Each test builds a message, passes it to show(),
 * and compares the snapshot that comes back, so the assertions run on stored values and not inside
 * the callback. The messages carry no final period while the expected box text does, because the
 * box adds it. The tests share one application and its main form, created in main() before QTest
 * runs.
 */
#include "platform/qt/error_box.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include "message_box_catcher.h"
#include "platform/qt/t_application.h"
#include "window/calculator_form.h"

namespace {

// Starts with the closing apostrophe and has no period. The bidi test uses its length to find
// where the quoted text ends.
const QString tail = QStringLiteral("' is not a valid integer value");

QString conversion_message(const QString& text) {
    return "'" + text + tail;
}

// Gives count lines with the last one "x": lines(3) is "1\n1\nx".
QString lines(int count) {
    QStringList numbers;
    for (int i = 0; i < count - 1; ++i) numbers << "1";
    numbers << "x";
    return numbers.join('\n');
}

// Values copied out of the box while it is open. The defaults make a box that was never seen fail
// the tests: ok_visible stays false and the text stays empty.
struct OpenBox {
    QRect frame;
    QRect available;
    QRect ok;
    bool ok_visible = false;
    QString text;
    QString details;
    QString description;
    QSize size;
    QFont font;
    QWidget* owner = nullptr;
};

OpenBox show(const QString& message) {
    OpenBox seen;
    catch_message_box([&] { Application->ShowException(message.toStdString()); }, nullptr,
                      [&](QMessageBox& box) {
                          seen.frame = box.frameGeometry();
                          seen.available = box.screen()->availableGeometry();
                          QAbstractButton* ok = box.button(QMessageBox::Ok);
                          // Mapped into the box's own coordinates, so it can be compared with a
                          // rectangle at the origin of the box's size. The frame and available
                          // areas are in screen coordinates instead.
                          seen.ok = QRect(ok->mapTo(&box, QPoint()), ok->size());
                          seen.ok_visible = ok->isVisible();
                          seen.text = box.text();
                          seen.details = box.detailedText();
                          seen.description = box.accessibleDescription();
                          seen.size = box.size();
                          seen.font = box.font();
                          seen.owner = box.parentWidget();
                      });
    return seen;
}

}  // namespace

// QTest pairs a slot with its _data slot by name and runs it once for each row. Slots run in the
// order they are declared.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void oversized_message_fits_on_the_screen_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("100,000 characters with spaces")
            << conversion_message(QString("1 ").repeated(50000));
        QTest::newRow("100,000 characters in one word")
            << conversion_message(QString("7").repeated(100000));
        QTest::newRow("80 lines") << conversion_message(lines(80));
        QTest::newRow("3,000 lines") << conversion_message(lines(3000));
    }
    void oversized_message_fits_on_the_screen() {
        QFETCH(QString, message);
        const OpenBox box = show(message);
        // frameGeometry() includes the window's title bar and borders, so these must fit on the
        // screen too.
        QVERIFY2(box.available.contains(box.frame),
                 qPrintable(QString("box %1x%2").arg(box.frame.width()).arg(box.frame.height())));
        QVERIFY(box.ok_visible);
        QVERIFY(QRect(QPoint(), box.size).contains(box.ok));
        // Shortened in the middle: the start of the text and the sentence's end stay.
        QVERIFY(box.text.startsWith(message.left(2)));
        QVERIFY(box.text.endsWith(tail + "."));
        QVERIFY(box.text.contains(QChar(0x2026)));
        // Line breaks must go as well as surplus characters, since many short lines would make the
        // box too tall.
        QVERIFY(!box.text.contains('\n'));
        // The whole message is still there to read, scroll and hear.
        QCOMPARE(box.details, message + ".");
        QCOMPARE(box.description, message + ".");
    }

    void ordinary_message_keeps_its_text_and_size() {
        const QString message = conversion_message("abc");
        const OpenBox box = show(message);
        QCOMPARE(box.text, message + ".");
        // Empty details and description show that the message was not treated as oversized.
        QCOMPARE(box.details, QString());
        QCOMPARE(box.description, QString());

        // The same as a plain message box with that text.
        QMessageBox plain(QMessageBox::Critical, Application->Title(), message + ".",
                          QMessageBox::Ok, box.owner);
        plain.setTextFormat(Qt::PlainText);
        // In the desktop's message font, whatever the calculator window's is.
        plain.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QCOMPARE(box.font, plain.font());
        QSize plain_size;
        // Queued before exec() because exec() blocks. It fires once the box's event loop runs,
        // when the box has its shown size, and accept() then lets exec() return.
        QTimer::singleShot(0, &plain, [&] {
            plain_size = plain.size();
            plain.accept();
        });
        plain.exec();
        QCOMPARE(box.size, plain_size);
    }

    void quoted_text_keeps_the_sentence_in_order_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "123";
        QTest::newRow("right-to-left embedding") << QString(QChar(0x202B)) + "abc";
        // The pop has no isolate of its own to close, so it would end one wrapped around the entry
        // and let the override reach the rest of the sentence.
        QTest::newRow("stray pop, then override") << QString(QChar(0x2069)) + QChar(0x202E) + "123";
        QTest::newRow("unclosed right-to-left isolate") << QString(QChar(0x2067)) + "abc";
        // No control characters here: the letters themselves are right-to-left, and the neutral
        // and digit characters after them can be reordered.
        QTest::newRow("Hebrew letters") << QString::fromUtf8("\xD7\x90\xD7\x91 12");
    }
    void quoted_text_keeps_the_sentence_in_order() {
        QFETCH(QString, entry);
        const QString message = conversion_message(entry);
        const OpenBox box = show(message);
        // This checks only the stored order of characters. The layout below checks the order they
        // are drawn in.
        QVERIFY(box.text.endsWith(tail + "."));

        // Laid out left to right as the box's label does, the words after the quoted text
        // must run left to right, and all of them right of the opening apostrophe.
        QTextLayout layout(box.text, QApplication::font());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough to keep the whole text on one line, as only the first line is measured.
        line.setLineWidth(100000);
        layout.endLayout();
        // Index of the closing apostrophe; the extra 1 is the added period. For an unaltered 'abc'
        // the text has 35 characters and tail 30, so start is 4.
        const qsizetype start = box.text.size() - tail.size() - 1;
        qreal previous = line.cursorToX(0);
        // Runs to size() inclusive, the cursor position after the period, so the last character's
        // width is checked too. A reordered run would make x step back.
        for (qsizetype i = start; i <= box.text.size(); ++i) {
            const qreal x = line.cursorToX(static_cast<int>(i));
            QVERIFY2(x > previous, qPrintable(QString("character %1 of %2").arg(i).arg(box.text)));
            previous = x;
        }
        // The exception's own text is not touched: the box's details are not needed for it.
        QCOMPARE(box.details, QString());
    }

    // The main form case comes first, while no other window is showing. The form stays hidden
    // afterwards, which would affect any test placed after this one.
    void owner_is_the_active_window_or_else_the_main_window() {
        TForm* main = Application->MainForm();
        main->hide();
        // Qt may still name a hidden window active; none that shows is.
        const QWidget* active = QApplication::activeWindow();
        QVERIFY(active == nullptr || !active->isVisible());
        QCOMPARE(show(conversion_message("x")).owner, main);

        QWidget other;
        other.show();
        // Activation comes from the window system after show() returns, so the box must not be
        // raised before it arrives.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(show(conversion_message("x")).owner, &other);
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    // The owner test hides the main form and expects it as the box's parent, so a form must exist
    // before the tests run.
    application.CreateForm<TCalculatorForm>();
    ErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_box_test.moc"
