#pragma once

// The page's elements as the platform reaches them: a number per element, kept by the page's
// script (page/dom_library.js), which holds each text only in the element itself. Texts cross
// as UTF-8 bytes, decoded and encoded exactly by the script; nothing is ever read as markup.

#include <cstddef>
#include <string>
#include <string_view>

enum class DomKind { label = 0, edit = 1, button = 2 };

extern "C" {
int korvane_dom_new(int kind);
void korvane_dom_name(int element, const char* name, std::size_t length);
void korvane_dom_place(int element, int left, int top, int width, int height);
void korvane_dom_set_text(int element, const char* text, std::size_t length);
std::size_t korvane_dom_text_length(int element);
void korvane_dom_text_copy(char* buffer, std::size_t capacity);
void korvane_dom_set_attribute(int element, const char* name, const char* value,
                               std::size_t length);
void korvane_dom_remove_attribute(int element, const char* name);
void korvane_dom_set_class(int element, const char* name, int on);
void korvane_dom_set_style(int element, const char* property, const char* value);
int korvane_dom_text_width(int element);
int korvane_dom_box_width(int element);
void korvane_dom_focus(int element, int select);
void korvane_dom_client(int width, int height);
void korvane_dom_tab_order(const int* elements, std::size_t count);
void korvane_dom_table(const int* elements, std::size_t count, int columns, const char* names,
                       std::size_t names_length);
// Where the named header of `column` stands, for screen readers that show it.
void korvane_dom_place_header(int column, int left, int top, int width, int height);
void korvane_dom_announce(const char* text, std::size_t length);
void korvane_dom_copy(const char* text, std::size_t length);
void korvane_dom_menu_item(const char* caption, std::size_t caption_length, const char* shortcut,
                           std::size_t shortcut_length);
void korvane_dom_menu_show(int element);
void korvane_dom_title(const char* text, std::size_t length);
// The page's path, and a text in lower case by the browser's rules: their lengths in UTF-16
// units; korvane_dom_result_utf16 copies the text out.
std::size_t korvane_dom_page_path();
std::size_t korvane_dom_lower(const char16_t* text, std::size_t length);
void korvane_dom_result_utf16(char16_t* buffer, std::size_t length);
// A text from UTF-8 to UTF-16 (copied out by korvane_dom_result_utf16) and back (copied out by
// korvane_dom_text_copy), by the browser's own decoder and encoder; the lengths in units.
std::size_t korvane_dom_to_utf16(const char* text, std::size_t length);
std::size_t korvane_dom_to_utf8(const char16_t* text, std::size_t length);
void korvane_dom_error_box(const char* title, std::size_t title_length, const char16_t* text,
                           std::size_t text_length, const char16_t* whole,
                           std::size_t whole_length);
// The error box's room for its message, in its font: the width it wraps at, whether `text`
// fits that width and a third of the page's height, the width of `text` on one line.
int korvane_dom_message_width();
int korvane_dom_message_fits(const char16_t* text, std::size_t length);
int korvane_dom_message_advance(const char16_t* text, std::size_t length);
// The window is up: SUM works from here on.
void korvane_dom_ready();
}

// An element of the page, by its number.
class DomElement {
public:
    explicit DomElement(DomKind kind) : id_(korvane_dom_new(static_cast<int>(kind))) {}

    int id() const { return id_; }
    void set_name(std::string_view name) const { korvane_dom_name(id_, name.data(), name.size()); }
    void place(int left, int top, int width, int height) const {
        korvane_dom_place(id_, left, top, width, height);
    }
    void set_text(std::string_view text) const {
        korvane_dom_set_text(id_, text.data(), text.size());
    }
    std::string text() const { return copied(korvane_dom_text_length(id_)); }
    // `name` is a literal attribute name; `value` any text, set as the attribute's value.
    void set_attribute(const char* name, std::string_view value) const {
        korvane_dom_set_attribute(id_, name, value.data(), value.size());
    }
    void remove_attribute(const char* name) const { korvane_dom_remove_attribute(id_, name); }
    void set_class(const char* name, bool on) const {
        korvane_dom_set_class(id_, name, on ? 1 : 0);
    }
    void set_style(const char* property, const char* value) const {
        korvane_dom_set_style(id_, property, value);
    }
    // The text's width in the element's font; 0 where the page is not laid out.
    int text_width() const { return korvane_dom_text_width(id_); }
    // The element's laid-out width, or -1 where the page is not laid out.
    int box_width() const { return korvane_dom_box_width(id_); }
    void focus(bool select = false) const { korvane_dom_focus(id_, select ? 1 : 0); }

    static std::u16string copied_utf16(std::size_t length) {
        std::u16string text(length, u'\0');
        korvane_dom_result_utf16(text.data(), text.size());
        return text;
    }
    static std::u16string utf16(std::string_view text) {
        return copied_utf16(korvane_dom_to_utf16(text.data(), text.size()));
    }
    static std::string utf8(std::u16string_view text) {
        return copied(korvane_dom_to_utf8(text.data(), text.size()));
    }

    // The bytes the script last measured (korvane_dom_*_length), as a string.
    static std::string copied(std::size_t length) {
        std::string text(length, '\0');
        korvane_dom_text_copy(text.data(), text.size());
        return text;
    }

private:
    int id_;
};
