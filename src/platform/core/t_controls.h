#pragma once

// The controls a form places on its client area, as the window above the platform layer sees
// them. Each platform implements them on its own widgets; a form creates them (TForm::NewLabel
// and the like) and owns them. Places and sizes are in pixels designed at 96 dpi, before the
// form scales them (TForm::Loaded).
//
// Texts are UTF-8 and plain: never read as markup, shown exactly as given.

#include <optional>
#include <string>
#include <string_view>

#include "base/colors.h"
#include "platform/core/t_object.h"

struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

class TControl : public TObject {
public:
    // The control's name in the window's description ("StrEdt").
    virtual void SetName(std::string_view name) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual TRect BoundsRect() const = 0;
    // What assistive technology calls the control, where its text alone does not say it.
    virtual void SetAccessibleName(std::string_view name) = 0;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A static text: one line, top-aligned, opaque. Without a colour of its own (ParentColor) it
// shows the window's background. A fixed-size label too narrow for its caption shows the whole
// caption in its tooltip. With AutoSize its box follows its text's extent, left edge fixed.
class TLabel : public TControl {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    // Its own colour, if it has one.
    virtual std::optional<TColor> Color() const = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetAlignment(TAlignment alignment) = 0;
    virtual void SetAutoSize(bool auto_size) = 0;
    // The window's font, in bold when `bold`.
    virtual void SetBold(bool bold) = 0;
    // The width of the caption in the label's font, in pixels.
    virtual int TextWidth() const = 0;

    // Selected: the one label of a group that stands out (the cheapest total), as assistive
    // technology sees it; selecting announces it again, even when it is unchanged.
    virtual void SetSelected(bool selected) = 0;
    virtual bool Selected() const = 0;
    // What assistive technology says of the label beside its name and text.
    virtual std::string AccessibleDescription() const = 0;
    virtual void SetAccessibleDescription(std::string_view description) = 0;
};

// A single-line entry field: accepts any text, validates nothing while typing. It selects its
// whole text when it gains the focus other than by a mouse click (AutoSelect) and hides its
// selection while unfocused (HideSelection): each platform's entry behaves so, always.
class TEdit : public TControl {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

// A push button, neither default nor cancel button: Enter or Space while it has the focus
// press it, Enter elsewhere does not. OnClick runs behind the handler boundary
// (call_handler): whatever it throws goes to the application's error display.
class TButton : public TControl {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;

    TNotifyEvent OnClick;
};
