#pragma once

// The calculator window's controls that make up the sheet, by race and attribute: the typed
// members, found without looking names up.

#include "sheet/race_costs.h"

class TCalculatorForm;
class TEdit;
class TLabel;

// The members themselves, which the window's description binds by name; a test holds the two
// together.
TEdit* TCalculatorForm::*entry_member(Attribute attribute);
TLabel* TCalculatorForm::*cell_member(Race race, Attribute attribute);
TLabel* TCalculatorForm::*column_header_member(Attribute attribute);

TEdit& entry_of(const TCalculatorForm& form, Attribute attribute);
TLabel& cell_of(const TCalculatorForm& form, Race race, Attribute attribute);
TLabel& total_of(const TCalculatorForm& form, Race race);
TLabel& row_header_of(const TCalculatorForm& form, Race race);
TLabel& column_header_of(const TCalculatorForm& form, Attribute attribute);
