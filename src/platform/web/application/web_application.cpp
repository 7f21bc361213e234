// The application on a page: the page is the event loop, its <dialog> the error box, its file
// name the title.

#include <memory>
#include <string>

#include "platform/core/app_title.h"
#include "platform/core/error_text.h"
#include "platform/core/t_application.h"
#include "platform/web/controls/dom.h"
#include "platform/web/controls/form_window.h"

namespace {

// The message's room in the box: its width wraps the text, its height is a third of the page's.
TextRoom message_room() {
    TextRoom room;
    room.line_width = korvane_dom_message_width();
    room.fits = [](std::u16string_view text) {
        return korvane_dom_message_fits(text.data(), text.size()) != 0;
    };
    room.width = [](std::u16string_view text) {
        return korvane_dom_message_advance(text.data(), text.size());
    };
    return room;
}

class WebApplicationPlatform final : public ApplicationPlatform {
public:
    // The page's file name, by the rule the desktop applies to the executable's; a page served
    // as a folder's index has none, and is named after the program.
    std::string title() const override {
        std::u16string title = title_from_path(
            DomElement::copied_utf16(korvane_dom_page_path()), u"/", [](std::u16string_view text) {
                return DomElement::copied_utf16(korvane_dom_lower(text.data(), text.size()));
            });
        return title.empty() ? "Korvane" : DomElement::utf8(title);
    }

    // The page keeps running once the window is shown: there is no loop to wait in and no exit
    // code to return.
    int run(TForm* main_form, ShowState /*state*/) override {
        if (main_form != nullptr) main_form->Window().show();
        return 0;
    }

    // The box is modal: the page behind it takes no input until OK. It cannot hold this call
    // until then, as a page has no loop of its own to run meanwhile; what the handler left
    // undone when it threw stays undone, and the box shows over it.
    void show_error(const std::string& title, const std::string& text,
                    TForm* /*main_form*/) override {
        const std::u16string message = DomElement::utf16(text);
        const DisplayedMessage shown = displayed_message(message, message_room());
        korvane_dom_error_box(title.data(), title.size(), shown.text.data(), shown.text.size(),
                              message.data(), shown.shortened ? message.size() : 0);
    }
};

}  // namespace

std::unique_ptr<ApplicationPlatform> make_application_platform(int& /*argc*/, char** /*argv*/) {
    return std::make_unique<WebApplicationPlatform>();
}
