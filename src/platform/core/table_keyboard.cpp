/*
 * Decides what a key press means for the table and returns it as an answer; giving the focus is
 * left to the caller. key() first asks cell_place() whether the focus is in the table, then sends
 * F6 and Escape to toggle() and the movement keys through table_navigation. Between calls it keeps
 * the current cell, the control to go back to and whether a selection awaits a visit.
 */
#include "platform/core/table_keyboard.h"

#include <utility>

#include "platform/core/t_controls.h"
#include "platform/core/table_navigation.h"

namespace {

TableKeyAnswer used_up() {
    TableKeyAnswer answer;
    answer.handled = true;
    return answer;
}

TableKeyAnswer to_cell(TableLayout::Place place, std::string announcement = {}) {
    TableKeyAnswer answer = used_up();
    answer.cell = place;
    answer.announcement = std::move(announcement);
    return answer;
}

// To `control`; the key used up, or left to go on from there.
TableKeyAnswer to_control(TControl* control, bool handled) {
    TableKeyAnswer answer;
    answer.handled = handled;
    answer.control = control;
    return answer;
}

}  // namespace

std::optional<TableLayout::Place> TableKeyboard::cell_place(const TControl* focused) const {
    const auto* label = dynamic_cast<const TLabel*>(focused);
    if (label == nullptr) return std::nullopt;
    // A row header is found too, with column -1, and is turned away: F6 pressed there enters the
    // table instead of leaving it.
    const std::optional<TableLayout::Place> place = table_.place_of(label);
    if (!place || place->column < 0) return std::nullopt;
    return place;
}

TableKeyAnswer TableKeyboard::key(FormKey key, KeyModifiers modifiers, TControl* focused) {
    const bool in_table = cell_place(focused).has_value();
    if (key == FormKey::f6) {
        if (!modifiers.none()) return {};
        return toggle(focused, in_table);
    }
    if (!in_table) return {};
    if (key == FormKey::escape) {
        if (!modifiers.none()) return {};
        return toggle(focused, in_table);
    }
    if (key == FormKey::tab) {
        // Shift+Tab too; the key goes on, from the control the table was entered from.
        if (modifiers.control || modifiers.alt) return {};
        // Unhandled on purpose: the control gets the focus first, then Tab moves on from it.
        return to_control(entered_from_, false);
    }
    if (modifiers.shift || modifiers.alt) return {};
    const std::optional<TableMove> move = table_move_for(key, modifiers.control);
    if (!move) return {};
    // Stored as well as answered, since the next move starts here and a later visit returns here.
    // At an edge the place stays the same and the key is still used up.
    place_ = moved_in_table(table_.row_count(), table_.column_count(), place_, *move);
    return to_cell(place_);
}

TableKeyAnswer TableKeyboard::toggle(TControl* focused, bool in_table) {
    // Without cells there is nowhere to go, so F6 is swallowed and the focus stays.
    if (table_.row_count() == 0 || table_.column_count() == 0) return used_up();
    if (in_table) return to_control(entered_from_, true);
    entered_from_ = focused;
    // A new result: its selected cell, the cheapest total, rather than the cell last left.
    const std::optional<TableLayout::Place> selected =
        selection_since_visit_ ? table_.selected_place() : std::nullopt;
    // Cleared once read, so that a selection decides one entry only; the next F6 returns to the
    // cell last left.
    selection_since_visit_ = false;
    place_ = table_entry_place(table_.row_count(), table_.column_count(), selected, place_);
    return to_cell(place_, table_.entered_column(place_.column));
}
