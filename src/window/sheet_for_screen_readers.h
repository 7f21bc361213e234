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

// What a screen reader is told once a copy is on the clipboard: "Copied 72" for a number,
// "Copied the table" for the whole sheet.
std::string copied_announcement(std::string_view number);
std::string table_copied_announcement();

// The rows, cells and totals as one table: a row per race headed by its caption, the columns
// in screen order headed by their captions, and the totals' column headed "Total".
TableLayout sheet_table_layout(const TCalculatorForm& form);
