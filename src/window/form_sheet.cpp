#include "window/form_sheet.h"

#include <stdexcept>
#include <string>

#include "window/calculator_form.h"
#include "window/calculator_form_description.h"

namespace {

struct SheetMembers {
    std::array<TEdit * TCalculatorForm::*, attributes.size()> entries{};
    std::array<std::array<TLabel * TCalculatorForm::*, attributes.size()>, races.size()> cells{};
    std::array<TLabel * TCalculatorForm::*, races.size()> totals{};
};

template <class Control>
Control* TCalculatorForm::*member_named(const std::string& name) {
    for (const ControlDescription& control : calculator_form_description) {
        if (control.name != name) continue;
        if (const auto* member = std::get_if<Control * TCalculatorForm::*>(&control.member)) {
            return *member;
        }
    }
    throw std::logic_error("the calculator window has no control " + name);
}

// The controls follow the naming scheme: race token, attribute token (or "Sum") and kind.
const SheetMembers& sheet_members() {
    static const SheetMembers members = [] {
        SheetMembers found;
        for (const auto& column : attributes) {
            found.entries[index(column.attribute)] =
                member_named<TEdit>(std::string(column.id) + "Edt");
        }
        for (const auto& row : races) {
            for (const auto& column : attributes) {
                found.cells[index(row.race)][index(column.attribute)] =
                    member_named<TLabel>(std::string(row.id) + std::string(column.id) + "Lbl");
            }
            found.totals[index(row.race)] = member_named<TLabel>(std::string(row.id) + "SumLbl");
        }
        return found;
    }();
    return members;
}

}  // namespace

TLabel& FormSheet::cell(Race race, Attribute attribute) const {
    return *(form_.*sheet_members().cells[index(race)][index(attribute)]);
}

TLabel& FormSheet::total(Race race) const {
    return *(form_.*sheet_members().totals[index(race)]);
}

std::string FormSheet::entry_text(Attribute attribute) const {
    return (form_.*sheet_members().entries[index(attribute)])->Text();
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
        const QString description = lime ? QStringLiteral("Cheapest") : QString();
        if (label.accessibleDescription() != description)
            label.setAccessibleDescription(description);
        if (lime) {
            cheapest = &label;
        } else {
            label.SetSelected(false);
        }
    }
    // Selected last: a screen reader flooded with the sheet's changes puts a selection first.
    if (cheapest != nullptr) cheapest->SetSelected(true);
}

std::string FormSheet::cheapest() const {
    for (const auto& row : races) {
        const TLabel& label = total(row.race);
        if (label.Color() != clLime) continue;
        return "Cheapest: " + std::string(without_colon(row.caption)) + ", " + label.Caption();
    }
    return {};
}

AccessibleGrid FormSheet::accessible_grid() const {
    const auto columns = attributes_in_screen_order();
    AccessibleGrid grid;
    for (const auto& column : columns) {
        grid.column_headers.push_back(
            {form_.*member_named<TLabel>(std::string(column.id) + "Lbl"), {}});
    }
    grid.column_headers.push_back({nullptr, QStringLiteral("Total")});
    for (const auto& row : races) {
        grid.row_headers.push_back(form_.*member_named<TLabel>(std::string(row.id) + "Lbl"));
        auto& line = grid.cells.emplace_back();
        for (const auto& column : columns) line.push_back(&cell(row.race, column.attribute));
        line.push_back(&total(row.race));
    }
    return grid;
}
