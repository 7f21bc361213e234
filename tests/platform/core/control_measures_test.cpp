#include "platform/core/control_measures.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryHeight, OneLineAndEightBorders) {
    EXPECT_EQ(entry_height(13, 1), 21);
    EXPECT_EQ(entry_height(16, 1), 24);
    EXPECT_EQ(entry_height(20, 2), 36);
}

TEST(HeaderPoints, WholePointsTimesTheScale) {
    const struct {
        int pixels;
        int dpi;
        double scale;
        int points;
    } cases[] = {
        // 11 pixels at 96 dpi are 8.25 points: 8, as designed.
        {11, 96, 1.0, 8},
        // Whole points first, then the scale: 8 x 2, not 8.25 x 2 (16.5, 17).
        {11, 96, 2.0, 16},
        {11, 96, 1.5, 12},
        {11, 96, 16.0 / 13, 10},
        // 17 pixels at 144 dpi are 8.5 points: 9.
        {17, 144, 1.0, 9},
        // 9 x 1.5, not 8.5 x 1.5 (12.75, 13).
        {17, 144, 1.5, 14},
        {11, 120, 1.0, 7},
        // Never below one point.
        {1, 96, 0.1, 1},
        {0, 96, 1.0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(header_points(c.pixels, c.dpi, c.scale), c.points)
            << c.pixels << " px at " << c.dpi << " dpi, scale " << c.scale;
    }
}

TEST(CaptionCut, OnlyWhenWiderThanItsBox) {
    EXPECT_FALSE(caption_cut(29, 30));
    // Exactly as wide as its box: shown whole, no tooltip.
    EXPECT_FALSE(caption_cut(30, 30));
    EXPECT_TRUE(caption_cut(31, 30));
    EXPECT_FALSE(caption_cut(0, 0));
}

}  // namespace
