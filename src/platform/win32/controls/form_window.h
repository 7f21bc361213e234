#pragma once

// TForm's window on Windows: an ordinary resizable top-level window whose controls sit at fixed
// places on its client area and scroll together, with the window's own scroll bars, when the
// client area is smaller than their extent. The entries and the button are system controls,
// child windows; the labels have no window: the form paints them (Win32Label), gives each a
// tooltip tool of its own rectangle, and finds the one under a right click. The window font is "MS
// Sans Serif" at 11 pixels per 96 dpi; Loaded() rescales the places once by the font's measured
// line height, and again when the window moves to a screen of another density.
//
// Keys work as in a dialog box (IsDialogMessage): Tab and Shift+Tab follow the tab order and
// wrap, an entry reached by Tab selects its text, Enter and Space click a focused button, and
// Enter or Escape in an entry do nothing, without a beep. A focused push button is the default
// button, drawn so, however the focus came to it (the dialog keys make it so only for Tab).
// Shift+F10 and the Menu key open the focused control's context menu (an entry's is the
// system's edit menu) with its first item that can be chosen highlighted.
//
// The table of labels (TableLayout) takes the keyboard outside the tab order, as on Linux, by
// the platform core's rules (table_navigation.h): F6 moves the focus to a cell, the arrow keys,
// Home and End (with Ctrl, of the whole table) move it from cell to cell, F6 or Escape take it
// back to the control it came from, and Tab and Shift+Tab go on from that control. The focused
// cell is the form's: the form window itself holds the keyboard focus while a cell is current,
// and paints the cell's frame; the cell's cut number shows whole in a tooltip just below it,
// and UI Automation and MSAA clients hear the focus move from cell to cell.
//
// The window and its controls are made once, when the form is loaded; a failure is kept, never
// retried, and the application reports it. When the window is destroyed its handles and its
// controls' are cleared: the system may give them to other windows.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/t_controls.h"
#include "platform/core/table_keyboard.h"
#include "platform/core/table_layout.h"

class FormAccessible;
class FormAutomation;
class FormItem;
class TPopupMenu;
class Win32Control;
class Win32Label;

class FormWindow {
public:
    FormWindow();
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    FormWindow(FormWindow&&) = delete;
    FormWindow& operator=(FormWindow&&) = delete;

    // The window once made (when the form is loaded), or none.
    HWND handle() const { return hwnd_; }
    // The tooltips' window once made (when the mouse first moves over the window), or none.
    HWND tooltip() const { return tooltip_; }
    // The keyboard's tooltip, which shows the focused cell's cut number whole just below it,
    // once made (when such a cell first takes the focus), or none. Its one tool is tracked.
    HWND focus_tooltip() const { return focus_tooltip_; }
    // The focus came to `focused` (a control of the form's, or none for another window): the
    // keyboard's tooltip shows what focus_tooltip.h says of it, or hides.
    void focus_moved(const FormItem* focused);
    // The cell the keyboard is on while it is in the table, or none.
    Win32Label* focused_label() const;
    // The control with the keyboard focus: the current cell while the form window itself has
    // it, else the system control that has it, or none.
    FormItem* focused_item() const;
    // A label's number among the form's labels, 1 on (its MSAA child id and tooltip tool); 0 for
    // one not the form's.
    int label_id(const TLabel* label) const;
    // Where a control stands on the client area, as scrolled, and on the screen.
    RECT client_rect(const FormItem& item) const;
    // A box as a control's bounds give it, where it stands on the client area as scrolled.
    RECT client_rect(TRect bounds) const;
    RECT screen_rect(const FormItem& item) const;
    // A label shows otherwise in its box, or stood at `before` until now.
    void label_changed(const Win32Label& label, TRect before);
    // A label's place changed, or the form's scale: its tooltip follows.
    void label_moved(const Win32Label& label);
    // The system's error code for the first window or control that could not be made, if any.
    std::optional<DWORD> creation_error() const { return creation_error_; }
    // Keeps the first failure to make a window: the system's error code.
    void creation_failed(DWORD error);
    // The identifier the next control is created with.
    int next_control_id() const { return first_control_id + static_cast<int>(controls_.size()); }

    template <class Control>
    Control* add() {
        auto control = std::make_unique<Control>(*this);
        Control* added = control.get();
        keep(added);
        owned_.push_back(std::move(control));
        return added;
    }

    void set_caption(std::wstring caption);
    void set_frame(TRect frame);
    void set_tab_order(Win32Control& control, int tab_order);
    void set_popup_menu(FormItem& control, TPopupMenu& menu);
    void loaded();
    void set_table_layout(TableLayout table) { table_ = std::move(table); }
    const TableLayout& table_layout() const { return table_; }

    // UI Automation (form_automation.h): made at a client's first request, which it answers.
    std::optional<LRESULT> answer_automation(WPARAM wparam, LPARAM lparam);
    FormAutomation* automation() const { return automation_.get(); }
    void announce(const std::wstring& message);
    // MSAA's client object (form_accessible.h): made at a client's first request, which it
    // answers.
    std::optional<LRESULT> answer_accessible(WPARAM wparam, LPARAM lparam);
    FormAccessible* accessible() const { return accessible_.get(); }
    // The labels in creation order: the client object's children 1 to N.
    const std::vector<Win32Label*>& labels() const { return labels_; }
    // The label at a point of the client area, as the mouse finds it; or none.
    Win32Label* label_at(POINT client) const;
    // The controls with a window of their own (entries, buttons), in the windows' order.
    std::vector<HWND> control_windows() const;
    // A label of the table has been selected: F6 goes there next.
    void table_selection_made() { table_keys_.selection_made(); }

    // Handles the message if it is one of the form's keys; the event loop asks first.
    bool pre_translate(MSG& message);

    // Fonts and measures for the controls.
    HFONT font(bool bold) const { return bold ? bold_font_ : font_; }
    SIZE text_size(const std::wstring& text, bool bold) const;
    int line_height() const { return line_height_; }
    int dpi() const { return dpi_; }
    double scale() const { return scale_; }
    POINT scroll_position() const { return scroll_; }
    // A control moved or changed its size: the scroll range follows.
    void extent_changed();

    // Where a frame of `size` at `place` stands so that it lies on `work_area` as far as it can
    // (the platform core's rule, on the system's rectangles).
    static POINT kept_on_screen(POINT place, SIZE size, RECT work_area);
    // The pixels a wheel turn of `delta` scrolls (three lines a notch, down for a negative
    // delta); what is too little for a pixel stays in `remainder` for the next turn, so that a
    // touchpad's small deltas add up.
    static int wheel_pixels(int delta, int line_height, int& remainder);

private:
    // Above the dialog box commands (IDOK, IDCANCEL...) that Enter and Escape send.
    static constexpr int first_control_id = 100;

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept;
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    Win32Control* control_of(HWND hwnd) const;
    void keep(Win32Control* control);
    void keep(Win32Label* label);

    void create();
    void destroyed();
    void make_fonts(int dpi);
    void rescale(int dpi);
    void order_controls();
    void create_tooltips();
    void keep_on_screen();
    void move_on_screen(RECT frame);
    void update_scroll_bars();
    void scroll_to(POINT position);
    void scroll_into_view(const FormItem& focused);
    void on_scroll(int bar, WORD request);
    void paint();
    void on_focus(bool gained, HWND other);
    void cell_focused();
    void move_tool(const Win32Label& label);
    void update_tool_rects();
    void on_context_menu(HWND from, POINT at);
    void show_popup_menu(FormItem& control, POINT at);
    void on_tooltip_text(NMTTDISPINFOW& info);
    bool context_menu_key(const MSG& message);
    void on_activate(WPARAM wparam);
    void mark_default();
    void automation_window_destroyed();
    void accessible_window_destroyed();
    bool table_key(const MSG& message);
    void focus_cell(TableLayout::Place place);

    HWND hwnd_ = nullptr;
    bool creation_tried_ = false;
    std::optional<DWORD> creation_error_;
    int wheel_remainder_ = 0;
    HDC measure_dc_;
    HWND tooltip_ = nullptr;
    bool tooltips_tried_ = false;
    HWND focus_tooltip_ = nullptr;
    bool focus_tooltip_tried_ = false;
    std::wstring focus_tooltip_text_;
    HFONT font_ = nullptr;
    HFONT bold_font_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    int line_height_ = 13;
    int header_points_ = 8;
    double scale_ = 1.0;
    bool loaded_ = false;
    bool rescaling_ = false;
    bool activated_ = false;
    bool context_key_down_ = false;  // Shift+F10 or the Menu key opened a menu, not yet let go
    HWND last_focus_ = nullptr;
    POINT scroll_{0, 0};
    SIZE extent_{0, 0};
    std::wstring caption_;
    TRect frame_;
    std::vector<FormItem*> items_;         // in creation order
    std::vector<Win32Control*> controls_;  // those with a window, in creation order
    std::vector<Win32Label*> labels_;      // in creation order
    Win32Label* current_cell_ = nullptr;   // the keyboard's, while it is in the table
    std::vector<std::unique_ptr<TControl>> owned_;
    std::vector<std::pair<int, Win32Control*>> tab_order_;
    std::vector<std::pair<FormItem*, TPopupMenu*>> popup_menus_;
    std::wstring tooltip_text_;
    TableLayout table_;
    TableKeyboard table_keys_{table_};
    std::unique_ptr<FormAutomation> automation_;
    std::unique_ptr<FormAccessible> accessible_;
};
