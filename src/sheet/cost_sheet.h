#pragma once

// The texts and colours the computation works on: six entries, 48 cells, eight totals and
// their colours. Cells and totals hold their values only as text; the computation reads them
// back when it needs a value again. The window is the sheet in the running program.

#include <string>
#include <string_view>

#include "base/colors.h"
#include "sheet/race_costs.h"

class CostSheet {
public:
    virtual ~CostSheet() = default;

    virtual std::string entry_text(Attribute attribute) const = 0;

    virtual std::string cell_text(Race race, Attribute attribute) const = 0;
    virtual void set_cell_text(Race race, Attribute attribute, std::string_view text) = 0;

    virtual std::string total_text(Race race) const = 0;
    virtual void set_total_text(Race race, std::string_view text) = 0;
    virtual void set_total_color(Race race, TColor color) = 0;

protected:
    CostSheet() = default;
    CostSheet(const CostSheet&) = default;
    CostSheet& operator=(const CostSheet&) = default;
    CostSheet(CostSheet&&) = default;
    CostSheet& operator=(CostSheet&&) = default;
};
