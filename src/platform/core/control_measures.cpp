/*
 * Plain arithmetic on measures the caller passes in, with no shared state.
 */
#include "platform/core/control_measures.h"

#include <algorithm>
#include <cmath>

int entry_height(int line_height, int border) {
    return line_height + 8 * border;
}

int header_points(int pixels, int dpi, double scale) {
    // Rounded before scaling: 11 pixels at 96 dpi give 8, and scale 1.3 then gives 10, not 11.
    const double points = std::round(static_cast<double>(pixels) * 72 / dpi);
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

bool caption_cut(int text_width, int box_width) {
    return text_width > box_width;
}
