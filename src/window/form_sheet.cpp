#include "window/form_sheet.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "window/calculator_form.h"

namespace {

using Label = TLabel* TCalculatorForm::*;

// The sheet's controls, race by race: the row header, the cells in computation order (Str Dex
// Con Int Wis Cha) and the total.
struct RowMembers {
    Label header;
    std::array<Label, attributes.size()> cells;
    Label total;
};

#define ROW(race)                                                             \
    RowMembers {                                                              \
        &TCalculatorForm::race##Lbl,                                          \
            {&TCalculatorForm::race##StrLbl, &TCalculatorForm::race##DexLbl,  \
             &TCalculatorForm::race##ConLbl, &TCalculatorForm::race##IntLbl,  \
             &TCalculatorForm::race##WisLbl, &TCalculatorForm::race##ChaLbl}, \
            &TCalculatorForm::race##SumLbl                                    \
    }

constexpr std::array<RowMembers, races.size()> rows{{ROW(Barbarian), ROW(Dwarf), ROW(Elf),
                                                     ROW(Gnome), ROW(Halfelf), ROW(Hobbit),
                                                     ROW(Human), ROW(Troll)}};

#undef ROW

// Entries and column headers, in computation order.
constexpr std::array<TEdit * TCalculatorForm::*, attributes.size()> entries{
    &TCalculatorForm::StrEdt, &TCalculatorForm::DexEdt, &TCalculatorForm::ConEdt,
    &TCalculatorForm::IntEdt, &TCalculatorForm::WisEdt, &TCalculatorForm::ChaEdt};
constexpr std::array<Label, attributes.size()> column_headers{
    &TCalculatorForm::StrLbl, &TCalculatorForm::DexLbl, &TCalculatorForm::ConLbl,
    &TCalculatorForm::IntLbl, &TCalculatorForm::WisLbl, &TCalculatorForm::ChaLbl};

}  // namespace

TLabel& FormSheet::cell(Race race, Attribute attribute) const {
    return *(form_.*rows[index(race)].cells[index(attribute)]);
}

TLabel& FormSheet::total(Race race) const {
    return *(form_.*rows[index(race)].total);
}

std::string FormSheet::entry_text(Attribute attribute) const {
    return (form_.*entries[index(attribute)])->Text();
}

std::string FormSheet::cell_text(Race race, Attribute attribute) const {
    return cell(race, attribute).Caption();
}

void FormSheet::set_cell_text(Race race, Attribute attribute, std::string_view text) {
    cell(race, attribute).SetCaption(text);
}

std::string FormSheet::total_text(Race race) const {
    return total(race).Caption();
}

void FormSheet::set_total_text(Race race, std::string_view text) {
    total(race).SetCaption(text);
}

void FormSheet::set_total_color(Race race, TColor color) {
    total(race).SetColor(color);
}

void FormSheet::describe_cheapest() {
    TLabel* cheapest = nullptr;
    for (const auto& row : races) {
        TLabel& label = total(row.race);
        const bool lime = label.Color() == clLime;
        const std::string description = lime ? "Cheapest" : "";
        if (label.AccessibleDescription() != description)
            label.SetAccessibleDescription(description);
        if (lime) {
            cheapest = &label;
        } else {
            label.SetSelected(false);
        }
    }
    // Selected last: a screen reader flooded with the sheet's changes puts a selection first.
    if (cheapest != nullptr) cheapest->SetSelected(true);
}

// No colon: a screen reader at its usual punctuation level would read it out. A tie is said as
// one, although only the first of its races is lime.
std::string FormSheet::cheapest() const {
    const TLabel* lime = nullptr;
    std::vector<std::string_view> tied;
    for (const auto& row : races) {
        if (total(row.race).Color() == clLime) lime = &total(row.race);
    }
    if (lime == nullptr) return {};
    for (const auto& row : races) {
        if (total(row.race).Caption() == lime->Caption())
            tied.push_back(without_colon(row.caption));
    }
    std::string said = tied.size() > 1 ? "Tie for cheapest, " : "Cheapest ";
    if (tied.size() == races.size()) {
        said += "all eight races";
    } else {
        for (std::size_t i = 0; i < tied.size(); ++i) {
            if (i > 0) said += i + 1 == tied.size() ? " and " : ", ";
            said += tied[i];
        }
    }
    return said + ", " + lime->Caption();
}

TableLayout FormSheet::table_layout() const {
    TableLayout table;
    const auto columns = attributes_in_screen_order();
    for (const auto& column : columns) {
        table.column_headers.push_back({form_.*column_headers[index(column.attribute)], {}});
    }
    table.column_headers.push_back({nullptr, "Total"});
    for (const auto& row : races) {
        table.row_headers.push_back(form_.*rows[index(row.race)].header);
        auto& line = table.cells.emplace_back();
        for (const auto& column : columns) line.push_back(&cell(row.race, column.attribute));
        line.push_back(&total(row.race));
    }
    return table;
}
