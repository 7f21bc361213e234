/*
 * Joins the texts the sheet holds at the moment of the call and computes nothing, so entries
 * changed since the last SUM do not show in it.
 */
#include "sheet/sheet_table.h"

std::string sheet_table(const CostSheet& sheet) {
    const auto columns = attributes_in_screen_order();
    std::string table;
    // The tab goes before each caption, leaving the corner field above the race names empty.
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
