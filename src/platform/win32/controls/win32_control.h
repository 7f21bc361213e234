#pragma once

// A control of ours on one of the system's controls, a child window of the form (the edits and
// the button; the labels are drawn by the form, win32_label.h).
//
// The system control is made once, with the text, style, place and font set by then, when the
// form is loaded. Until then a change costs no call to the window system, and after it each
// change goes to the control. A control that could not be made is not tried again: the form
// keeps the failure for the application to report.

#include <windows.h>

#include <string>

#include "platform/win32/controls/form_item.h"

class Win32Control : public FormItem {
public:
    Win32Control(FormWindow& form, const wchar_t* window_class, DWORD style, DWORD ex_style);

    // Makes the system control, once, on the form's window; the control or none.
    HWND create();
    // The system control was destroyed with the form's window.
    void destroyed() { hwnd_ = nullptr; }
    // The system control if made, or none.
    HWND handle() const { return hwnd_; }
    bool created() const { return hwnd_ != nullptr; }
    void reposition() override;

protected:
    void moved(TRect before) override;
    // The control's text: the system control's once made (an entry's changes as the user
    // types), the one it is to be made with before.
    std::wstring window_text() const;
    void set_window_text(std::wstring text);
    // Sends the control its font, once made.
    void send_font(bool redraw);
    // The font the control shows its text in.
    virtual HFONT control_font() const = 0;
    // What the system control needs beyond its text, style, place and font, once made.
    virtual void made() {}

private:
    const wchar_t* window_class_;
    DWORD style_;
    DWORD ex_style_;
    int id_;
    std::wstring text_;
    HWND hwnd_ = nullptr;
    bool creation_tried_ = false;
};

// A system control that is also one of the platform layer's controls (`Control`).
template <class Control>
using Win32ControlOf = ItemOf<Control, Win32Control>;
