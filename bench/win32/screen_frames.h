// What a window shows on the screen while it starts: its client area read back from the screen
// in one blit per look, and the looks that changed it, each with the time it was first seen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace bench {

// Milliseconds on the performance counter.
double now_ms();

// One look at the screen showing a new picture of the client area.
struct Frame {
    double seen_ms = 0;    // when the blit that first showed it had returned
    double before_ms = 0;  // when the look before it, which showed something else, began
    std::vector<std::uint32_t> pixels;
};

// The client area of a window as the screen shows it, read with one BitBlt from the screen
// into a DIB section: one request to the display server, whatever its size.
class ClientCapture {
public:
    explicit ClientCapture(HWND window);
    ~ClientCapture();
    ClientCapture(const ClientCapture&) = delete;
    ClientCapture& operator=(const ClientCapture&) = delete;
    ClientCapture(ClientCapture&&) = delete;
    ClientCapture& operator=(ClientCapture&&) = delete;

    bool ok() const { return bits_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The client area's place on the screen is the one it had when the capture was made.
    bool same_place(HWND window) const;
    // Reads the screen; the pixels are then those of this moment.
    bool grab();
    const std::uint32_t* pixels() const { return bits_; }

private:
    POINT origin_{};
    int width_ = 0;
    int height_ = 0;
    HDC screen_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// The rectangle, in the window's client coordinates, that the caret of the window's thread may
// blink in (empty without one): the finished window's picture is compared without it.
RECT caret_rect(HWND window);

// The first of the frames from which on the picture stays as the last one shows it, outside
// `ignored`: the index of the first complete frame.
std::size_t first_complete(const std::vector<Frame>& frames, int width, const RECT& ignored);

}  // namespace bench
