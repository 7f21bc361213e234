#include "platform/win32/application/app_title.h"

#include <windows.h>

std::wstring title_from_path(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    std::wstring title(name);
    if (title.empty()) return title;
    // The first character keeps its case; it may take two UTF-16 units.
    const std::size_t first = title.size() > 1 && title[0] >= 0xD800 && title[0] <= 0xDBFF ? 2 : 1;
    if (title.size() > first) {
        CharLowerBuffW(title.data() + first, static_cast<DWORD>(title.size() - first));
    }
    return title;
}
