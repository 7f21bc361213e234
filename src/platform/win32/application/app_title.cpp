/*
 * Carries the path into char16_t and back around the core's rule, lending it both Windows path
 * separators and the system's lower-casing.
 */
#include "platform/win32/application/app_title.h"

#include <windows.h>

#include "platform/core/app_title.h"

std::wstring title_from_path(std::wstring_view path) {
    const std::u16string title = title_from_path(
        std::u16string(path.begin(), path.end()), u"\\/", [](std::u16string_view text) {
            std::wstring lowered(text.begin(), text.end());
            // Works in place, so the length does not change.
            CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
            return std::u16string(lowered.begin(), lowered.end());
        });
    return {title.begin(), title.end()};
}
