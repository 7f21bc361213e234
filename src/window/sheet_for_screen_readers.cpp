/*
 * Turns the state of the sheet's labels into what a screen reader is given. A total's lime colour
 * is the only mark of the cheapest race here, so describe_cheapest and after_sum must run after
 * the computation has painted the totals. The numbers spoken are the labels' captions, and the
 * table layout points at the same labels.
 */
#include "window/sheet_for_screen_readers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/spoken_caption.h"
#include "window/calculator_form.h"
#include "window/sheet_controls.h"

void describe_cheapest(const TCalculatorForm& form) {
    TLabel* cheapest = nullptr;
    for (const auto& row : races) {
        TLabel& label = total_of(form, row.race);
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

// A tie is said as one, although only the first of its races is lime.
std::string cheapest_announcement(const TCalculatorForm& form) {
    const TLabel* lime = nullptr;
    std::vector<std::string> tied;
    for (const auto& row : races) {
        if (total_of(form, row.race).Color() == clLime) lime = &total_of(form, row.race);
    }
    if (lime == nullptr) return {};
    // Ties are found by comparing caption texts with the lime one's, so the lime race is itself
    // among them and the list is never empty. With all entries 1 each total is 0, which gives "Tie
    // for cheapest, all eight races, 0".
    for (const auto& row : races) {
        if (total_of(form, row.race).Caption() == lime->Caption())
            tied.push_back(spoken_caption(row.caption));
    }
    std::string said = tied.size() > 1 ? "Tie for cheapest, " : "Cheapest ";
    if (tied.size() == races.size()) {
        said += "all eight races";
    } else {
        for (std::size_t i = 0; i < tied.size(); ++i) {
            // Three names read "Elf, Gnome and Troll": a comma at i = 1, "and" at i = 2, the last.
            if (i > 0) said += i + 1 == tied.size() ? " and " : ", ";
            said += tied[i];
        }
    }
    return said + ", " + lime->Caption();
}

std::string SumAnnouncements::after_sum(const TCalculatorForm& form) {
    std::string said = cheapest_announcement(form);
    if (!said.empty() && !way_in_told_) {
        way_in_told_ = true;
        said += ". F6 moves into the table and back";
    }
    return said;
}

std::string copied_announcement(std::string_view number) {
    return "Copied " + std::string(number);
}

std::string table_copied_announcement() {
    return "Copied the table";
}

// The layout holds pointers to the form's labels. Headers and cells walk the same columns, WIS
// before INT, and the total comes last in both, so the seven places of a line match the seven
// headers.
TableLayout sheet_table_layout(const TCalculatorForm& form) {
    TableLayout table;
    const auto columns = attributes_in_screen_order();
    for (const auto& column : columns) {
        table.column_headers.push_back({&column_header_of(form, column.attribute), {}});
    }
    table.column_headers.push_back({nullptr, "Total"});
    for (const auto& row : races) {
        table.row_headers.push_back(&row_header_of(form, row.race));
        auto& line = table.cells.emplace_back();
        for (const auto& column : columns)
            line.push_back(&cell_of(form, row.race, column.attribute));
        line.push_back(&total_of(form, row.race));
    }
    return table;
}
