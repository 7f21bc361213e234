#include "platform/core/focus_tooltip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "inert_controls.h"
#include "platform/core/table_layout.h"

namespace {

// One race by two attributes; beside the table, an entry and a label of the form's own.
struct Form {
    InertLabel race;
    InertLabel headers[2];
    InertLabel cells[2];
    InertLabel other;
    InertEdit entry;
    TableLayout table;

    Form() {
        table.row_headers = {&race};
        table.column_headers = {{&headers[0], {}}, {&headers[1], {}}};
        table.cells = {{&cells[0], &cells[1]}};
    }
};

TEST(FocusTooltip, ACutCellShowsItsWholeCaption) {
    const struct {
        const char* caption = nullptr;
        int text_width = 0;
        int box_width = 0;
        std::optional<std::string> shown;
    } cases[] = {
        {"2147483638", 55, 30, "2147483638"},
        {"-2147483648", 59, 60, std::nullopt},  // fits, by a pixel
        {"-800000", 31, 30, "-800000"},         // cut by a pixel
        {"4995", 30, 30, std::nullopt},         // exactly as wide as its box
        {"0", 6, 30, std::nullopt},
    };
    for (const auto& c : cases) {
        Form form;
        form.cells[1].caption = c.caption;
        form.cells[1].text_width = c.text_width;
        form.cells[1].box_width = c.box_width;
        EXPECT_EQ(focus_tooltip(form.table, &form.cells[1]), c.shown) << c.caption;
    }
}

// Only the keyboard's cell: a row header, the column headers, a label outside the table and
// an entry are never given a tooltip by the focus, cut or not.
TEST(FocusTooltip, NothingButACellOfTheTable) {
    Form form;
    for (InertLabel* label : {&form.race, &form.headers[0], &form.other, &form.cells[0]}) {
        label->caption = "Half-elf:";
        label->text_width = 45;
        label->box_width = 30;
    }
    EXPECT_EQ(focus_tooltip(form.table, &form.cells[0]), std::optional<std::string>("Half-elf:"));
    EXPECT_EQ(focus_tooltip(form.table, &form.race), std::nullopt);
    EXPECT_EQ(focus_tooltip(form.table, &form.headers[0]), std::nullopt);
    EXPECT_EQ(focus_tooltip(form.table, &form.other), std::nullopt);
    EXPECT_EQ(focus_tooltip(form.table, &form.entry), std::nullopt);
    EXPECT_EQ(focus_tooltip(form.table, nullptr), std::nullopt);
}

}  // namespace
