#pragma once

// A context menu: items with a caption, an optional shortcut shown beside it and a handler.
// The form that a menu is set on (TForm::SetPopupMenu) also answers the items' shortcuts
// anywhere in the window. While an item's handler runs, PopupComponent is the control the
// menu was opened on (null when a shortcut ran it).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/key_modifiers.h"
#include "platform/core/t_object.h"

class TControl;

// A key (an upper-case letter) with modifiers.
struct TShortCut {
    char key = 0;
    bool ctrl = false;
    bool shift = false;

    bool empty() const { return key == 0; }

    // Whether `pressed` (an upper-case letter) with `modifiers` is this shortcut: each of Ctrl
    // and Shift as the shortcut has it, and no Alt (Ctrl+Alt is AltGr, which types letters).
    bool matches(char pressed, KeyModifiers modifiers) const {
        return !empty() && pressed == key && modifiers.control == ctrl &&
               modifiers.shift == shift && !modifiers.alt;
    }
};

// The shortcut as a menu shows it beside the item's caption: "Ctrl+Shift+C".
inline std::string shortcut_label(TShortCut shortcut) {
    std::string label;
    if (shortcut.ctrl) label += "Ctrl+";
    if (shortcut.shift) label += "Shift+";
    if (!shortcut.empty()) label += shortcut.key;
    return label;
}

class TMenuItem : public TObject {
public:
    TMenuItem(std::string caption, TNotifyEvent on_click, TShortCut shortcut = {})
        : Caption(std::move(caption)), ShortCut(shortcut), OnClick(std::move(on_click)) {}

    std::string Caption;
    TShortCut ShortCut;
    TNotifyEvent OnClick;  // its Sender is the item
};

class TPopupMenu : public TObject {
public:
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    TMenuItem& Add(std::string caption, TNotifyEvent on_click, TShortCut shortcut = {}) {
        return *items_.emplace_back(
            std::make_unique<TMenuItem>(std::move(caption), std::move(on_click), shortcut));
    }

    TControl* PopupComponent = nullptr;

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

// The system clipboard, as text.
class TClipboard {
public:
    TClipboard() = default;
    virtual ~TClipboard() = default;
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;
    TClipboard(TClipboard&&) = delete;
    TClipboard& operator=(TClipboard&&) = delete;
    virtual void SetAsText(std::string_view text) = 0;
};

TClipboard& Clipboard();
