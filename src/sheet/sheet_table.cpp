#include "sheet/sheet_table.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

std::string_view without_colon(std::string_view caption) {
    if (caption.ends_with(':')) caption.remove_suffix(1);
    return caption;
}

std::array<AttributeInfo, attributes.size()> in_screen_order() {
    std::array<AttributeInfo, attributes.size()> columns = attributes;
    std::ranges::sort(columns, {}, &AttributeInfo::screen_column);
    return columns;
}

}  // namespace

std::string sheet_table(const CostSheet& sheet) {
    const auto columns = in_screen_order();
    std::string table;
    for (const AttributeInfo& column : columns) (table += '\t') += without_colon(column.caption);
    table += "\tTotal\n";
    for (const RaceInfo& row : races) {
        table += without_colon(row.caption);
        for (const AttributeInfo& column : columns) {
            (table += '\t') += sheet.cell_text(row.race, column.attribute);
        }
        ((table += '\t') += sheet.total_text(row.race)) += '\n';
    }
    return table;
}
