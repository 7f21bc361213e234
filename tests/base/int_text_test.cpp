/*
 * Pins the text-to-integer conversion and its inverse for 32-bit values. The tables of accepted
 * and refused spellings go through str_to_int one at a time. A refusal has to arrive as
 * EConvertError with the whole original text quoted in its message, whatever part of that text was
 * at fault. The last test feeds the output of int_to_str back into str_to_int, so the two must
 * agree on the plain decimal form.
 */
#include "base/int_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/exceptions.h"

namespace {

using namespace std::string_literals;

// The two ends are not mirror images: 2147483648 is refused while -2147483648 is accepted, so a
// digit run cannot be judged in range before its sign is known.
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

TEST(StrToInt, AcceptsTheDecimalAndHexadecimalForms) {
    const struct {
        std::string text;
        std::int32_t value;
    } accepted[] = {
        // Decimal, with leading spaces, signs and zeros.
        {"7", 7},
        {"   7", 7},
        {"+7", 7},
        {"  -7", -7},
        {"0007", 7},
        {"010", 10},
        {"0", 0},
        {"-0", 0},
        {"+0", 0},
        {"2147483647", int_max},
        {"-2147483648", int_min},
        {"+0000000000000000000000000002147483647", int_max},
        {"-0000000000000000000000000002147483648", int_min},
        // Hexadecimal behind each prefix, as a two's-complement pattern.
        {"$7", 7},
        {"x7", 7},
        {"X7", 7},
        {"0x7", 7},
        {"0X7", 7},
        {"  $7", 7},
        {"$aBcD", 0xABCD},
        {"$FFFFFFFF", -1},
        {"$80000000", int_min},
        {"0x7FFFFFFF", int_max},
        {"$0000000000000000FFFFFFFF", -1},
        {"0x0", 0},
    };
    // Hexadecimal is read as 32 bits and not as a magnitude: $FFFFFFFF gives -1 and $80000000
    // gives int_min, although both exceed int_max as plain numbers. Leading zeros do not count
    // towards the length.
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE("text: \"" + text + "\"");
        EXPECT_EQ(str_to_int(text), value);
    }
}

TEST(StrToInt, RejectsEverythingElseNamingTheWholeText) {
    // The elements are std::string, and those with a zero byte carry the s suffix, so the byte
    // reaches the parser. As a plain literal "7\0" would end at the zero and be the valid text
    // "7".
    const std::string rejected[] = {
        // Nothing to read.
        "",
        " ",
        "     ",
        // Blanks other than a leading space.
        "7 ",
        " 7 ",
        "\t7",
        "7\t",
        "\n7",
        "\u00A07",  // a no-break space
        "7\r",
        // Signs and prefixes without digits, or in combination.
        "+",
        "-",
        "$",
        "x",
        "X",
        "0x",
        "0X",
        "--7",
        "+-7",
        "-+7",
        "- 7",
        "-$5",
        "+$5",
        "-0x5",
        "+x5",
        "$-5",
        "0x-5",
        "$$5",
        "0x0x5",
        "x$5",
        // Not whole decimal numbers.
        "7.0",
        "7.",
        ".7",
        "1e3",
        "1E3",
        "7a",
        "a7",
        "0b1",
        "seven",
        "1,000",
        "1_000",
        "0o7",
        // Non-ASCII digits and stray bytes.
        "\xEF\xBC\x97",  // full-width 7
        "\xD9\xA7",      // Arabic-Indic 7
        "7\0"s,
        "\0"
        "7"s,
        "1\0"
        "2"s,
        // Hexadecimal digits in a decimal, and hex digits past the pattern.
        "7F",
        "$G",
        "$7G",
        "0x7 ",
        // Out of range.
        "2147483648",
        "-2147483649",
        "+2147483648",
        "99999999999999999999999999",
        "$100000000",
        "0x1FFFFFFFF",
        "$FFFFFFFFFFFFFFFFFFFFFFFF",
    };
    for (const auto& text : rejected) {
        SCOPED_TRACE("text: \"" + text + "\"");
        // Caught by hand because the message is compared too. An exception of another type leaves
        // the loop and fails the test, while an accepted text is only recorded, so the remaining
        // rows still run.
        try {
            const std::int32_t value = str_to_int(text);
            ADD_FAILURE() << "accepted as " << value;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, MessageKeepsALongTextWhole) {
    // 100,004 characters in all; the message must hold them uncut, with the leading spaces.
    const std::string text = "  " + std::string(100'000, '9') + " x";
    try {
        str_to_int(text);
        FAIL() << "accepted a 100000-digit text";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
        EXPECT_STREQ(error.what(), error.Message().c_str());
    }
}

TEST(IntToStr, WritesPlainDecimalThatReadsBack) {
    const struct {
        std::int32_t value;
        std::string_view text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1000000, "1000000"},
        {int_max, "2147483647"},
        {int_min, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(int_to_str(value), text);
        // Reading back covers int_min as well, whose digits without the sign would be out of
        // range.
        EXPECT_EQ(str_to_int(int_to_str(value)), value);
    }
}

}  // namespace
