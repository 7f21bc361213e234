#include "platform/core/error_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The units of `text` in hexadecimal, for a failure's message.
std::string units(std::u16string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string shown;
    for (const char16_t c : text) {
        for (const int shift : {12, 8, 4, 0}) shown += digits[(c >> shift) & 0xFU];
        shown += ' ';
    }
    return shown;
}

// One unit of width per UTF-16 unit; a room 40 units wide and two lines high.
TextRoom fixed_room() {
    TextRoom room;
    room.line_width = 40;
    room.width = [](std::u16string_view text) { return static_cast<int>(text.size()); };
    room.fits = [](std::u16string_view text) { return text.size() <= 80; };
    return room;
}

std::u16string shown(std::u16string_view message, const TextRoom& room = fixed_room()) {
    return displayed_message(message, room).text;
}

const std::u16string suffix = u"' is not a valid integer value.";

bool whole_pairs(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (high && (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF))
            return false;
        if (low && (i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF)) return false;
    }
    return true;
}

TEST(ErrorText, ShowsAShortMessageAsItIs) {
    const std::u16string message = u"'abc" + suffix;
    const DisplayedMessage displayed = displayed_message(message, fixed_room());
    EXPECT_EQ(displayed.text, message);
    EXPECT_FALSE(displayed.shortened);
}

// One apostrophe quotes nothing: the message is shown, or cut, as a whole.
TEST(ErrorText, TakesAMessageWithOneApostropheAsAWhole) {
    EXPECT_EQ(shown(u"Can't copy"), u"Can't copy");
    EXPECT_EQ(shown(u"'"), u"'");
    const std::u16string long_message = u"Can't " + std::u16string(100, u'x');
    EXPECT_EQ(shown(long_message),
              u"Can't " + std::u16string(14, u'x') + u"\x2026" + std::u16string(19, u'x'));
}

TEST(ErrorText, CutsALongQuotedTextInTheMiddleToOneLine) {
    const std::u16string user = std::u16string(100, u'a') + u"\n" + std::u16string(100, u'z');
    const DisplayedMessage displayed = displayed_message(u"'" + user + suffix, fixed_room());
    const std::u16string& text = displayed.text;
    EXPECT_TRUE(displayed.shortened);
    ASSERT_EQ(text.size(), 40U) << units(text);
    EXPECT_EQ(text.substr(0, 2), u"'a");
    EXPECT_NE(text.find(u'\x2026'), std::u16string::npos);
    EXPECT_EQ(text.substr(text.size() - suffix.size() - 1), u"z" + suffix);
    // A line break is shown as a symbol, never breaks the box's line, whatever its kind.
    for (const char16_t line_break : {u'\n', u'\r', u'\v', u'\f', u'\x85', u'\x2028', u'\x2029'}) {
        const DisplayedMessage broken =
            displayed_message(u"'a" + std::u16string(1, line_break) + u"b" + suffix, fixed_room());
        EXPECT_EQ(broken.text,
                  u"'a\x21B5"
                  u"b" +
                      suffix)
            << units(broken.text);
        EXPECT_TRUE(broken.shortened);
    }
    // Without quotes, the whole message is the text that is cut.
    const std::u16string plain = shown(std::u16string(200, u'x'));
    EXPECT_EQ(plain, std::u16string(20, u'x') + u"\x2026" + std::u16string(19, u'x'));
}

TEST(ErrorText, KeepsAtLeastTheEllipsisInARoomTooNarrow) {
    TextRoom room = fixed_room();
    room.line_width = 0;
    EXPECT_EQ(shown(u"'" + std::u16string(100, u'a') + suffix, room), u"'\x2026" + suffix);
}

// Characters that take no room all fit: a "1" and 32,766 combining acute accents, one grapheme,
// is cut all the same, and nothing longer than the longest text shown is ever measured.
TEST(ErrorText, CutsAHugeGraphemeBeforeMeasuringIt) {
    const std::u16string user = u"1" + std::u16string(32766, u'\x301');
    std::size_t longest_measured = 0;
    TextRoom room;
    room.line_width = 40;
    room.width = [&](std::u16string_view text) {
        longest_measured = std::max(longest_measured, text.size());
        return static_cast<int>(
            std::count_if(text.begin(), text.end(), [](char16_t c) { return c != u'\x301'; }));
    };
    room.fits = [&](std::u16string_view text) {
        longest_measured = std::max(longest_measured, text.size());
        return true;
    };
    const DisplayedMessage displayed = displayed_message(u"'" + user + suffix, room);
    EXPECT_TRUE(displayed.shortened);
    EXPECT_EQ(displayed.text.substr(0, 2), u"'1");
    EXPECT_EQ(displayed.text.size(), 1 + longest_shown_text + 1 + suffix.size());
    EXPECT_EQ(displayed.text.substr(displayed.text.size() - suffix.size() - 1), u"\x301" + suffix);
    EXPECT_LE(longest_measured, longest_shown_text + 1 + suffix.size());
    // Just as long is shown whole.
    const std::u16string longest = u"1" + std::u16string(longest_shown_text - 1, u'\x301');
    EXPECT_EQ(shown(u"'" + longest + suffix, room), u"'" + longest + suffix);
}

TEST(ErrorText, KeepsTheSentenceLeftToRightAroundRightToLeftText) {
    const struct {
        std::u16string user;
        std::u16string shown;
    } cases[] = {
        // Hebrew, Arabic digits, an isolate of its own and a stray pop, an override, the
        // right-to-left and Arabic letter marks.
        {u"\x05E9\x05DC\x05D5\x05DD", u"\x2068\x05E9\x05DC\x05D5\x05DD\x2069"},
        {u"\x0661\x0662", u"\x2068\x0661\x0662\x2069"},
        {u"\x2067x", u"\x2068\x2067x\x2069\x2069"},
        {u"\x2066x", u"\x2068\x2066x\x2069\x2069"},
        {u"\x2068x", u"\x2068\x2068x\x2069\x2069"},
        {u"\x2067x\x2069", u"\x2068\x2067x\x2069\x2069"},
        {u"x\x2069", u"\x2068\x2068x\x2069\x2069"},
        {u"\x202Ex", u"\x2068\x202Ex\x2069"},
        {u"\x200F"
         u"7",
         u"\x2068\x200F"
         u"7\x2069"},
        {u"\x061C"
         u"7",
         u"\x2068\x061C"
         u"7\x2069"},
        // Right-to-left outside the Basic Multilingual Plane: Phoenician, Kharoshthi, Hanifi
        // Rohingya, Adlam; after a left-to-right letter too, so that the pair starts at an odd
        // unit.
        {u"\U00010900", u"\x2068\U00010900\x2069"},
        {u"\U00010A10", u"\x2068\U00010A10\x2069"},
        {u"\U00010D00\U00010D01", u"\x2068\U00010D00\U00010D01\x2069"},
        {u"\U0001E900\U0001E901", u"\x2068\U0001E900\U0001E901\x2069"},
        {u"x\U0001E922", u"\x2068x\U0001E922\x2069"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(u"'" + c.user + suffix), u"\x200E'" + c.shown + suffix) << units(c.user);
    }
    // Left-to-right text, even outside the Basic Multilingual Plane, and a lone half of a pair
    // are left alone; so is a message without quoted text.
    for (const std::u16string& user :
         {std::u16string(u"\U0001D11E"), std::u16string(u"abc 12"), std::u16string(1, 0xD83A)}) {
        std::u16string message = u"'";
        message += user;
        message += suffix;
        EXPECT_EQ(shown(message), message) << units(user);
    }
    EXPECT_EQ(shown(u"\x05E9 no quotes"), u"\x05E9 no quotes");
}

// A cut at every width: never half a surrogate pair, whether the pairs start at an even or an
// odd unit, and around the ellipsis the pairs are whole.
TEST(ErrorText, NeverSplitsASurrogatePairAtAnyCut) {
    std::u16string pairs;
    for (int i = 0; i < 30; ++i) pairs += u"\U0001F600";
    std::u16string adlam;
    for (int i = 0; i < 30; ++i) adlam += u"\U0001E900";
    for (const std::u16string& user :
         {pairs, u"x" + pairs, u"xy" + pairs + u"z", u"x" + adlam, adlam + u"x"}) {
        for (int line_width = 1; line_width <= 80; ++line_width) {
            TextRoom room;
            room.line_width = line_width;
            room.width = [](std::u16string_view text) { return static_cast<int>(text.size()); };
            room.fits = [](std::u16string_view) { return false; };
            for (const std::u16string& message : {u"'" + user + u"'", user}) {
                const std::u16string text = shown(message, room);
                EXPECT_TRUE(whole_pairs(text)) << units(message) << " at " << line_width;
                // Cut, or whole (perhaps isolated) where it fits the line.
                EXPECT_TRUE(text.size() >= message.size() ||
                            text.find(u'\x2026') != std::u16string::npos)
                    << units(text);
            }
        }
    }
}

}  // namespace
