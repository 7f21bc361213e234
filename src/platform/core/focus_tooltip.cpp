/*
 * Narrows the focused control to a label, then to a cell of the table, then to a cut caption; the
 * first test that fails ends with no text.
 */
#include "platform/core/focus_tooltip.h"

#include "platform/core/control_measures.h"
#include "platform/core/t_controls.h"
#include "platform/core/table_layout.h"

std::optional<std::string> focus_tooltip(const TableLayout& table, const TControl* focused) {
    // A null `focused` casts to null as well.
    const auto* label = dynamic_cast<const TLabel*>(focused);
    if (label == nullptr) return std::nullopt;
    // A row header is no cell: the keyboard never stands on it.
    const std::optional<TableLayout::Place> place = table.place_of(label);
    if (!place || place->column < 0) return std::nullopt;
    if (!caption_cut(label->TextWidth(), label->BoundsRect().width)) return std::nullopt;
    return label->Caption();
}
