#pragma once

// Keeping a window on the screen, for every window of both platforms: a frame that would run
// off the screen's available area moves in just enough; one that fits stays exactly where it
// is. A frame larger than the area keeps its top left corner on it, so that its title bar and
// its first controls show.

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// `frame` moved onto `available`; its size is kept.
ScreenRect kept_on_screen(ScreenRect frame, ScreenRect available);
