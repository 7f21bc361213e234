/*
 * Turns the element numbers reported by the page's script into calls on the live form, and the
 * form's layout, table and menus into calls on the script. During setup the window gathers tab
 * entries and menus; loaded() sends the tab order and client size, and show() sets the focus and
 * signals that the window is up. The exported functions at the end pass each event through
 * answered() to the form in page_form, which looks the control up by number. A context menu spans
 * two events, context_menu() and choose_menu_item(), joined by open_menu_ and menu_control_.
 */
#include "platform/web/controls/form_window.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "platform/core/handler_boundary.h"

namespace {

// The one form of the page, which its script's events reach.
FormWindow* page_form = nullptr;

// A window's frame as the form's bounds give it, around the client area.
constexpr int frame_border = 4;
// A frame of 300 by 200 leaves a client area of 300 - 8 = 292 by 200 - 8 - 19 = 173.
constexpr int frame_caption = 19;

}  // namespace

FormWindow::FormWindow() {
    page_form = this;
}

// The pointer is cleared only while it is still this form's: a form created later has taken it
// over and must keep its events.
FormWindow::~FormWindow() {
    if (page_form == this) page_form = nullptr;
}

void FormWindow::set_caption(std::string_view caption) {
    korvane_dom_title(caption.data(), caption.size());
}

// Sizes stop at zero: a frame 6 wide gives 0, not -2.
TRect FormWindow::client_rect() const {
    return {0, 0, std::max(0, frame_.width - 2 * frame_border),
            std::max(0, frame_.height - 2 * frame_border - frame_caption)};
}

// Kept in order as given, equal places in the order they came.
void FormWindow::set_tab_order(TControl& control, int tab_order) {
    // The search is for a strictly greater order, so with 1, 2, 2, 5 held a new 2 lands just
    // before the 5.
    const auto after =
        std::find_if(tab_order_.begin(), tab_order_.end(),
                     [tab_order](const auto& entry) { return entry.first > tab_order; });
    tab_order_.emplace(after, tab_order, &control);
}

// The menu is kept by address, so it must outlive its use here. If a control is given two menus,
// context_menu() finds the first, while shortcuts are looked for in both.
void FormWindow::set_popup_menu(TControl& control, TPopupMenu& menu) {
    menus_.emplace_back(&control, &menu);
}

// Sends a snapshot: a tab entry or frame set later reaches the script only by another call. Each
// control in the tab order must be a WebControl, as the cast's result is used unchecked.
void FormWindow::loaded() {
    std::vector<int> elements;
    for (const auto& [order, control] : tab_order_)
        elements.push_back(web_control(control)->element().id());
    korvane_dom_tab_order(elements.data(), elements.size());
    const TRect client = client_rect();
    korvane_dom_client(client.width, client.height);
}

void FormWindow::set_table(TableLayout table) {
    table_ = std::move(table);
    // The page's table: the column headers' row (a header without a label is named), then a
    // row per row header, each with its cells, as element numbers; -1 for a named header.
    std::vector<int> elements;
    std::string names;
    for (const TableLayout::ColumnHeader& header : table_.column_headers) {
        elements.push_back(header.control != nullptr ? web_control(header.control)->element().id()
                                                     : -1);
        // Names go in column order, each ended by a newline, so the first -1 among the elements
        // belongs to the first name.
        if (header.control == nullptr) names += header.name + '\n';
    }
    // With two columns and one row the list holds two header entries, the row's header and its two
    // cells: five numbers.
    for (int row = 0; row < table_.row_count(); ++row) {
        const auto at = static_cast<std::size_t>(row);
        elements.push_back(web_control(table_.row_headers[at])->element().id());
        for (TLabel* cell : table_.cells[at]) {
            const DomElement& element = web_control(cell)->element();
            // A cell is read by its number, its row and column headers saying what it is.
            element.remove_attribute("aria-label");
            elements.push_back(element.id());
        }
    }
    korvane_dom_table(elements.data(), elements.size(), table_.column_count(), names.data(),
                      names.size());
    // A named header has no element to take a place from, so its bounds are worked out from the
    // labels as they stand now; labels moved later do not move it.
    for (int column = 0; column < table_.column_count(); ++column) {
        if (table_.column_headers[static_cast<std::size_t>(column)].control != nullptr) continue;
        const TRect bounds = table_.named_header_bounds(
            column, [](const TLabel* label) { return label->BoundsRect(); });
        korvane_dom_place_header(column, bounds.left, bounds.top, bounds.width, bounds.height);
    }
    // Built from the member, as the parameter has been moved from. A second table starts with a
    // fresh keyboard state.
    table_keyboard_.emplace(table_);
}

void FormWindow::announce(std::string_view message) {
    korvane_dom_announce(message.data(), message.size());
}

// The focus is placed before the script hears that the window is up; an empty tab order skips the
// focus but not the signal.
void FormWindow::show() {
    if (!tab_order_.empty()) focus(tab_order_.front().second, true);
    korvane_dom_ready();
}

// Gives null for a number that belongs to none of the form's controls, so callers test the result.
WebControl* FormWindow::control_at(int element) const {
    for (const auto& control : controls_) {
        if (control->element().id() == element) return control.get();
    }
    return nullptr;
}

void FormWindow::focus(TControl* control, bool select) {
    if (WebControl* web = web_control(control)) web->element().focus(select);
}

// Tab and Shift+Tab go round the tab order, from the last control back to the first.
void FormWindow::tab(TControl* from, bool backward) {
    if (tab_order_.empty()) return;
    const auto count = static_cast<std::ptrdiff_t>(tab_order_.size());
    const auto at = std::find_if(tab_order_.begin(), tab_order_.end(),
                                 [from](const auto& entry) { return entry.second == from; });
    std::ptrdiff_t next = 0;
    // From outside the tab order, Tab enters at the first control and Shift+Tab at the last.
    if (at == tab_order_.end()) {
        next = backward ? count - 1 : 0;
    } else {
        // Going back adds count - 1 rather than subtracting 1, which keeps the dividend from
        // turning negative: with four controls, back from 0 is (0 + 3) % 4 = 3, and forward from 3
        // is (3 + 1) % 4 = 0.
        next = (at - tab_order_.begin() + (backward ? count - 1 : 1)) % count;
    }
    focus(tab_order_[static_cast<std::size_t>(next)].second, true);
}

// Menus are tried in the order they were registered, and the first matching item ends the search.
bool FormWindow::run_shortcut(char letter, KeyModifiers modifiers) {
    for (const auto& [control, menu] : menus_) {
        for (const auto& item : menu->Items()) {
            if (!item->ShortCut.matches(letter, modifiers)) continue;
            // No control opened the menu, so the handler finds no PopupComponent.
            menu->PopupComponent = nullptr;
            // The key was the shortcut's, whatever its handler throws: the page does not take it.
            call_handler([&item] { item->OnClick(item.get()); });
            return true;
        }
    }
    return false;
}

// Shortcuts come first, then the table's keyboard, then Tab. True tells the script that the key
// was taken.
bool FormWindow::key(int element, FormKey key, char letter, KeyModifiers modifiers) {
    if (letter != 0 && run_shortcut(letter, modifiers)) return true;
    WebControl* focused = control_at(element);
    TControl* from = focused != nullptr ? &focused->control() : nullptr;
    if (table_keyboard_) {
        const TableKeyAnswer answer = table_keyboard_->key(key, modifiers, from);
        if (answer.cell)
            focus(table_.cells[static_cast<std::size_t>(answer.cell->row)]
                              [static_cast<std::size_t>(answer.cell->column)],
                  false);
        if (answer.control != nullptr) {
            focus(answer.control, true);
            // If the table leaves the key unhandled, a Tab below moves on from the control just
            // focused, not from the one where the key was pressed.
            from = answer.control;
        }
        if (!answer.announcement.empty()) announce(answer.announcement);
        if (answer.handled) return true;
    }
    // Tab with Ctrl or Alt is not taken here.
    if (key == FormKey::tab && !modifiers.control && !modifiers.alt) {
        tab(from, modifiers.shift);
        return true;
    }
    return false;
}

// Does nothing for controls other than buttons, or for a button without a handler.
void FormWindow::activate(int element) {
    WebControl* control = control_at(element);
    auto* button = control != nullptr ? dynamic_cast<TButton*>(&control->control()) : nullptr;
    if (button != nullptr && button->OnClick) button->OnClick(button);
}

void FormWindow::pointed_at(int element) {
    WebControl* control = control_at(element);
    if (auto* label = control != nullptr ? dynamic_cast<WebLabel*>(control) : nullptr)
        label->pointed_at();
}

bool FormWindow::context_menu(int element) {
    WebControl* control = control_at(element);
    if (control == nullptr) return false;
    const auto found = std::find_if(menus_.begin(), menus_.end(), [control](const auto& entry) {
        return entry.first == &control->control();
    });
    if (found == menus_.end()) return false;
    // Remembered because the later choice brings back only an index. Items are sent in the order
    // of Items(), which must not change before that index is used.
    open_menu_ = found->second;
    menu_control_ = found->first;
    for (const auto& item : open_menu_->Items()) {
        const std::string shortcut = shortcut_label(item->ShortCut);
        korvane_dom_menu_item(item->Caption.data(), item->Caption.size(), shortcut.data(),
                              shortcut.size());
    }
    korvane_dom_menu_show(element);
    return true;
}

void FormWindow::choose_menu_item(int index) {
    // Both are cleared before anything else, so a second choice from the same menu does nothing,
    // and an index out of range, such as -1, merely forgets the menu.
    TPopupMenu* menu = std::exchange(open_menu_, nullptr);
    TControl* control = std::exchange(menu_control_, nullptr);
    if (menu == nullptr || index < 0 || static_cast<std::size_t>(index) >= menu->Items().size())
        return;
    TMenuItem& item = *menu->Items()[static_cast<std::size_t>(index)];
    menu->PopupComponent = control;
    // The boundary sits around the handler itself, so that PopupComponent is reset below even
    // after a handler throws.
    call_handler([&item] { item.OnClick(&item); });
    menu->PopupComponent = nullptr;
}

namespace {

// What the page's script calls runs here, behind a handler boundary: whatever the form throws
// (a key's answer, a measure, a click's handler) goes to the error display, never into the
// page's script. Without the form (the page before the program's start) nothing is done.
template <class Call>
int answered(Call call) noexcept {
    // Stays 0 when the call throws, so the script is then told that the event was not taken.
    int result = 0;
    if (page_form != nullptr) call_handler([&] { result = call(*page_form); });
    return result;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int korvane_key(int element, int key, int letter, int control, int shift,
                                     int alt) noexcept {
    // The range is checked before the cast to FormKey; the script's key numbers must follow that
    // enum's values.
    if (key < 0 || key > static_cast<int>(FormKey::other)) return 0;
    const KeyModifiers modifiers{control != 0, shift != 0, alt != 0};
    // Only capitals count as letters: 'a' or '7' becomes '\0', which skips the shortcuts but still
    // reaches the table and Tab handling.
    const char pressed = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter) : '\0';
    return answered([&](FormWindow& form) {
        return form.key(element, static_cast<FormKey>(key), pressed, modifiers) ? 1 : 0;
    });
}

EMSCRIPTEN_KEEPALIVE void korvane_activate(int element) noexcept {
    answered([element](FormWindow& form) {
        form.activate(element);
        return 0;
    });
}

EMSCRIPTEN_KEEPALIVE void korvane_pointed_at(int element) noexcept {
    answered([element](FormWindow& form) {
        form.pointed_at(element);
        return 0;
    });
}

EMSCRIPTEN_KEEPALIVE int korvane_context_menu(int element) noexcept {
    return answered([element](FormWindow& form) { return form.context_menu(element) ? 1 : 0; });
}

EMSCRIPTEN_KEEPALIVE void korvane_menu_choose(int index) noexcept {
    answered([index](FormWindow& form) {
        form.choose_menu_item(index);
        return 0;
    });
}
}
