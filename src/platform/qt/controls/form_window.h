#pragma once

// TForm's window on Qt: a top-level scroll area whose client area holds the controls at fixed
// places and scrolls as a whole when the window is smaller than their extent. Ctrl+Q closes
// it, as desktop programs do; Enter, Escape and the other keys the controls leave alone do
// nothing. What assistive technology sees of it is made in accessibility/.
//
// A form with a table (TableLayout) lets the keyboard into it for a screen reader's sake,
// outside the tab order: F6 moves the focus to a cell (the one selected since the keyboard
// last left the table, such as the cheapest total after a SUM, else the one last left, else
// the first), the arrow keys, Home and End (with Ctrl, of the whole table) move it
// from cell to cell, and F6 or Escape take it back to the control it came from; Tab and
// Shift+Tab go on from that control. The focused cell is framed (QtLabel).
//
// Shift+F10 opens the focused control's context menu as the Menu key does; a menu opened from
// the keyboard starts with its first item highlighted, so that Enter chooses it. A control
// that takes the focus, however it takes it, scrolls wholly into view.
//
// Its members are defined by concern: the window, its frame, tab order and scrolling in
// form_window.cpp, its font and scaling in form_scaling.cpp, its menus in form_menus.cpp, the
// table's keys in form_table_keys.cpp; TForm's members on it in t_form.cpp.

#include <QAccessible>
#include <QScrollArea>
#include <utility>
#include <vector>

#include "platform/core/key_modifiers.h"
#include "platform/core/table_keyboard.h"
#include "platform/core/table_layout.h"

class Announcer;
class QMenu;
class TControl;
class TPopupMenu;

// The window font: the designed face where it is installed, else DejaVu Sans, at the designed
// size for the screen's density.
QFont window_font();

// Qt's keys as the form's table knows them (form_table_keys.cpp).
FormKey form_key(int key);
KeyModifiers key_modifiers(Qt::KeyboardModifiers modifiers);

class FormWindow : public QScrollArea {
public:
    FormWindow();
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    FormWindow(FormWindow&&) = delete;
    FormWindow& operator=(FormWindow&&) = delete;

    // The parent of every control.
    QWidget* client() const { return client_; }

    // Outer frame, as the window manager draws it.
    void set_frame(QRect frame);
    void set_tab_order(QWidget* control, int tab_order);
    void set_popup_menu(QWidget* control, TPopupMenu& menu);
    // Highlights the first item that can be chosen, as a menu opened from the keyboard does.
    static void highlight_first_item(QMenu& menu);
    // Scales the controls for the real font, chains the tab order, fixes the scroll range and
    // keeps the frame on the screen.
    void loaded();
    void announce(const QString& message);

    // The labels assistive technology sees as one table.
    const TableLayout& table_layout() const { return table_; }
    void set_table_layout(TableLayout table) { table_ = std::move(table); }
    // The table's accessible, once made (accessibility/ registers it; this window unregisters
    // it when it goes).
    mutable QAccessible::Id table_accessible_id = 0;

    // A label of the table has been selected: F6 goes there next.
    void table_selection_made() { table_keys_.selection_made(); }

    // Where a frame of `size` at `place` stands so that it lies on `available` as far as it can
    // (the platform core's rule, on Qt's rectangles).
    static QPoint kept_on_screen(QPoint place, QSize size, QRect available);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scale_controls(int measured_height);
    void fit_frame();
    void keep_on_screen();
    void show_popup_menu(QWidget* control, TPopupMenu& menu, QPoint at, bool from_keyboard);
    void open_context_menu_from_keyboard();
    void scroll_into_view(QWidget* control);
    // Does what the table's keyboard says of `key`; false for a key it leaves to go on.
    bool table_key(FormKey key, KeyModifiers modifiers);

    QWidget* client_;
    Announcer* announcer_ = nullptr;  // made on the first announcement
    TableLayout table_;
    TableKeyboard table_keys_{table_};
    QSize frame_size_;
    QSize designed_extent_;  // of the controls, before any scaling
    std::vector<std::pair<int, QWidget*>> tab_order_;
    // The menus whose items' shortcuts the window's own actions answer.
    std::vector<TPopupMenu*> shortcut_menus_;
    std::vector<std::pair<QWidget*, TPopupMenu*>> popup_menus_;
    bool activated_ = false;
    bool frame_fitted_ = false;
};
