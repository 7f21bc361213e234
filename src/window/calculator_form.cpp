/*
 * Builds the calculator window from the table of control descriptions and answers its SUM button
 * and copy menu. The constructor creates each control, places and dresses it, and stores it in the
 * form member its description binds; the later steps reach the controls through those members, so
 * they must follow that loop. A click on SUM wraps the form in a FormSheet, lets compute_sheet
 * read the entries and write the labels, then passes the result on to screen readers.
 */
#include "window/calculator_form.h"

#include <algorithm>
#include <string>

#include "sheet/compute_sheet.h"
#include "sheet/sheet_table.h"
#include "window/calculator_form_description.h"
#include "window/form_sheet.h"
#include "window/sheet_for_screen_readers.h"

namespace {

// The pointer is only a tag: its type picks the overload, so place can create a control from its
// template argument alone, and its value is never read.
TLabel* create(TForm& form, TLabel* /*kind*/) {
    return form.NewLabel();
}
TEdit* create(TForm& form, TEdit* /*kind*/) {
    return form.NewEdit();
}
TButton* create(TForm& form, TButton* /*kind*/) {
    return form.NewButton();
}

template <class Control>
Control* place(TForm& form, const ControlDescription& description) {
    Control* control = create(form, static_cast<Control*>(nullptr));
    control->SetName(description.name);
    control->SetBounds(description.left, description.top, description.width, description.height);
    if (!description.accessible_name.empty())
        control->SetAccessibleName(description.accessible_name);
    // A negative order marks a control that takes no focus and never reaches SetTabOrder.
    if (description.tab_order >= 0) form.SetTabOrder(*control, description.tab_order);
    return control;
}

void dress(TLabel& label, const ControlDescription& description) {
    switch (description.look) {
        case Look::column_header:
        case Look::row_header:
            label.SetBold(true);
            label.SetAlignment(description.look == Look::row_header ? TAlignment::taRightJustify
                                                                    : TAlignment::taLeftJustify);
            break;
        default:
            label.SetAlignment(TAlignment::taCenter);
            label.SetColor(clWhite);
            break;
    }
    label.SetCaption(description.text);
    label.SetAutoSize(description.look == Look::column_header);
}

void dress(TEdit& edit, const ControlDescription& description) {
    edit.SetText(description.text);
}

void dress(TButton& button, const ControlDescription& description) {
    button.SetCaption(description.text);
}

// A bold fallback font may be wider than the designed one ("Barbarian:" needs 65 pixels of the
// 60): a row header that would cut its caption grows to the left, its right edge fixed.
void widen_row_headers(const TCalculatorForm& form) {
    for (const ControlDescription& description : calculator_form_description) {
        if (description.look != Look::row_header) continue;
        TLabel* label = form.*std::get<TLabel * TCalculatorForm::*>(description.member);
        const int needed = label->TextWidth();
        const TRect bounds = label->BoundsRect();
        // The right edge stays put while the left one stops at 0: a box at 10, 60 wide, that needs
        // 65 moves to 5 with width 65, but one that needs 75 stops at 0 with width 70.
        if (needed > bounds.width) {
            const int right = bounds.left + bounds.width;
            const int left = std::max(0, right - needed);
            label->SetBounds(left, bounds.top, right - left, bounds.height);
        }
    }
}

}  // namespace

TCalculatorForm::TCalculatorForm() {
    SetCaption("Korvane Calculator");
    SetBounds(203, 103, 485, 249);

    for (const ControlDescription& description : calculator_form_description) {
        std::visit(
            [&](auto member) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                // The variant's alternative fixes Control at compile time, so place and dress
                // resolve to the overloads for a label, edit or button, and the pointer fits the
                // member without a cast.
                auto* control = place<Control>(*this, description);
                dress(*control, description);
                this->*member = control;
            },
            description.member);
    }
    SumBtn->OnClick = [this](TObject* sender) { SumBtnClick(sender); };

    // Each copy is confirmed to a screen reader, which has nothing else to say of it.
    sheet_menu_.Add("Copy", [this](TObject* /*Sender*/) {
        // A popup component that is null or no label copies nothing and announces nothing.
        if (const auto* label = dynamic_cast<const TLabel*>(sheet_menu_.PopupComponent)) {
            const std::string number = label->Caption();
            Clipboard().SetAsText(number);
            Announce(copied_announcement(number));
        }
    });
    // The whole sheet has a key of its own, shown in the menu.
    sheet_menu_.Add(
        "Copy Table",
        [this](TObject* /*Sender*/) {
            Clipboard().SetAsText(sheet_table(FormSheet(*this)));
            Announce(table_copied_announcement());
        },
        TShortCut{'C', true, true});
    for (const ControlDescription& description : calculator_form_description) {
        if (description.look != Look::cell && description.look != Look::total) continue;
        SetPopupMenu(*(this->*std::get<TLabel * TCalculatorForm::*>(description.member)),
                     sheet_menu_);
    }
    Loaded();
    widen_row_headers(*this);
    SetAccessibleTable(sheet_table_layout(*this));
}

// An entry that is no whole number makes compute_sheet throw, which skips the steps after it:
// nothing is announced, and descriptions and selection stay as they were before the click.
void TCalculatorForm::SumBtnClick(TObject* /*Sender*/) {
    FormSheet sheet(*this);
    compute_sheet(sheet);
    describe_cheapest(*this);
    // Heard where the user is, on SUM, without moving to the totals.
    Announce(sum_announcements_.after_sum(*this));
}
