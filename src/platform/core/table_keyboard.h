#pragma once

// The keyboard's way into, through and out of a form's table of labels, the same on every
// platform. F6 enters the table: at the cell a new result selected since the last visit (the
// cheapest total), else where it last left, else the first; it says the column it lands in,
// which a screen reader leaves out when it reads the row. In the table, F6 or Escape go back
// to the control it was entered from, Tab and Shift+Tab go on from that control, and the
// arrows, Home and End move (table_navigation.h). F6 and Escape count only without modifiers;
// a move only alone or with Ctrl.
//
// The platform maps its keys to FormKey, then does what the answer says: focuses (and scrolls
// to) a cell or a control, and announces.

#include <optional>
#include <string>

#include "platform/core/key_modifiers.h"
#include "platform/core/table_layout.h"
#include "platform/core/table_navigation.h"

class TControl;

struct TableKeyAnswer {
    bool handled = false;  // the key is used up; otherwise it goes on as it would have
    std::optional<TableLayout::Place> cell;  // give this cell the focus, wholly in view
    TControl* control = nullptr;             // give this control the focus (before the key goes on)
    std::string announcement;                // for a screen reader to say
};

class TableKeyboard {
public:
    // The table is the form's, and outlives this.
    explicit TableKeyboard(const TableLayout& table) : table_(table) {}

    // `key` pressed with `modifiers` while `focused` (one of the form's controls, or null) has
    // the focus.
    TableKeyAnswer key(FormKey key, KeyModifiers modifiers, TControl* focused);

    // A cell was selected (a new result's cheapest total): the next visit starts there.
    void selection_made() { selection_since_visit_ = true; }

    // The cell `focused` is, if it is one (a row header is not).
    std::optional<TableLayout::Place> cell_place(const TControl* focused) const;

private:
    TableKeyAnswer toggle(TControl* focused, bool in_table);

    const TableLayout& table_;
    TControl* entered_from_ = nullptr;
    TableLayout::Place place_{0, 0};
    bool selection_since_visit_ = false;
};
