/*
 * Drops at most one final colon, then turns every hyphen into a space.
 */
#include "platform/core/spoken_caption.h"

#include <algorithm>

std::string spoken_caption(std::string_view caption) {
    if (caption.ends_with(':')) caption.remove_suffix(1);
    std::string said(caption);
    std::replace(said.begin(), said.end(), '-', ' ');
    return said;
}
