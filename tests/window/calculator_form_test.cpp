/*
 * Drives the calculator's real form through Qt Test and checks what a user meets: layout, fonts,
 * arithmetic, errors, keyboard and mouse handling, accessibility, the clipboard and scrolling. The
 * expected layout and costs are written out by hand and compared with the live widgets, while
 * other tests compare the form with its own description and cost functions. Tests mostly follow
 * one path: fill the six entries, run SUM, then read captions, colours or focus back from the
 * widgets. Qt Test builds a new form before each test and destroys it afterwards, so the tests
 * share just the application, its font, palette and clipboard. The entry point creates that
 * application with a maximized start before it runs the tests.
 */
#include "window/calculator_form.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

#include "base/exceptions.h"
#include "base/int_text.h"
#include "platform/core/handler_boundary.h"
#include "platform/core/launch_options.h"
#include "platform/core/t_application.h"
#include "platform/qt/application/message_box_catcher.h"
#include "platform/qt/controls/qt_widgets.h"
#include "sheet/race_costs.h"
#include "window/calculator_form_description.h"
#include "window/form_sheet.h"
#include "window/sheet_for_screen_readers.h"

namespace {

// The window as designed, written out independently of the description.
struct Expected {
    // Looked up as the widget's object name. Labels, entries and totals build it from an id and a
    // suffix: "Elf" with "Wis" and "Lbl" gives ElfWisLbl, "Elf" with "SumLbl" gives the total.
    QString name;
    QString type;  // TLabel, TEdit or TButton
    // Relative to the client widget that holds the controls, not to the window, so scrolling does
    // not change it.
    QRect bounds;
    QString text;
    // Compared for labels alone. Entries and the button leave it empty, and for an entry the
    // design check looks for left alignment directly.
    Qt::Alignment alignment;
    std::optional<QColor> color;  // nullopt: the window's background
    bool bold;
};

// The captions, row tops, costs and row sums below are indexed in parallel with this list, so a
// race must keep the same position in all of them. The order also settles ties: of several equally
// cheap races, the first one here gets the lime total.
const char* const race_ids[] = {"Barbarian", "Dwarf",  "Elf",   "Gnome",
                                "Halfelf",   "Hobbit", "Human", "Troll"};
const char* const race_captions[] = {
    "Barbarian:", "Dwarf:", "Elf:", "Gnome:", "Half-elf:", "Hobbit:", "Human:", "Troll:"};
const int row_tops[] = {50, 70, 90, 110, 130, 150, 170, 190};
// One attribute of the sheet. The id is the part that the header, the entry and the eight cost
// cells have in common in their names; left is the x position they share.
struct Column {
    const char* id;
    const char* caption;
    int left;
    int stored_width;
};
// In declaration (computation) order; note INT at 300 and WIS at 250.
const Column columns[] = {{"Str", "STR:", 100, 30}, {"Dex", "DEX:", 150, 30},
                          {"Con", "CON:", 200, 31}, {"Int", "INT:", 300, 26},
                          {"Wis", "WIS:", 250, 29}, {"Cha", "CHA:", 350, 30}};
// Rows follow race_ids and columns follow the table above, so INT comes before WIS although WIS
// stands further left on screen. For Elf, {13, 10, 20, 7, 5, 10} means INT 7 and WIS 5.
const int costs[8][6] = {{5, 8, 7, 18, 18, 10},  {5, 14, 5, 13, 18, 10},  {13, 10, 20, 7, 5, 10},
                         {20, 7, 20, 5, 5, 10},  {12, 10, 15, 11, 6, 10}, {18, 3, 15, 11, 10, 10},
                         {11, 8, 13, 14, 6, 10}, {4, 14, 4, 20, 20, 10}};
// The totals shown before the first SUM: the plain sum of a row's costs, for Barbarian 5 + 8 + 7 +
// 18 + 18 + 10 = 66. SUM multiplies each cost by its entry less one, so entries of 2 give these
// same totals and entries of 1 give 0.
const int row_sums[] = {66, 65, 65, 67, 64, 67, 62, 72};

// Lists the controls in the order the form must create them, because the design check pairs this
// list with the client's children by position. Headers come first, then race names, entries, cost
// cells, SUM and the totals. A control added to the form needs its place here, not just at the
// end.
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
    // Cells run column by column, unlike the rest of the rows: the eight STR cells, then the eight
    // DEX cells, and so on, with INT before WIS. Swapping the two loops would pair widgets with
    // the wrong names.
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

// Works by dynamic_cast since the classes cannot be told apart by meta-object. The strings must
// match those in expected_controls; "other" matches none of them, so an unexpected widget fails
// the comparison.
QString type_of(QWidget* widget) {
    if (dynamic_cast<QtLabel*>(widget) != nullptr) return "TLabel";
    if (dynamic_cast<QtEdit*>(widget) != nullptr) return "TEdit";
    if (dynamic_cast<QtButton*>(widget) != nullptr) return "TButton";
    return "other";
}

// Reads the colour the widget's palette gives for its own background role, without painting
// anything. It tells which colour is set, while the tests that need real pixels grab an image.
QColor background(QWidget* widget) {
    return widget->palette().color(widget->backgroundRole());
}

}  // namespace

// The tests and the helpers they share. Private slots are run by Qt Test, init before and cleanup
// after each test; a slot whose name ends in _data supplies rows to the test of the same name,
// which then runs once per row with a new form each time. Helpers stay outside the slots so that
// they are not taken for tests.
class CalculatorFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TCalculatorForm> form;
    FormWindow* window() const { return qt(form.get()); }

    // QtLabel and QtEdit have no meta-object of their own: found as the Qt widgets they are.
    QtLabel* label(const QString& name) const {
        // Gives null when no label has this name. caption and the total helpers dereference the
        // result at once, so they need the name of an existing label.
        return dynamic_cast<QtLabel*>(window()->findChild<QLabel*>(name));
    }
    QString caption(const QString& name) const { return label(name)->text(); }
    // Returns the captions of the eight totals as text, in race_ids order, so that one comparison
    // covers a whole result.
    QStringList totals() const {
        QStringList texts;
        for (const char* race : race_ids) texts << caption(QString(race) + "SumLbl");
        return texts;
    }
    // Returns the races whose total has exactly the lime background. It is a list and not a single
    // name so that a highlight left behind from an earlier SUM shows up as a second item. Before
    // the first SUM it is empty.
    QStringList lime_totals() const {
        QStringList lime;
        for (const char* race : race_ids) {
            QtLabel* total = label(QString(race) + "SumLbl");
            if (background(total) == QColor(0, 255, 0)) lime << race;
        }
        return lime;
    }
    // The totals that tell assistive technology they are selected.
    QStringList selected_totals() const {
        QStringList selected;
        for (const char* race : race_ids) {
            // Asked of the label separately from its colour, so the tests can check that the
            // spoken state moves together with the lime highlight.
            if (label(QString(race) + "SumLbl")->Selected()) selected << race;
        }
        return selected;
    }
    // Needs six texts in computation order, not in screen order: {"2", "2", "2", "3", "4", "2"}
    // puts 3 into INT and 4 into WIS. Nothing is computed by this; the sheet changes when SUM
    // runs. Texts that are no numbers are accepted too, which the error test relies on.
    void set_entries(const QStringList& texts) {  // Str Dex Con Int Wis Cha
        for (int i = 0; i < 6; ++i) {
            window()->findChild<QLineEdit*>(QString(columns[i].id) + "Edt")->setText(texts[i]);
        }
    }
    // What hovering over a label shows: its tooltip's text, or nothing.
    static QString tool_tip_of(QtLabel* label) {
        // Qt takes a tooltip down with a delay, so one left from the previous label could be read
        // as this label's. The wait rules that out, and if it times out the returned marker
        // matches no expected text and fails the caller's comparison.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return "(stays shown)";
        const QPoint inside(2, 2);
        // Sends the event that Qt would send after the pointer had rested on the label, which
        // avoids moving the pointer and waiting. sendEvent returns after the label has handled it,
        // so the tooltip can be read straight away.
        QHelpEvent hover(QEvent::ToolTip, inside, label->mapToGlobal(inside));
        QApplication::sendEvent(label, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // Focus, selection and key tests need an active window: until then there may be no focus
    // widget to send keys to. The activation also puts the focus on the STR entry, the starting
    // point that several tests take for granted.
    void show_and_activate() {
        window()->show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

private slots:
    void init() { form = std::make_unique<TCalculatorForm>(); }
    void cleanup() { form.reset(); }

    void window_properties() {
        QCOMPARE(window()->windowTitle(), QString("Korvane Calculator"));
        QCOMPARE(window()->pos(), QPoint(203, 103));
        QCOMPARE(window()->size(), QSize(485, 249));  // no window manager: no decoration
        QCOMPARE(window()->font().pixelSize(), 11);
        QCOMPARE(QFontMetrics(window()->font()).height(), 13);
        // The client is just as large as the controls reach: the totals end at 400 + 60 = 460 and
        // the Troll row at 190 + 13 = 203. The scroll bar test builds on the same two numbers.
        QCOMPARE(window()->client()->size(), QSize(460, 203));
        QVERIFY(window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    void application_icon_is_the_embedded_image() {
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16), QSize(24, 24),
                                                      QSize(48, 48), QSize(64, 64)}));
        // The designed 32-pixel picture, the lime total in its place.
        const QImage image = icon.pixmap(32, 32).toImage();
        // The point (24, 19) lies inside the picture's lime total. At the designed size the colour
        // must be exact; the scaled sizes below allow for blending at the edges.
        QCOMPARE(image.pixelColor(24, 19), QColor(0, 255, 0));
        // The other sizes are the drawing scaled: the lime total at the same place.
        for (const int size : {16, 24, 48, 64}) {
            const QImage scaled = icon.pixmap(size, size).toImage();
            QCOMPARE(scaled.size(), QSize(size, size));
            // Scales the point with integer division: for 16 pixels (24, 19) becomes (12, 9), for
            // 48 pixels (36, 28).
            const QColor total = scaled.pixelColor(24 * size / 32, 19 * size / 32);
            QVERIFY2(total.green() > 200 && total.red() < 80 && total.blue() < 80,
                     qPrintable(QString("%1 px: %2").arg(size).arg(total.name())));
        }
        // Equal cache keys mean that both icons share the same data, so the window uses the
        // application's icon itself and not one that merely looks the same.
        QVERIFY(window()->windowIcon().cacheKey() == icon.cacheKey());
    }

    void controls_match_the_design() {
        const std::vector<Expected> expected = expected_controls();
        const QList<QWidget*> children =
            window()->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Headers 6, race names 8, entries 6, cells 48, SUM 1 and totals 8 make 77. The check
        // stands before the loop because the loop indexes the children by the expected list's
        // positions.
        QCOMPARE(children.size(), qsizetype(77));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Expected& want = expected[i];
            QWidget* control = children[static_cast<qsizetype>(i)];  // declaration order
            QCOMPARE(control->objectName(), want.name);
            QCOMPARE(type_of(control), want.type);
            QCOMPARE(control->isVisibleTo(window()), true);
            if (auto* as_label = dynamic_cast<QtLabel*>(control)) {
                QCOMPARE(as_label->text(), want.text);
                QCOMPARE(as_label->alignment(), want.alignment);
                QCOMPARE(as_label->textFormat(), Qt::PlainText);
                QCOMPARE(as_label->wordWrap(), false);
                QVERIFY(as_label->autoFillBackground());
                QCOMPARE(as_label->font().bold(), want.bold);
                QCOMPARE(background(as_label),
                         want.color.value_or(window()->palette().color(QPalette::Button)));
                // A top of 5 occurs for the column headers alone, so it identifies them. Their
                // corner comes from the table but their size from the font in use, which is why
                // the comparison of stored bounds further down is skipped.
                if (want.bounds.top() == 5) {  // column headers: sized to their text
                    const QFontMetrics metrics(as_label->font());
                    QCOMPARE(as_label->geometry(),
                             QRect(want.bounds.topLeft(),
                                   QSize(metrics.horizontalAdvance(want.text), metrics.height())));
                    continue;
                }
            } else if (auto* edit = dynamic_cast<QtEdit*>(control)) {
                QCOMPARE(edit->text(), want.text);
                QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
                QCOMPARE(edit->hasFrame(), true);
            } else if (auto* button = dynamic_cast<QtButton*>(control)) {
                QCOMPARE(button->text(), want.text);
                QCOMPARE(button->isDefault(), false);
                QCOMPARE(button->autoDefault(), true);  // default look while focused
            }
            // This caption may grow beyond its stored 60 pixels, but to the left only. Its right
            // edge has to stay in line with the other race names, at 26 + 60 - 1 = 85 as QRect
            // counts it.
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
        // A weight of -1 means that the row sets no weight and names a style instead. Such a style
        // name can decide the face by itself, so it is a case apart from the numeric weights.
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("style_name");
        QTest::newRow("bold") << int(QFont::Bold) << false << QString();
        QTest::newRow("black italic") << int(QFont::Black) << true << QString();
        QTest::newRow("light") << int(QFont::Light) << false << QString();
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
        // The form has to be built while the changed font is in force, so the one made by init is
        // replaced here. The old font is put back before the first check, because a failing check
        // leaves the function at once and would otherwise pass the changed font on to later tests.
        QApplication::setFont(desktop);
        form = std::make_unique<TCalculatorForm>();
        QApplication::setFont(before);

        for (const ControlDescription& description : calculator_form_description) {
            const auto* control =
                window()->findChild<QWidget*>(QString::fromUtf8(description.name));
            const bool header =
                description.look == Look::column_header || description.look == Look::row_header;
            // QFontInfo describes the font that was actually found, while QFont holds what was
            // asked for. A style taken over from the desktop font would show here even if the
            // requested weight looked right.
            const QFontInfo shown(control->font());
            const QString what = control->objectName() + ": " + shown.styleName();
            QVERIFY2(shown.weight() == (header ? QFont::Bold : QFont::Normal), qPrintable(what));
            QVERIFY2(!shown.italic(), qPrintable(what));
        }
        QCOMPARE(QFontInfo(window()->font()).weight(), int(QFont::Normal));
    }

    // What a screen reader says after SUM: no colon it would read out, and a tie as a tie
    // (the lime total stays the first of the tied ones).
    void announcement_names_the_cheapest_or_the_tie_data() {
        QTest::addColumn<QStringList>("entries");  // Str Dex Con Int Wis Cha
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("lime");
        // STR 4 multiplies the STR costs by 3 and the entries of 1 cancel the other columns.
        // Troll's 4 × 3 = 12 is below the next lowest, 15 for Barbarian and Dwarf.
        QTest::newRow("one") << QStringList{"4", "1", "1", "1", "1", "1"} << "Cheapest Troll, 12"
                             << "Troll";
        // WIS 2 leaves the WIS cost itself as the total: 5 for both Elf and Gnome, with Half-elf
        // and Human next at 6.
        QTest::newRow("two") << QStringList{"1", "1", "1", "1", "2", "1"}
                             << "Tie for cheapest, Elf and Gnome, 5"
                             << "Elf";
        // CON 4, INT 3 and WIS 4 multiply by 3, 2 and 3. Gnome gets 60 + 10 + 15, Half-elf 45 + 22
        // + 18 and Human 39 + 28 + 18, which is 85 each time. This row covers the wording for more
        // than two names, with commas and a final "and".
        QTest::newRow("three") << QStringList{"1", "1", "4", "3", "4", "1"}
                               << "Tie for cheapest, Gnome, Half elf and Human, 85"
                               << "Gnome";
        QTest::newRow("all eight")
            << QStringList{"1", "1", "1", "1", "1", "1"} << "Tie for cheapest, all eight races, 0"
            << "Barbarian";
    }
    void announcement_names_the_cheapest_or_the_tie() {
        QFETCH(QStringList, entries);
        QFETCH(QString, said);
        QFETCH(QString, lime);
        // Before the first SUM there is no result, so the announcement is empty although the sheet
        // already shows totals.
        QCOMPARE(QString::fromStdString(cheapest_announcement(*form)), QString());
        set_entries(entries);
        // Calls the handler directly with the button as its sender. The window need not be shown
        // for this, and no focus or mouse handling takes part.
        form->SumBtnClick(form->SumBtn);
        QCOMPARE(QString::fromStdString(cheapest_announcement(*form)), said);
        QCOMPARE(lime_totals(), QStringList{lime});
    }

    void members_are_bound_from_the_description() {
        for (const ControlDescription& description : calculator_form_description) {
            // The description stores a pointer to a member of the form in a variant, as the
            // members differ in type. The visit applies it to this form and turns the control
            // found there into its widget. Comparing the names then catches an entry bound to
            // another control's member.
            QWidget* bound = std::visit(
                [this](auto member) { return widget_of(form.get()->*member); }, description.member);
            QVERIFY(bound != nullptr);
            QCOMPARE(bound->objectName(), QString::fromUtf8(description.name));
        }
    }

    // Compares the captions with the cost function that the program computes with, not with the
    // numbers written out in this file. Together with the design check this ties the description's
    // texts and the calculation to the same table.
    void description_carries_the_cost_table() {
        for (const auto& row : races) {
            std::int32_t sum = 0;
            for (const auto& column : attributes) {
                const std::string name = std::string(row.id) + std::string(column.id) + "Lbl";
                sum += cost(row.race, column.attribute);
                QCOMPARE(caption(QString::fromStdString(name)),
                         QString::fromStdString(int_to_str(cost(row.race, column.attribute))));
            }
            // Before SUM a total is the plain sum of the row's costs, so the description's texts
            // for totals have to change along with any cost.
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
                     {"HalfelfWisLbl", "Half elf WIS", "6"},
                     {"HalfelfSumLbl", "Half elf total", "64"},
                     // Named and read without the colon and the hyphen a screen reader would
                     // read out.
                     {"HalfelfLbl", "Half elf", "Half elf"},
                     {"StrLbl", "STR", "STR"}};
        for (const auto& test : cases) {
            auto* widget = window()->findChild<QWidget*>(test.control);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), QString(test.name));
            // The widget is a TLabel as well as a Qt widget, so the cast succeeds for labels and
            // gives null for entries and for SUM. The value column is compared for labels alone.
            if (dynamic_cast<TLabel*>(widget) != nullptr) {
                QCOMPARE(accessible->text(QAccessible::Value), QString(test.value));
            }
        }
        // With entries of 2 the totals are the row sums. Human's 62 is the lowest and gets the
        // description "Cheapest", while Troll's 72 must have none.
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
        // A cell is cost × (entry - 1) in 32 bits, and it wraps. Barbarian CON is 7 × 2147483646 =
        // 15032385522, which wraps to 2147483634; with 4995 and -800000 the total is 2146688629.
        // Troll CON, 4 × 2147483646, wraps to -8, so its total is 3996 - 1400000 - 8 = -1396012.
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
            QCOMPARE(caption(test.label), QString(test.caption));
            QCOMPARE(tool_tip_of(label(test.label)), QString(test.tool_tip));
        }
        // Back to zeros, which fit. A cell that had a tooltip must lose it, or hovering would show
        // the number from the previous SUM.
        set_entries({"1", "1", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        QCOMPARE(tool_tip_of(qt(form->BarbarianDexLbl)), QString());
    }

    void context_menu_copies_a_number_or_the_table() {
        show_and_activate();
        // Opens the label's menu, chooses the item with the given text and checks what the menu
        // offered. The request signal does not return until the menu has closed, so the picking is
        // set up beforehand and the two lists are compared afterwards.
        const auto choose = [](QtLabel* label, const QString& item) {
            QVERIFY(label->contextMenuPolicy() == Qt::CustomContextMenu);
            QStringList offered;
            QStringList keys;
            // Picks the item once the menu is open: the menu runs its own event loop.
            QTimer picker;
            picker.setSingleShot(true);
            QObject::connect(&picker, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                for (QAction* action : menu->actions()) {
                    offered << action->text();
                    // Records a shortcut only if the menu would display it. An action that has a
                    // key but hides it in context menus counts as having none.
                    keys << (action->isShortcutVisibleInContextMenu()
                                 ? action->shortcut().toString()
                                 : QString());
                    if (action->text() == item) action->trigger();
                }
                // Triggering an action from code does not close the menu. Without this the menu's
                // event loop would go on running and the signal below would not return.
                menu->close();
            });
            picker.start(0);
            emit label->customContextMenuRequested(QPoint(5, 5));
            QCOMPARE(offered, QStringList({"Copy", "Copy Table"}));
            QCOMPARE(keys, QStringList({"", "Ctrl+Shift+C"}));
        };
        set_entries({"1000", "-99999", "2", "1", "1", "1"});
        qt(form->SumBtn)->click();

        choose(qt(form->BarbarianDexLbl), "Copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("-800000"));
        choose(qt(form->HumanSumLbl), "Copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("-788998"));
        // The cell that was clicked does not matter for the table. The text is tab-separated with
        // a line break after each row, its columns stand in screen order with WIS before INT, and
        // the race names lose their colon but keep the hyphen in "Half-elf".
        choose(qt(form->ElfWisLbl), "Copy Table");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("\tSTR\tDEX\tCON\tWIS\tINT\tCHA\tTotal\n"
                         "Barbarian\t4995\t-800000\t7\t0\t0\t0\t-794998\n"
                         "Dwarf\t4995\t-1400000\t5\t0\t0\t0\t-1395000\n"
                         "Elf\t12987\t-1000000\t20\t0\t0\t0\t-986993\n"
                         "Gnome\t19980\t-700000\t20\t0\t0\t0\t-680000\n"
                         "Half-elf\t11988\t-1000000\t15\t0\t0\t0\t-987997\n"
                         "Hobbit\t17982\t-300000\t15\t0\t0\t0\t-282003\n"
                         "Human\t10989\t-800000\t13\t0\t0\t0\t-788998\n"
                         "Troll\t3996\t-1400000\t4\t0\t0\t0\t-1396000\n"));
        // Headers have no such menu.
        QCOMPARE(qt(form->StrLbl)->contextMenuPolicy(), Qt::DefaultContextMenu);

        // The table is one key away wherever the focus is, the entries' own keys untouched.
        const QString table = QGuiApplication::clipboard()->text();
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        for (QWidget* focused :
             std::initializer_list<QWidget*>{qt(form->DexEdt), qt(form->SumBtn)}) {
            // Cleared on each pass, so a match proves that this key press copied the table and not
            // the one before it.
            QGuiApplication::clipboard()->clear();
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), table);
        }
        // The DEX entry had the focus for one of the presses, and its text must have survived it.
        QCOMPARE(qt(form->DexEdt)->Text(), std::string("-99999"));
    }

    void sum_fills_the_sheet_and_highlights_the_cheapest() {
        show_and_activate();
        // INT and WIS get different entries so that mixing up the two columns would show.
        // Barbarian costs 18 in both, giving 18 × 2 = 36 for INT and 18 × 3 = 54 for WIS; Elf gets
        // 7 × 2 = 14 and 5 × 3 = 15.
        set_entries({"2", "2", "2", "3", "4", "2"});  // INT 3 and WIS 4
        QTest::mouseClick(qt(form->SumBtn), Qt::LeftButton);
        // WIS stands fourth on screen, INT fifth.
        QCOMPARE(caption("BarbarianWisLbl"), QString("54"));
        QCOMPARE(caption("BarbarianIntLbl"), QString("36"));
        QCOMPARE(caption("ElfWisLbl"), QString("15"));
        QCOMPARE(caption("ElfIntLbl"), QString("14"));
        QCOMPARE(totals(), QStringList({"120", "114", "82", "82", "87", "98", "88", "132"}));
        QCOMPARE(lime_totals(), QStringList({"Elf"}));  // Elf and Gnome tie: the first wins
        QCOMPARE(selected_totals(), QStringList({"Elf"}));
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));

        // A new winner: the old one is no longer selected.
        set_entries({"1", "1", "1", "1", "1", "1"});
        QTest::mouseClick(qt(form->SumBtn), Qt::LeftButton);
        QCOMPARE(totals(), QStringList(8, "0"));
        QCOMPARE(lime_totals(), QStringList({"Barbarian"}));
        QCOMPARE(selected_totals(), QStringList({"Barbarian"}));
    }

    void bad_entry_shows_the_error_and_leaves_the_sheet_as_written() {
        show_and_activate();
        set_entries({"2", "2", "2", "2", "2", "2"});
        qt(form->SumBtn)->click();
        QCOMPARE(lime_totals(), QStringList({"Human"}));

        // The third entry is the bad one, so the calculation stops at Barbarian's CON. Its text
        // contains markup, which shows whether the message box treats the user's input as plain
        // text.
        set_entries({"4", "3", "<b>x</b> <img src=a>", "1", "1", "1"});
        int boxes = 0;
        const auto shown = catch_message_box([this] { qt(form->SumBtn)->click(); }, &boxes);
        QVERIFY(shown.has_value());
        QCOMPARE(boxes, 1);
        QCOMPARE(shown->text, QString("'<b>x</b> <img src=a>' is not a valid integer value."));
        QCOMPARE(shown->format, Qt::PlainText);
        QCOMPARE(shown->title, QString::fromStdString(Application->Title()));
        QCOMPARE(shown->icon, QMessageBox::Critical);
        QCOMPARE(shown->buttons, 1);
        QVERIFY(shown->has_ok);
        QCOMPARE(shown->modality, Qt::ApplicationModal);

        // Barbarian STR and DEX took their new values; nothing else changed.
        QCOMPARE(caption("BarbarianStrLbl"), QString("15"));
        QCOMPARE(caption("BarbarianDexLbl"), QString("16"));
        QCOMPARE(caption("BarbarianConLbl"), QString("7"));
        QCOMPARE(caption("DwarfStrLbl"), QString("5"));
        QCOMPARE(totals(), QStringList({"66", "65", "65", "67", "64", "67", "62", "72"}));
        QCOMPARE(lime_totals(), QStringList({"Human"}));

        // Corrected, SUM works again.
        set_entries({"1", "1", "1", "1", "1", "5"});
        qt(form->SumBtn)->click();
        QCOMPARE(totals(), QStringList(8, "40"));
        QCOMPARE(lime_totals(), QStringList({"Barbarian"}));
    }

    void error_message_gets_one_full_stop() {
        // Only the last character counts: the stop inside '7.' does not prevent a new one. A slash
        // is the character after the full stop in ASCII, a letter outside ASCII ends in a byte
        // above 127, and an empty message must stay empty instead of becoming a lone stop.
        const struct {
            const char* message;
            const char* shown;
        } cases[] = {{"'7.' is not a valid integer value", "'7.' is not a valid integer value."},
                     {"ends in a stop.", "ends in a stop."},
                     {"ends in a bang!", "ends in a bang!"},
                     {"ends in a slash/", "ends in a slash/."},
                     {"ends in \xC3\xA4", "ends in \xC3\xA4."},
                     {"", ""}};
        for (const auto& test : cases) {
            const auto shown = catch_message_box([&] { Application->ShowException(test.message); });
            QVERIFY(shown.has_value());
            QCOMPARE(shown->text, QString::fromUtf8(test.shown));
        }
    }

    void handler_boundary_catches_and_drops_aborts() {
        // Starts at -1 so that the 0 checked below must have been written by the catcher and is
        // not just the initial value.
        int boxes = -1;
        catch_message_box([] { call_handler([] { throw EAbort("quietly"); }); }, &boxes);
        QCOMPARE(boxes, 0);
        // The counterpart to the silent abort: another exception type does reach the user, with
        // the full stop that ShowException adds.
        const auto shown =
            catch_message_box([] { call_handler([] { throw EConvertError("bad"); }); });
        QVERIFY(shown.has_value());
        QCOMPARE(shown->text, QString("bad."));
    }

    void first_activation_selects_the_str_entry() {
        show_and_activate();
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QCOMPARE(qt(form->StrEdt)->selectedText(), QString("1"));
        // The digit replaces the selected "1". If the entry had the focus without the selection,
        // the text would end up with two digits.
        QTest::keyClick(qt(form->StrEdt), Qt::Key_4);
        QCOMPARE(qt(form->StrEdt)->text(), QString("4"));
        QCOMPARE(caption("BarbarianStrLbl"), QString("5"));  // typing computes nothing
    }

    void tab_order_wraps_both_ways() {
        show_and_activate();
        // Tab follows the screen, so WIS comes before INT, unlike the order used by set_entries.
        // STR stands at the end again to cover the wrap from SUM to the first entry.
        const QList<QWidget*> order = {qt(form->StrEdt), qt(form->DexEdt), qt(form->ConEdt),
                                       qt(form->WisEdt), qt(form->IntEdt), qt(form->ChaEdt),
                                       qt(form->SumBtn), qt(form->StrEdt)};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
            if (auto* edit = dynamic_cast<QtEdit*>(order[i])) {
                // An entry reached with Tab has its whole text selected, so typing replaces it.
                QCOMPARE(edit->selectedText(), edit->text());
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
    }

    void keys_that_run_sum_and_keys_that_do_not() {
        show_and_activate();
        set_entries({"2", "2", "2", "2", "2", "2"});
        const QStringList initial = totals();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(qt(form->StrEdt), key);
            QCOMPARE(caption("BarbarianStrLbl"), QString("5"));
        }
        // Entries of 2 multiply the costs by 1 and give back the numbers already shown, so a run
        // of SUM would be seen in the lime highlight and not in the captions.
        QCOMPARE(lime_totals(), QStringList());

        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Human"}));

        set_entries({"1", "1", "1", "1", "1", "1"});
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Return);
        QCOMPARE(totals(), QStringList(8, "0"));
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));

        // After a click SUM keeps the focus, so Enter runs it again.
        set_entries({"3", "1", "1", "1", "1", "1"});
        QTest::mouseClick(qt(form->SumBtn), Qt::LeftButton);
        QCOMPARE(caption("TrollStrLbl"), QString("8"));
        set_entries({"0", "1", "1", "1", "1", "1"});
        // Sent to whatever has the focus, not to SUM by name, so it works only if the click left
        // the focus on the button. STR 0 multiplies by -1: Troll gets -4, and Gnome wins with -20,
        // the lowest total.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(caption("TrollStrLbl"), QString("-4"));
        QCOMPARE(lime_totals(), QStringList({"Gnome"}));
    }

    // For a screen reader, every number is a few keys away, outside the tab order: F6 into the
    // table, the arrows, Home and End (with Ctrl, of the whole table) in it, F6 or Escape back.
    void f6_takes_the_keyboard_into_the_table_and_back() {
        show_and_activate();
        const auto focused = [] { return QApplication::focusWidget(); };
        // Looks up the focus again for each press, so that a key goes where the previous one led,
        // as with a real keyboard.
        const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(focused(), pressed, modifiers);
        };
        key(Qt::Key_Tab);
        QCOMPARE(focused(), qt(form->DexEdt));
        key(Qt::Key_F6);  // no total is selected before a SUM: the first cell
        QCOMPARE(focused(), qt(form->BarbarianStrLbl));
        // Each move starts from the cell where the one before ended, so the order matters. Right
        // follows the screen, from CON to WIS. At the edges the focus stays put: Right on a total,
        // Up in the first row and Down in the last. An arrow from the numeric keypad, with its
        // extra modifier, counts like a plain one.
        const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, const char*> moves[] = {
            {{Qt::Key_Right, {}}, "BarbarianDexLbl"},
            {{Qt::Key_Right, {}}, "BarbarianConLbl"},
            {{Qt::Key_Right, {}}, "BarbarianWisLbl"},
            {{Qt::Key_End, {}}, "BarbarianSumLbl"},
            {{Qt::Key_Right, {}}, "BarbarianSumLbl"},
            {{Qt::Key_Down, {}}, "DwarfSumLbl"},
            {{Qt::Key_Left, {}}, "DwarfChaLbl"},
            {{Qt::Key_Home, {}}, "DwarfStrLbl"},
            {{Qt::Key_Up, {}}, "BarbarianStrLbl"},
            {{Qt::Key_Up, {}}, "BarbarianStrLbl"},
            {{Qt::Key_End, Qt::ControlModifier}, "TrollSumLbl"},
            {{Qt::Key_Down, {}}, "TrollSumLbl"},
            {{Qt::Key_Up, {}}, "HumanSumLbl"},
            {{Qt::Key_Home, Qt::ControlModifier}, "BarbarianStrLbl"},
            {{Qt::Key_Down, Qt::KeypadModifier}, "DwarfStrLbl"},
        };
        // Stops at the first wrong cell, since the moves after it would start from the wrong
        // place.
        for (const auto& [press, name] : moves) {
            key(press.first, press.second);
            QCOMPARE(focused(), label(name));
        }
        // Escape returns to the control from which F6 entered the table, here DEX, and selects its
        // text as tabbing into it would.
        key(Qt::Key_Escape);
        QCOMPARE(focused(), qt(form->DexEdt));
        QVERIFY(qt(form->DexEdt)->hasSelectedText());
        key(Qt::Key_F6);  // back where it was left
        QCOMPARE(focused(), label("DwarfStrLbl"));
        key(Qt::Key_F6);
        QCOMPARE(focused(), qt(form->DexEdt));
        // Tab goes on from the control the table was entered from; the tab order is the same.
        key(Qt::Key_F6);
        key(Qt::Key_Tab);
        QCOMPARE(focused(), qt(form->ConEdt));
        key(Qt::Key_F6);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), qt(form->DexEdt));
        // A click leaves the cells alone; typing keys in a cell do nothing.
        QTest::mouseClick(label("HobbitSumLbl"), Qt::LeftButton);
        QCOMPARE(focused(), qt(form->DexEdt));
        // The table still remembers DwarfStrLbl, the cell last left, so the digit goes to that
        // cell. Neither its number nor the DEX entry may change.
        key(Qt::Key_F6);
        key(Qt::Key_5);
        QCOMPARE(caption("DwarfStrLbl"), QString("5"));
        QCOMPARE(qt(form->DexEdt)->text(), QString("1"));
    }

    void f6_after_a_sum_starts_at_the_cheapest_total() {
        show_and_activate();
        // DEX 3 multiplies the DEX costs by 2, and Hobbit's 3 × 2 = 6 is the lowest total.
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(qt(form->SumBtn), Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Hobbit"}));
        const auto key = [](Qt::Key pressed) {
            QTest::keyClick(QApplication::focusWidget(), pressed);
        };
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        key(Qt::Key_Left);
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        // No new result: back to the cell last left, not to the cheapest total.
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitChaLbl"));
        key(Qt::Key_F6);
        // A new result, with another winner: its cheapest total.
        set_entries({"1", "1", "1", "1", "3", "1"});
        key(Qt::Key_Space);
        QCOMPARE(lime_totals(), QStringList({"Elf"}));
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("ElfSumLbl"));
        key(Qt::Key_Escape);
        // And after the same winner again, once more the cheapest total.
        key(Qt::Key_F6);
        // Home moves away from the total before leaving, so the remembered cell is ElfStrLbl. Only
        // a start that follows the new SUM, and not a change of winner, leads back to ElfSumLbl.
        key(Qt::Key_Home);
        key(Qt::Key_F6);
        key(Qt::Key_Space);
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("ElfSumLbl"));
    }

    void selection_is_hidden_while_the_window_is_inactive() {
        show_and_activate();
        QVERIFY(qt(form->StrEdt)->hasSelectedText());
        const QColor highlight =
            qt(form->StrEdt)->palette().color(QPalette::Active, QPalette::Highlight);
        // Searches the painted entry for a pixel in the highlight colour. The selection itself
        // stays set, so whether it can be seen has to be read from the image.
        const auto shows_highlight = [&] {
            const QImage image = qt(form->StrEdt)->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == highlight) return true;
                }
            }
            return false;
        };
        // Confirms first that the search finds the highlight while the window is active. Without
        // this the negative check below would also pass if the colour were simply not the one
        // painted.
        QVERIFY(shows_highlight());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(qt(form->StrEdt)->hasSelectedText());  // kept for when the window comes back
        QVERIFY(!shows_highlight());
    }

    void mouse_click_places_the_caret() {
        show_and_activate();
        // The entry is 30 pixels wide and holds one digit, so x = 25 lies to the right of the
        // text. The click must give it the focus without selecting the text, in contrast to Tab.
        QTest::mouseClick(qt(form->ChaEdt), Qt::LeftButton, {}, QPoint(25, 10));
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());
        // The field left behind keeps its selection (dropped, it would be announced), but does
        // not show it.
        QVERIFY(qt(form->StrEdt)->hasSelectedText());
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QImage image = qt(form->StrEdt)->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) QVERIFY(image.pixelColor(x, y) != highlight);
        }
    }

    void reactivation_keeps_a_placed_caret() {
        show_and_activate();
        qt(form->ChaEdt)->setText("12345");
        QTest::mouseClick(qt(form->ChaEdt), Qt::LeftButton, {}, QPoint(3, 10));
        // Where the click puts the caret depends on the font's digit widths, so the position is
        // noted here and compared later instead of being written down as a number.
        const int caret = qt(form->ChaEdt)->cursorPosition();
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // Back where it was, caret and all: the next key inserts instead of replacing the text.
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(!qt(form->ChaEdt)->hasSelectedText());
        QCOMPARE(qt(form->ChaEdt)->cursorPosition(), caret);
    }

    // The cell with the focus is framed in its text colour, on a white cell and on the lime
    // total, under a light and a dark colour scheme; leaving it takes the frame away.
    void focused_cell_is_framed_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light scheme") << false;
        QTest::newRow("dark scheme") << true;
    }
    void focused_cell_is_framed() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) {
            // The two colours are the button and the window background, from which QPalette
            // derives the others. The text colours are then set to a light grey. The form is
            // rebuilt afterwards so that it is created under the dark palette.
            QPalette scheme(QColor(0x30, 0x30, 0x30), QColor(0x24, 0x24, 0x24));
            scheme.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
            QApplication::setPalette(scheme);
            form = std::make_unique<TCalculatorForm>();
        }
        show_and_activate();
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        QCOMPARE(lime_totals(), QStringList({"Hobbit"}));

        // Black on the box's two outermost rings of pixels, all round, and nowhere while it
        // has no focus.
        const auto framed = [](QtLabel* cell) {
            const QImage image = cell->grab().toImage();
            const QColor ink = cell->palette().color(cell->foregroundRole());
            const int right = image.width() - 1;
            const int bottom = image.height() - 1;
            for (int ring = 0; ring < 2; ++ring) {
                for (int x = 0; x <= right; ++x) {
                    if (image.pixelColor(x, ring) != ink ||
                        image.pixelColor(x, bottom - ring) != ink)
                        return false;
                }
                for (int y = 0; y <= bottom; ++y) {
                    if (image.pixelColor(ring, y) != ink ||
                        image.pixelColor(right - ring, y) != ink)
                        return false;
                }
            }
            return true;
        };
        // Samples the middle of the left and of the top edge. A frame would cover both points, so
        // finding the cell's background there shows that the frame is gone.
        const auto edge_is = [](QtLabel* cell, const QColor& color) {
            const QImage image = cell->grab().toImage();
            return image.pixelColor(0, image.height() / 2) == color &&
                   image.pixelColor(image.width() / 2, 0) == color;
        };
        // Taken before the table has the focus, as the picture that the framed one must differ
        // from.
        const QImage unfocused = window()->grab().toImage();
        QVERIFY(!framed(label("HobbitSumLbl")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        QVERIFY(framed(label("HobbitSumLbl")));
        // The text on lime is black under the dark scheme as well, although that scheme's own text
        // colour is light. The frame uses the same colour.
        QCOMPARE(label("HobbitSumLbl")->palette().color(label("HobbitSumLbl")->foregroundRole()),
                 QColor(Qt::black));
        const QImage on_total = window()->grab().toImage();
        QVERIFY(on_total != unfocused);
        // Pictures are saved only if the variable names a directory; the checks do not depend on
        // them.
        if (!qEnvironmentVariableIsEmpty("KORVANE_SHOTS")) {
            on_total.save(qEnvironmentVariable("KORVANE_SHOTS") +
                          (dark ? "/focused-total-dark.png" : "/focused-total.png"));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(framed(label("HobbitChaLbl")));
        if (!qEnvironmentVariableIsEmpty("KORVANE_SHOTS")) {
            window()->grab().save(qEnvironmentVariable("KORVANE_SHOTS") +
                                  (dark ? "/focused-cell-dark.png" : "/focused-cell.png"));
        }
        QVERIFY(edge_is(label("HobbitSumLbl"), QColor(0, 255, 0)));
        QVERIFY(window()->grab().toImage() != on_total);
        // The focus moves from Hobbit's CHA to the row above, Half-elf. The cell left behind must
        // be plain white again, under either scheme.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(framed(label("HalfelfChaLbl")));
        QVERIFY(edge_is(label("HobbitChaLbl"), QColor(255, 255, 255)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        for (const char* race : race_ids) {
            // After Escape none of the 8 × 7 = 56 cells may keep a frame, including those that had
            // the focus earlier.
            for (const QString column : {"Str", "Dex", "Con", "Wis", "Int", "Cha", "Sum"}) {
                QtLabel* cell = label(race + column + "Lbl");
                QVERIFY2(edge_is(cell, background(cell)), qPrintable(cell->objectName()));
            }
        }
        QApplication::setPalette(before);
    }

    // Shift+F10 and the Menu key open the focused control's context menu with its first item
    // highlighted, so that Enter chooses it: Copy on a cell, Qt's edit menu on an entry. SUM
    // has none. (What a screen reader hears of each copy: orca_test.sh.)
    void context_menus_from_the_keyboard() {
        show_and_activate();
        set_entries({"1", "3", "1", "1", "1", "1"});
        qt(form->SumBtn)->click();
        // Opens a menu with `open`; once it is open, notes what it offers and which item is
        // highlighted, then presses Enter in it.
        struct Opened {
            QStringList items;
            QString highlighted;
        };
        // Works for menus that block the caller and for those that do not. The timer is started
        // before the menu is opened, so it fires inside a blocking menu's event loop or in the
        // wait below. If no menu opens, the result stays empty, which is what the check on SUM
        // expects.
        const auto open_and_enter = [](const std::function<void()>& open) {
            Opened opened;
            QTimer picker;
            picker.setSingleShot(true);
            QObject::connect(&picker, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;
                for (QAction* action : menu->actions()) {
                    // Menu texts carry an ampersand that marks the access key; it is removed so
                    // that they compare as plain words.
                    if (!action->isSeparator()) opened.items << action->text().remove('&');
                }
                if (menu->activeAction() != nullptr)
                    opened.highlighted = menu->activeAction()->text().remove('&');
                // Enter goes to the menu itself and chooses the highlighted item. The menu is then
                // closed if it is still the active popup, because a blocking menu would otherwise
                // keep the test waiting.
                QTest::keyClick(menu, Qt::Key_Return);
                if (QApplication::activePopupWidget() == menu) menu->close();
            });
            picker.start(50);
            open();
            // A menu opened with popup() rather than exec() is still open here.
            if (!QTest::qWaitFor([&] { return !picker.isActive(); })) opened.items << "(late)";
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
                opened.items << "(stays open)";
            return opened;
        };
        const auto shift_f10 = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        };
        // What Qt makes of the Menu key on X11 (and on every platform from Qt 6.8).
        const auto menu_key = [] {
            QWidget* focused = QApplication::focusWidget();
            const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
            QApplication::sendEvent(focused, &request);
        };

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));
        QGuiApplication::clipboard()->clear();
        // Hobbit's DEX of 3 × 2 is its whole total, hence the 6 on the clipboard. The cell must
        // have the focus again once the menu has closed.
        Opened opened = open_and_enter(shift_f10);
        QCOMPARE(opened.items, QStringList({"Copy", "Copy Table"}));
        QCOMPARE(opened.highlighted, QString("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("6"));
        QCOMPARE(QApplication::focusWidget(), label("HobbitSumLbl"));

        // The Menu key, as Qt delivers it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QGuiApplication::clipboard()->clear();
        opened = open_and_enter(menu_key);
        QCOMPARE(opened.highlighted, QString("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("0"));

        // The table's key: the whole sheet, confirmed as such.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("\tSTR\tDEX"));

        // An entry's own edit menu, its first item that can be chosen highlighted: Cut.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QCOMPARE(qt(form->StrEdt)->selectedText(), QString("1"));
        // Nothing has been typed into this entry, so there is nothing to undo and Cut is the first
        // item that can be chosen. Escape had selected the text, so Cut empties the entry and puts
        // "1" on the clipboard.
        opened = open_and_enter(shift_f10);
        QVERIFY2(opened.items.size() > 4 && opened.items.contains(opened.highlighted),
                 qPrintable(opened.items.join(", ")));
        QVERIFY(opened.highlighted.startsWith("Cut"));
        QCOMPARE(qt(form->StrEdt)->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("1"));

        // SUM has no menu: nothing opens, nothing changes.
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        opened = open_and_enter(shift_f10);
        QVERIFY(opened.items.isEmpty());
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
    }

    // A control that takes the focus is scrolled wholly into view, however it takes it, in a
    // window far smaller than its controls.
    void focus_scrolls_the_whole_control_into_view() {
        show_and_activate();
        window()->resize(220, 130);
        QTest::qWait(0);
        QVERIFY(window()->horizontalScrollBar()->isVisible());
        const auto shown_whole = [this](TControl* control) {
            // Scrolling moves the client to negative positions, so the negated position is the
            // first visible point: with the client at x = -100 the view starts at 100. The
            // viewport excludes the scroll bars, so a control hidden behind one does not count as
            // shown.
            const QRect visible(-window()->client()->pos(), window()->viewport()->size());
            const QRect bounds = widget_of(control)->geometry();
            return visible.contains(bounds);
        };
        const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
        };
        for (int i = 0; i < 6; ++i) key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), qt(form->SumBtn));
        QVERIFY(shown_whole(form->SumBtn));
        // Round to STR: its left edge shows too.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), qt(form->StrEdt));
        QVERIFY(shown_whole(form->StrEdt));
        // The STR entry begins at x = 100. Coming from SUM on the right, the view moves back just
        // far enough to show its left edge and no further.
        QCOMPARE(window()->horizontalScrollBar()->value(), 100);

        // Into the table and back: CHA shows whole, clear of the scroll bars.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        key(Qt::Key_F6);
        key(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(shown_whole(form->TrollSumLbl));
        key(Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(shown_whole(form->BarbarianStrLbl));
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), qt(form->ChaEdt));
        QVERIFY(shown_whole(form->ChaEdt));

        // A click on an entry partly out of view.
        window()->horizontalScrollBar()->setValue(qt(form->DexEdt)->x() + 10);
        QVERIFY(!shown_whole(form->DexEdt));
        QTest::mouseClick(qt(form->DexEdt), Qt::LeftButton, {}, QPoint(25, 10));
        QCOMPARE(QApplication::focusWidget(), qt(form->DexEdt));
        QVERIFY(shown_whole(form->DexEdt));
    }

    void scroll_bars_exactly_below_the_controls_extent() {
        show_and_activate();
        const QRect troll_total = qt(form->TrollSumLbl)->geometry();

        // Exactly the size the controls need. One pixel less in both directions, tested next, must
        // bring up both scroll bars without moving or shrinking a control.
        window()->resize(460, 203);
        // Lets the pending events run, so that the layout has reacted to the new size before the
        // scroll bars are checked.
        QTest::qWait(0);
        QVERIFY(!window()->horizontalScrollBar()->isVisible());
        QVERIFY(!window()->verticalScrollBar()->isVisible());

        window()->resize(459, 202);
        QTest::qWait(0);
        QVERIFY(window()->horizontalScrollBar()->isVisible());
        QVERIFY(window()->verticalScrollBar()->isVisible());
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);

        // A control gaining the focus while partly hidden is scrolled into view.
        window()->resize(300, 120);
        qt(form->StrEdt)->setFocus(Qt::TabFocusReason);
        QCOMPARE(window()->horizontalScrollBar()->value(), 0);
        qt(form->SumBtn)->setFocus(Qt::TabFocusReason);
        const QRect visible(-window()->client()->pos(), window()->viewport()->size());
        QVERIFY(visible.contains(qt(form->SumBtn)->geometry()));

        window()->resize(1000, 700);
        QTest::qWait(0);
        QVERIFY(!window()->horizontalScrollBar()->isVisible());
        // The window was scrolled to SUM before it grew. Once everything fits, the client must go
        // back to the origin, and the controls neither spread nor move to the centre.
        QCOMPARE(window()->client()->pos(), QPoint(0, 0));
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);

        window()->showMaximized();
        QTest::qWait(0);
        QCOMPARE(window()->client()->pos(), QPoint(0, 0));
        QCOMPARE(qt(form->TrollSumLbl)->geometry(), troll_total);
    }
};

// Builds two argument lists: the application gets the extended one, Qt Test the one the program
// was started with. Returns Qt Test's result, or 1 if the launcher's option was not recognised.
int main(int argc, char** argv) {
    // The launcher's -maximized reaches the application among Qt's own options.
    std::vector<char*> arguments(argv, argv + argc);
    // Arrays and not string literals, because the argument list holds pointers to writable
    // characters. They live until the end of main and so outlast the application.
    char maximized[] = "-maximized";
    char style[] = "-style=fusion";
    // Inserted right behind the program name, so the first three words are known whatever
    // arguments the tests get. The fixed style keeps the desktop's choice from affecting the look
    // that the tests compare.
    arguments.insert(arguments.begin() + 1, {maximized, style});
    // An argument list ends with a null pointer that its count leaves out. Started without
    // arguments, the list holds the program name, two options and the null: four elements and a
    // count of 3.
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    // Read as the launcher's command line: what follows is Qt Test's (-functions, a test's name).
    const std::vector<std::string_view> words(arguments.begin(), arguments.begin() + 3);
    const LaunchOptions options = parse_launch_options(words, platform_options());
    if (options.request != LaunchOptions::Request::run ||
        options.show_state != ShowState::maximized) {
        qCritical("-maximized was not read from the arguments beside Qt's");
        return 1;
    }
    // Must exist before the first widget is created, so it comes before the tests. Being declared
    // before them it is also destroyed after them, and the arguments it was given outlive it in
    // turn.
    TApplication application(count, arguments.data(), options.show_state);
    CalculatorFormTest test;
    // Gets the arguments as they came in, without the two inserted ones, which Qt Test would not
    // recognise.
    return QTest::qExec(&test, argc, argv);
}

#include "calculator_form_test.moc"
