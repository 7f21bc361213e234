// The window's description against the sheet's data: the screen order of the columns and the
// names said for the races and attributes come from the sheet (race_costs.h) and the platform
// core (spoken_caption); the description's places, tab orders and names must follow them, and
// the sheet's controls by race and attribute (sheet_controls.cpp) be the members it describes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/spoken_caption.h"
#include "sheet/race_costs.h"
#include "window/calculator_form_description.h"
#include "window/sheet_controls.h"

namespace {

const ControlDescription& described(std::string_view name) {
    for (const ControlDescription& control : calculator_form_description) {
        if (control.name == name) return control;
    }
    ADD_FAILURE() << "no control " << name;
    static const ControlDescription none{};
    return none;
}

std::string name_of(std::string_view race, std::string_view attribute, std::string_view kind) {
    return std::string(race) + std::string(attribute) + std::string(kind);
}

TEST(FormDescription, ColumnsStandInTheSheetsScreenOrder) {
    int previous_left = -1;
    int previous_tab = -1;
    for (const AttributeInfo& column : attributes_in_screen_order()) {
        SCOPED_TRACE(column.id);
        const ControlDescription& header = described(name_of("", column.id, "Lbl"));
        const ControlDescription& entry = described(name_of("", column.id, "Edt"));
        // A column's header, entry and cells share its left edge, and each column stands right
        // of the one before it on the screen.
        EXPECT_GT(header.left, previous_left);
        EXPECT_EQ(entry.left, header.left);
        for (const RaceInfo& row : races) {
            EXPECT_EQ(described(name_of(row.id, column.id, "Lbl")).left, header.left) << row.id;
        }
        previous_left = header.left;
        // Tab goes through the entries left to right.
        EXPECT_GT(entry.tab_order, previous_tab);
        previous_tab = entry.tab_order;
    }
    // The totals stand right of every column.
    for (const RaceInfo& row : races) {
        EXPECT_GT(described(name_of(row.id, "Sum", "Lbl")).left, previous_left) << row.id;
    }
}

// sheet_controls.cpp lists the members in the sheet's computation order, whatever the screen's:
// each is the member the description binds under the race's and the attribute's names.
TEST(FormDescription, SheetControlsAreTheDescribedMembers) {
    for (const AttributeInfo& column : attributes) {
        SCOPED_TRACE(column.id);
        using Label = TLabel* TCalculatorForm::*;
        using Edit = TEdit* TCalculatorForm::*;
        EXPECT_EQ(std::get<Label>(described(name_of("", column.id, "Lbl")).member),
                  column_header_member(column.attribute));
        EXPECT_EQ(std::get<Edit>(described(name_of("", column.id, "Edt")).member),
                  entry_member(column.attribute));
        for (const RaceInfo& row : races) {
            EXPECT_EQ(std::get<Label>(described(name_of(row.id, column.id, "Lbl")).member),
                      cell_member(row.race, column.attribute))
                << row.id;
        }
    }
}

TEST(FormDescription, NamesAreTheCaptionsAsSaid) {
    for (const AttributeInfo& column : attributes) {
        SCOPED_TRACE(column.id);
        const std::string said = spoken_caption(column.caption);
        EXPECT_EQ(described(name_of("", column.id, "Lbl")).text, column.caption);
        EXPECT_EQ(described(name_of("", column.id, "Lbl")).accessible_name, said);
        EXPECT_EQ(described(name_of("", column.id, "Edt")).accessible_name, said);
    }
    for (const RaceInfo& row : races) {
        SCOPED_TRACE(row.id);
        const std::string said = spoken_caption(row.caption);
        EXPECT_EQ(described(name_of(row.id, "", "Lbl")).text, row.caption);
        EXPECT_EQ(described(name_of(row.id, "", "Lbl")).accessible_name, said);
        EXPECT_EQ(described(name_of(row.id, "Sum", "Lbl")).accessible_name, said + " total");
        for (const AttributeInfo& column : attributes) {
            EXPECT_EQ(described(name_of(row.id, column.id, "Lbl")).accessible_name,
                      said + " " + spoken_caption(column.caption))
                << column.id;
        }
    }
}

}  // namespace
