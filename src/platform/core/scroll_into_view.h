#pragma once

// Where a form's client area scrolls when a control takes the focus: as little as it takes to
// show the whole control, whichever way the focus came (Tab, a click, the keyboard leaving
// the table). Each platform only applies the position.

#include "platform/core/t_controls.h"

struct ScrollPosition {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

// The scroll position nearest to `position` at which `control` (in the client area's
// coordinates) lies wholly inside a view of `view_width` x `view_height` pixels. A control
// larger than the view shows its top left corner. Not clamped to the scroll range: the
// platform's scroll bars do that.
ScrollPosition scrolled_into_view(ScrollPosition position, int view_width, int view_height,
                                  TRect control);
