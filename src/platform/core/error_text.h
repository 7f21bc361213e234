#pragma once

// What the error box shows of a message, on both platforms. The box lays its text out itself;
// this keeps the text readable there:
// - the text the message quotes ('...', from the first apostrophe to the last; without two, the
//   whole message) is set apart with Unicode directional isolates, and the sentence marked left
//   to right, when it holds anything that can reorder text: right-to-left letters, in the Basic
//   Multilingual Plane or outside it, Arabic digits, the marks and the embedding, override and
//   isolate controls;
// - a message that does not fit its room, or that breaks lines, is shown on one line, line
//   breaks as a visible symbol and the quoted text cut in the middle, never inside a character,
//   so that the box stays on the screen however long the text the user typed;
// - a quoted text longer than longest_shown_text is cut so before anything is measured, even
//   inside a grapheme: characters that take no room (a "1" and thousands of combining accents
//   are one grapheme) would all fit, and the box would lay out every one of them each time it
//   measures.
//
// The text is UTF-16, as both platforms hold it; the platform measures it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The most UTF-16 units of quoted text the box shows: more than any screen's line holds of
// characters that take room.
inline constexpr std::size_t longest_shown_text = 1024;

struct TextRoom {
    // Whether `text`, wrapped at the room's width, fits its width and height.
    std::function<bool(std::u16string_view text)> fits;
    // The width of `text` on one line.
    std::function<int(std::u16string_view text)> width;
    int line_width = 0;
};

struct DisplayedMessage {
    std::u16string text;
    bool shortened = false;  // cut to fit: the box offers the whole message elsewhere
};

DisplayedMessage displayed_message(std::u16string_view message, const TextRoom& room);
