#include "platform/core/error_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr char16_t left_to_right_mark = 0x200E;
constexpr char16_t first_strong_isolate = 0x2068;
constexpr char16_t pop_directional_isolate = 0x2069;
constexpr char16_t return_symbol = 0x21B5;
constexpr char16_t ellipsis = 0x2026;

bool is_line_break(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their
// presentation forms; outside the Basic Multilingual Plane Phoenician, Kharoshthi, Hanifi
// Rohingya, Adlam and the others of their blocks), Arabic digits, and the marks and controls
// that embed, override or isolate.
bool affects_direction(std::uint32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whole code points: a right-to-left letter outside the Basic Multilingual Plane takes two
// units, neither of which alone says anything of its direction.
bool any_affects_direction(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (high_surrogate(text[i]) && i + 1 < text.size() && low_surrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00U);
            ++i;
        }
        if (affects_direction(c)) return true;
    }
    return false;
}

// `text` in an isolate of its own. Its own isolates are balanced first: a stray pop would end
// the isolate early, an unclosed one would carry on past its end.
std::u16string isolated(std::u16string_view text) {
    std::size_t open = 0;
    std::size_t stray_pops = 0;
    for (const char16_t c : text) {
        if (c >= 0x2066 && c <= 0x2068) {
            ++open;
        } else if (c == pop_directional_isolate) {
            if (open > 0) {
                --open;
            } else {
                ++stray_pops;
            }
        }
    }
    return std::u16string(1 + stray_pops, first_strong_isolate) + std::u16string(text) +
           std::u16string(open + 1, pop_directional_isolate);
}

// A cut never splits a surrogate pair: the head gives up a pair's first half, the tail its
// second.
std::size_t head_end(std::u16string_view text, std::size_t end) {
    return end > 0 && end < text.size() && low_surrogate(text[end]) ? end - 1 : end;
}

std::size_t tail_start(std::u16string_view text, std::size_t start) {
    return start < text.size() && low_surrogate(text[start]) ? start + 1 : start;
}

std::u16string cut_in_middle(std::u16string_view text, std::size_t kept) {
    const std::size_t head = head_end(text, (kept + 1) / 2);
    const std::size_t tail = tail_start(text, text.size() - kept / 2);
    return std::u16string(text.substr(0, head)) + ellipsis + std::u16string(text.substr(tail));
}

// One line no wider than `width`: line breaks become a visible symbol, and the middle goes.
std::u16string shortened(std::u16string_view text, const TextRoom& room, int width) {
    std::u16string line(text);
    std::replace_if(line.begin(), line.end(), is_line_break, return_symbol);
    if (line.empty() || (line.size() <= longest_shown_text && room.width(line) <= width)) {
        return line;
    }
    // The most units kept around the ellipsis that still fit; at least the ellipsis, at most
    // longest_shown_text, so that nothing longer is ever measured.
    std::size_t low = 0;
    std::size_t high = std::min(line.size() - 1, longest_shown_text);
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (room.width(cut_in_middle(line, middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return cut_in_middle(line, low);
}

}  // namespace

DisplayedMessage displayed_message(std::u16string_view message, const TextRoom& room) {
    const std::size_t open = message.find(u'\'');
    const std::size_t close = message.rfind(u'\'');
    const bool quoted = open != std::u16string_view::npos && close > open;
    const std::u16string_view head = quoted ? message.substr(0, open + 1) : std::u16string_view();
    const std::u16string_view tail = quoted ? message.substr(close) : std::u16string_view();
    const std::u16string_view user = quoted ? message.substr(open + 1, close - open - 1) : message;

    std::u16string shown_user(user);
    const bool fits = user.size() <= longest_shown_text &&
                      std::none_of(message.begin(), message.end(), is_line_break) &&
                      room.fits(message);
    if (!fits) {
        const int rest = room.width(std::u16string(head) + std::u16string(tail));
        shown_user = shortened(user, room, room.line_width - rest);
    }
    if (quoted && any_affects_direction(user)) {
        // The box takes the paragraph's direction from its first strong character, isolate or
        // not: a leading left-to-right mark keeps the sentence left to right.
        return {
            left_to_right_mark + std::u16string(head) + isolated(shown_user) + std::u16string(tail),
            !fits};
    }
    return {std::u16string(head) + shown_user + std::u16string(tail), !fits};
}
