// The form and its controls, on the window.

#include "platform/core/t_form.h"

#include "platform/qt/controls/form_window.h"
#include "platform/qt/controls/qt_button.h"
#include "platform/qt/controls/qt_edit.h"
#include "platform/qt/controls/qt_label.h"
#include "platform/qt/controls/qt_text.h"

void TForm::SetCaption(std::string_view caption) {
    window_->setWindowTitle(to_qstring(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // This QRect constructor takes a width and a height, not a right and bottom edge.
    window_->set_frame(QRect(left, top, width, height));
}

TLabel* TForm::NewLabel() {
    return new QtLabel(window_->client());
}

TEdit* TForm::NewEdit() {
    return new QtEdit(window_->client());
}

TButton* TForm::NewButton() {
    return new QtButton(window_->client());
}

void TForm::SetTabOrder(TControl& control, int tab_order) {
    // The window works on Qt widgets, so the platform control is first turned into the widget
    // behind it.
    window_->set_tab_order(widget_of(&control), tab_order);
}

void TForm::SetPopupMenu(TControl& control, TPopupMenu& menu) {
    window_->set_popup_menu(widget_of(&control), menu);
}

void TForm::Loaded() {
    window_->loaded();
}

void TForm::Announce(std::string_view message) {
    window_->announce(to_qstring(message));
}

void TForm::SetAccessibleTable(TableLayout table) {
    // The check must come before the move, which hands the table's contents on; if it throws, the
    // window is not touched and keeps the layout it had.
    table.check_shape();
    window_->set_table_layout(std::move(table));
}
