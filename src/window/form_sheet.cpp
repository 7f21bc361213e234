/*
 * Forwards each sheet call to the matching control and keeps no copy, so a read returns what the
 * window holds at that moment and a write goes straight to its label. The form's controls must
 * already be bound.
 */
#include "window/form_sheet.h"

#include <string>

#include "window/calculator_form.h"
#include "window/sheet_controls.h"

// The text is handed on as typed; converting it, and failing on a bad one, is left to the
// computation.
std::string FormSheet::entry_text(Attribute attribute) const {
    return entry_of(form_, attribute).Text();
}

std::string FormSheet::cell_text(Race race, Attribute attribute) const {
    return cell_of(form_, race, attribute).Caption();
}

void FormSheet::set_cell_text(Race race, Attribute attribute, std::string_view text) {
    cell_of(form_, race, attribute).SetCaption(text);
}

std::string FormSheet::total_text(Race race) const {
    return total_of(form_, race).Caption();
}

void FormSheet::set_total_text(Race race, std::string_view text) {
    total_of(form_, race).SetCaption(text);
}

void FormSheet::set_total_color(Race race, TColor color) {
    total_of(form_, race).SetColor(color);
}
