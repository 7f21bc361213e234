/*
 * Checks that a shortcut's label puts Ctrl before Shift before the key, and is empty for a
 * shortcut without a key.
 */
#include <gtest/gtest.h>

#include "platform/core/t_menus.h"

namespace {

TEST(ShortcutLabel, ModifiersInAFixedOrderThenTheKey) {
    EXPECT_EQ(shortcut_label({'C', true, false}), "Ctrl+C");
    EXPECT_EQ(shortcut_label({'C', true, true}), "Ctrl+Shift+C");
    EXPECT_EQ(shortcut_label({'V', false, true}), "Shift+V");
    EXPECT_EQ(shortcut_label({'X', false, false}), "X");
    EXPECT_EQ(shortcut_label({}), "");
}

}  // namespace
