/*
 * Turns the six entry texts into cells, row totals and total colours, holding no results between
 * calls: each figure goes to the sheet as text and is parsed back when needed. All rows are filled
 * first, because the search for the smallest total reads every total text.
 */
#include "sheet/compute_sheet.h"

#include <cstdint>
#include <span>

#include "base/int_text.h"
#include "sheet/cost_sheet.h"

namespace {

// Two's-complement wrapping without signed overflow: work on the bit patterns.
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
    // 2147483647 + 1 gives -2147483648; the unsigned sum wraps, and C++20 defines the conversion
    // back as modular.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

void fill_row(CostSheet& sheet, Race race) {
    for (const auto& attribute : attributes) {
        const std::int32_t value = str_to_int(sheet.entry_text(attribute.attribute));
        // An entry of 10 for an Elf's Dex gives (10 - 1) * 10 = 90. An entry of 1 gives 0, and 0
        // gives a negative cell.
        const std::int32_t cell = wrap_mul(wrap_sub(value, 1), cost(race, attribute.attribute));
        sheet.set_cell_text(race, attribute.attribute, int_to_str(cell));
    }
    std::int32_t total = 0;
    for (const auto& attribute : attributes) {
        total = wrap_add(total, str_to_int(sheet.cell_text(race, attribute.attribute)));
    }
    sheet.set_total_text(race, int_to_str(total));
}

void highlight_cheapest(CostSheet& sheet) {
    for (const auto& row : races) sheet.set_total_color(row.race, clWhite);

    std::int32_t minimum = str_to_int(sheet.total_text(Race::Barbarian));
    sheet.set_total_color(Race::Barbarian, clLime);
    for (const auto& row : std::span(races).subspan(1)) {
        // An equal total is passed over, so the earlier race keeps the lime: of 90, 70, 70 the
        // second is painted and the third stays white.
        if (str_to_int(sheet.total_text(row.race)) >= minimum) continue;
        // Read the text again rather than keep the value: the sheet is the only store.
        minimum = str_to_int(sheet.total_text(row.race));
        sheet.set_total_color(row.race, clLime);
        for (const auto& other : races) {
            if (other.race != row.race) sheet.set_total_color(other.race, clWhite);
        }
    }
}

}  // namespace

void compute_sheet(CostSheet& sheet) {
    for (const auto& row : races) fill_row(sheet, row.race);
    highlight_cheapest(sheet);
}
