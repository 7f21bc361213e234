#pragma once

// TEdit on the system's single-line edit control, sunken, scrolling its text sideways, with the
// control's own maximum length. The selection hides while unfocused (no ES_NOHIDESEL); the
// form's dialog keys select the whole text when Tab brings the focus (AutoSelect).

#include "platform/win32/controls/win32_control.h"

class Win32Edit : public TEdit, public Win32Control {
public:
    explicit Win32Edit(FormWindow& form);

    void SetName(std::string_view name) override { set_name(name); }
    void SetBounds(int left, int top, int width, int height) override;
    TRect BoundsRect() const override { return bounds(); }
    void SetAccessibleName(std::string_view name) override;

    std::string Text() const override;
    void SetText(std::string_view text) override;

    void fonts_changed() override;
    // The height its font gives it: a line and eight border heights.
    int font_height() const;

protected:
    HFONT control_font() const override;
    void made() const override;
};
