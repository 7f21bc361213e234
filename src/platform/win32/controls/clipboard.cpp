#include "platform/win32/controls/clipboard.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/t_menus.h"
#include "platform/win32/controls/wide_text.h"

namespace {

// Unicode text with the line ends Windows programs expect.
std::wstring windows_text(std::string_view text) {
    std::wstring wide;
    for (const wchar_t c : widen(text)) {
        if (c == L'\n' && (wide.empty() || wide.back() != L'\r')) wide += L'\r';
        wide += c;
    }
    return wide;
}

// The memory handed to the clipboard, freed unless the clipboard took it.
class ClipboardMemory {
public:
    explicit ClipboardMemory(const std::wstring& text) {
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        memory_ = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory_ == nullptr) throw std::runtime_error("Not enough memory to copy");
        void* locked = GlobalLock(memory_);
        if (locked == nullptr) {
            GlobalFree(memory_);
            throw std::runtime_error("Not enough memory to copy");
        }
        std::memcpy(locked, text.c_str(), bytes);
        GlobalUnlock(memory_);
    }
    ~ClipboardMemory() {
        if (memory_ != nullptr) GlobalFree(memory_);
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    ClipboardMemory(ClipboardMemory&&) = delete;
    ClipboardMemory& operator=(ClipboardMemory&&) = delete;

    HGLOBAL get() const { return memory_; }
    void taken() { memory_ = nullptr; }

private:
    HGLOBAL memory_ = nullptr;
};

class OpenedClipboard {
public:
    explicit OpenedClipboard(bool opened) : opened_(opened) {}
    ~OpenedClipboard() {
        if (opened_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    OpenedClipboard(OpenedClipboard&&) = delete;
    OpenedClipboard& operator=(OpenedClipboard&&) = delete;

private:
    bool opened_;
};

class Win32Clipboard : public TClipboard {
public:
    Win32Clipboard() = default;
    ~Win32Clipboard() override {
        if (owner_ != nullptr) DestroyWindow(owner_);
    }
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;
    Win32Clipboard(Win32Clipboard&&) = delete;
    Win32Clipboard& operator=(Win32Clipboard&&) = delete;

    void SetAsText(std::string_view text) override { set_clipboard_text(owner(), text); }

private:
    // Opened with no window, the clipboard would have no owner once emptied, and
    // SetClipboardData then fails: a message-only window of our own owns what we copy.
    HWND owner() {
        if (owner_ == nullptr) {
            owner_ = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        }
        return owner_;
    }

    HWND owner_ = nullptr;
};

}  // namespace

void set_clipboard_text(HWND owner, std::string_view text, int attempts, DWORD pause) {
    if (owner == nullptr) throw std::runtime_error("Cannot copy: the clipboard is not available");
    ClipboardMemory memory(windows_text(text));
    // Another program may hold the clipboard for a moment (a clipboard manager reading what
    // was copied): try again a few times before giving up.
    bool opened = false;
    for (int attempt = 0; attempt < attempts && !opened; ++attempt) {
        if (attempt > 0) Sleep(pause);
        opened = OpenClipboard(owner) != FALSE;
    }
    if (!opened) throw std::runtime_error("Cannot copy: another program is using the clipboard");
    const OpenedClipboard clipboard(opened);
    if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr)
        throw std::runtime_error("Cannot copy to the clipboard");
    // The clipboard owns the memory once it took it.
    memory.taken();
}

TClipboard& Clipboard() {
    static Win32Clipboard clipboard;
    return clipboard;
}
