#pragma once

// The calculator window seen as a cost sheet: entries are the edit fields' texts, cells and
// totals the labels' captions, total colours the total labels' colours. It also says what the
// sheet means to assistive technology: which total is the cheapest, and the grid as a table.

#include "platform/core/table_layout.h"
#include "sheet/cost_sheet.h"

class TCalculatorForm;
class TLabel;

class FormSheet : public CostSheet {
public:
    explicit FormSheet(TCalculatorForm& form) : form_(form) {}

    std::string entry_text(Attribute attribute) const override;
    std::string cell_text(Race race, Attribute attribute) const override;
    void set_cell_text(Race race, Attribute attribute, std::string_view text) override;
    std::string total_text(Race race) const override;
    void set_total_text(Race race, std::string_view text) override;
    void set_total_color(Race race, TColor color) override;

    // Gives the lime total the accessible description "Cheapest" and takes it from the others,
    // and makes it the selected total. Called once the computation is done: a description
    // change is announced to screen readers, so only totals whose state changed may see one.
    void describe_cheapest();

    // "Cheapest Troll, 72", "Tie for cheapest, Dwarf and Elf, 65", "Tie for cheapest, all eight
    // races, 0": the lime total's race and those tied with it, and its number, for the screen
    // reader to say after a SUM; empty when no total is lime.
    std::string cheapest() const;

    // The rows, cells and totals as one table for assistive technology: a row per race headed
    // by its caption, the columns in screen order headed by their captions, and the totals'
    // column headed "Total".
    TableLayout table_layout() const;

private:
    TLabel& cell(Race race, Attribute attribute) const;
    TLabel& total(Race race) const;

    TCalculatorForm& form_;
};
