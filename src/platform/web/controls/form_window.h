#pragma once

// The form's window on a page: its client area is the page's form element, its controls are
// elements on it. The page's script hands the platform the user's keys, clicks and context
// menus (the functions exported at the end of form_window.cpp, each a handler boundary that
// nothing thrown crosses); the form answers them by the rules the platform core holds: the tab
// order and its wrap, the menus' shortcuts anywhere in the form, and the table's keyboard.

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/key_modifiers.h"
#include "platform/core/t_controls.h"
#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "platform/core/table_keyboard.h"
#include "platform/core/table_layout.h"
#include "platform/web/controls/web_controls.h"

class FormWindow {
public:
    FormWindow();
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    FormWindow(FormWindow&&) = delete;
    FormWindow& operator=(FormWindow&&) = delete;

    template <class Control>
    Control* add() {
        auto control = std::make_unique<Control>();
        Control* added = control.get();
        // A cell selected (a new result's cheapest total) is where the keyboard enters next.
        if constexpr (std::is_same_v<Control, WebLabel>) {
            added->on_selected = [this] {
                if (table_keyboard_) table_keyboard_->selection_made();
            };
        }
        controls_.push_back(std::move(control));
        return added;
    }

    void set_caption(std::string_view caption);
    void set_frame(TRect frame) { frame_ = frame; }
    void set_tab_order(TControl& control, int tab_order);
    void set_popup_menu(TControl& control, TPopupMenu& menu);
    void set_table(TableLayout table);
    void loaded();
    void announce(std::string_view message);
    // The first control in the tab order takes the focus, its text selected.
    void show();

    // What the page's script reports, by element number.
    bool key(int element, FormKey key, char letter, KeyModifiers modifiers);
    void activate(int element);
    void pointed_at(int element);
    bool context_menu(int element);
    void choose_menu_item(int index);

    // The client area's size: the frame less a window's border and caption.
    TRect client_rect() const;

private:
    WebControl* control_at(int element) const;
    bool run_shortcut(char letter, KeyModifiers modifiers);
    void focus(TControl* control, bool select);
    void tab(TControl* from, bool backward);

    std::vector<std::unique_ptr<WebControl>> controls_;
    TRect frame_;
    std::vector<std::pair<int, TControl*>> tab_order_;
    std::vector<std::pair<TControl*, TPopupMenu*>> menus_;
    TableLayout table_;
    std::optional<TableKeyboard> table_keyboard_;
    // The menu open, and the control it was opened on.
    TPopupMenu* open_menu_ = nullptr;
    TControl* menu_control_ = nullptr;
};
