/*
 * Pins the pure functions that decide what happens to a call before the Qt accessibility bridge
 * sees it. bridge_rule picks a rule from a call and a Qt version, and the range, offset and
 * insertion functions compute the arguments an edit or a measurement goes on with. The tests are
 * tables of input and expected output without shared state, so a case can be added or moved
 * freely. No bus or running bridge is needed.
 */
#include "platform/qt/atspi_gate/bridge_rules.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int qt_6_3 = QT_VERSION_CHECK(6, 3, 0);  // before any fault was measured
// QT_VERSION_CHECK packs major, minor and patch into one integer, 6.4.0 being 0x060400, so
// versions compare as plain numbers. In these cases 6.4 is the lowest version at which the
// version-bound rules apply.
constexpr int qt_6_4 = QT_VERSION_CHECK(6, 4, 0);
constexpr int qt_6_8 = QT_VERSION_CHECK(6, 8, 0);

constexpr char text[] = "org.a11y.atspi.Text";
constexpr char editable[] = "org.a11y.atspi.EditableText";

TEST(AtspiBridgeRules, EachFaultsCallOnTheVersionsWithTheFault) {
    struct Case {
        std::string name;
        BridgeCall call;
        int qt_version;
        BridgeRule::Kind kind;
        const char* error = nullptr;
    };
    // The signature, the property's name and the written type stay empty, so the expected rules
    // must follow from the interface, the member, the property's interface and the version alone.
    const auto call = [](std::optional<std::string_view> interface, std::string_view member,
                         std::string_view property_interface = {}) {
        return BridgeCall{interface, member, "", property_interface, {}, std::nullopt};
    };
    const BridgeCall get_all = call(dbus_name::properties, "GetAll");
    const BridgeCall set_current_value = call("org.a11y.atspi.Value", "SetCurrentValue");
    // The call's own interface is the Properties one; the interface that owns the property is what
    // selects the rule, as the passing write to a Text property shows.
    const BridgeCall application_write =
        call(dbus_name::properties, "Set", "org.a11y.atspi.Application");
    // Version-bound rules are paired with a case on 6.3 that passes, while CopyText is copied on
    // 6.3 too. GetCharacterAtOffset has an upper bound as well: answered on 6.4, passed on 6.8.
    const std::vector<Case> cases = {
        {"GetAll", get_all, qt_6_4, BridgeRule::refuse, dbus_name::not_supported},
        {"GetAll on 6.8", get_all, qt_6_8, BridgeRule::refuse, dbus_name::not_supported},
        {"GetAll before", get_all, qt_6_3, BridgeRule::pass},
        {"SetCurrentValue", set_current_value, qt_6_4, BridgeRule::refuse,
         dbus_name::unknown_method},
        {"SetCurrentValue before", set_current_value, qt_6_3, BridgeRule::pass},
        {"GetBoundedRanges", call(text, "GetBoundedRanges"), qt_6_8, BridgeRule::answer_no_ranges},
        {"GetBoundedRanges before", call(text, "GetBoundedRanges"), qt_6_3, BridgeRule::pass},
        {"GetCharacterAtOffset on 6.4", call(text, "GetCharacterAtOffset"), qt_6_4,
         BridgeRule::answer_character},
        {"GetCharacterAtOffset on 6.8, fixed", call(text, "GetCharacterAtOffset"), qt_6_8,
         BridgeRule::pass},
        {"GetRangeExtents", call(text, "GetRangeExtents"), qt_6_8, BridgeRule::cut_extents},
        {"GetRangeExtents before", call(text, "GetRangeExtents"), qt_6_3, BridgeRule::pass},
        {"a write of an Application property", application_write, qt_6_4, BridgeRule::answer_write},
        {"the same before", application_write, qt_6_3, BridgeRule::pass},
        {"a write of another interface's property", call(dbus_name::properties, "Set", text),
         qt_6_4, BridgeRule::pass},
        {"a read of an Application property",
         call(dbus_name::properties, "Get", "org.a11y.atspi.Application"), qt_6_4,
         BridgeRule::pass},
        {"CopyText", call(editable, "CopyText"), qt_6_4, BridgeRule::copy},
        {"CopyText before", call(editable, "CopyText"), qt_6_3, BridgeRule::copy},
        {"InsertText", call(editable, "InsertText"), qt_6_4, BridgeRule::edit},
        {"SetTextContents", call(editable, "SetTextContents"), qt_6_3, BridgeRule::edit},
        {"a method of the same name elsewhere", call(text, "CopyText"), qt_6_4, BridgeRule::pass},
        {"GetText", call(text, "GetText"), qt_6_4, BridgeRule::pass},
        {"Introspect without an interface", call(std::nullopt, "Introspect"), qt_6_4,
         BridgeRule::pass},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const BridgeRule rule = bridge_rule(test.call, test.qt_version);
        EXPECT_EQ(rule.kind, test.kind);
        // Comparing the pointers would test addresses, and a std::string cannot be built from
        // null, so null becomes "none" on both sides.
        EXPECT_EQ(std::string(rule.error != nullptr ? rule.error : "none"),
                  std::string(test.error != nullptr ? test.error : "none"));
        EXPECT_EQ(rule.text != nullptr, test.kind == BridgeRule::refuse);
    }
}

struct RangeCase {
    TextRange range;
    TextRange expected;
};

// Takes a plain function pointer, so both rewriting functions must keep the signature
// TextRange(TextRange).
void expect_ranges(TextRange (*rewrite)(TextRange), const std::vector<RangeCase>& cases) {
    for (const RangeCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.range.start) + ", " + std::to_string(test.range.end));
        const TextRange range = rewrite(test.range);
        EXPECT_EQ(range.start, test.expected.start);
        EXPECT_EQ(range.end, test.expected.end);
    }
}

// A negative start becomes 0 before the end is compared with it, so {-3, -2} gives {0, 0}. An end
// of -1 is kept; another end below the start becomes the start, as {2, -5} gives {2, 2}.
TEST(AtspiBridgeRules, AnEditsRangeAsTheEntriesReadIt) {
    const std::vector<RangeCase> cases = {
        {{5, 2}, {5, 5}},  // reversed: empty at its start
        {{-3, 4}, {0, 4}},
        {{-3, 2}, {0, 2}},
        {{-3, -2}, {0, 0}},
        {{-3, -1}, {0, -1}},  // -1: the end of the text
        {{2, -1}, {2, -1}},
        {{2, -5}, {2, 2}},
        {{INT_MIN, INT_MIN}, {0, 0}},
        {{0, 0}, {0, 0}},
        {{3, INT_MAX}, {3, INT_MAX}},
    };
    expect_ranges(edit_range, cases);
}

// Only the outer limits move here: a start below -1 becomes -1 and an end above longest_text
// becomes longest_text. Unlike in edit_range, a reversed range stays reversed.
TEST(AtspiBridgeRules, ExtentsRangeCutToTheTextsReach) {
    const std::vector<RangeCase> cases = {
        {{0, INT_MAX}, {0, longest_text}},
        {{INT_MIN, 3}, {-1, 3}},
        {{-5, -1}, {-1, -1}},
        {{10, 2}, {10, 2}},  // reversed: the bridge measures none
        {{0, -7}, {0, -7}},
        {{0, longest_text}, {0, longest_text}},
        {{0, longest_text + 1}, {0, longest_text}},
    };
    expect_ranges(extents_range, cases);
}

// An offset of -1 is kept, lower ones become 0, and those above longest_text become -1. The limit
// itself is still a valid offset.
TEST(AtspiBridgeRules, AnInsertionsOffsetAsTheEntriesReadIt) {
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {INT_MIN, 0},
        {-2, 0},
        {-1, -1},
        {0, 0},
        {5, 5},
        {longest_text, longest_text},
        {longest_text + 1, -1},
        {INT_MAX, -1},
    };
    for (const auto& [offset, expected] : cases) {
        EXPECT_EQ(edit_offset(offset), expected) << offset;
    }
}

// On 6.3 only the offset is corrected. From 6.4 the length is read as UTF-8 bytes, the text is cut
// to it, and the new length counts UTF-16 units: 3 bytes of "a", e-acute, "b" leave two characters
// and a length of 2.
TEST(AtspiBridgeRules, InsertTextsArgumentsForTheBridge) {
    struct Case {
        std::string name;
        std::int32_t offset;
        std::string text;
        std::int32_t length;
        int qt_version;
        // Empty when the call can go on with the arguments it came with.
        std::optional<BridgeInsertion> expected;
    };
    const std::string e_acute = "\xC3\xA9";
    // Four bytes in UTF-8 but a surrogate pair in UTF-16, so "a" and this make a length of 3.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::vector<Case> cases = {
        {"in reach, no fault", 2, "ab", 2, qt_6_3, std::nullopt},
        {"before the start, no fault", -5, "ab", 1, qt_6_3, BridgeInsertion{0, "ab", 1}},
        {"past any text, no fault", longest_text + 1, "ab", -1, qt_6_3,
         BridgeInsertion{-1, "ab", -1}},
        {"in reach: sent all the same", 2, "ab", 2, qt_6_4, BridgeInsertion{2, "ab", 2}},
        {"bytes counted as units", 0, "a" + e_acute + "b", 3, qt_6_4,
         BridgeInsertion{0, "a" + e_acute, 2}},
        {"never half a character", 0, e_acute + "b", 1, qt_6_4, BridgeInsertion{0, "", 0}},
        {"-1: the whole text", -1, "a" + emoji, -1, qt_6_4, BridgeInsertion{-1, "a" + emoji, 3}},
        {"longer than the text", 0, "ab", 40, qt_6_8, BridgeInsertion{0, "ab", 2}},
        {"before the start", -7, "ab", 1, qt_6_8, BridgeInsertion{0, "a", 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto insertion =
            bridge_insertion(test.offset, test.text, test.length, test.qt_version);
        // A mismatch ends the whole test here, which keeps the reads of test.expected below from
        // touching an empty optional.
        ASSERT_EQ(insertion.has_value(), test.expected.has_value());
        if (!insertion) continue;
        EXPECT_EQ(insertion->offset, test.expected->offset);
        EXPECT_EQ(insertion->text, test.expected->text);
        EXPECT_EQ(insertion->length, test.expected->length);
    }
}

}  // namespace
