/*
 * Checks that kept_on_screen shifts a frame into the available area by the smallest distance and
 * never resizes it. When the frame is larger than the area, the top left corner takes precedence
 * over the right and bottom edges.
 */
#include "platform/core/screen_rect.h"

#include <gtest/gtest.h>

namespace {

// Where a frame of the designed 485 x 249 lands on screens of several sizes.
TEST(KeptOnScreen, MovesInJustEnoughOrNotAtAll) {
    // Its right edge is at 688 and its bottom at 352, so a 688 x 352 screen just holds it; at 600
    // wide the left edge becomes 600 - 485 = 115.
    const ScreenRect designed{203, 103, 485, 249};
    const struct {
        const char* what = "";
        ScreenRect available;
        ScreenRect frame;
        int left = 0;
        int top = 0;
    } cases[] = {
        {"fits: stays", {0, 0, 1024, 768}, designed, 203, 103},
        {"exactly fits", {0, 0, 688, 352}, designed, 203, 103},
        {"too narrow: moves left just enough", {0, 0, 600, 768}, designed, 115, 103},
        {"too low: moves up just enough", {0, 0, 1024, 300}, designed, 203, 51},
        {"one pixel too wide and too low", {0, 0, 687, 351}, designed, 202, 102},
        {"smaller than the frame: top left corner shows", {0, 0, 320, 200}, designed, 0, 0},
        {"panel at the top and left", {40, 30, 984, 738}, {10, 5, 485, 249}, 40, 30},
        {"second screen to the right", {1024, 0, 800, 600}, {1700, 103, 485, 249}, 1339, 103},
        {"screen left of the first", {-800, 0, 800, 600}, {-900, -20, 485, 249}, -800, 0},
        {"larger than a screen with an offset", {40, 30, 300, 200}, designed, 40, 30},
    };
    for (const auto& c : cases) {
        const ScreenRect kept = kept_on_screen(c.frame, c.available);
        // The expected size is the frame's own, so a resize fails too.
        EXPECT_EQ(kept, (ScreenRect{c.left, c.top, c.frame.width, c.frame.height})) << c.what;
    }
}

}  // namespace
