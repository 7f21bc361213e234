#pragma once

// TLabel on the system's static text control: one line, top-aligned, never read for "&"
// prefixes. The form paints its background (WM_CTLCOLORSTATIC) and shows a cut caption whole in
// a tooltip. Its text is the program's alone: the caption is the text it set, and a WM_SETTEXT
// that is not SetCaption's is refused, so that no other program can change what it shows or
// what SUM reads back.

#include <optional>

#include "platform/win32/controls/win32_control.h"

class Win32Label : public Win32ControlOf<TLabel> {
public:
    explicit Win32Label(FormWindow& form);

    // Keeps the box the caption needs while AutoSize is on.
    void SetBounds(int left, int top, int width, int height) override;

    std::string Caption() const override;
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

    void fonts_changed() override;
    bool bold() const { return bold_; }
    // The caption is wider than the box: the tooltip shows it whole.
    bool cut() const;
    const std::wstring& wide_caption() const { return set_text(); }
    // The colour its text is drawn in, and its focus frame: black on a coloured label (white,
    // lime), whatever the colour scheme, else the scheme's window text.
    COLORREF text_color() const;

protected:
    HFONT control_font() const override;
    void made() override;

private:
    void adjust_bounds();
    static LRESULT CALLBACK subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data) noexcept;
    void draw_focus_frame() const;

    std::optional<TColor> color_;
    std::string description_;
    bool bold_ = false;
    bool auto_size_ = false;
    bool selected_ = false;
    bool setting_text_ = false;  // SetCaption's own WM_SETTEXT is under way
};
