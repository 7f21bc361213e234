// What the screen shows of the program: pixels and colours, bold text by its ink, the stop icon,
// the default button's frame, and screenshots of a window.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "driver.h"

namespace driver {

COLORREF screen_pixel(const RECT& screen, int dx, int dy) {
    HDC dc = GetDC(nullptr);
    const COLORREF pixel = GetPixel(dc, screen.left + dx, screen.top + dy);
    ReleaseDC(nullptr, dc);
    return pixel;
}

COLORREF screen_pixel(HWND control, int dx, int dy) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return screen_pixel(rect, dx, dy);
}

bool lime(const Label& total) {
    return screen_pixel(total.screen, 2, 2) == RGB(0, 255, 0);
}

std::vector<int> lime_rows(const Form& form) {
    std::vector<int> rows;
    const std::vector<Label> labels = labels_of(form.window);
    for (int row = 0; row < 8; ++row) {
        const std::optional<Label> total = label_in(labels, 400, row_tops[row], form.scale);
        if (total && lime(*total)) rows.push_back(row);
    }
    return rows;
}

std::vector<int> selected_rows(const Form& form) {
    std::vector<int> rows;
    const std::vector<Label> labels = labels_of(form.window);
    for (int row = 0; row < 8; ++row) {
        const std::optional<Label> total = label_in(labels, 400, row_tops[row], form.scale);
        if (total && total->selected()) rows.push_back(row);
    }
    return rows;
}

namespace {

// Dark pixels in `rect` of `dc`: how much ink a text takes.
int ink(HDC dc, RECT rect) {
    int dark = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128) ++dark;
        }
    }
    return dark;
}

}  // namespace

// Fonts are the program's own: from outside, bold shows as ink. A label's text on the screen
// takes about as much ink as the same text drawn here in the window font in bold, and clearly
// more than in the regular face.
bool bold(const RECT& rect, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    const int shown = ink(screen, rect);
    ReleaseDC(nullptr, screen);
    int drawn[2] = {};
    for (int weight = 0; weight < 2; ++weight) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 200, 40);
        SelectObject(dc, bitmap);
        RECT area{0, 0, 200, 40};
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HFONT font = CreateFontW(-11, 0, 0, 0, weight == 1 ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
        SelectObject(dc, font);
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        drawn[weight] = ink(dc, area);
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    return std::abs(shown - drawn[1]) < std::abs(shown - drawn[0]);
}

bool ends_right(const RECT& rect) {
    HDC screen = GetDC(nullptr);
    LONG rightmost = rect.left - 1;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = GetPixel(screen, x, y);
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128)
                rightmost = std::max(rightmost, x);
        }
    }
    ReleaseDC(nullptr, screen);
    return rightmost >= rect.right - 3;
}

// The stop icon as the system draws it, on the box's own background.
bool shows_stop_icon(HWND icon_static) {
    RECT rect{};
    GetWindowRect(icon_static, &rect);
    HDC screen = GetDC(nullptr);
    const COLORREF background = GetPixel(screen, rect.left, rect.top);
    const int size = GetSystemMetrics(SM_CXICON);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    SelectObject(dc, bitmap);
    RECT area{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &area, brush);
    DrawIconEx(dc, 0, 0, LoadIconW(nullptr, IDI_HAND), size, size, 0, nullptr, DI_NORMAL);
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (GetPixel(dc, x, y) != GetPixel(screen, rect.left + x, rect.top + y)) ++differing;
    DeleteObject(brush);
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return differing < size * size / 20;
}

// The colour of a push button's left edge, half way down: the default button's frame is drawn
// there.
COLORREF button_edge(HWND button) {
    RECT rect{};
    GetWindowRect(button, &rect);
    return screen_pixel(button, 0, (rect.bottom - rect.top) / 2);
}

// Whether a push button is the default one by its style, and drawn so: its edge differs from
// `ordinary`, the edge of the button as an ordinary one.
bool looks_default(HWND button, COLORREF ordinary) {
    const bool style = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    return style && button_edge(button) != ordinary;
}

bool looks_ordinary(HWND button, COLORREF ordinary) {
    const bool style = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
    return style && button_edge(button) == ordinary;
}

void screenshot(HWND window, const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return;
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const auto stride = static_cast<std::size_t>((width * 3 + 3) & ~3);
    std::vector<BYTE> pixels(stride * static_cast<std::size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    if (FILE* out = _wfopen((folder + L"\\" + name + L".bmp").c_str(), L"wb")) {
        std::fwrite(&file, sizeof(file), 1, out);
        std::fwrite(&info, sizeof(info), 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace driver
