/*
 * Copies a window's client area from the screen into memory and works out which of the collected
 * pictures is the first finished one. The capture fixes its origin and size once, when
 * constructed, and each later grab overwrites the same pixel buffer, so a caller that wants to
 * keep a picture must copy it. The caret's rectangle is passed to the comparison, so blinking does
 * not count as a change.
 */
#include "screen_frames.h"

#include <algorithm>

namespace bench {

double now_ms() {
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// An early return leaves bits_ null, which is what ok() tests; the destructor releases whatever
// was acquired by then.
ClientCapture::ClientCapture(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin_)) return;
    width_ = client.right;
    height_ = client.bottom;
    if (width_ <= 0 || height_ <= 0) return;
    screen_ = GetDC(nullptr);
    memory_ = CreateCompatibleDC(screen_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return;
    old_bitmap_ = SelectObject(memory_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
}

ClientCapture::~ClientCapture() {
    // The bitmap is selected out first, since GDI does not delete one still selected into a device
    // context.
    if (old_bitmap_ != nullptr) SelectObject(memory_, old_bitmap_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (memory_ != nullptr) DeleteDC(memory_);
    if (screen_ != nullptr) ReleaseDC(nullptr, screen_);
}

bool ClientCapture::same_place(HWND window) const {
    RECT client{};
    POINT origin{};
    return GetClientRect(window, &client) && ClientToScreen(window, &origin) &&
           origin.x == origin_.x && origin.y == origin_.y && client.right == width_ &&
           client.bottom == height_;
}

bool ClientCapture::grab() {
    if (!ok() || !BitBlt(memory_, 0, 0, width_, height_, screen_, origin_.x, origin_.y, SRCCOPY))
        return false;
    GdiFlush();  // the DIB's bits are written before they are read
    return true;
}

RECT caret_rect(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    RECT none{};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ||
        info.hwndCaret == nullptr || IsRectEmpty(&info.rcCaret))
        return none;
    RECT caret = info.rcCaret;
    // The caret may belong to a child control, so its rectangle is moved from that control's
    // client coordinates to the window's.
    MapWindowPoints(info.hwndCaret, window, reinterpret_cast<POINT*>(&caret), 2);
    // A caret may be drawn a pixel either side of its rectangle.
    InflateRect(&caret, 1, 1);
    return caret;
}

namespace {

// An empty `ignored` at 0, 0 puts every row in the whole-row comparison.
bool same_outside(const Frame& a, const Frame& b, int width, const RECT& ignored) {
    if (a.pixels.size() != b.pixels.size()) return false;
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t row = 0; row * w < a.pixels.size(); ++row) {
        const auto* pa = a.pixels.data() + row * w;
        const auto* pb = b.pixels.data() + row * w;
        const auto y = static_cast<LONG>(row);
        if (y < ignored.top || y >= ignored.bottom) {
            if (!std::equal(pa, pa + w, pb)) return false;
            continue;
        }
        // Clamping keeps both column bounds inside the row: at width 485, an `ignored` from -1 to
        // 2 skips columns 0 and 1 only.
        const auto left = static_cast<std::size_t>(std::clamp<LONG>(ignored.left, 0, width));
        const auto right = static_cast<std::size_t>(std::clamp<LONG>(ignored.right, 0, width));
        if (!std::equal(pa, pa + left, pb) || !std::equal(pa + right, pa + w, pb + right))
            return false;
    }
    return true;
}

}  // namespace

// Needs at least one frame. It walks back from the end and stops at the first difference, so for
// pictures A, B, A, B it returns 3, not 1.
std::size_t first_complete(const std::vector<Frame>& frames, int width, const RECT& ignored) {
    std::size_t first = frames.size() - 1;
    while (first > 0 && same_outside(frames[first - 1], frames.back(), width, ignored)) --first;
    return first;
}

}  // namespace bench
