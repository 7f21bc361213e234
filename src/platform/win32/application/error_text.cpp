#include "platform/win32/application/error_text.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr wchar_t left_to_right_mark = 0x200E;
constexpr wchar_t first_strong_isolate = 0x2068;
constexpr wchar_t pop_directional_isolate = 0x2069;
constexpr wchar_t return_symbol = 0x21B5;
constexpr wchar_t ellipsis = 0x2026;

bool is_line_break(wchar_t c) {
    return c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool high_surrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool low_surrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their
// presentation forms, and those outside the Basic Multilingual Plane), Arabic digits, and the
// marks and controls that embed, override or isolate.
bool affects_direction(std::uint32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool any_affects_direction(std::wstring_view text) {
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
std::wstring isolated(std::wstring_view text) {
    std::size_t open = 0;
    std::size_t stray_pops = 0;
    for (const wchar_t c : text) {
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
    return std::wstring(1 + stray_pops, first_strong_isolate) + std::wstring(text) +
           std::wstring(open + 1, pop_directional_isolate);
}

// A cut never splits a surrogate pair.
std::size_t head_end(std::wstring_view text, std::size_t end) {
    return end > 0 && end < text.size() && low_surrogate(text[end]) ? end - 1 : end;
}

std::size_t tail_start(std::wstring_view text, std::size_t start) {
    return start < text.size() && low_surrogate(text[start]) ? start + 1 : start;
}

std::wstring cut_in_middle(std::wstring_view text, std::size_t kept) {
    const std::size_t head = head_end(text, (kept + 1) / 2);
    const std::size_t tail = tail_start(text, text.size() - kept / 2);
    return std::wstring(text.substr(0, head)) + ellipsis + std::wstring(text.substr(tail));
}

// One line no wider than `width`: line breaks become a visible symbol, and the middle goes.
std::wstring shortened(std::wstring_view text, const TextRoom& room, int width) {
    std::wstring line(text);
    std::ranges::replace_if(line, is_line_break, return_symbol);
    if (line.empty() || room.width(line) <= width) return line;
    // The most units kept around the ellipsis that still fit; at least the ellipsis.
    std::size_t low = 0;
    std::size_t high = line.size() - 1;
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

std::wstring displayed_message(std::wstring_view message, const TextRoom& room) {
    const std::size_t open = message.find(L'\'');
    const std::size_t close = message.rfind(L'\'');
    const bool quoted = open != std::wstring_view::npos && close > open;
    const std::wstring_view head = quoted ? message.substr(0, open + 1) : std::wstring_view();
    const std::wstring_view tail = quoted ? message.substr(close) : std::wstring_view();
    const std::wstring_view user = quoted ? message.substr(open + 1, close - open - 1) : message;

    std::wstring shown_user(user);
    const bool fits = std::ranges::none_of(message, is_line_break) && room.fits(message);
    if (!fits) {
        const int rest = room.width(std::wstring(head) + std::wstring(tail));
        shown_user = shortened(user, room, room.line_width - rest);
    }
    if (quoted && any_affects_direction(user)) {
        // The box takes the paragraph's direction from its first strong character: a leading
        // left-to-right mark keeps the sentence left to right.
        return left_to_right_mark + std::wstring(head) + isolated(shown_user) + std::wstring(tail);
    }
    return std::wstring(head) + shown_user + std::wstring(tail);
}
