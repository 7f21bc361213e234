#pragma once

// TButton on the system's push button. It clicks on a mouse click, on Space, and on Enter while
// it has the focus (the form's dialog keys); OnClick runs behind the handler boundary.

#include "platform/win32/controls/win32_control.h"

class Win32Button : public Win32ControlOf<TButton> {
public:
    explicit Win32Button(FormWindow& form);

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;

    void fonts_changed() override;
    void click();

protected:
    HFONT control_font() const override;
};
