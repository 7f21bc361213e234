#include "platform/core/app_title.h"

std::u16string title_from_path(std::u16string_view path, std::u16string_view separators,
                               const std::function<std::u16string(std::u16string_view)>& lower) {
    const std::size_t separator = path.find_last_of(separators);
    std::u16string_view name =
        separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    name = name.substr(0, name.find(u'.'));
    if (name.empty()) return {};
    // The first character keeps its case; it takes two UTF-16 units when they are a pair. A
    // half of a pair alone (a Windows file name may hold one) is a character of its own.
    const bool pair = name.size() > 1 && name[0] >= 0xD800 && name[0] <= 0xDBFF &&
                      name[1] >= 0xDC00 && name[1] <= 0xDFFF;
    const std::size_t first = pair ? 2 : 1;
    return std::u16string(name.substr(0, first)) + lower(name.substr(first));
}
