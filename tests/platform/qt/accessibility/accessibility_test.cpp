// What assistive technology gets from the program's own accessibles, in process: the range and
// character-offset helpers every text answer goes through, an entry edited and measured as a
// client would, and the table's index mapping for every index and place a client can name.

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/t_application.h"
#include "platform/qt/accessibility/table_accessible.h"
#include "platform/qt/accessibility/text_boundaries.h"
#include "platform/qt/controls/qt_widgets.h"
#include "window/calculator_form.h"

namespace {

const QString emoji = QStringLiteral("\U0001F600");
const QString high_half = emoji.left(1);
const QString mixed = "a" + emoji + "b c";  // five characters, six UTF-16 units

// The shared text interface over a fixed text.
class FixedText : public OneLineTextInterface {
public:
    explicit FixedText(QString text) : text_(std::move(text)) {}
    void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int /*start*/, int /*end*/) override {}
    void removeSelection(int /*index*/) override {}
    void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

protected:
    QString whole_text() const override { return text_; }

private:
    QString text_;
};

struct Piece {
    QString text;
    int start;
    int end;
    bool operator==(const Piece&) const = default;
};

char* toString(const Piece& piece) {
    return QTest::toString(
        QStringLiteral("(%1, %2, %3)")
            .arg(piece.text, QString::number(piece.start), QString::number(piece.end)));
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TCalculatorForm> form;

    QtEdit* strength() const { return qt(form->StrEdt); }
    QAccessibleInterface* entry() const {
        return QAccessible::queryAccessibleInterface(strength());
    }
    TableAccessible* grid() const { return table_accessible(*qt(form.get())); }
    QAccessibleTableInterface* table() const { return grid()->tableInterface(); }

private slots:
    void init() { form = std::make_unique<TCalculatorForm>(); }
    void cleanup() { form.reset(); }

    void ranges_are_clamped_one_way_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("want_start");
        QTest::addColumn<int>("want_end");
        QTest::newRow("whole") << 0 << -1 << 5 << 0 << 5;
        QTest::newRow("inside") << 1 << 3 << 5 << 1 << 3;
        QTest::newRow("reversed: empty at its start") << 5 << 2 << 5 << 5 << 5;
        QTest::newRow("reversed, both negative") << -1 << -3 << 5 << 0 << 0;
        QTest::newRow("negative start") << -5 << 2 << 5 << 0 << 2;
        QTest::newRow("past the end") << 3 << 100 << 5 << 3 << 5;
        QTest::newRow("both past the end") << 7 << 9 << 5 << 5 << 5;
        QTest::newRow("extremes") << INT_MIN << INT_MAX << 5 << 0 << 5;
        QTest::newRow("end INT_MIN") << 2 << INT_MIN << 5 << 2 << 2;
        QTest::newRow("empty text") << 0 << -1 << 0 << 0 << 0;
    }
    void ranges_are_clamped_one_way() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, size);
        QFETCH(int, want_start);
        QFETCH(int, want_end);
        const TextRange range = clamp_range(start, end, size);
        QCOMPARE(range.start, want_start);
        QCOMPARE(range.end, want_end);
    }

    void insertions_go_inside_the_text() {
        const std::pair<int, int> cases[] = {{-1, 2}, {0, 0},       {1, 1},  {2, 2},
                                             {3, 2},  {INT_MAX, 2}, {-2, 0}, {INT_MIN, 0}};
        for (const auto& [offset, want] : cases) QCOMPARE(insert_position(offset, 2), want);
    }

    void text_goes_out_one_character_for_one() {
        QCOMPARE(accessible_text(QStringView(u"12\u00003 4", 6)),
                 QStringView(u"12\u24003 4").toString());
        QCOMPARE(accessible_text(mixed), mixed);
        QCOMPARE(accessible_text("a" + high_half), QStringView(u"a\uFFFD").toString());
        QCOMPARE(accessible_text(emoji.right(1) + "b"), QStringView(u"\uFFFDb").toString());
    }

    void inserted_text_is_what_the_client_sent() {
        // As Qt 6.4's bridge hands it on: resized to the length argument after a NUL.
        QString padded = "5";
        padded.resize(64);
        padded[1] = QChar(0);
        QCOMPARE(bridge_inserted_text(padded), QString("5"));
        QCOMPARE(bridge_inserted_text(QStringView(u"\u00e9").toString() + QChar(0)),
                 QStringView(u"\u00e9").toString());
        QCOMPARE(bridge_inserted_text(high_half), QString());
        QCOMPARE(bridge_inserted_text("12"), QString("12"));
        QCOMPARE(fitted_text(emoji + emoji, 3), emoji);
        QCOMPARE(fitted_text("abc", 2), QString("ab"));
        QCOMPARE(fitted_text("abc", -4), QString());
    }

    void an_insertion_keeps_atspi_byte_length() {
        const std::tuple<std::string, int, std::string, int> cases[] = {
            {"5", 1, "5", 1},
            {"5", 64, "5", 1},                                // past the end: all of it
            {"\xc3\xa9", 2, "\xc3\xa9", 1},                   // é: two bytes, one unit
            {"\xc3\xa9", 1, "", 0},                           // half of it: nothing
            {"ab", -1, "ab", 2},                              // negative: all of it
            {"\xf0\x9f\x98\x80x", 4, "\xf0\x9f\x98\x80", 2},  // an emoji: two units
            {"\xf0\x9f\x98\x80x", 3, "", 0},
            {"abc", 0, "", 0},
        };
        for (const auto& [text, length, kept, units] : cases) {
            const AtspiInsertion insertion = atspi_insertion(text, length);
            QCOMPARE(insertion.text, kept);
            QCOMPARE(insertion.units, units);
        }
    }

    void offsets_count_characters() {
        CodePointIndex index;
        index.update(mixed);
        QCOMPARE(index.count(), 5);
        QCOMPARE(index.utf16(2), qsizetype(3));
        QCOMPARE(index.utf16(5), qsizetype(6));
        QCOMPARE(index.character(2), 1);  // inside the pair: its character
        QCOMPARE(index.character(3), 2);
        QCOMPARE(index.units(1), qsizetype(2));

        const FixedText text(mixed);
        QCOMPARE(text.characterCount(), 5);
        QCOMPARE(text.text(1, 2), emoji);
        QCOMPARE(text.text(5, 2), QString());
        QCOMPARE(text.text(0, -1), mixed);
        int start = 0;
        int end = 0;
        const auto at = [&](int offset, QAccessible::TextBoundaryType boundary) {
            const QString found = text.textAtOffset(offset, boundary, &start, &end);
            return Piece{found, start, end};
        };
        QCOMPARE(at(1, QAccessible::CharBoundary), (Piece{emoji, 1, 2}));
        QCOMPARE(at(2, QAccessible::CharBoundary), (Piece{"b", 2, 3}));
        QCOMPARE(at(4, QAccessible::WordBoundary), (Piece{"c", 4, 5}));
        QCOMPARE(at(-1, QAccessible::CharBoundary), (Piece{"", 5, 5}));
        QCOMPARE(at(6, QAccessible::CharBoundary), (Piece{"", -1, -1}));
        QCOMPARE(at(INT_MIN, QAccessible::WordBoundary), (Piece{"", -1, -1}));
    }

    void an_entry_is_edited_only_where_asked() {
        QAccessibleEditableTextInterface* editable = entry()->editableTextInterface();
        QAccessibleTextInterface* text = entry()->textInterface();
        const auto reset = [&](const QString& contents) {
            editable->replaceText(0, text->characterCount(), contents);
            return strength()->text();
        };
        QCOMPARE(reset("12"), QString("12"));
        editable->insertText(-1, "5");
        QCOMPARE(strength()->text(), QString("125"));
        reset("12");
        editable->insertText(INT_MIN, "5");
        QCOMPARE(strength()->text(), QString("512"));
        reset("12");
        editable->deleteText(2, 0);
        QCOMPARE(strength()->text(), QString("12"));
        editable->deleteText(INT_MIN, INT_MAX);
        QCOMPARE(strength()->text(), QString(""));

        // Characters, not units: the emoji is one, and the caret and selection say so.
        reset(mixed);
        QCOMPARE(text->characterCount(), 5);
        editable->deleteText(1, 2);
        QCOMPARE(strength()->text(), QString("ab c"));
        reset(mixed);
        text->setSelection(0, 1, 3);
        QCOMPARE(strength()->selectedText(), emoji + "b");
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        text->setCursorPosition(2);
        QCOMPARE(strength()->cursorPosition(), 3);
        QCOMPARE(text->cursorPosition(), 2);

        // Too long for the entry: cut at a whole character, never half a pair.
        reset(emoji.repeated(16384));
        QCOMPARE(strength()->text(), emoji.repeated(16383));
        QCOMPARE(text->characterCount(), 16383);
    }

    void a_long_entry_is_measured_at_once() {
        QAccessibleTextInterface* text = entry()->textInterface();
        entry()->editableTextInterface()->replaceText(0, -1, QString(32767, u'7'));
        qt(form.get())->show();
        QVERIFY(QTest::qWaitForWindowExposed(qt(form.get())));
        const auto started = std::chrono::steady_clock::now();
        QRect all;
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            all |= text->characterRect(offset);
        }
        const auto took = std::chrono::steady_clock::now() - started;
        QVERIFY(!all.isEmpty());
        // One measuring pass: quadratic work took over a minute here.
        QVERIFY2(took < std::chrono::seconds(3),
                 "every character's box of a 32,767-character entry");
        const QRect second = text->characterRect(1);
        const QRect first = text->characterRect(0);
        QCOMPARE(second.left(), first.right() + 1);
    }

    // A header reads as its name, without the colon and the hyphen its caption shows, which a
    // screen reader would read out; where each character stands is still where the caption
    // draws it.
    void a_header_reads_as_its_name() {
        const std::tuple<TLabel*, QString, QString> headers[] = {
            {form->HobbitLbl, "Hobbit:", "Hobbit"},
            {form->HalfelfLbl, "Half-elf:", "Half elf"},
            {form->StrLbl, "STR:", "STR"}};
        for (const auto& [header, caption, name] : headers) {
            auto* shown = qt(header);
            QCOMPARE(shown->text(), caption);
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(shown);
            QAccessibleTextInterface* text = label->textInterface();
            QCOMPARE(text->characterCount(), name.size());
            QCOMPARE(text->text(0, -1), name);
            QCOMPARE(label->text(QAccessible::Value), name);
            QCOMPARE(text->characterRect(1).width(),
                     QFontMetrics(shown->font()).horizontalAdvance(name.at(1)));
        }
        // Other labels read as they show, and so does a header whose name is not its caption's
        // start.
        QCOMPARE(QAccessible::queryAccessibleInterface(qt(form->HobbitSumLbl))
                     ->textInterface()
                     ->text(0, -1),
                 qt(form->HobbitSumLbl)->text());
        qt(form->ElfLbl)->setAccessibleName("El f");
        QCOMPARE(
            QAccessible::queryAccessibleInterface(qt(form->ElfLbl))->textInterface()->text(0, -1),
            QString("Elf:"));
        qt(form->ElfLbl)->setAccessibleName("Elf");
    }

    // An entry taking the focus selects its text, and the caret and the selection it sets on the
    // way count as part of the focus: they are not sent to assistive technology on their own
    // (a screen reader would say the value, "selected", and the field with its value again;
    // with no screen reader listening, as here, Qt sends nothing, so the Orca test shows that
    // end). Moves after that are the user's own.
    void an_entry_marks_what_it_does_on_taking_the_focus() {
        QtEdit* dexterity = qt(form->DexEdt);
        std::vector<bool> while_taking_focus;
        connect(dexterity, &QLineEdit::selectionChanged, this,
                [&] { while_taking_focus.push_back(dexterity->taking_focus()); });
        connect(dexterity, &QLineEdit::cursorPositionChanged, this,
                [&] { while_taking_focus.push_back(dexterity->taking_focus()); });
        qt(form.get())->show();
        QVERIFY(QTest::qWaitForWindowActive(qt(form.get())));
        QTest::keyClick(strength(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dexterity);
        QCOMPARE(dexterity->selectedText(), QString("1"));
        QVERIFY(!while_taking_focus.empty());
        QVERIFY(std::ranges::all_of(while_taking_focus, [](bool taking) { return taking; }));
        QVERIFY(!dexterity->taking_focus());
        while_taking_focus.clear();
        QTest::keyClick(dexterity, Qt::Key_Home);
        QCOMPARE(while_taking_focus, std::vector<bool>({false, false}));
    }

    // A read-only text box (the error box's details) reads in characters, clamps its ranges
    // without a warning, keeps its caret and selection in characters, and takes no edits.
    void a_read_only_text_box_reads_in_characters_and_takes_no_edits() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QTextEdit box;
        box.setReadOnly(true);
        box.setPlainText(mixed);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        if (accessible == nullptr) QFAIL("the text box has no accessible");
        QVERIFY(accessible->state().readOnly);
        QVERIFY(!accessible->state().editable);
        QCOMPARE(accessible->editableTextInterface(), nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        if (text == nullptr) QFAIL("the text box has no text interface");
        QCOMPARE(text->characterCount(), 5);
        const std::tuple<int, int, QString> ranges[] = {{0, 60, "a" + emoji + "b c"},
                                                        {1, 2, emoji},
                                                        {-5, 1, "a"},
                                                        {4, INT_MAX, "c"},
                                                        {2, 1, ""},
                                                        {60, 80, ""},
                                                        {INT_MIN, INT_MAX, "a" + emoji + "b c"}};
        for (const auto& [start, end, want] : ranges) QCOMPARE(text->text(start, end), want);
        text->setSelection(0, 1, 3);
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        QCOMPARE(box.textCursor().selectedText(), emoji + "b");
        QCOMPARE(text->cursorPosition(), 3);
        QCOMPARE(box.toPlainText(), "a" + emoji + "b c");
    }

    void the_table_maps_every_index_and_place() {
        QAccessibleInterface* grid = this->grid();
        QAccessibleTableInterface* cells = table();
        const int rows = cells->rowCount();
        const int columns = cells->columnCount();
        QCOMPARE(grid->childCount(), rows * columns);
        for (int index = 0; index < rows * columns; ++index) {
            QAccessibleInterface* cell = grid->child(index);
            QVERIFY(cell != nullptr);
            QCOMPARE(grid->indexOfChild(cell), index);
            QCOMPARE(cell->parent(), grid);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QCOMPARE(std::pair(place->rowIndex(), place->columnIndex()),
                     std::pair(index / columns, index % columns));
            QCOMPARE(cells->cellAt(index / columns, index % columns), cell);
            // The bridge (Qt 6.4 to 6.8) takes Table calls on a cell: it answers them as its
            // table.
            QCOMPARE(cell->tableInterface(), cells);
        }
        // Outside: a cell that stands nowhere, never null, never a child.
        const std::pair<int, int> outside[] = {{rows, 0}, {0, columns},       {-1, 0},
                                               {0, -1},   {INT_MIN, INT_MAX}, {INT_MAX, 0}};
        for (const auto& [row, column] : outside) {
            QAccessibleInterface* none = cells->cellAt(row, column);
            QVERIFY(none != nullptr);
            QCOMPARE(grid->indexOfChild(none), -1);
            QCOMPARE(none->tableCellInterface()->rowIndex(), -1);
            QCOMPARE(none->tableCellInterface()->rowExtent(), 0);
            QVERIFY(!none->tableCellInterface()->isSelected());
            QVERIFY(none->tableCellInterface()->rowHeaderCells().isEmpty());
        }
        QCOMPARE(grid->child(-1), nullptr);
        QCOMPARE(grid->child(rows * columns), nullptr);
        // Each row's header is its first cell, with no column header, and heads its row; the
        // numbers' rows name it as their header.
        for (int row = 0; row < rows; ++row) {
            QAccessibleInterface* header = cells->cellAt(row, 0);
            QCOMPARE(header->role(), QAccessible::Cell);
            QVERIFY(header->tableCellInterface()->columnHeaderCells().isEmpty());
            for (int column = 0; column < columns; ++column) {
                QCOMPARE(cells->cellAt(row, column)->tableCellInterface()->rowHeaderCells(),
                         QList<QAccessibleInterface*>{header});
            }
        }
        // Every cell of a row is named by its race: its column is its header's to say.
        for (int column = 0; column < columns; ++column)
            QCOMPARE(cells->cellAt(5, column)->text(QAccessible::Name), QString("Hobbit"));
        QCOMPARE(cells->cellAt(4, columns - 1)->text(QAccessible::Name), QString("Half elf"));
        // The column headers are children of the client area, which lists them.
        QAccessibleInterface* total =
            cells->cellAt(0, columns - 1)->tableCellInterface()->columnHeaderCells().value(0);
        QCOMPARE(total->text(QAccessible::Name), QString("Total"));
        QCOMPARE(total->parent(), grid->parent());
        QCOMPARE(total->parent()->child(total->parent()->indexOfChild(total)), total);
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
