#pragma once

// A top-level window whose controls sit at fixed places on a client area that scrolls as a
// whole when the window is smaller than the controls' extent (AutoScroll). Controls are placed
// in pixels designed at 96 dpi for a window font whose line height is 13; Loaded() rescales
// them once for the real font and density (Scaled), chains the tab order and fixes the scroll
// range. The form owns its controls. Each platform implements it on its own top-level window
// (FormWindow), which the form owns.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/core/t_menus.h"
#include "platform/core/t_object.h"
#include "platform/core/table_layout.h"

class FormWindow;

class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    void SetCaption(std::string_view caption);
    // Outer frame, as the window manager draws it: left, top, width, height.
    void SetBounds(int left, int top, int width, int height);

    // New controls on the client area, in creation order; the form owns them.
    TLabel* NewLabel();
    TEdit* NewEdit();
    TButton* NewButton();
    // Tab order runs through the controls given one, lowest first, and wraps around.
    void SetTabOrder(TControl& control, int tab_order);
    // The menu opens on `control`; its shortcuts work anywhere in the form. The form does not
    // own the menu.
    void SetPopupMenu(TControl& control, TPopupMenu& menu);

    // Called once every control is in place.
    void Loaded();

    // Tells a screen reader `message` where the user is, without moving the focus.
    void Announce(std::string_view message);
    // The labels that assistive technology sees as one table.
    void SetAccessibleTable(TableLayout table);

    // The platform's window.
    FormWindow& Window() const { return *window_; }

    static constexpr int designed_dpi = 96;
    static constexpr int designed_font_pixels = 11;
    static constexpr int designed_text_height = 13;

private:
    std::unique_ptr<FormWindow> window_;
};
