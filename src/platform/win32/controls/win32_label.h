#pragma once

// TLabel drawn by its form, with no window of its own: an opaque box in its colour, its caption
// on one line at the top, aligned as it says, cut by the box, never read for "&" prefixes, as
// the system's static text control draws it; a window each would cost the start most of its
// time. The form paints the labels in its WM_PAINT, shows a cut caption whole in a tooltip, and
// gives a cell of the table the keyboard (form_window.h). No message reaches a label, so its
// text is the program's alone: what it shows is what SUM reads back.

#include <optional>
#include <string>

#include "platform/win32/controls/form_item.h"

class Win32Label : public ItemOf<TLabel, FormItem> {
public:
    explicit Win32Label(FormWindow& form);

    // Keeps the box the caption needs while AutoSize is on.
    void SetBounds(int left, int top, int width, int height) override;

    std::string Caption() const override { return narrow(caption_); }
    void SetCaption(std::string_view caption) override;
    std::optional<TColor> Color() const override { return color_; }
    void SetColor(TColor color) override;
    void SetAlignment(TAlignment alignment) override;
    void SetAutoSize(bool auto_size) override;
    void SetBold(bool bold) override;
    int TextWidth() const override;

    void SetSelected(bool selected) override;
    bool Selected() const override { return selected_; }
    std::string AccessibleDescription() const override { return description_; }
    void SetAccessibleDescription(std::string_view description) override {
        description_ = description;
    }

    void reposition() override;
    void fonts_changed() override;
    bool bold() const { return bold_; }
    // The caption is wider than the box: the tooltip shows it whole.
    bool cut() const;
    const std::wstring& wide_caption() const { return caption_; }
    // The colour its text is drawn in, and its focus frame: black on a coloured label (white,
    // lime), whatever the colour scheme, else the scheme's window text.
    COLORREF text_color() const;
    // Draws the label on `dc` in `box` (its place on the client area), with the keyboard's
    // frame when `framed`.
    void paint(HDC dc, const RECT& box, bool framed) const;

protected:
    void moved(TRect before) override;

private:
    void adjust_bounds();
    void repaint() const;

    std::wstring caption_;
    std::optional<TColor> color_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    std::string description_;
    bool bold_ = false;
    bool auto_size_ = false;
    bool selected_ = false;
};
