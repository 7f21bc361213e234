#pragma once

// TButton on the system's push button. It clicks on a mouse click, on Space, and on Enter while
// it has the focus (the form's dialog keys); OnClick runs behind the handler boundary.

#include "platform/win32/controls/win32_control.h"

class Win32Button : public TButton, public Win32Control {
public:
    explicit Win32Button(FormWindow& form);

    void SetName(std::string_view name) override { set_name(name); }
    void SetBounds(int left, int top, int width, int height) override;
    TRect BoundsRect() const override { return bounds(); }
    void SetAccessibleName(std::string_view name) override;

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;

    void fonts_changed() override;
    void click();

protected:
    HFONT control_font() const override;
};
