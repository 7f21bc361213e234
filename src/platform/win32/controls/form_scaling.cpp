// The window's fonts for its density, and the controls rescaled when the density changes.

#include <windows.h>

#include <cwchar>

#include "platform/core/control_measures.h"
#include "platform/core/t_form.h"
#include "platform/win32/controls/dpi.h"
#include "platform/win32/controls/form_item.h"
#include "platform/win32/controls/form_window.h"

namespace {

constexpr const wchar_t* window_face = L"MS Sans Serif";

HFONT make_font(int pixels, bool bold) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(font.lfFaceName, window_face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace

// The window font for `dpi`, and its line height. Once the form is loaded, the line height
// sets the scale of the places, and the headers' bold font is the window font's size in whole
// points times that scale.
void FormWindow::make_fonts(int dpi) {
    dpi_ = dpi;
    const int pixels = MulDiv(TForm::designed_font_pixels, dpi, TForm::designed_dpi);
    if (font_ != nullptr) DeleteObject(font_);
    font_ = make_font(pixels, false);
    HDC dc = measure_dc_;
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    line_height_ = metrics.tmHeight;
    int bold_pixels = pixels;
    if (loaded_ && line_height_ != TForm::designed_text_height) {
        scale_ = static_cast<double>(line_height_) / TForm::designed_text_height;
        header_points_ = header_points(pixels, dpi, scale_);
        bold_pixels = MulDiv(header_points_, dpi, 72);
    } else if (loaded_) {
        scale_ = 1.0;
    }
    if (bold_font_ != nullptr) DeleteObject(bold_font_);
    bold_font_ = make_font(bold_pixels, true);
}

void FormWindow::rescale(int dpi) {
    make_fonts(dpi);
    rescaling_ = true;
    for (FormItem* control : items_) {
        control->reposition();
        control->fonts_changed();
    }
    rescaling_ = false;
    update_scroll_bars();
    // The labels are drawn anew at their new places.
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

SIZE FormWindow::text_size(const std::wstring& text, bool bold) const {
    HDC dc = measure_dc_;
    HGDIOBJ previous = SelectObject(dc, font(bold));
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    SelectObject(dc, previous);
    return size;
}
