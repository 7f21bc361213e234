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

// Ctrl+Shift+C, the table's copy, against what a user may type into an entry.
TEST(ShortcutMatch, EveryModifierAsTheShortcutHasIt) {
    const TShortCut copy_table{'C', true, true};
    const struct {
        char key = 0;
        KeyModifiers modifiers;
        bool matches = false;
    } cases[] = {
        {'C', {true, true, false}, true},
        {'C', {false, true, false}, false},  // a capital C typed, as in "$C"
        {'C', {true, false, false}, false},  // the entry's own copy
        {'C', {}, false},
        {'C', {true, true, true}, false},  // AltGr+Shift+C
        {'V', {true, true, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(copy_table.matches(c.key, c.modifiers), c.matches)
            << c.key << " ctrl " << c.modifiers.control << " shift " << c.modifiers.shift << " alt "
            << c.modifiers.alt;
    }
    EXPECT_FALSE(TShortCut{}.matches('\0', {}));
}

}  // namespace
