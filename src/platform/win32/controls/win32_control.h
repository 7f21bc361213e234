#pragma once

// What every control of ours on Windows shares: its system control (a child window of the
// form) and its place. The place is kept in pixels designed at 96 dpi and shown multiplied by
// the form's scale, so that a move to a screen of another density rescales it without drift.
//
// The system control is made once, with the text, style, place and font set by then, when the
// form is loaded. Until then a change costs no call to the window system, and after it each
// change goes to the control. A control that could not be made is not tried again: the form
// keeps the failure for the application to report.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/core/t_controls.h"
#include "platform/win32/controls/wide_text.h"

class FormWindow;

class Win32Control {
public:
    Win32Control(FormWindow& form, const wchar_t* window_class, DWORD style, DWORD ex_style);
    virtual ~Win32Control() = default;
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;
    Win32Control(Win32Control&&) = delete;
    Win32Control& operator=(Win32Control&&) = delete;

    // Makes the system control, once, on the form's window; the control or none.
    HWND create();
    // The system control was destroyed with the form's window.
    void destroyed() { hwnd_ = nullptr; }
    // The system control if made, or none.
    HWND handle() const { return hwnd_; }
    bool created() const { return hwnd_ != nullptr; }
    // In pixels on the scrolled client area, at the form's present scale.
    TRect bounds() const;
    void set_bounds(TRect bounds);
    // Shows the place again after the form's scale or scroll position changed.
    void reposition();
    // The form's fonts changed: take the right one, and the size it gives.
    virtual void fonts_changed() = 0;

    // The control's name in the window's description.
    const std::string& name() const { return name_; }
    void set_name(std::string_view name) { name_ = name; }
    // What assistive technology calls the control where its text does not say it.
    const std::wstring& accessible_name() const { return accessible_name_; }
    void set_accessible_name(std::wstring name) { accessible_name_ = std::move(name); }

protected:
    FormWindow& form() const { return form_; }
    // The control's text: the system control's once made (an entry's changes as the user
    // types), the one it is to be made with before.
    std::wstring window_text() const;
    // The text last set by the program.
    const std::wstring& set_text() const { return text_; }
    void set_window_text(std::wstring text);
    // Replaces the style bits under `mask` with `bits`.
    void change_style(DWORD mask, DWORD bits);
    // Sends the control its font, once made.
    void send_font(bool redraw);
    // The font the control shows its text in.
    virtual HFONT control_font() const = 0;
    // What the system control needs beyond its text, style, place and font, once made.
    virtual void made() {}

private:
    FormWindow& form_;
    const wchar_t* window_class_;
    DWORD style_;
    DWORD ex_style_;
    int id_;
    std::wstring text_;
    HWND hwnd_ = nullptr;
    bool creation_tried_ = false;
    double left_ = 0;
    double top_ = 0;
    double right_ = 0;
    double bottom_ = 0;
    std::string name_;
    std::wstring accessible_name_;
};

// A system control that is also one of the platform layer's controls (`Control`), named, placed
// and described through Win32Control.
template <class Control>
class Win32ControlOf : public Control, public Win32Control {
public:
    using Win32Control::Win32Control;

    void SetName(std::string_view name) override { set_name(name); }
    void SetBounds(int left, int top, int width, int height) override {
        set_bounds({left, top, width, height});
    }
    TRect BoundsRect() const override { return bounds(); }
    void SetAccessibleName(std::string_view name) override { set_accessible_name(widen(name)); }
};
