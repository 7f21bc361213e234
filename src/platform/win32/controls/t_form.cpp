// The form and its controls, on the window.

#include "platform/core/t_form.h"

#include <windows.h>

#include "platform/core/t_menus.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_button.h"
#include "platform/win32/controls/win32_edit.h"
#include "platform/win32/controls/win32_label.h"

void TForm::SetCaption(std::string_view caption) {
    window_->set_caption(widen(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    window_->set_frame({left, top, width, height});
}

// The window makes the label and keeps ownership of it, so the caller must not delete the pointer,
// which lasts as long as the window object. NewEdit and NewButton work the same way.
TLabel* TForm::NewLabel() {
    return window_->add<Win32Label>();
}

TEdit* TForm::NewEdit() {
    return window_->add<Win32Edit>();
}

TButton* TForm::NewButton() {
    return window_->add<Win32Button>();
}

void TForm::SetTabOrder(TControl& control, int tab_order) {
    // TControl and Win32Control are separate bases of a control, so this cast crosses from one to
    // the other; a control that is not a Win32Control makes it throw std::bad_cast.
    window_->set_tab_order(dynamic_cast<Win32Control&>(control), tab_order);
}

void TForm::SetPopupMenu(TControl& control, TPopupMenu& menu) {
    window_->set_popup_menu(dynamic_cast<FormItem&>(control), menu);
}

void TForm::Loaded() {
    window_->loaded();
}

// Through the form's UI Automation, once a client has asked for it.
void TForm::Announce(std::string_view message) {
    window_->announce(widen(message));
}

void TForm::SetAccessibleTable(TableLayout table) {
    // The shape is checked first, because the move on the next line gives the table's contents
    // away.
    table.check_shape();
    window_->set_table_layout(std::move(table));
}
