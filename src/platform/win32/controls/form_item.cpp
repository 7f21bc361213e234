/*
 * Stores an item's edges as unrounded 96-dpi values, multiplied by the form's scale when read and
 * divided by it when set.
 */
#include "platform/win32/controls/form_item.h"

#include <cmath>

#include "platform/win32/controls/form_window.h"

namespace {

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

TRect FormItem::bounds() const {
    const double scale = form_.scale();
    const int left = rounded(left_ * scale);
    const int top = rounded(top_ * scale);
    // Rounding edges, not sizes, keeps neighbours touching: at scale 1.5, edges 1 and 3 give left
    // 2, width 3.
    return {left, top, rounded(right_ * scale) - left, rounded(bottom_ * scale) - top};
}

void FormItem::set_bounds(TRect bounds) {
    // Taken before the edges are overwritten, as moved() needs the old place.
    const TRect before = this->bounds();
    const double scale = form_.scale();
    left_ = bounds.left / scale;
    top_ = bounds.top / scale;
    right_ = (bounds.left + bounds.width) / scale;
    bottom_ = (bounds.top + bounds.height) / scale;
    moved(before);
}
