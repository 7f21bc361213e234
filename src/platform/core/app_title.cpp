/*
 * Narrows views over the path and copies only for the result, leaving case rules to the caller's
 * function.
 */
#include "platform/core/app_title.h"

std::u16string title_from_path(std::u16string_view path, std::u16string_view separators,
                               const std::function<std::u16string(std::u16string_view)>& lower) {
    const std::size_t separator = path.find_last_of(separators);
    std::u16string_view name =
        separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    // Without a dot the whole name stays; a name such as ".profile" becomes empty and gives an
    // empty title.
    name = name.substr(0, name.find(u'.'));
    if (name.empty()) return {};
    // The first character keeps its case; it may take two UTF-16 units.
    const std::size_t first = name.size() > 1 && name[0] >= 0xD800 && name[0] <= 0xDBFF ? 2 : 1;
    return std::u16string(name.substr(0, first)) + lower(name.substr(first));
}
