#include <windows.h>

#include <cstring>
#include <string>

#include "platform/core/t_menus.h"
#include "platform/win32/controls/wide_text.h"

namespace {

// Unicode text with the line ends Windows programs expect.
class Win32Clipboard : public TClipboard {
public:
    void SetAsText(std::string_view text) override {
        std::wstring wide;
        for (const wchar_t c : widen(text)) {
            if (c == L'\n' && (wide.empty() || wide.back() != L'\r')) wide += L'\r';
            wide += c;
        }
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory == nullptr) return;
        std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
        GlobalUnlock(memory);
        if (!OpenClipboard(nullptr)) {
            GlobalFree(memory);
            return;
        }
        EmptyClipboard();
        // The clipboard owns the memory once it took it.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
        CloseClipboard();
    }
};

}  // namespace

TClipboard& Clipboard() {
    static Win32Clipboard clipboard;
    return clipboard;
}
