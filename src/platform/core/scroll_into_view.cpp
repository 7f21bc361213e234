#include "platform/core/scroll_into_view.h"

namespace {

// Along one axis: the far edge first, so that where both cannot show, the near one does.
int shown(int scroll, int view, int start, int length) {
    if (start + length > scroll + view) scroll = start + length - view;
    if (start < scroll) scroll = start;
    return scroll;
}

}  // namespace

ScrollPosition scrolled_into_view(ScrollPosition position, int view_width, int view_height,
                                  TRect control) {
    return {shown(position.x, view_width, control.left, control.width),
            shown(position.y, view_height, control.top, control.height)};
}
