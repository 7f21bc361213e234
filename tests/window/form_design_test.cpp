// The window on Qt as it is drawn and as it reads: its frame, icon and font, every control
// in its designed place and look, the members bound to them, the accessible names and the
// tooltips of numbers too wide for their cells.

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>
#include <optional>
#include <variant>
#include <vector>

#include "base/int_text.h"
#include "sheet/race_costs.h"
#include "window/calculator_form_description.h"
#include "window/calculator_form_fixture.h"

namespace {

// The window as designed, written out independently of the description.
struct Expected {
    // Matched against the control's object name, which for a cell joins race id, column id and
    // "Lbl", as in "HalfelfWisLbl".
    QString name;
    QString type;  // TLabel, TEdit or TButton
    // Relative to the window's client area, the controls' parent, so scroll bars and window frame
    // do not enter into it.
    QRect bounds;
    QString text;
    // Alignment, colour and bold are compared for labels only, so entries and the button leave
    // them empty or false.
    Qt::Alignment alignment;
    std::optional<QColor> color;  // nullopt: the window's background
    bool bold;
};

// This and the arrays below are parallel to race_ids: one index means the same race in all of
// them, so a race added or moved in one must be changed in each.
const char* const race_captions[] = {
    "Barbarian:", "Dwarf:", "Elf:", "Gnome:", "Half-elf:", "Hobbit:", "Human:", "Troll:"};
const int row_tops[] = {50, 70, 90, 110, 130, 150, 170, 190};
// First index the race, second the position in columns, which need not be the order on screen: the
// half-elf's Wis cost, 6, stands at index 4.
const int costs[8][6] = {{5, 8, 7, 18, 18, 10},  {5, 14, 5, 13, 18, 10},  {13, 10, 20, 7, 5, 10},
                         {20, 7, 20, 5, 5, 10},  {12, 10, 15, 11, 6, 10}, {18, 3, 15, 11, 10, 10},
                         {11, 8, 13, 14, 6, 10}, {4, 14, 4, 20, 20, 10}};
// Each race's six costs added up: for the barbarian 5 + 8 + 7 + 18 + 18 + 10 = 66. They are
// written out, not computed, so that a mistyped cost does not carry over into the total.
const int row_sums[] = {66, 65, 65, 67, 64, 67, 62, 72};

// The order of the pushes is part of the expectation, because the nth entry is compared with the
// client's nth child. The groups are 6 column headers, 8 row headers, 6 entries, 48 cells, the
// button and 8 totals, 77 in all.
std::vector<Expected> expected_controls() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    const QColor white(255, 255, 255);
    std::vector<Expected> controls;
    for (const auto& column : columns) {
        controls.push_back({QString(column.id) + "Lbl", "TLabel",
                            QRect(column.left, 5, column.stored_width, 13), column.caption, left,
                            std::nullopt, true});
    }
    for (int row = 0; row < 8; ++row) {
        controls.push_back({QString(race_ids[row]) + "Lbl", "TLabel",
                            QRect(26, row_tops[row], 60, 13), race_captions[row], right,
                            std::nullopt, true});
    }
    for (const auto& column : columns) {
        controls.push_back({QString(column.id) + "Edt",
                            "TEdit",
                            QRect(column.left, 20, 30, 21),
                            "1",
                            {},
                            std::nullopt,
                            false});
    }
    // The cells run down each column before going on to the next: entry 20 is BarbarianStrLbl, 21
    // DwarfStrLbl, and 28 BarbarianDexLbl. Swapping the two loops would pair the cells with the
    // wrong children.
    for (int col = 0; col < 6; ++col) {
        for (int row = 0; row < 8; ++row) {
            controls.push_back({QString(race_ids[row]) + columns[col].id + "Lbl", "TLabel",
                                QRect(columns[col].left, row_tops[row], 30, 13),
                                QString::number(costs[row][col]), centre, white, false});
        }
    }
    controls.push_back(
        {"SumBtn", "TButton", QRect(400, 20, 60, 21), "SUM", {}, std::nullopt, false});
    for (int row = 0; row < 8; ++row) {
        controls.push_back({QString(race_ids[row]) + "SumLbl", "TLabel",
                            QRect(400, row_tops[row], 60, 13), QString::number(row_sums[row]),
                            centre, white, false});
    }
    return controls;
}

// Gives the same type names as Expected uses. A widget of another class yields "other", which
// equals no expected type, so a stray control fails the comparison.
QString type_of(QWidget* widget) {
    if (dynamic_cast<QtLabel*>(widget) != nullptr) return "TLabel";
    if (dynamic_cast<QtEdit*>(widget) != nullptr) return "TEdit";
    if (dynamic_cast<QtButton*>(widget) != nullptr) return "TButton";
    return "other";
}

}  // namespace

// The slots work on the form held by the fixture. Qt Test runs each private slot as a test, except
// that a slot ending in _data supplies the rows for the slot of the same name. As the class with
// Q_OBJECT is defined in a .cpp file, the .moc include at the end is needed.
class FormDesignTest : public CalculatorFormFixture {
    Q_OBJECT

    // What hovering over a label shows: its tooltip's text, or nothing.
    static QString tool_tip_of(QtLabel* label) {
        // A tooltip left from an earlier label would be taken for this one's. Hiding may take
        // effect with a delay, hence the wait; if it never goes, the returned text matches no
        // expected tooltip and the caller's comparison fails.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return "(stays shown)";
        const QPoint inside(2, 2);
        // The event a resting mouse would cause, sent straight to the label: it is handled before
        // sendEvent returns, so neither a real pointer nor the hover delay is involved.
        QHelpEvent hover(QEvent::ToolTip, inside, label->mapToGlobal(inside));
        QApplication::sendEvent(label, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

private slots:
    void window_properties() {
        QCOMPARE(window()->windowTitle(), QString("Korvane Calculator"));
        QCOMPARE(window()->pos(), QPoint(203, 103));
        QCOMPARE(window()->size(), QSize(485, 249));  // no window manager: no decoration
        QCOMPARE(window()->font().pixelSize(), 11);
        // The labels' boxes are 13 pixels high, so a font of another height would not fit them
        // exactly.
        QCOMPARE(QFontMetrics(window()->font()).height(), 13);
        // The extent of the controls: the totals end at 400 + 60 = 460 across, and the troll's row
        // at 190 + 13 = 203 down.
        QCOMPARE(window()->client()->size(), QSize(460, 203));
        QVERIFY(window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    void application_icon_is_the_embedded_image() {
        const QIcon icon = QApplication::windowIcon();
        // The list comparison is sensitive to order, so 32 pixels has to come first.
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16), QSize(24, 24),
                                                      QSize(48, 48), QSize(64, 64)}));
        // The designed 32-pixel picture, the lime total in its place.
        const QImage image = icon.pixmap(32, 32).toImage();
        QCOMPARE(image.pixelColor(24, 19), QColor(0, 255, 0));
        // The other sizes are the drawing scaled: the lime total at the same place.
        for (const int size : {16, 24, 48, 64}) {
            const QImage scaled = icon.pixmap(size, size).toImage();
            QCOMPARE(scaled.size(), QSize(size, size));
            // The point (24, 19) of the 32-pixel picture carried over in whole numbers: at 16
            // pixels it is (12, 9), at 48 it is (36, 28).
            const QColor total = scaled.pixelColor(24 * size / 32, 19 * size / 32);
            // Scaling can blend the edge pixels with their neighbours, so a clearly green pixel is
            // enough here, where the 32-pixel picture must have the exact colour.
            QVERIFY2(total.green() > 200 && total.red() < 80 && total.blue() < 80,
                     qPrintable(QString("%1 px: %2").arg(size).arg(total.name())));
        }
        // QIcon has no equality operator; equal cache keys show that the window uses the
        // application's very icon, not one that only looks like it.
        QVERIFY(window()->windowIcon().cacheKey() == icon.cacheKey());
    }

    void controls_match_the_design() {
        const std::vector<Expected> expected = expected_controls();
        const QList<QWidget*> children =
            window()->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Checked before the loop, which indexes the children by position: with fewer of them it
        // would run past the end of the list.
        QCOMPARE(children.size(), qsizetype(77));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Expected& want = expected[i];
            QWidget* control = children[static_cast<qsizetype>(i)];  // declaration order
            QCOMPARE(control->objectName(), want.name);
            QCOMPARE(type_of(control), want.type);
            // Asks whether the control would show along with the window, so the answer does not
            // depend on the window being on screen.
            QCOMPARE(control->isVisibleTo(window()), true);
            if (auto* as_label = dynamic_cast<QtLabel*>(control)) {
                QCOMPARE(as_label->text(), want.text);
                QCOMPARE(as_label->alignment(), want.alignment);
                QCOMPARE(as_label->textFormat(), Qt::PlainText);
                QCOMPARE(as_label->wordWrap(), false);
                // Without this the label would not paint its own background, and the colour
                // compared below would say nothing about what is seen.
                QVERIFY(as_label->autoFillBackground());
                QCOMPARE(as_label->font().bold(), want.bold);
                QCOMPARE(background(as_label),
                         want.color.value_or(window()->palette().color(QPalette::Button)));
                // A top of 5 belongs to the column headers alone, as entries start at 20 and rows
                // at 50. Only the top left corner of their bounds is used; the size comes from the
                // bold caption's own metrics.
                if (want.bounds.top() == 5) {  // column headers: sized to their text
                    const QFontMetrics metrics(as_label->font());
                    QCOMPARE(as_label->geometry(),
                             QRect(want.bounds.topLeft(),
                                   QSize(metrics.horizontalAdvance(want.text), metrics.height())));
                    continue;
                }
            } else if (auto* edit = dynamic_cast<QtEdit*>(control)) {
                QCOMPARE(edit->text(), want.text);
                // The mask drops the vertical flags, which an entry's alignment also carries.
                QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
                QCOMPARE(edit->hasFrame(), true);
            } else if (auto* button = dynamic_cast<QtButton*>(control)) {
                QCOMPARE(button->text(), want.text);
                QCOMPARE(button->isDefault(), false);
                QCOMPARE(button->autoDefault(), true);  // default look while focused
            }
            // The designed box ends at 26 + 60 - 1 = 85, and that edge must hold so the caption
            // stays in line with the others; the left edge depends on the font, so the exact
            // comparison at the end is skipped.
            if (want.name == "BarbarianLbl") {
                // Widened to the left so the bold fallback font is not cut.
                QCOMPARE(control->geometry().right(), want.bounds.right());
                QVERIFY(control->width() >=
                        QFontMetrics(control->font()).horizontalAdvance(want.text));
                continue;
            }
            QCOMPARE(control->geometry(), want.bounds);
        }
    }

    // A desktop font that is bold, black, italic or named for its weight (qt6ct and GNOME's
    // font settings pass the style's name) changes neither the numbers nor the headers.
    void window_font_is_its_own_whatever_the_desktop_font_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("style_name");
        QTest::newRow("bold") << int(QFont::Bold) << false << QString();
        QTest::newRow("black italic") << int(QFont::Black) << true << QString();
        QTest::newRow("light") << int(QFont::Light) << false << QString();
        // A weight of -1 means none is set, so the style name alone asks for bold.
        QTest::newRow("style named Bold") << -1 << false << QString("Bold");
    }
    void window_font_is_its_own_whatever_the_desktop_font() {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, style_name);
        const QFont before = QApplication::font();
        QFont desktop("DejaVu Sans", 10);
        if (weight >= 0) desktop.setWeight(static_cast<QFont::Weight>(weight));
        desktop.setItalic(italic);
        if (!style_name.isEmpty()) desktop.setStyleName(style_name);
        QApplication::setFont(desktop);
        // Built while the desktop font is in force, since that is when a new form could pick it
        // up; it replaces the fixture's form.
        form = std::make_unique<TCalculatorForm>();
        // Put back before the first check, because a failing check returns from the slot at once
        // and would leave the font to the tests that follow.
        QApplication::setFont(before);

        for (const ControlDescription& description : calculator_form_description) {
            const auto* control =
                window()->findChild<QWidget*>(QString::fromUtf8(description.name));
            const bool header =
                description.look == Look::column_header || description.look == Look::row_header;
            // QFontInfo tells which font was really matched, not which was requested, so a bold
            // face that came in through a style name is caught too.
            const QFontInfo shown(control->font());
            const QString what = control->objectName() + ": " + shown.styleName();
            QVERIFY2(shown.weight() == (header ? QFont::Bold : QFont::Normal), qPrintable(what));
            QVERIFY2(!shown.italic(), qPrintable(what));
        }
        QCOMPARE(QFontInfo(window()->font()).weight(), int(QFont::Normal));
    }

    void members_are_bound_from_the_description() {
        for (const ControlDescription& description : calculator_form_description) {
            // The description holds pointers to members of different control types in a variant;
            // the visit applies whichever it is to the form and gets its widget. An entry bound to
            // the wrong member shows up as a different object name.
            QWidget* bound = std::visit(
                [this](auto member) { return widget_of(form.get()->*member); }, description.member);
            QVERIFY(bound != nullptr);
            QCOMPARE(bound->objectName(), QString::fromUtf8(description.name));
        }
    }

    // Before the first SUM the cells show the plain costs and the last column their sums, such as
    // 64 for the half-elf, and no total is lime yet.
    void description_carries_the_cost_table() {
        for (const auto& row : races) {
            std::int32_t sum = 0;
            for (const auto& column : attributes) {
                const std::string name = std::string(row.id) + std::string(column.id) + "Lbl";
                sum += cost(row.race, column.attribute);
                QCOMPARE(caption(QString::fromStdString(name)),
                         QString::fromStdString(int_to_str(cost(row.race, column.attribute))));
            }
            QCOMPARE(caption(QString::fromUtf8(row.id) + "SumLbl"),
                     QString::fromStdString(int_to_str(sum)));
        }
        QVERIFY(lime_totals().isEmpty());
    }

    void accessible_names_and_values() {
        const struct {
            const char* control;
            const char* name;
            const char* value;
        } cases[] = {{"StrEdt", "STR", "1"},
                     {"WisEdt", "WIS", "1"},
                     {"SumBtn", "SUM", ""},
                     // A cell by its race: its column is its header's to say.
                     {"HalfelfWisLbl", "Half elf", "6"},
                     {"HalfelfSumLbl", "Half elf", "64"},
                     // Named and read without the colon and the hyphen a screen reader would
                     // read out.
                     {"HalfelfLbl", "Half elf", "Half elf"},
                     {"StrLbl", "STR", "STR"}};
        for (const auto& test : cases) {
            auto* widget = window()->findChild<QWidget*>(test.control);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), QString(test.name));
            if (dynamic_cast<TLabel*>(widget) != nullptr) {
                QCOMPARE(accessible->text(QAccessible::Value), QString(test.value));
            }
        }
        // With 2 everywhere each total is the plain sum of the race's costs, so the human's 62 is
        // the lowest and the troll's 72 is not.
        set_entries({"2", "2", "2", "2", "2", "2"});
        qt(form->SumBtn)->click();
        QCOMPARE(QAccessible::queryAccessibleInterface(qt(form->HumanSumLbl))
                     ->text(QAccessible::Description),
                 QString("Cheapest"));
        QCOMPARE(QAccessible::queryAccessibleInterface(qt(form->TrollSumLbl))
                     ->text(QAccessible::Description),
                 QString());
    }

    void cut_numbers_show_whole_in_their_tooltips() {
        show_and_activate();
        // A cell shows its cost times the entry less one, kept to 32 bits. The barbarian's DEX is
        // 8 * -100000 = -800000; his CON, 7 * 2147483646 = 15032385522, wraps round to 2147483634.
        // With 4995 for STR the total is 2146688629. The troll's CON, 4 * 2147483646, wraps to -8,
        // which gives 3996 - 1400000 - 8 = -1396012.
        set_entries({"1000", "-99999", "2147483647", "1", "1", "1"});
        qt(form->SumBtn)->click();
        const struct {
            const char* label;
            const char* caption;
            const char* tool_tip;  // "": none
        } cases[] = {
            // Too wide for their 30 and 60 pixels: the whole number is in the tooltip.
            {"BarbarianDexLbl", "-800000", "-800000"},
            {"BarbarianConLbl", "2147483634", "2147483634"},
            {"BarbarianSumLbl", "2146688629", "2146688629"},
            // Numbers that fit have none.
            {"BarbarianIntLbl", "0", ""},
            {"BarbarianStrLbl", "4995", ""},
            {"TrollSumLbl", "-1396012", ""},
        };
        for (const auto& test : cases) {
            // The caption keeps the whole number even where the cell cuts it.
            QCOMPARE(caption(test.label), QString(test.caption));
            QCOMPARE(tool_tip_of(label(test.label)), QString(test.tool_tip));
        }
        // Entries of 1 bring the costs back to 0, which fits, so the tooltip of the earlier long
        // number must be gone.
        set_entries({"1", "1", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        QCOMPARE(tool_tip_of(qt(form->BarbarianDexLbl)), QString());
    }
};

int main(int argc, char** argv) {
    return run_calculator_form_test<FormDesignTest>(argc, argv);
}

#include "form_design_test.moc"
