/*
 * Implements CostSheet on plain arrays, so that a test can run the computation without a window.
 * The overridden methods put a line in the log and then read or write the arrays, which are
 * indexed by index() of the race and the attribute. Tests reach the public arrays directly, and
 * such accesses leave no line in the log.
 */
#pragma once

// An in-memory sheet that starts as the window does (costs, their row sums, all white) and
// logs every operation the computation makes on it, in order.

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "base/int_text.h"
#include "sheet/cost_sheet.h"

class RecordingSheet : public CostSheet {
public:
    // Entries of 1 beside cells that show the costs are the starting state, not a computed one: a
    // run with these entries would write 0 into the cells.
    explicit RecordingSheet(std::array<std::string, 6> entry_texts = {"1", "1", "1", "1", "1", "1"})
        : entries(std::move(entry_texts)) {
        for (const auto& row : races) {
            const auto& costs = RaceCosts[index(row.race)];
            for (const auto& column : attributes) {
                cells[index(row.race)][index(column.attribute)] =
                    int_to_str(costs[index(column.attribute)]);
            }
            totals[index(row.race)] = int_to_str(std::accumulate(costs.begin(), costs.end(), 0));
        }
        colors.fill(clWhite);
    }

    std::string entry_text(Attribute attribute) const override {
        log.push_back("entry " + id(attribute));
        return entries[index(attribute)];
    }
    std::string cell_text(Race race, Attribute attribute) const override {
        log.push_back("cell " + id(race) + id(attribute));
        return cells[index(race)][index(attribute)];
    }
    void set_cell_text(Race race, Attribute attribute, std::string_view text) override {
        log.push_back("set cell " + id(race) + id(attribute) + " " + std::string(text));
        cells[index(race)][index(attribute)] = text;
    }
    std::string total_text(Race race) const override {
        log.push_back("total " + id(race));
        return totals[index(race)];
    }
    void set_total_text(Race race, std::string_view text) override {
        log.push_back("set total " + id(race) + " " + std::string(text));
        totals[index(race)] = text;
    }
    void set_total_color(Race race, TColor color) override {
        // Whatever is not clLime is logged as white; the colour itself is stored unchanged.
        log.push_back("color " + id(race) + (color == clLime ? " lime" : " white"));
        colors[index(race)] = color;
    }

    std::array<std::string, 6> entries;
    std::array<std::array<std::string, 6>, 8> cells;
    std::array<std::string, 8> totals;
    std::array<TColor, 8> colors{};
    // Mutable because the const getters log their reads too.
    mutable std::vector<std::string> log;

private:
    static std::string id(Race race) { return std::string(races[index(race)].id); }
    static std::string id(Attribute attribute) {
        return std::string(attributes[index(attribute)].id);
    }
};
