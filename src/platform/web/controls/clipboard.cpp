// The clipboard, through the page's script: the browser's own clipboard where the page may
// write to it.

#include "platform/core/t_menus.h"
#include "platform/web/controls/dom.h"

namespace {

class PageClipboard final : public TClipboard {
public:
    void SetAsText(std::string_view text) override { korvane_dom_copy(text.data(), text.size()); }
};

}  // namespace

TClipboard& Clipboard() {
    static PageClipboard clipboard;
    return clipboard;
}
