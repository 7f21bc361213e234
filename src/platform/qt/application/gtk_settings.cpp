/*
 * Turns settings text and bytes that gtk_desktop.cpp has already fetched into GtkSettings values,
 * and decides from them whether the desktop is a GTK one and wants dark colours. One table links
 * each setting's name in every source to the member that holds it, so the readers share a single
 * list. A reader overwrites only the members its source gives a usable value for, so the order of
 * calls sets the precedence: files first, then the settings manager, and prefers_dark() once all
 * are in.
 */
#include "platform/qt/application/gtk_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view interface_schema = "org.gnome.desktop.interface";
constexpr std::string_view mouse_schema = "org.gnome.desktop.peripherals.mouse";

// The member pointer's type also picks the parsing: text, number or flag. A row with an empty name
// is skipped or never matched in that source.
const std::array<GtkSetting, 7> table{{
    {"gtk-theme-name", "Net/ThemeName", interface_schema, "gtk-theme", &GtkSettings::theme_name},
    {"gtk-application-prefer-dark-theme", "", "", "", &GtkSettings::prefer_dark},
    {"gtk-cursor-blink", "Net/CursorBlink", interface_schema, "cursor-blink",
     &GtkSettings::cursor_blink},
    {"gtk-cursor-blink-time", "Net/CursorBlinkTime", interface_schema, "cursor-blink-time",
     &GtkSettings::cursor_blink_time},
    {"gtk-double-click-time", "Net/DoubleClickTime", mouse_schema, "double-click",
     &GtkSettings::double_click_time},
    {"gtk-dnd-drag-threshold", "Net/DndDragThreshold", mouse_schema, "drag-threshold",
     &GtkSettings::drag_threshold},
    {"gtk-icon-theme-name", "Net/IconThemeName", interface_schema, "icon-theme",
     &GtkSettings::icon_theme_name},
}};

// The characters are taken as unsigned because std::tolower is undefined for negative values,
// which bytes above 127 would be where char is signed.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text) {
    // The carriage return counts as space so that a file with Windows line ends still matches
    // "[Settings]" and its values.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12px", an empty text or one too large for an int gives
    // nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A key file's string value: \s, \t, \n, \r and \\ are its escapes.
std::string unescaped(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        switch (text[++i]) {
            case 's':
                value += ' ';
                break;
            case 't':
                value += '\t';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            // Covers the escaped backslash; any other escaped character also stands for itself.
            default:
                value += text[i];
                break;
        }
    }
    return value;
}

void store_key_file_value(const GtkSetting& setting, std::string_view text, GtkSettings& settings) {
    if (const auto* field = std::get_if<std::string GtkSettings::*>(&setting.field)) {
        settings.*(*field) = unescaped(text);
    } else if (const auto* number = std::get_if<int GtkSettings::*>(&setting.field)) {
        // A value that does not parse leaves what an earlier file or the default set; the flags
        // below do the same.
        if (const auto value = whole_number(text)) settings.*(*number) = *value;
    } else if (const auto* flag = std::get_if<bool GtkSettings::*>(&setting.field)) {
        if (text == "true" || text == "1") settings.*(*flag) = true;
        if (text == "false" || text == "0") settings.*(*flag) = false;
    }
}

// Reads the XSETTINGS layout: fixed-size numbers in the manager's byte order, texts padded to
// four bytes.
class XSettingsReader {
public:
    explicit XSettingsReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> card(std::size_t size) {
        // at_ never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < size) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Takes the most significant byte first in either order: bytes 01 02 give 258 in
            // big-endian and 513 in little-endian.
            const auto byte =
                static_cast<unsigned char>(bytes_[at_ + (big_endian_ ? i : size - 1 - i)]);
            value = value << 8U | byte;
        }
        at_ += size;
        return value;
    }
    std::optional<std::string_view> text(std::size_t length) {
        // Rounds up to a multiple of four: 5 takes 8 bytes, 8 takes 8. The length is also checked
        // by itself below, as the rounding could wrap for a huge one where size_t has 32 bits.
        const std::size_t padded = (length + 3) / 4 * 4;
        if (length > bytes_.size() || bytes_.size() - at_ < padded) return std::nullopt;
        const std::string_view value = bytes_.substr(at_, length);
        at_ += padded;
        return value;
    }
    bool skip(std::size_t size) {
        if (bytes_.size() - at_ < size) return false;
        at_ += size;
        return true;
    }
    void set_big_endian(bool big) { big_endian_ = big; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool big_endian_ = false;
};

}  // namespace

std::span<const GtkSetting> gtk_setting_table() {
    return table;
}

// The items are views into the list, which must outlive them. For "a::b", start goes 0, 2, 3 and
// then 5, past the end; the empty item at 2 is dropped.
std::vector<std::string_view> colon_separated(std::string_view list) {
    std::vector<std::string_view> items;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool is_gtk_desktop(std::string_view current_desktop, std::string_view desktop_session) {
    static constexpr std::array<std::string_view, 6> gtk_desktops{"gnome", "unity", "x-cinnamon",
                                                                  "mate",  "xfce",  "lxde"};
    const auto names_one = [](std::string_view name) {
        return std::ranges::any_of(
            gtk_desktops, [name](std::string_view gtk) { return same_ignoring_case(name, gtk); });
    };
    // The session's name counts only when the desktop list is empty. In "ubuntu:GNOME" the second
    // item is enough.
    if (current_desktop.empty()) return names_one(desktop_session);
    return std::ranges::any_of(colon_separated(current_desktop), names_one);
}

void read_key_file(std::string_view text, GtkSettings& settings) {
    bool in_settings = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // Clamped because a last line without a newline has end at the text's size.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header turns reading off until "[Settings]" comes again.
            in_settings = line == "[Settings]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_settings || equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        for (const GtkSetting& setting : table)
            if (setting.key_file_name == key) store_key_file_value(setting, value, settings);
    }
}

void read_xsettings(std::string_view property, GtkSettings& settings) {
    XSettingsReader reader(property);
    const auto byte_order = reader.card(1);
    if (!byte_order || !reader.skip(3)) return;
    // The first byte reads alike in both orders, so the order can be set after it and before the
    // longer numbers.
    reader.set_big_endian(*byte_order == 1);
    const auto serial = reader.card(4);
    const auto count = reader.card(4);
    if (!serial || !count) return;
    // A count larger than the data holds ends at the first read that fails; settings stored until
    // then stay.
    for (std::uint32_t n = 0; n < *count; ++n) {
        const auto type = reader.card(1);
        if (!type || !reader.skip(1)) return;
        const auto name_length = reader.card(2);
        if (!name_length) return;
        const auto name = reader.text(*name_length);
        if (!name || !reader.card(4)) return;
        const auto* setting = std::ranges::find(table, *name, &GtkSetting::xsetting_name);
        // The dark preference has an empty name in the table, which a nameless entry would
        // otherwise match.
        const bool known = setting != table.end() && !name->empty();
        switch (*type) {
            case 0: {  // a 32-bit signed number
                const auto value = reader.card(4);
                if (!value) return;
                const auto number = static_cast<std::int32_t>(*value);
                // Checked only after the value is read, so that an unknown setting still moves the
                // reader on to the next entry.
                if (!known) break;
                if (const auto* field = std::get_if<int GtkSettings::*>(&setting->field))
                    settings.*(*field) = number;
                // Flags such as the cursor's blinking arrive as numbers too; a number sent for a
                // text member is ignored.
                if (const auto* flag = std::get_if<bool GtkSettings::*>(&setting->field))
                    settings.*(*flag) = number != 0;
                break;
            }
            case 1: {  // a text
                const auto length = reader.card(4);
                if (!length) return;
                const auto value = reader.text(*length);
                if (!value) return;
                if (!known) break;
                if (const auto* field = std::get_if<std::string GtkSettings::*>(&setting->field))
                    settings.*(*field) = std::string(*value);
                break;
            }
            case 2:  // a colour, four 16-bit channels
                if (!reader.skip(8)) return;
                break;
            // The size of an unknown type's value is unknown, so the next entry cannot be found.
            default:
                return;
        }
    }
}

bool prefers_dark(const GtkSettings& settings, std::string_view gtk_theme_variable) {
    const auto names_dark = [](std::string_view theme) {
        // Looks for a separator and four letters anywhere: "Adwaita-dark" matches at 7, the last
        // position tried in its 12 characters, and "Mint-Y-Dark-Aqua" at 6.
        for (std::size_t at = 0; at + 5 <= theme.size(); ++at)
            if ((theme[at] == ':' || theme[at] == '-') &&
                same_ignoring_case(theme.substr(at + 1, 4), "dark"))
                return true;
        return false;
    };
    // A GTK_THEME of plain "Adwaita" therefore gives light even when prefer_dark is set.
    if (!gtk_theme_variable.empty()) return names_dark(gtk_theme_variable);
    return settings.prefer_dark || names_dark(settings.theme_name);
}
