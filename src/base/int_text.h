#pragma once

// Strict conversions between 32-bit whole numbers and their text.
//
// str_to_int() accepts exactly these forms and nothing else:
//   - any number of leading spaces (character 32 only), then, up to the end of the text,
//   - decimal: an optional single "+" or "-", then one or more digits 0-9; leading zeros never
//     select another base ("010" is ten); the value must lie in [-2147483648, 2147483647];
//   - hexadecimal: "$", "x", "X", "0x" or "0X" with no sign before it, then one or more of
//     0-9, A-F, a-f; the digits are an unsigned 32-bit pattern read as two's complement
//     ("$FFFFFFFF" is -1); leading zeros are free, more than eight significant digits fail.
// Anything else throws EConvertError with the message "'<text>' is not a valid integer value",
// the text exactly as given (spaces, control bytes and all): the empty text, blanks other than
// space, trailing spaces, a lone sign or prefix, two signs, a sign before a prefix, a decimal
// point, an exponent, non-ASCII digits.
//
// int_to_str() writes plain decimal: "-" for negatives, no "+", no leading zeros, no grouping.
// Every text it writes converts back to the same number.

#include <cstdint>
#include <string>
#include <string_view>

std::int32_t str_to_int(std::string_view text);
std::string int_to_str(std::int32_t value);
