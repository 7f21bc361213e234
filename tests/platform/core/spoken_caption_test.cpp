/*
 * Checks that a caption loses one closing colon and has its hyphens turned into spaces, other text
 * staying as it is.
 */
#include "platform/core/spoken_caption.h"

#include <gtest/gtest.h>

namespace {

TEST(SpokenCaption, NoClosingColonAndHyphensAsSpaces) {
    EXPECT_EQ(spoken_caption("Half-elf:"), "Half elf");
    EXPECT_EQ(spoken_caption("Hobbit:"), "Hobbit");
    EXPECT_EQ(spoken_caption("STR:"), "STR");
    EXPECT_EQ(spoken_caption("a-b-c"), "a b c");
    // Only the closing colon goes.
    EXPECT_EQ(spoken_caption("a:b:"), "a:b");
    // The lone colon is the closing one.
    EXPECT_EQ(spoken_caption(":"), "");
    EXPECT_EQ(spoken_caption(""), "");
    EXPECT_EQ(spoken_caption("SUM"), "SUM");
}

}  // namespace
