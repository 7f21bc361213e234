// Checks str_to_int against an independent reading of the accepted forms: a regular expression
// for the shape and a 64-bit evaluation for the range. Every input must either convert to the
// oracle's value, whose decimal text converts back to it, or throw the exact conversion message.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "base/exceptions.h"
#include "base/int_text.h"

namespace {

// Leading spaces, then a signed decimal or a prefixed hexadecimal, to the end of the text.
const std::regex accepted_form(R"(^ *(?:([+-]?)([0-9]+)|(?:\$|x|X|0x|0X)([0-9A-Fa-f]+))$)");

std::optional<std::int32_t> oracle(const std::string& text) {
    std::smatch match;
    if (!std::regex_match(text, match, accepted_form)) return std::nullopt;
    const bool hex = match[3].matched;
    std::string digits = hex ? match[3].str() : match[2].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > (hex ? 8U : 10U)) return std::nullopt;
    const std::int64_t magnitude = std::stoll(digits, nullptr, hex ? 16 : 10);
    if (hex) return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    const std::int64_t value = match[1].str() == "-" ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = oracle(text);
    try {
        const std::int32_t value = str_to_int(text);
        if (!expected || *expected != value) std::abort();
        if (str_to_int(int_to_str(value)) != value) std::abort();
    } catch (const EConvertError& error) {
        if (expected) std::abort();
        if (error.Message() != "'" + text + "' is not a valid integer value") std::abort();
    }
    return 0;
}
