/*
 * Puts text on the system clipboard through Qt, behind one shared TClipboard.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "platform/core/t_menus.h"
#include "platform/qt/controls/qt_text.h"

namespace {

class QtClipboard : public TClipboard {
public:
    void SetAsText(std::string_view text) override {
        // Replaces whatever the clipboard held; the QGuiApplication must already exist.
        QGuiApplication::clipboard()->setText(to_qstring(text));
    }
};

}  // namespace

TClipboard& Clipboard() {
    static QtClipboard clipboard;
    return clipboard;
}
