// The form and its controls, on the page.

#include "platform/core/t_form.h"

#include "platform/web/controls/form_window.h"

// Creating the window also makes it the one that receives the page's events.
TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view caption) {
    window_->set_caption(caption);
}

// Only stored for now; the client size reaches the page in Loaded().
void TForm::SetBounds(int left, int top, int width, int height) {
    window_->set_frame({left, top, width, height});
}

// The window owns the label, so the pointer is valid until the form is destroyed and must not be
// deleted.
TLabel* TForm::NewLabel() {
    return window_->add<WebLabel>();
}

TEdit* TForm::NewEdit() {
    return window_->add<WebEdit>();
}

TButton* TForm::NewButton() {
    return window_->add<WebButton>();
}

void TForm::SetTabOrder(TControl& control, int tab_order) {
    window_->set_tab_order(control, tab_order);
}

void TForm::SetPopupMenu(TControl& control, TPopupMenu& menu) {
    window_->set_popup_menu(control, menu);
}

void TForm::Loaded() {
    window_->loaded();
}

void TForm::Announce(std::string_view message) {
    window_->announce(message);
}

void TForm::SetAccessibleTable(TableLayout table) {
    // Checked before the move, as set_table() indexes headers and cells by the table's own counts.
    table.check_shape();
    window_->set_table(std::move(table));
}
