#include "platform/qt/application/gtk_desktop.h"

#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/application/gtk_settings.h"
#include "platform/qt/controls/qt_version.h"

// Last: Xlib's macros (Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// GTK reads its settings files from the most general to the user's own, each overriding the
// ones before; of the system's folders, the first named is the most important.
std::vector<std::string> settings_files() {
    std::vector<std::string> files{"/etc/gtk-3.0/settings.ini"};
    std::string system_dirs = variable("XDG_CONFIG_DIRS").value_or("");
    if (system_dirs.empty()) system_dirs = "/etc/xdg";
    for (const std::string_view dir : colon_separated(system_dirs))
        files.insert(files.begin() + 1, std::string(dir) + "/gtk-3.0/settings.ini");
    std::string user_dir = variable("XDG_CONFIG_HOME").value_or("");
    if (user_dir.empty()) user_dir = variable("HOME").value_or("") + "/.config";
    files.push_back(user_dir + "/gtk-3.0/settings.ini");
    return files;
}

void read_settings_files(GtkSettings& settings) {
    for (const std::string& file : settings_files()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        read_key_file(text, settings);
    }
}

// An xcb reply, freed as xcb asks.
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// On X11 a settings manager (GNOME's, Xfce's, ...) publishes the settings on a window that owns
// the screen's _XSETTINGS_S<n> selection.
void read_x_settings_manager(const QNativeInterface::QX11Application& x11, GtkSettings& settings) {
    xcb_connection_t* connection = x11.connection();
    if (connection == nullptr) return;  // Qt's offscreen platform offers X11 without a display
    const int screen = x11.display() != nullptr ? XDefaultScreen(x11.display()) : 0;
    const std::string selection_name = "_XSETTINGS_S" + std::to_string(screen);
    constexpr std::string_view property_name = "_XSETTINGS_SETTINGS";
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data());
    };
    const auto selection_cookie = intern(selection_name);
    const auto property_cookie = intern(property_name);
    const auto selection = owned(xcb_intern_atom_reply(connection, selection_cookie, nullptr));
    const auto property = owned(xcb_intern_atom_reply(connection, property_cookie, nullptr));
    if (!selection || !property || selection->atom == XCB_NONE || property->atom == XCB_NONE)
        return;
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection->atom), nullptr));
    if (!owner || owner->owner == XCB_NONE) return;
    // A settings property is a few kilobytes; a megabyte is more than any holds.
    const auto value =
        owned(xcb_get_property_reply(connection,
                                     xcb_get_property(connection, 0, owner->owner, property->atom,
                                                      XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 18),
                                     nullptr));
    if (!value || value->format != 8) return;
    read_xsettings({static_cast<const char*>(xcb_get_property_value(value.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(value.get()))},
                   settings);
}

// On Wayland GTK reads GNOME's settings store through GIO. GIO is loaded for it here only:
// most sessions never need it.
void read_gnome_settings_store(GtkSettings& settings) {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (gio == nullptr) return;
    const auto function = [gio]<typename Function>(const char* name, Function*& pointer) {
        pointer = reinterpret_cast<Function*>(dlsym(gio, name));
        return pointer != nullptr;
    };
    void* (*default_source)() = nullptr;
    void* (*lookup)(void*, const char*, int) = nullptr;
    int (*has_key)(void*, const char*) = nullptr;
    void* (*open)(void*, void*, const char*) = nullptr;
    char* (*get_string)(void*, const char*) = nullptr;
    int (*get_int)(void*, const char*) = nullptr;
    int (*get_boolean)(void*, const char*) = nullptr;
    void (*schema_unref)(void*) = nullptr;
    void (*object_unref)(void*) = nullptr;
    void (*free_text)(void*) = nullptr;
    const bool found =
        function("g_settings_schema_source_get_default", default_source) &&
        function("g_settings_schema_source_lookup", lookup) &&
        function("g_settings_schema_has_key", has_key) && function("g_settings_new_full", open) &&
        function("g_settings_get_string", get_string) && function("g_settings_get_int", get_int) &&
        function("g_settings_get_boolean", get_boolean) &&
        function("g_settings_schema_unref", schema_unref) &&
        function("g_object_unref", object_unref) && function("g_free", free_text);
    void* source = found ? default_source() : nullptr;
    if (source == nullptr) return;  // GIO stays loaded: GLib's types cannot be unloaded
    // One settings object per schema: each watches its part of the store from then on.
    struct Store {
        std::string_view schema_id;
        void* schema;
        void* settings;
    };
    std::vector<Store> stores;
    stores.reserve(gtk_setting_table().size());  // no reallocation under a Store* in use
    const auto store_of = [&](std::string_view schema_id) -> const Store* {
        const auto known = std::ranges::find(stores, schema_id, &Store::schema_id);
        if (known != stores.end()) return known->schema != nullptr ? &*known : nullptr;
        // An absent schema or key is GIO's fatal error, hence the looking up first.
        void* schema = lookup(source, std::string(schema_id).c_str(), 1);
        stores.push_back(
            {schema_id, schema, schema != nullptr ? open(schema, nullptr, nullptr) : nullptr});
        return schema != nullptr ? &stores.back() : nullptr;
    };
    for (const GtkSetting& setting : gtk_setting_table()) {
        if (setting.gsettings_schema.empty()) continue;
        const Store* store = store_of(setting.gsettings_schema);
        const std::string key(setting.gsettings_key);
        if (store == nullptr || has_key(store->schema, key.c_str()) == 0) continue;
        if (const auto* text = std::get_if<std::string GtkSettings::*>(&setting.field)) {
            char* value = get_string(store->settings, key.c_str());
            settings.*(*text) = value;
            free_text(value);
        } else if (const auto* number = std::get_if<int GtkSettings::*>(&setting.field)) {
            settings.*(*number) = get_int(store->settings, key.c_str());
        } else if (const auto* flag = std::get_if<bool GtkSettings::*>(&setting.field)) {
            settings.*(*flag) = get_boolean(store->settings, key.c_str()) != 0;
        }
    }
    for (const Store& store : stores) {
        if (store.schema == nullptr) continue;
        object_unref(store.settings);
        schema_unref(store.schema);
    }
}

// The dark palette Qt's own GTK theme gives, role by role: normal and disabled.
struct DarkColour {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};
constexpr std::array<DarkColour, 16> dark_colours{{
    {QPalette::WindowText, 0xfff0f0f0, 0xff828282},
    {QPalette::Button, 0xff323232, 0xff323232},
    {QPalette::Light, 0xff4b4b4b, 0xff4b4b4b},
    {QPalette::Midlight, 0xff2a2a2a, 0xff2a2a2a},
    {QPalette::Dark, 0xff212121, 0xffbebebe},
    {QPalette::Mid, 0xff262626, 0xff262626},
    {QPalette::Text, 0xfff0f0f0, 0xff828282},
    {QPalette::BrightText, 0xff4b4b4b, 0xff4b4b4b},
    {QPalette::ButtonText, 0xfff0f0f0, 0xff828282},
    {QPalette::Base, 0xff242424, 0xff323232},
    {QPalette::Window, 0xff323232, 0xff323232},
    {QPalette::Shadow, 0xff191919, 0xff252525},
    {QPalette::HighlightedText, 0xfff0f0f0, 0xfff0f0f0},
    {QPalette::Link, 0xff308cc6, 0xff308cc6},
    {QPalette::AlternateBase, 0xff2b2b2b, 0xff2b2b2b},
    {QPalette::PlaceholderText, 0x80f0f0f0, 0x80f0f0f0},
}};

QPalette dark_palette() {
    QPalette palette = QApplication::palette();
    for (const DarkColour& colour : dark_colours) {
        palette.setColor(QPalette::All, colour.role, QColor::fromRgba(colour.normal));
        palette.setColor(QPalette::Disabled, colour.role, QColor::fromRgba(colour.disabled));
    }
    return palette;
}

}  // namespace

bool qt_loads_gtk_theme() {
    return running_qt6_minor_between(4, 8);
}

bool takes_gtk_theme(int argc, char** argv) {
    if (!variable("QT_QPA_PLATFORMTHEME").value_or("").empty()) return false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platformtheme" || argument == "--platformtheme" ||
            argument.starts_with("-platformtheme=") || argument.starts_with("--platformtheme="))
            return false;
    }
    return is_gtk_desktop(variable("XDG_CURRENT_DESKTOP").value_or(""),
                          variable("DESKTOP_SESSION").value_or(""));
}

void avoid_gtk_theme(std::vector<char*>& qt_argv) {
    static char option[] = "-platformtheme";
    static char gnome[] = "gnome";
    qt_argv.insert(qt_argv.end(), {option, gnome});
    // Told to ignore the desktop's settings, Qt picks its theme without asking for the
    // desktop's name. Its pre-routines run once the platform and its theme are made (Qt 6.4 and
    // 6.8), before QApplication reads the theme's settings: from there the desktop counts again.
    QGuiApplication::setDesktopSettingsAware(false);
    qAddPreRoutine([] { QGuiApplication::setDesktopSettingsAware(true); });
}

void follow_gtk_settings() {
    GtkSettings settings;
    read_settings_files(settings);
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        read_x_settings_manager(*x11, settings);
    else if (QGuiApplication::platformName() == QLatin1String("wayland"))
        read_gnome_settings_store(settings);

    if (prefers_dark(settings, variable("GTK_THEME").value_or("")))
        QApplication::setPalette(dark_palette());
    QApplication::setCursorFlashTime(settings.cursor_blink ? settings.cursor_blink_time : 0);
    QApplication::setDoubleClickInterval(settings.double_click_time);
    QApplication::setStartDragDistance(settings.drag_threshold);
    if (!settings.icon_theme_name.empty())
        QIcon::setThemeName(QString::fromStdString(settings.icon_theme_name));
}
