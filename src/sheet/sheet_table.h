#pragma once

// The sheet as tab-separated text, as spreadsheets paste it: a header row with the attribute
// captions in screen order and "Total", then one row per race with its caption, its six cells
// in screen order and its total. Captions lose their trailing colon; every row ends in "\n".

#include <string>

#include "sheet/cost_sheet.h"

std::string sheet_table(const CostSheet& sheet);
