// A label drawn by its form, pixel for pixel as the system's static text control draws the same
// text in the same box, font and colours (what the labels were before the form drew them): both
// drawn on memory device contexts and compared, for each alignment, a cut caption, an empty
// one, bold, colours and a "&", which shows as itself. Then on the form's own window: each
// label's box in its colour at its place, the dialog face between them.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/t_form.h"
#include "platform/win32/controls/form_window.h"
#include "platform/win32/controls/wide_text.h"
#include "platform/win32/controls/win32_label.h"

namespace {

struct Colours {
    COLORREF back;
    COLORREF ink;
    HBRUSH brush;
};

// The static's parent colours it as the form did: the label's colours in WM_CTLCOLORSTATIC.
LRESULT CALLBACK colouring_parent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CTLCOLORSTATIC) {
        const auto* colours =
            reinterpret_cast<const Colours*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        auto* dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, colours->ink);
        SetBkColor(dc, colours->back);
        return reinterpret_cast<LRESULT>(colours->brush);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// What `draw` paints on a memory device context of `size`, pixel by pixel.
template <class Draw>
std::vector<COLORREF> drawn(SIZE size, Draw draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // A colour no label has, so that a pixel left unpainted shows.
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH unpainted = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, unpainted);
    DeleteObject(unpainted);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

DWORD static_style(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taCenter:
            return SS_CENTER;
        case TAlignment::taRightJustify:
            return SS_RIGHT;
        default:
            return SS_LEFTNOWORDWRAP;
    }
}

std::vector<COLORREF> drawn_by_static(const Win32Label& label, TAlignment alignment) {
    static const bool registered = [] {
        WNDCLASSW parent_class{};
        parent_class.lpfnWndProc = colouring_parent;
        parent_class.hInstance = GetModuleHandleW(nullptr);
        parent_class.lpszClassName = L"KorvaneStaticParent";
        return RegisterClassW(&parent_class) != 0;
    }();
    EXPECT_TRUE(registered);
    const TRect bounds = label.bounds();
    const std::optional<TColor> colour = label.Color();
    Colours colours{
        colour ? RGB(colour->red, colour->green, colour->blue) : GetSysColor(COLOR_BTNFACE),
        label.text_color(), nullptr};
    colours.brush = colour ? CreateSolidBrush(colours.back) : GetSysColorBrush(COLOR_BTNFACE);
    HWND parent = CreateWindowExW(0, L"KorvaneStaticParent", L"", WS_POPUP, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&colours));
    HWND text = CreateWindowExW(0, L"STATIC", label.wide_caption().c_str(),
                                WS_CHILD | WS_VISIBLE | SS_NOPREFIX | static_style(alignment), 0, 0,
                                bounds.width, bounds.height, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(label.form().font(label.bold())),
                 FALSE);
    std::vector<COLORREF> pixels = drawn({bounds.width, bounds.height}, [text](HDC dc) {
        SendMessageW(text, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
    DestroyWindow(parent);
    if (colour) DeleteObject(colours.brush);
    return pixels;
}

std::vector<COLORREF> drawn_by_form(const Win32Label& label) {
    const TRect bounds = label.bounds();
    return drawn({bounds.width, bounds.height}, [&label, bounds](HDC dc) {
        label.paint(dc, RECT{0, 0, bounds.width, bounds.height}, false);
    });
}

struct LabelCase {
    const char* caption = "";
    TAlignment alignment = TAlignment::taLeftJustify;
    std::optional<TColor> colour;
    bool bold = false;
    int width = 0;
};

const TColor white{255, 255, 255};
const TColor lime{0, 255, 0};

const LabelCase label_cases[] = {
    {"66", TAlignment::taCenter, white, false, 30},
    {"2147483638", TAlignment::taCenter, white, false, 30},
    {"-2147483648", TAlignment::taCenter, lime, true, 30},
    {"", TAlignment::taCenter, white, false, 30},
    {"Half-elf:", TAlignment::taRightJustify, std::nullopt, true, 65},
    {"Barbarian:", TAlignment::taRightJustify, std::nullopt, false, 30},
    {"STR:", TAlignment::taLeftJustify, std::nullopt, true, 40},
    {"A & B", TAlignment::taLeftJustify, std::nullopt, false, 60},
    {"Total cost", TAlignment::taLeftJustify, lime, false, 25},
};

TEST(LabelPainting, IsEveryPixelAsTheStaticControlDrawsIt) {
    TForm form;
    std::vector<Win32Label*> labels;
    for (const LabelCase& c : label_cases) {
        auto* label = dynamic_cast<Win32Label*>(form.NewLabel());
        label->SetCaption(c.caption);
        label->SetAlignment(c.alignment);
        if (c.colour) label->SetColor(*c.colour);
        label->SetBold(c.bold);
        label->SetBounds(0, 0, c.width, 13);
        labels.push_back(label);
    }
    form.Loaded();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::vector<COLORREF> by_form = drawn_by_form(*labels[i]);
        EXPECT_EQ(by_form, drawn_by_static(*labels[i], label_cases[i].alignment))
            << label_cases[i].caption;
        // Something was drawn, and all of the box.
        EXPECT_EQ(std::count(by_form.begin(), by_form.end(), RGB(1, 2, 3)), 0)
            << label_cases[i].caption;
    }
}

// The keyboard's frame: two pixels in the text's colour on the box's edges, the text inside.
TEST(LabelPainting, DrawsTheKeyboardsFrameOnTheBoxsEdges) {
    TForm form;
    auto* label = dynamic_cast<Win32Label*>(form.NewLabel());
    label->SetCaption("1");
    label->SetColor(white);
    label->SetAlignment(TAlignment::taCenter);
    label->SetBounds(0, 0, 30, 13);
    form.Loaded();
    const std::vector<COLORREF> pixels = drawn({30, 13}, [label](HDC dc) {
        label->paint(dc, RECT{0, 0, 30, 13}, true);
    });
    const auto at = [&pixels](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * 30 + static_cast<std::size_t>(x)];
    };
    for (const POINT edge : {POINT{0, 0}, POINT{1, 6}, POINT{29, 12}, POINT{15, 11}, POINT{28, 3}})
        EXPECT_EQ(at(edge.x, edge.y), RGB(0, 0, 0)) << edge.x << "," << edge.y;
    for (const POINT inside : {POINT{2, 2}, POINT{27, 10}, POINT{3, 6}})
        EXPECT_EQ(at(inside.x, inside.y), RGB(255, 255, 255)) << inside.x << "," << inside.y;
}

}  // namespace
