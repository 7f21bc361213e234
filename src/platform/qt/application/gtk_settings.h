#pragma once

// The look-and-feel settings a GTK desktop (GNOME, Xfce, Cinnamon, MATE, ...) gives its
// programs, read from where GTK 3 reads them: its settings files, the X settings manager,
// GNOME's settings store. Reading them here spares loading GTK itself for them.

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct GtkSettings {
    // GTK 3's own defaults, for a desktop that sets nothing.
    std::string theme_name = "Adwaita";
    bool prefer_dark = false;
    bool cursor_blink = true;
    int cursor_blink_time = 1200;
    int double_click_time = 400;
    int drag_threshold = 8;
    std::string icon_theme_name = "Adwaita";
};

// One setting and where it is kept in each of the places GTK reads.
struct GtkSetting {
    std::string_view key_file_name;     // in settings.ini's [Settings] group
    std::string_view xsetting_name;     // empty: settings managers do not publish it
    std::string_view gsettings_schema;  // empty: not in GNOME's settings store
    std::string_view gsettings_key;
    std::variant<std::string GtkSettings::*, int GtkSettings::*, bool GtkSettings::*> field;
};
std::span<const GtkSetting> gtk_setting_table();

// The items of a colon-separated list (desktop names, folders), empty ones left out.
std::vector<std::string_view> colon_separated(std::string_view list);

// Whether Qt, left to itself, would take its GTK theme for this desktop: the desktop names
// (colon-separated, any case) or, without them, the session's name.
bool is_gtk_desktop(std::string_view current_desktop, std::string_view desktop_session);

// A settings.ini's text; later files override earlier ones, as GTK reads them.
void read_key_file(std::string_view text, GtkSettings& settings);

// The _XSETTINGS_SETTINGS property of an X settings manager, as the freedesktop.org XSETTINGS
// format lays it out. A malformed property changes nothing it has not read whole.
void read_xsettings(std::string_view property, GtkSettings& settings);

// The dark variant is asked for by GTK_THEME ("Adwaita:dark", "Adwaita-dark"), which overrides
// everything else, by the application-prefers-dark setting, or by the theme's name.
bool prefers_dark(const GtkSettings& settings, std::string_view gtk_theme_variable);
