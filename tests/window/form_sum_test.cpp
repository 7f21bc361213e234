// SUM on the window: the sheet filled, the cheapest total lime, selected and announced; a bad
// entry shown in the error box with the sheet left as SUM had written it; the error display's
// full stop and the handlers' boundary.

#include "base/exceptions.h"
#include "platform/core/handler_boundary.h"
#include "platform/qt/application/message_box_catcher.h"
#include "window/calculator_form_fixture.h"
#include "window/sheet_for_screen_readers.h"

class FormSumTest : public CalculatorFormFixture {
    Q_OBJECT

    // The totals that tell assistive technology they are selected.
    QStringList selected_totals() const {
        QStringList selected;
        for (const char* race : race_ids) {
            if (label(QString(race) + "SumLbl")->Selected()) selected << race;
        }
        return selected;
    }

private slots:
    // What a screen reader says after SUM: no colon it would read out, and a tie as a tie
    // (the lime total stays the first of the tied ones).
    void announcement_names_the_cheapest_or_the_tie_data() {
        QTest::addColumn<QStringList>("entries");  // Str Dex Con Int Wis Cha
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("lime");
        QTest::newRow("one") << QStringList{"4", "1", "1", "1", "1", "1"} << "Cheapest Troll, 12"
                             << "Troll";
        QTest::newRow("two") << QStringList{"1", "1", "1", "1", "2", "1"}
                             << "Tie for cheapest, Elf and Gnome, 5"
                             << "Elf";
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
        QCOMPARE(QString::fromStdString(cheapest_announcement(*form)), QString());
        set_entries(entries);
        form->SumBtnClick(form->SumBtn);
        QCOMPARE(QString::fromStdString(cheapest_announcement(*form)), said);
        QCOMPARE(lime_totals(), QStringList{lime});
    }

    // The way into the table is told with the first result of a run, and only then: before
    // any SUM there is nothing to say, and a later SUM says its result alone.
    void first_result_says_how_to_reach_the_table() {
        SumAnnouncements announcements;
        QCOMPARE(QString::fromStdString(announcements.after_sum(*form)), QString());
        const struct {
            QStringList entries;
            const char* said = nullptr;
        } runs[] = {{{"4", "1", "1", "1", "1", "1"},
                     "Cheapest Troll, 12. F6 moves into the table and back"},
                    {{"1", "1", "1", "1", "2", "1"}, "Tie for cheapest, Elf and Gnome, 5"},
                    {{"4", "1", "1", "1", "1", "1"}, "Cheapest Troll, 12"}};
        for (const auto& run : runs) {
            set_entries(run.entries);
            form->SumBtnClick(form->SumBtn);
            QCOMPARE(QString::fromStdString(announcements.after_sum(*form)), QString(run.said));
        }
    }

    void sum_fills_the_sheet_and_highlights_the_cheapest() {
        show_and_activate();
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
        int boxes = -1;
        catch_message_box([] { call_handler([] { throw EAbort("quietly"); }); }, &boxes);
        QCOMPARE(boxes, 0);
        const auto shown =
            catch_message_box([] { call_handler([] { throw EConvertError("bad"); }); });
        QVERIFY(shown.has_value());
        QCOMPARE(shown->text, QString("bad."));
    }
};

int main(int argc, char** argv) {
    return run_calculator_form_test<FormSumTest>(argc, argv);
}

#include "form_sum_test.moc"
