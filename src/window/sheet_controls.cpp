/*
 * Finds a control from its race and attribute through constant tables of pointers to members. The
 * functions ending in _member need no form; those ending in _of apply such a pointer to a form and
 * dereference the result. The tables are indexed by the enumerators' values, so their order must
 * follow Race and Attribute.
 */
#include "window/sheet_controls.h"

#include <array>

#include "window/calculator_form.h"

namespace {

using Label = TLabel* TCalculatorForm::*;

// The sheet's controls, race by race: the row header, the cells in computation order (Str Dex
// Con Int Wis Cha) and the total.
struct RowMembers {
    Label header;
    std::array<Label, attributes.size()> cells;
    Label total;
};

// Pastes the race into the member names: ROW(Elf) takes ElfLbl, ElfStrLbl to ElfChaLbl, and
// ElfSumLbl. A name the form lacks does not compile.
#define ROW(race)                                                             \
    RowMembers {                                                              \
        &TCalculatorForm::race##Lbl,                                          \
            {&TCalculatorForm::race##StrLbl, &TCalculatorForm::race##DexLbl,  \
             &TCalculatorForm::race##ConLbl, &TCalculatorForm::race##IntLbl,  \
             &TCalculatorForm::race##WisLbl, &TCalculatorForm::race##ChaLbl}, \
            &TCalculatorForm::race##SumLbl                                    \
    }

// The order is that of Race: index(Race::Elf) is 2, so Elf stands third. Two rows swapped would
// still compile, and one race's figures would land in the other's labels.
constexpr std::array<RowMembers, races.size()> rows{{ROW(Barbarian), ROW(Dwarf), ROW(Elf),
                                                     ROW(Gnome), ROW(Halfelf), ROW(Hobbit),
                                                     ROW(Human), ROW(Troll)}};

#undef ROW

// Entries and column headers, in computation order.
constexpr std::array<TEdit * TCalculatorForm::*, attributes.size()> entries{
    &TCalculatorForm::StrEdt, &TCalculatorForm::DexEdt, &TCalculatorForm::ConEdt,
    &TCalculatorForm::IntEdt, &TCalculatorForm::WisEdt, &TCalculatorForm::ChaEdt};
// INT is at 3 and WIS at 4 here, although the screen shows WIS first.
constexpr std::array<Label, attributes.size()> column_headers{
    &TCalculatorForm::StrLbl, &TCalculatorForm::DexLbl, &TCalculatorForm::ConLbl,
    &TCalculatorForm::IntLbl, &TCalculatorForm::WisLbl, &TCalculatorForm::ChaLbl};

}  // namespace

TEdit* TCalculatorForm::*entry_member(Attribute attribute) {
    return entries[index(attribute)];
}

TLabel* TCalculatorForm::*cell_member(Race race, Attribute attribute) {
    return rows[index(race)].cells[index(attribute)];
}

TLabel* TCalculatorForm::*column_header_member(Attribute attribute) {
    return column_headers[index(attribute)];
}

// The form's constness covers its pointers, not the controls they point to, so callers may change
// the control returned. The pointer is null until the form's constructor has bound it.
TEdit& entry_of(const TCalculatorForm& form, Attribute attribute) {
    return *(form.*entry_member(attribute));
}

TLabel& cell_of(const TCalculatorForm& form, Race race, Attribute attribute) {
    return *(form.*cell_member(race, attribute));
}

TLabel& total_of(const TCalculatorForm& form, Race race) {
    return *(form.*rows[index(race)].total);
}

TLabel& row_header_of(const TCalculatorForm& form, Race race) {
    return *(form.*rows[index(race)].header);
}

TLabel& column_header_of(const TCalculatorForm& form, Attribute attribute) {
    return *(form.*column_header_member(attribute));
}
