#pragma once

// The calculator window seen as a cost sheet: entries are the edit fields' texts, cells and
// totals the labels' captions, total colours the total labels' colours.

#include "sheet/cost_sheet.h"

class TCalculatorForm;

class FormSheet : public CostSheet {
public:
    explicit FormSheet(TCalculatorForm& form) : form_(form) {}

    std::string entry_text(Attribute attribute) const override;
    std::string cell_text(Race race, Attribute attribute) const override;
    void set_cell_text(Race race, Attribute attribute, std::string_view text) override;
    std::string total_text(Race race) const override;
    void set_total_text(Race race, std::string_view text) override;
    void set_total_color(Race race, TColor color) override;

private:
    TCalculatorForm& form_;
};
