#pragma once

// TEdit on the system's single-line edit control, sunken, scrolling its text sideways, with the
// control's own maximum length. The selection hides while unfocused (no ES_NOHIDESEL); the
// form's dialog keys select the whole text when Tab brings the focus (AutoSelect). MSAA names
// it by its accessible name where it has one (form_accessible.h).

#include "platform/win32/controls/win32_control.h"

class Win32Edit : public Win32ControlOf<TEdit> {
public:
    explicit Win32Edit(FormWindow& form);

    std::string Text() const override;
    void SetText(std::string_view text) override;

    void fonts_changed() override;
    // The height its font gives it: a line and eight border heights.
    int font_height() const;

protected:
    HFONT control_font() const override;
    void made() override;

private:
    static LRESULT CALLBACK subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data) noexcept;
};
