#include "platform/core/table_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inert_controls.h"

namespace {

using Place = TableLayout::Place;

// Two entries (STR and DEX) and a table of three races by two attributes and a total, as the
// form has it; the keyboard's answers are carried out on a focus of its own.
struct Form {
    InertEdit str;
    InertEdit dex;
    InertLabel row_headers[3];
    InertLabel str_header;
    InertLabel dex_header;
    InertLabel cells[3][3];
    TableLayout table;
    TableKeyboard keyboard{table};
    TControl* focus = &str;

    Form() {
        str_header.caption = "STR";
        dex_header.caption = "DEX";
        table.column_headers = {{&str_header, {}}, {&dex_header, {}}, {nullptr, "Total"}};
        for (int row = 0; row < 3; ++row) {
            table.row_headers.push_back(&row_headers[row]);
            table.cells.emplace_back();
            for (auto& cell : cells[row]) table.cells.back().push_back(&cell);
        }
    }

    TableKeyAnswer press(FormKey key, KeyModifiers modifiers = {}) {
        TableKeyAnswer answer = keyboard.key(key, modifiers, focus);
        if (answer.cell) focus = &cells[answer.cell->row][answer.cell->column];
        if (answer.control != nullptr) focus = answer.control;
        return answer;
    }

    const TControl* cell(int row, int column) const { return &cells[row][column]; }
};

struct Step {
    FormKey key;
    KeyModifiers modifiers;
    bool handled;
    std::string focus;  // "STR", "DEX" or "row,column", after the step
    std::string announcement = {};
};

std::string where(const Form& form) {
    if (form.focus == &form.str) return "STR";
    if (form.focus == &form.dex) return "DEX";
    const auto place = form.keyboard.cell_place(form.focus);
    if (!place) return "elsewhere";
    return std::to_string(place->row) + "," + std::to_string(place->column);
}

constexpr KeyModifiers ctrl{true, false, false};
constexpr KeyModifiers shift{false, true, false};
constexpr KeyModifiers alt{false, false, true};

void run(const char* name, TControl* (*start)(Form&), const std::vector<Step>& steps) {
    Form form;
    form.focus = start(form);
    int number = 0;
    for (const Step& step : steps) {
        const TableKeyAnswer answer = form.press(step.key, step.modifiers);
        EXPECT_EQ(answer.handled, step.handled) << name << ", step " << number;
        EXPECT_EQ(where(form), step.focus) << name << ", step " << number;
        EXPECT_EQ(answer.announcement, step.announcement) << name << ", step " << number;
        ++number;
    }
}

TControl* from_str(Form& form) {
    return &form.str;
}
TControl* from_dex(Form& form) {
    return &form.dex;
}

TEST(TableKeyboard, F6InAndOutAndTheMoves) {
    using enum FormKey;
    run("in, about, out", from_str,
        {
            {f6, {}, true, "0,0", "STR column"},
            {right, {}, true, "0,1"},
            {down, {}, true, "1,1"},
            {end, {}, true, "1,2"},
            {right, {}, true, "1,2"},  // the edge stops it
            {home, {}, true, "1,0"},
            {end, ctrl, true, "2,2"},
            {down, {}, true, "2,2"},
            {home, ctrl, true, "0,0"},
            {up, ctrl, false, "0,0"},  // Ctrl with an arrow is the window's
            {escape, {}, true, "STR"},
        });
    run("back where it last left, F6 out", from_dex,
        {
            {f6, {}, true, "0,0", "STR column"},
            {right, {}, true, "0,1"},
            {f6, {}, true, "DEX"},
            {f6, {}, true, "0,1", "DEX column"},
        });
    run("keys outside the table are not its own", from_str,
        {
            {right, {}, false, "STR"},
            {escape, {}, false, "STR"},
            {tab, {}, false, "STR"},
            {home, ctrl, false, "STR"},
        });
}

TEST(TableKeyboard, ModifiersThatTurnAKeyIntoAnother) {
    using enum FormKey;
    run("F6 and Escape only alone, a move only alone or with Ctrl", from_str,
        {
            {f6, alt, false, "STR"},
            {f6, ctrl, false, "STR"},
            {f6, shift, false, "STR"},
            {f6, {}, true, "0,0", "STR column"},
            {right, shift, false, "0,0"},
            {right, alt, false, "0,0"},
            {end, {true, true, false}, false, "0,0"},
            {escape, shift, false, "0,0"},
            {escape, ctrl, false, "0,0"},
            {f6, alt, false, "0,0"},
            {escape, {}, true, "STR"},
        });
}

// Tab and Shift+Tab on a cell go on from the control the table was entered from: the answer
// focuses it and leaves the key to the tab order.
TEST(TableKeyboard, TabGoesOnFromWhereTheTableWasEntered) {
    using enum FormKey;
    run("Tab", from_dex,
        {
            {f6, {}, true, "0,0", "STR column"},
            {down, {}, true, "1,0"},
            {tab, {}, false, "DEX"},
        });
    run("Shift+Tab", from_str,
        {
            {f6, {}, true, "0,0", "STR column"},
            {tab, shift, false, "STR"},
        });
    run("Ctrl+Tab is not Tab", from_str,
        {
            {f6, {}, true, "0,0", "STR column"},
            {tab, ctrl, false, "0,0"},
        });
}

TEST(TableKeyboard, ANewResultIsWhereTheNextVisitStarts) {
    using enum FormKey;
    Form form;
    form.press(f6);
    form.press(right);
    form.press(f6);
    // SUM selects the cheapest total, here the third race's.
    form.cells[2][2].selected = true;
    form.keyboard.selection_made();
    TableKeyAnswer answer = form.press(f6);
    EXPECT_EQ(answer.cell, (Place{2, 2}));
    EXPECT_EQ(answer.announcement, "Total column");
    // Moved away and left: the next visit is back where it left, the selection being old.
    form.press(up);
    form.press(escape);
    answer = form.press(f6);
    EXPECT_EQ(answer.cell, (Place{1, 2}));
    // A selection made before the first visit is where the first visit starts.
    Form fresh;
    fresh.cells[1][2].selected = true;
    fresh.keyboard.selection_made();
    EXPECT_EQ(fresh.press(f6).cell, (Place{1, 2}));
}

TEST(TableKeyboard, RowHeadersAndAnEmptyTableAreNotPlacesToMove) {
    using enum FormKey;
    Form form;
    form.focus = &form.row_headers[1];
    EXPECT_FALSE(form.keyboard.cell_place(form.focus));
    EXPECT_FALSE(form.press(right).handled);
    EXPECT_EQ(form.keyboard.cell_place(form.cell(1, 2)), (Place{1, 2}));

    TableLayout empty;
    TableKeyboard keyboard(empty);
    InertEdit entry;
    const TableKeyAnswer answer = keyboard.key(f6, {}, &entry);
    EXPECT_TRUE(answer.handled);
    EXPECT_FALSE(answer.cell);
    EXPECT_EQ(answer.control, nullptr);
}

}  // namespace
