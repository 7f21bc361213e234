#include "int_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "exceptions.h"

namespace {

[[noreturn]] void fail(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(std::move(message));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads a non-empty run made only of `base` digits; false on anything else or on a value past
// 64 bits (leading zeros do not count towards that).
bool read_digits(std::string_view digits, int base, std::uint64_t& value) {
    if (digits.empty()) return false;
    const auto valid = base == 16 ? is_hex_digit : is_digit;
    if (!std::all_of(digits.begin(), digits.end(), valid)) return false;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc{} && end == digits.data() + digits.size();
}

// The digits behind a hexadecimal prefix, or nullopt when the number has no such prefix.
std::optional<std::string_view> hex_digits(std::string_view number) {
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
        if (number.starts_with(prefix)) return number.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace

std::int32_t str_to_int(std::string_view text) {
    const std::string_view number = text.substr(std::min(text.find_first_not_of(' '), text.size()));

    std::uint64_t magnitude = 0;
    if (const auto hex = hex_digits(number)) {
        if (!read_digits(*hex, 16, magnitude) ||
            magnitude > std::numeric_limits<std::uint32_t>::max()) {
            fail(text);
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }

    const bool negative = number.starts_with('-');
    const std::string_view digits = negative || number.starts_with('+') ? number.substr(1) : number;
    constexpr std::uint64_t max_positive = std::numeric_limits<std::int32_t>::max();
    if (!read_digits(digits, 10, magnitude) || magnitude > max_positive + (negative ? 1 : 0)) {
        fail(text);
    }
    // Negate in unsigned so -2147483648 needs no signed overflow.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0U - bits : bits);
}

std::string int_to_str(std::int32_t value) {
    std::array<char, 12> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}
