#pragma once

// What the error box shows of a message. The message box lays its text out itself; this keeps
// the text readable there:
// - the text the message quotes ('...', from the first apostrophe to the last) is set apart
//   with Unicode directional isolates, and the sentence marked left to right, when it holds
//   anything that can reorder text (right-to-left letters, Arabic digits, embedding controls);
// - a message that does not fit its room, or that breaks lines, is shown on one line, line
//   breaks as a visible symbol and the quoted text cut in the middle, so that the box stays on
//   the screen however long the text the user typed.

#include <functional>
#include <string>
#include <string_view>

struct TextRoom {
    // Whether `text`, wrapped at the room's width, fits its width and height.
    std::function<bool(std::wstring_view text)> fits;
    // The width of `text` on one line.
    std::function<int(std::wstring_view text)> width;
    int line_width = 0;
};

std::wstring displayed_message(std::wstring_view message, const TextRoom& room);
