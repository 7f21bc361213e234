#pragma once

// What the sheet on the calculator window means to a screen reader: which total is the
// cheapest, what to say after a SUM, and the grid as one table.

#include <string>
#include <string_view>

#include "platform/core/table_layout.h"

class TCalculatorForm;

// Gives the lime total the accessible description "Cheapest" and takes it from the others,
// and makes it the selected total. Called once the computation is done: a description change
// is announced to screen readers, so only totals whose state changed may see one.
void describe_cheapest(const TCalculatorForm& form);

// "Cheapest Troll, 72", or "Tie for cheapest, Elf and Gnome, 5": said after a SUM; empty when
// no total is lime.
std::string cheapest_announcement(const TCalculatorForm& form);

// What is said after each SUM of a run: its result and, with the first result, how the keyboard
// reaches the table ("Cheapest Troll, 72. F6 moves into the table and back"). Tab never
// reaches the cells, and not every screen reader says a window's description (Orca 48 does
// not), so the way in is told where every one of them listens, once; later results are said
// alone.
class SumAnnouncements {
public:
    // What to say now that a SUM is done; empty, and nothing told, when no total is lime.
    std::string after_sum(const TCalculatorForm& form);

private:
    bool way_in_told_ = false;
};

// What a screen reader is told once a copy is on the clipboard: "Copied 72" for a number,
// "Copied the table" for the whole sheet.
std::string copied_announcement(std::string_view number);
std::string table_copied_announcement();

// The rows, cells and totals as one table: a row per race headed by its caption, the columns
// in screen order headed by their captions, and the totals' column headed "Total".
TableLayout sheet_table_layout(const TCalculatorForm& form);
