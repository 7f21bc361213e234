/*
 * Checks scrolled_into_view, which takes the current scroll position, the view's size and a
 * control's bounds and returns the position to scroll to. Each axis is settled by itself: it stays
 * if the control is in view, and otherwise moves just until the nearer edge shows. A control
 * larger than the view is aligned at its top left corner.
 */
#include "platform/core/scroll_into_view.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace.
void PrintTo(const ScrollPosition& position, std::ostream* out) {
    *out << "(" << position.x << ", " << position.y << ")";
}

namespace {

// The calculator's controls as designed, in a window shrunk so far that a view of 204 x 114
// pixels is left between its scroll bars.
constexpr TRect str_entry{100, 20, 30, 21};
// Its right edge is at 380, so the least scroll that shows it whole is 380 - 204 = 176.
constexpr TRect cha_entry{350, 20, 30, 21};
constexpr TRect sum_button{400, 20, 60, 21};
// Right edge 460 and bottom 203 give 460 - 204 = 256 and 203 - 114 = 89.
constexpr TRect troll_total{400, 190, 60, 13};
constexpr int view_width = 204;
constexpr int view_height = 114;

TEST(ScrolledIntoView, MovesAsLittleAsShowsTheWholeControl) {
    const struct {
        const char* what = "";
        ScrollPosition from;
        int width = 0;
        int height = 0;
        TRect control;
        ScrollPosition to;
    } cases[] = {
        {"wholly in view: stays", {0, 0}, view_width, view_height, str_entry, {0, 0}},
        {"exactly in view at the right edge: stays",
         {176, 0},
         view_width,
         view_height,
         cha_entry,
         {176, 0}},
        {"past the right edge: its right edge at the view's",
         {0, 0},
         view_width,
         view_height,
         cha_entry,
         {176, 0}},
        {"one pixel past the right edge", {175, 0}, view_width, view_height, cha_entry, {176, 0}},
        {"Tab from SUM wraps to STR: its left edge shows",
         {256, 0},
         view_width,
         view_height,
         str_entry,
         {100, 0}},
        {"five pixels cut at the left", {105, 0}, view_width, view_height, str_entry, {100, 0}},
        {"below and right: both edges", {0, 0}, view_width, view_height, troll_total, {256, 89}},
        {"above and left: both edges", {256, 89}, view_width, view_height, sum_button, {256, 20}},
        {"wider and taller than the view: its top left corner",
         {0, 0},
         20,
         10,
         sum_button,
         {400, 20}},
        {"an empty view shows the top left corner", {0, 0}, 0, 0, str_entry, {100, 20}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(scrolled_into_view(test.from, test.width, test.height, test.control), test.to)
            << test.what;
    }
}

}  // namespace
