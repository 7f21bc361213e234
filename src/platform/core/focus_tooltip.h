#pragma once

// The mouse finds a number cut by its cell whole in the cell's tooltip; a keyboard user in the
// table, who has no pointer on the cell, gets the same tooltip beside the cell with the focus.
// Each platform asks whenever the focus moves (and shows the text, or hides the tooltip).

#include <optional>
#include <string>

class TControl;
struct TableLayout;

// What the keyboard's tooltip shows while `focused` (one of the form's controls, or null) has
// the focus: the whole caption of a cell of `table` that its box cuts (caption_cut); for any
// other control, or a caption that fits, nothing.
std::optional<std::string> focus_tooltip(const TableLayout& table, const TControl* focused);
