/*
 * Carries changes to a label, and a button's accessible name, over to the page's elements as text,
 * attributes, classes and styles. Captions are read back from the element, while a label's bounds,
 * colour, selection and description are also kept in the object. A label's tooltip is set in
 * pointed_at(), and changes of bounds, caption or boldness remove it, as the text may now fit.
 */
#include "platform/web/controls/web_controls.h"

#include <array>
#include <cstdint>

#include "platform/core/control_measures.h"

namespace {

// Red 255, green 128, blue 10 give "#ff800a"; the eighth character stays zero and ends the string.
std::array<char, 8> css_color(TColor color) {
    static constexpr char digits[] = "0123456789abcdef";
    std::array<char, 8> text{'#'};
    std::size_t at = 1;
    for (const std::uint8_t part : {color.red, color.green, color.blue}) {
        text[at++] = digits[part >> 4];
        text[at++] = digits[part & 0xF];
    }
    return text;
}

}  // namespace

// A cross-cast between two unrelated bases of the same object; null gives null.
WebControl* web_control(TControl* control) {
    return dynamic_cast<WebControl*>(control);
}

void WebLabel::SetBounds(int left, int top, int width, int height) {
    place({left, top, width, height});
    element().remove_attribute("title");
}

TRect WebLabel::BoundsRect() const {
    TRect bounds = bounds_;
    // A label that sizes itself is as wide as the page lays its text out.
    if (!auto_size_) return bounds;
    // A width of 0 counts as laid out; only -1 keeps the width that was set.
    if (const int laid_out = element().box_width(); laid_out >= 0) bounds.width = laid_out;
    return bounds;
}

void WebLabel::SetAccessibleName(std::string_view name) {
    element().set_attribute("aria-label", name);
}

void WebLabel::SetCaption(std::string_view caption) {
    element().set_text(caption);
    element().remove_attribute("title");
}

void WebLabel::SetColor(TColor color) {
    color_ = color;
    element().set_style("background-color", css_color(color).data());
    // A box of its own colour keeps its text dark under a dark scheme too.
    element().set_class("colored", true);
}

void WebLabel::SetAlignment(TAlignment alignment) {
    // The order must match TAlignment's values; at() throws for a value beyond them.
    static constexpr std::array<const char*, 3> aligned{"left", "right", "center"};
    element().set_style("text-align", aligned.at(static_cast<std::size_t>(alignment)));
}

void WebLabel::SetAutoSize(bool auto_size) {
    auto_size_ = auto_size;
    element().set_class("auto-size", auto_size);
}

void WebLabel::SetBold(bool bold) {
    element().set_class("bold", bold);
    element().remove_attribute("title");
}

void WebLabel::SetSelected(bool selected) {
    selected_ = selected;
    // Only the selected cell says so: the others say nothing of selection.
    if (selected) {
        element().set_attribute("aria-selected", "true");
        // Runs on each call with true, even if the label was already selected.
        if (on_selected) on_selected();
    } else {
        element().remove_attribute("aria-selected");
    }
}

void WebLabel::SetAccessibleDescription(std::string_view description) {
    description_ = description;
    if (description.empty()) {
        element().remove_attribute("aria-description");
    } else {
        element().set_attribute("aria-description", description);
    }
}

void WebLabel::pointed_at() {
    // A label that sizes itself takes its text's width, so nothing is cut.
    if (auto_size_) return;
    if (caption_cut(TextWidth(), bounds_.width)) {
        element().set_attribute("title", Caption());
    } else {
        element().remove_attribute("title");
    }
}

void WebButton::SetAccessibleName(std::string_view name) {
    element().set_attribute("aria-label", name);
}
