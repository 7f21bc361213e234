// A read-only text box's characters as assistive technology measures them: each where Qt's own
// caret rule puts it, and a long text measured once per layout however often its characters
// are asked for (Qt's bridge answers GetRangeExtents with every character's box in turn).

#include <QAccessible>
#include <QAccessibleInterface>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cstddef>

#include "platform/core/t_application.h"
#include "platform/qt/accessibility/read_only_text_accessible.h"

namespace {

// Where Qt's own text box puts a character: from its caret before it to its caret after it on
// the same line, else 1 wide.
QRect caret_rule(QTextEdit& box, int from, int to) {
    QTextCursor cursor(box.document());
    cursor.setPosition(from);
    const QRect before = box.cursorRect(cursor);
    cursor.setPosition(to);
    const QRect after = box.cursorRect(cursor);
    const int width = after.top() == before.top() ? std::max(after.left() - before.left(), 1) : 1;
    return {box.viewport()->mapToGlobal(before.topLeft()), QSize(width, before.height())};
}

int lines_of(const QTextDocument& document) {
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    return lines;
}

}  // namespace

class LongTextTest : public QObject {
    Q_OBJECT

    QTextEdit box_;

    ReadOnlyTextAccessible& accessible() {
        auto* found =
            dynamic_cast<ReadOnlyTextAccessible*>(QAccessible::queryAccessibleInterface(&box_));
        if (found == nullptr) qFatal("the read-only box has no read-only text accessible");
        return *found;
    }

    // Asks for every character's box, and one past the end, as Qt's bridge does for a range.
    void ask_every_character() {
        QAccessibleTextInterface* text = accessible().textInterface();
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            (void)text->characterRect(offset);
        }
    }

private slots:
    void initTestCase() {
        box_.setReadOnly(true);
        box_.resize(220, 120);
        box_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box_));
    }

    void every_character_is_where_qt_puts_its_caret_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("wrapped words") << QString("the quick brown fox ").repeated(30);
        QTest::newRow("paragraphs") << QString("one\ntwo lines of text\n\nfour\n");
        QTest::newRow("combining accents")
            << "'1" + QString(300, QChar(0x301)) + "' is not a valid integer value.";
        QTest::newRow("emoji") << QString(
                                      "x\U0001F600\U0001F3FDy \U0001F469\u200D\U0001F467 z "
                                      "a\U0001F600b c")
                                      .repeated(8);
        QTest::newRow("devanagari")
            << QString("\u0915\u094D\u0937\u0924\u094D\u0930 ").repeated(20);
        QTest::newRow("arabic") << QString("\u0645\u0631\u062D\u0628\u0627 12 ").repeated(20);
        QTest::newRow("ligatures") << QString("office affine ").repeated(20);
    }

    void every_character_is_where_qt_puts_its_caret() {
        QFETCH(QString, text);
        box_.setPlainText(text);
        // Scrolled, so that the answers follow the box's scrolling.
        QScrollBar* down = box_.verticalScrollBar();
        down->setValue(down->maximum() / 2);
        QAccessibleTextInterface* characters = accessible().textInterface();
        int from = 0;
        for (int offset = 0; offset < characters->characterCount(); ++offset) {
            const int to =
                from + (text.at(from).isHighSurrogate() && from + 1 < text.size() ? 2 : 1);
            QCOMPARE(characters->characterRect(offset), caret_rule(box_, from, to));
            from = to;
        }
        QCOMPARE(from, text.size());
        QCOMPARE(characters->characterRect(characters->characterCount()), QRect());
    }

    // The longest message, an entry's 32,767 characters quoted: each line measured once, and
    // not again until the text or the width changes.
    void a_long_text_is_measured_once_per_layout() {
        box_.setPlainText("'" + QString(32767, u'z') + "' is not a valid integer value.");
        const std::size_t lines_before = accessible().measured().lines_measured();
        ask_every_character();
        const auto lines = static_cast<std::size_t>(lines_of(*box_.document()));
        QVERIFY(lines > 100);
        QCOMPARE(accessible().measured().lines_measured() - lines_before, lines);
        ask_every_character();
        ask_every_character();
        QCOMPARE(accessible().measured().lines_measured() - lines_before, lines);

        box_.resize(300, 120);
        QCoreApplication::processEvents();
        ask_every_character();
        const auto wider = static_cast<std::size_t>(lines_of(*box_.document()));
        QVERIFY(wider < lines);
        QCOMPARE(accessible().measured().lines_measured() - lines_before, lines + wider);
        box_.resize(220, 120);
    }

    // A "1" and 32,766 combining accents, one grapheme: its places come from its end, not
    // each from Qt's layout (which walks the whole grapheme for each).
    void a_huge_grapheme_is_measured_once() {
        const QString message =
            "'1" + QString(32766, QChar(0x301)) + "' is not a valid integer value.";
        box_.setPlainText(message);
        const std::size_t before = accessible().measured().positions_measured();
        ask_every_character();
        const std::size_t measured = accessible().measured().positions_measured() - before;
        // One place for each of the message's 35 graphemes and its end, one for each line's end.
        QVERIFY2(measured <= 36 + static_cast<std::size_t>(lines_of(*box_.document())),
                 qPrintable(QString::number(measured)));
        QCOMPARE(accessible().textInterface()->characterRect(1),
                 caret_rule(box_, 1, static_cast<int>(message.size()) - 31));
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    LongTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "long_text_test.moc"
