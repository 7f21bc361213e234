#include "platform/core/screen_rect.h"

#include <algorithm>

ScreenRect kept_on_screen(ScreenRect frame, ScreenRect available) {
    // Right and bottom first, then left and top, which win when the frame is too large.
    frame.left = std::max(available.left,
                          std::min(frame.left, available.left + available.width - frame.width));
    frame.top = std::max(available.top,
                         std::min(frame.top, available.top + available.height - frame.height));
    return frame;
}
