#include "platform/win32/controls/win32_label.h"

#include "platform/core/control_measures.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"

Win32Label::Win32Label(FormWindow& form) : ItemOf(form) {}

void Win32Label::SetBounds(int left, int top, int width, int height) {
    set_bounds({left, top, width, height});
    adjust_bounds();
}

void Win32Label::SetCaption(std::string_view caption) {
    std::wstring text = widen(caption);
    if (text == caption_) return;
    caption_ = std::move(text);
    repaint();
    adjust_bounds();
}

void Win32Label::SetColor(TColor color) {
    if (color_ == color) return;
    color_ = color;
    repaint();
}

void Win32Label::SetAlignment(TAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    repaint();
}

void Win32Label::SetAutoSize(bool auto_size) {
    auto_size_ = auto_size;
    adjust_bounds();
}

void Win32Label::SetBold(bool bold) {
    if (bold_ == bold) return;
    bold_ = bold;
    fonts_changed();
}

void Win32Label::fonts_changed() {
    repaint();
    adjust_bounds();
}

int Win32Label::TextWidth() const {
    return form().text_size(caption_, bold_).cx;
}

bool Win32Label::cut() const {
    return caption_cut(TextWidth(), bounds().width);
}

void Win32Label::adjust_bounds() {
    if (!auto_size_) return;
    const SIZE size = form().text_size(caption_, bold_);
    const TRect now = bounds();
    if (now.width == size.cx && now.height == size.cy) return;
    set_bounds({now.left, now.top, size.cx, size.cy});
}

void Win32Label::SetSelected(bool selected) {
    selected_ = selected;
    // A cell of the table chosen by a new result: the keyboard goes there when it next enters.
    if (selected) form().table_selection_made();
}

COLORREF Win32Label::text_color() const {
    return color_ ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
}

void Win32Label::repaint() const {
    form().label_changed(*this, bounds());
}

void Win32Label::moved(TRect before) {
    form().label_changed(*this, before);
    reposition();
}

void Win32Label::reposition() {
    form().label_moved(*this);
}

namespace {

// As the static text control lays out one line: its alignment, at the top, without prefixes.
UINT text_format(TAlignment alignment) {
    const UINT side = alignment == TAlignment::taCenter         ? DT_CENTER
                      : alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                                : DT_LEFT;
    return side | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
}

}  // namespace

// The box in the label's colour, or the dialog face where it has none; the text opaque on it.
// The keyboard's frame is two pixels on the box's edges in the text's colour, which the
// background is chosen to set off, clear of the text's line in the middle.
void Win32Label::paint(HDC dc, const RECT& box, bool framed) const {
    const COLORREF background =
        color_ ? RGB(color_->red, color_->green, color_->blue) : GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = text_color();
    HBRUSH face =
        color_ ? static_cast<HBRUSH>(GetStockObject(DC_BRUSH)) : GetSysColorBrush(COLOR_BTNFACE);
    const COLORREF previous_brush = SetDCBrushColor(dc, background);
    FillRect(dc, &box, face);
    const COLORREF previous_text = SetTextColor(dc, ink);
    const COLORREF previous_back = SetBkColor(dc, background);
    HGDIOBJ previous_font = SelectObject(dc, form().font(bold_));
    RECT text_box = box;
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text_box,
              text_format(alignment_));
    SelectObject(dc, previous_font);
    SetBkColor(dc, previous_back);
    SetTextColor(dc, previous_text);
    if (framed) {
        constexpr int thickness = 2;
        SetDCBrushColor(dc, ink);
        auto* frame = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
        const RECT edges[] = {
            {box.left, box.top, box.right, box.top + thickness},
            {box.left, box.bottom - thickness, box.right, box.bottom},
            {box.left, box.top, box.left + thickness, box.bottom},
            {box.right - thickness, box.top, box.right, box.bottom},
        };
        for (const RECT& edge : edges) FillRect(dc, &edge, frame);
    }
    SetDCBrushColor(dc, previous_brush);
}
