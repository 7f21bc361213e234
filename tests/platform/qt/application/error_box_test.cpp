#include "platform/qt/application/error_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <vector>

#include "platform/core/error_text.h"
#include "platform/core/t_application.h"
#include "platform/qt/application/message_box_catcher.h"
#include "platform/qt/controls/qt_version.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

namespace {

// Starts with the closing apostrophe and has no full stop. The tests add "." to what they expect,
// since the box ends the sentence with one.
const QString tail = QStringLiteral("' is not a valid integer value");

QString conversion_message(const QString& text) {
    return "'" + text + tail;
}

// Gives count - 1 lines of "1" and a last line "x": lines(80) holds 79 line breaks and 159
// characters. The last line is added even for a count of 0.
QString lines(int count) {
    QStringList numbers;
    for (int i = 0; i < count - 1; ++i) numbers << "1";
    numbers << "x";
    return numbers.join('\n');
}

// Looks for the button by its role, since QMessageBox makes the details button itself and has no
// standard button id for it. Returns null when no button has that role.
QAbstractButton* details_button(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == QMessageBox::ActionRole) return button;
    }
    return nullptr;
}

// The vertical middle of the ink of the leftmost and of the rightmost glyph of a rendered
// line of dark text on a light ground.
struct EndGlyphs {
    // Both are in image pixels, counted downwards from the top, so the larger value lies lower on
    // the line.
    double left_middle = 0;
    double right_middle = 0;
};

// Walks in from each side to the first column with ink, then averages the rows of the dark pixels
// of that glyph. An image without ink gives 0 for both ends, so the caller's check on their
// difference fails instead of passing by chance.
EndGlyphs end_glyphs(const QImage& image) {
    // Pixels lighter than mid-grey count as blank, so that the faint edges of smoothed glyphs do
    // not join two neighbours into one.
    const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto column_inked = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (inked(x, y)) return true;
        }
        return false;
    };
    // The middle of the ink of the columns from `x` on, in direction `step`, up to the first
    // blank column.
    const auto glyph_middle = [&](int x, int step) {
        double sum = 0;
        int count = 0;
        // The range of x is tested before column_inked reads pixels, because x starts at the width
        // or at -1 when the image has no ink.
        for (; x >= 0 && x < image.width() && column_inked(x); x += step) {
            for (int y = 0; y < image.height(); ++y) {
                if (inked(x, y)) {
                    // Each dark pixel adds its row: two pixels in each of rows 10, 11 and 12 give
                    // 66 over 6 pixels, so a middle of 11.
                    sum += y;
                    ++count;
                }
            }
        }
        return count == 0 ? 0.0 : sum / count;
    };
    int left = 0;
    while (left < image.width() && !column_inked(left)) ++left;
    int right = image.width() - 1;
    while (right >= 0 && !column_inked(right)) --right;
    return {glyph_middle(left, 1), glyph_middle(right, -1)};
}

// A copy of the box's state that stays usable after the box is gone. Fields keep their defaults
// when no box was inspected.
struct OpenBox {
    QRect frame;
    QRect available;
    // In the box's own coordinates, unlike frame and available, which are in screen coordinates;
    // compare it with size, not with frame.
    QRect ok;
    bool ok_visible = false;
    QString text;
    QString details;
    QString description;
    QString label_name;  // what screen readers get of the message
    QSize size;
    QFont font;
    QWidget* owner = nullptr;
    // Stays null when the box has no label of the expected name, which the drawing test checks
    // before it measures.
    QImage message_image;
};

// ShowException blocks while its box is open. The catcher's timer runs the lambda inside that wait
// and then presses OK, so `seen` is filled by the time the call returns.
OpenBox show(const QString& message) {
    OpenBox seen;
    catch_message_box([&] { Application->ShowException(message.toStdString()); }, nullptr,
                      [&](QMessageBox& box) {
                          // The frame includes the title bar and borders, which must fit on the
                          // screen too; size() leaves them out.
                          seen.frame = box.frameGeometry();
                          seen.available = box.screen()->availableGeometry();
                          QAbstractButton* ok = box.button(QMessageBox::Ok);
                          seen.ok = QRect(ok->mapTo(&box, QPoint()), ok->size());
                          seen.ok_visible = ok->isVisible();
                          seen.text = box.text();
                          seen.details = box.detailedText();
                          seen.description = box.accessibleDescription();
                          seen.size = box.size();
                          seen.font = box.font();
                          seen.owner = box.parentWidget();
                          // The object name QMessageBox itself gives to its text label. It is an
                          // internal of Qt, hence the null check.
                          auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                          if (label != nullptr) {
                              seen.message_image = label->grab().toImage();
                              seen.label_name = label->accessibleName();
                          }
                      });
    return seen;
}

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Each row strains the layout in another way: text that can wrap at spaces, one word that
    // cannot, and line breaks that add height whatever the width.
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
        QVERIFY2(box.available.contains(box.frame),
                 qPrintable(QString("box %1x%2").arg(box.frame.width()).arg(box.frame.height())));
        QVERIFY(box.ok_visible);
        // isVisible is also true for a button that is clipped, so its rectangle must lie wholly
        // inside the box as well.
        QVERIFY(QRect(QPoint(), box.size).contains(box.ok));
        // Shortened in the middle: the start of the text and the sentence's end stay.
        QVERIFY(box.text.startsWith(message.left(2)));
        QVERIFY(box.text.endsWith(tail + "."));
        QVERIFY(box.text.contains(QChar(0x2026)));
        QVERIFY(!box.text.contains('\n'));
        // The whole message is still there to read, scroll and hear.
        QCOMPARE(box.details, message + ".");
        QCOMPARE(box.description, message + ".");
    }

    // A message that needs no shortening gets neither details nor a description, and its box must
    // match a plain QMessageBox built here with the same text, owner and font.
    void ordinary_message_keeps_its_text_and_size() {
        const QString message = conversion_message("abc");
        const OpenBox box = show(message);
        QCOMPARE(box.text, message + ".");
        QCOMPARE(box.details, QString());
        QCOMPARE(box.description, QString());

        // The same as a plain message box with that text.
        QMessageBox plain(QMessageBox::Critical, QString::fromStdString(Application->Title()),
                          message + ".", QMessageBox::Ok, box.owner);
        // Otherwise Qt guesses from the text whether it is rich text, which could change the
        // layout being compared.
        plain.setTextFormat(Qt::PlainText);
        // In the desktop's message font, whatever the calculator window's is.
        plain.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QCOMPARE(box.font, plain.font());
        QSize plain_size;
        // The size is settled once the box is shown, and exec blocks until it closes. The timer
        // fires inside exec's loop, reads the size and closes the box.
        QTimer::singleShot(0, &plain, [&] {
            plain_size = plain.size();
            plain.accept();
        });
        plain.exec();
        QCOMPARE(box.size, plain_size);
    }

    void a_nul_reaches_screen_readers_as_a_symbol() {
        const QString message = conversion_message(QString("12") + QChar(0) + "3 4");
        const OpenBox box = show(message);
        QCOMPARE(box.text, message + ".");
        QCOMPARE(box.label_name, QString(message + ".").replace(QChar(0), QChar(0x2400)));
    }

    // Each entry holds characters that would reorder the words after it if their effect were not
    // confined to the quoted part.
    void quoted_text_keeps_the_sentence_in_order_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "123";
        QTest::newRow("right-to-left embedding") << QString(QChar(0x202B)) + "abc";
        // The pop would close an isolate put around the entry, so the override after it would act
        // on the rest of the sentence.
        QTest::newRow("stray pop, then override") << QString(QChar(0x2069)) + QChar(0x202E) + "123";
        QTest::newRow("unclosed right-to-left isolate") << QString(QChar(0x2067)) + "abc";
        QTest::newRow("Hebrew letters") << QString::fromUtf8("\xD7\x90\xD7\x91 12");
        QTest::newRow("right-to-left mark before 7") << QString(QChar(0x200F)) + "7";
        QTest::newRow("Arabic letters") << QString::fromUtf8("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 7");
        // Right-to-left outside the Basic Multilingual Plane: each letter two UTF-16 units.
        QTest::newRow("Adlam letters") << QString::fromUtf8("\xF0\x9E\xA4\x80\xF0\x9E\xA4\x81 7");
        QTest::newRow("Hanifi Rohingya letters")
            << QString::fromUtf8("\xF0\x90\xB4\x80\xF0\x90\xB4\x81 7");
    }
    void quoted_text_keeps_the_sentence_in_order() {
        QFETCH(QString, entry);
        const QString message = conversion_message(entry);
        const OpenBox box = show(message);
        QVERIFY(box.text.endsWith(tail + "."));

        // Laid out left to right as the box's label does, the words after the quoted text
        // must run left to right, and all of them right of the opening apostrophe.
        QTextLayout layout(box.text, QApplication::font());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough to keep the sentence on one line, so that the positions from cursorToX can
        // be compared with each other.
        line.setLineWidth(100000);
        layout.endLayout();
        // The index of the closing apostrophe: tail has 30 characters and the full stop is one
        // more, so it lies 31 before the end. Counting from the end holds whatever characters the
        // box adds around the entry.
        const qsizetype start = box.text.size() - tail.size() - 1;
        qreal previous = line.cursorToX(0);
        // Runs up to the position after the last character, so the far edge of the full stop is
        // checked too.
        for (qsizetype i = start; i <= box.text.size(); ++i) {
            const qreal x = line.cursorToX(static_cast<int>(i));
            QVERIFY2(x > previous, qPrintable(QString("character %1 of %2").arg(i).arg(box.text)));
            previous = x;
        }
        // The exception's own text is not touched: the box's details are not needed for it.
        QCOMPARE(box.details, QString());

        // As drawn: the sentence opens with the apostrophe, high on the line, at the left and
        // ends with the full stop, on the baseline, at the right.
        QVERIFY(!box.message_image.isNull());
        const EndGlyphs ends = end_glyphs(box.message_image);
        const double line_height = QFontMetricsF(box.font).height();
        // With a line height of 16 the right end must lie more than 4 pixels lower than the left.
        // If the full stop were drawn at the left, the difference would turn negative.
        QVERIFY2(ends.right_middle - ends.left_middle > line_height / 4,
                 qPrintable(QString("ink middles: left %1, right %2")
                                .arg(ends.left_middle)
                                .arg(ends.right_middle)));
    }

    void each_message_opens_collapsed_and_on_the_screen() {
        const QString message = conversion_message(QString("7").repeated(100000));
        QRect frame;
        QRect available;
        bool expanded = false;
        catch_message_box([&] { Application->ShowException(message.toStdString()); }, nullptr,
                          [&](QMessageBox& box) {
                              QAbstractButton* details = details_button(box);
                              // Leaves `expanded` false, so the test fails after the catcher has
                              // closed the box.
                              if (details == nullptr) return;
                              details->click();
                              // Lets the box finish growing and moving before its frame is read.
                              QApplication::processEvents();
                              expanded = box.findChild<QTextEdit*>()->isVisible();
                              frame = box.frameGeometry();
                              available = box.screen()->availableGeometry();
                          });
        QVERIFY(expanded);
        QVERIFY2(available.contains(frame),
                 qPrintable(QString("expanded box at %1,%2 %3x%4 on %5x%6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(available.width())
                                .arg(available.height())));

        // Starts as true so that the test fails if no box is inspected at all.
        bool opened_expanded = true;
        catch_message_box([&] { Application->ShowException(message.toStdString()); }, nullptr,
                          [&](QMessageBox& box) {
                              const auto* details = box.findChild<QTextEdit*>();
                              opened_expanded = details != nullptr && details->isVisible();
                          });
        QVERIFY(!opened_expanded);
    }

    // No accessible is left over from an earlier message: the details of a long one are gone
    // from the box of a short one, and a long one after a long one has its own alone.
    void an_earlier_message_leaves_nothing_behind() {
        const QString earlier = conversion_message(QString("7").repeated(16383));
        const QString later = conversion_message(QString("8").repeated(20000));
        const auto texts_read = [](QMessageBox& box) {
            QStringList read;
            std::vector<QAccessibleInterface*> left{QAccessible::queryAccessibleInterface(&box)};
            while (!left.empty()) {
                QAccessibleInterface* accessible = left.back();
                left.pop_back();
                if (QAccessibleTextInterface* text = accessible->textInterface()) {
                    read << text->text(0, text->characterCount());
                }
                for (int i = 0; i < accessible->childCount(); ++i)
                    left.push_back(accessible->child(i));
            }
            return read;
        };
        const struct {
            QString message;
            QString details;  // none where the message fits
        } boxes[] = {{earlier, earlier + "."},
                     {conversion_message("\u200f12"), QString()},
                     {earlier, earlier + "."},
                     {later, later + "."}};
        for (const auto& box_case : boxes) {
            const QString& message = box_case.message;
            const QString& details = box_case.details;
            QStringList read;
            int text_boxes = -1;
            // From an event loop, as a click on SUM comes: what the box deletes later waits for
            // that loop, not for the box's own.
            const auto from_a_loop = [&message] {
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    Application->ShowException(message.toStdString());
                    loop.quit();
                });
                loop.exec();
            };
            catch_message_box(from_a_loop, nullptr, [&](QMessageBox& box) {
                if (QAbstractButton* button = details_button(box)) button->click();
                QApplication::processEvents();
                text_boxes = static_cast<int>(box.findChildren<QTextEdit*>().size());
                read = texts_read(box);
            });
            QCOMPARE(text_boxes, details.isEmpty() ? 0 : 1);
            for (const QString& text : read) {
                QVERIFY2(text.size() < 100 || text == details, qPrintable(text.left(40)));
            }
        }
    }

    // A "1" and 32,766 combining accents, one grapheme: the box shows at most the longest
    // text it shows, cut inside the grapheme. Its details hold the whole message, but on
    // Qt 6.4, which takes 0.17 s to lay such a grapheme out each time, they cut it too; the
    // box's description, which screen readers read, holds it whole.
    void a_huge_grapheme_is_cut() {
        const QString entry = "1" + QString(32766, QChar(0x301));
        const QString message = conversion_message(entry) + ".";
        const OpenBox box = show(conversion_message(entry));
        QVERIFY(box.text.size() <= static_cast<qsizetype>(longest_shown_text) + tail.size() + 3);
        QVERIFY(box.text.startsWith("'1\u0301"));
        QCOMPARE(box.description, message);
        if (running_qt6_minor_between(4, 4)) {
            const QString cut =
                "'1" + QString(static_cast<qsizetype>(longest_shown_text) - 1, QChar(0x301));
            QCOMPARE(box.details, cut + QChar(0x2026) + tail + ".");
        } else {
            QCOMPARE(box.details, message);
        }
    }

    // Covers both choices of owner: with the main window hidden and no visible window active it is
    // the main window, and with another window active it is that one.
    void owner_is_the_active_window_or_else_the_main_window() {
        FormWindow* main = qt(Application->MainForm());
        main->hide();
        // Qt may still name a hidden window active; none that shows is.
        const QWidget* active = QApplication::activeWindow();
        QVERIFY(active == nullptr || !active->isVisible());
        QCOMPARE(show(conversion_message("x")).owner, main);

        QWidget other;
        other.show();
        // The window system activates a window some time after show, so the box must not be opened
        // before that has happened.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(show(conversion_message("x")).owner, &other);
    }
};

int main(int argc, char** argv) {
    // Written out instead of QTEST_MAIN, which would create a plain QApplication without the form
    // that the tests need.
    TApplication application(argc, argv);
    application.CreateForm<TCalculatorForm>();
    ErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_box_test.moc"
