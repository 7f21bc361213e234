#pragma once

// The calculator window as data: one entry per control, in declaration order, with the member
// it binds, its place and size in pixels designed at 96 dpi, its initial text and its look.

#include <array>
#include <string_view>
#include <variant>

#include "window/calculator_form.h"

enum class Look {
    column_header,  // bold, left-aligned, sized to its text, window background
    row_header,     // bold, right-aligned, window background
    entry,
    button,
    cell,   // centred on white
    total,  // centred on white
};

using ControlMember = std::variant<TLabel * TCalculatorForm::*, TEdit * TCalculatorForm::*,
                                   TButton * TCalculatorForm::*>;

struct ControlDescription {
    std::string_view name;
    ControlMember member;
    int left;
    int top;
    int width;
    int height;
    std::string_view text;
    Look look;
    int tab_order;  // -1: takes no focus
    std::string_view accessible_name;
};

extern const std::array<ControlDescription, 77> calculator_form_description;
