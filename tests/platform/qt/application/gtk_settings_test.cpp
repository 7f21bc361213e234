/*
 * Checks how GTK's settings are recognised, read and applied to a Qt application. Most tests pass
 * names, text or bytes to one function and compare its answer or the GtkSettings it filled; the
 * last one writes a real settings.ini and looks at the running QApplication. XSettingsProperty
 * builds the binary input, so the same entries can be read in both byte orders or cut off at a
 * chosen length.
 */
#include "platform/qt/application/gtk_settings.h"

#include <QApplication>
#include <QPalette>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/qt/application/gtk_desktop.h"

namespace {

// An XSETTINGS property as a settings manager writes it, in either byte order.
class XSettingsProperty {
public:
    // The byte order applies to the numbers and lengths; names and text are the same bytes in
    // both.
    explicit XSettingsProperty(bool big_endian) : big_(big_endian) {}

    // Negative values go out in two's complement: -1 becomes four bytes of ff. Returns the object,
    // so that entries can be chained.
    XSettingsProperty& number(const std::string& name, std::int32_t value) {
        head(0, name);
        card(entries_, 4, static_cast<std::uint32_t>(value));
        return *this;
    }
    // The length written is that of the text without its padding: "x" is written as length 1, then
    // the letter and three zero bytes.
    XSettingsProperty& text(const std::string& name, const std::string& value) {
        head(1, name);
        card(entries_, 4, static_cast<std::uint32_t>(value.size()));
        padded(value);
        return *this;
    }
    // The value is a fixed 8 bytes with no length in front, so a reader that has no use for
    // colours must still step over exactly that many.
    XSettingsProperty& colour(const std::string& name) {
        head(2, name);
        entries_.append(8, '\x7f');
        return *this;
    }
    // Puts the 12-byte header before the entries gathered so far. It changes nothing in the
    // object, so it can be called between two additions, as the test of cut properties does.
    std::string bytes() const {
        std::string bytes(1, static_cast<char>(big_ ? 1 : 0));
        bytes.append(3, '\0');
        card(bytes, 4, 7);  // serial
        card(bytes, 4, count_);
        return bytes + entries_;
    }

private:
    void card(std::string& to, int size, std::uint32_t value) const {
        for (int i = 0; i < size; ++i) {
            // For the value 7 in four bytes, the shifts 24, 16, 8, 0 give 00 00 00 07, and the
            // shifts 0, 8, 16, 24 give 07 00 00 00.
            const int shift = 8 * (big_ ? size - 1 - i : i);
            to += static_cast<char>(value >> shift & 0xffU);
        }
    }
    void padded(const std::string& text) {
        entries_ += text;
        // Fills up to a multiple of four: the 13 characters of "Net/ThemeName" get 3 zero bytes.
        // The outer remainder turns 4 into 0 for text that already fits.
        entries_.append((4 - text.size() % 4) % 4, '\0');
    }
    // Starts an entry and counts it, so each kind of entry must call it exactly once, before its
    // value, to keep the header's count right.
    void head(char type, const std::string& name) {
        ++count_;
        entries_ += type;
        entries_ += '\0';
        card(entries_, 2, static_cast<std::uint32_t>(name.size()));
        padded(name);
        card(entries_, 4, 3);  // last change
    }

    bool big_;
    std::string entries_;
    std::uint32_t count_ = 0;
};

}  // namespace

class GtkSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Names are matched whole, between colons and in any case. The KDE row has a gnome session and
    // still expects false: the session counts when no desktop is named.
    void gtk_desktops_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("gtk");
        QTest::newRow("GNOME") << "GNOME"
                               << "" << true;
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                        << "" << true;
        QTest::newRow("any case") << "x-cinnamon"
                                  << "" << true;
        QTest::newRow("Xfce") << "XFCE"
                              << "" << true;
        QTest::newRow("a GTK name after another") << "KDE:GNOME"
                                                  << "" << true;
        QTest::newRow("KDE") << "KDE"
                             << "gnome" << false;
        QTest::newRow("LXQt") << "LXQt"
                              << "" << false;
        QTest::newRow("a name containing GNOME") << "GNOME-Flashback"
                                                 << "" << false;
        QTest::newRow("no desktop, GNOME's session") << ""
                                                     << "gnome" << true;
        QTest::newRow("no desktop, KDE's session") << ""
                                                   << "plasma" << false;
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void gtk_desktops() {
        QFETCH(QString, desktop);
        QFETCH(QString, session);
        QFETCH(bool, gtk);
        QCOMPARE(is_gtk_desktop(desktop.toStdString(), session.toStdString()), gtk);
    }

    void settings_file_overrides_in_its_group_only() {
        // A new object holds the defaults, which the checks below expect wherever the file has no
        // usable value.
        GtkSettings settings;
        read_key_file(
            "# comment\n"
            "[Other]\n"
            "gtk-theme-name=Wrong\n"
            "[Settings]\n"
            "gtk-theme-name = Theme\\sWith\\sSpaces\r\n"
            "gtk-cursor-blink=false\n"
            "gtk-cursor-blink-time=5x\n"
            "gtk-double-click-time=250\n"
            "gtk-application-prefer-dark-theme=1\n"
            "gtk-icon-theme-name\n"
            "gtk-dnd-drag-threshold=yes\n"
            "[Other]\n"
            "gtk-double-click-time=999\n"
            "gtk-application-prefer-dark-theme=0\n",
            settings);
        QCOMPARE(settings.theme_name, std::string("Theme With Spaces"));
        QCOMPARE(settings.cursor_blink, false);
        QCOMPARE(settings.cursor_blink_time, 1200);  // not a number: GTK's default stays
        QCOMPARE(settings.double_click_time, 250);
        QCOMPARE(settings.prefer_dark, true);
        // The line for this key has no equals sign, so it sets nothing.
        QCOMPARE(settings.icon_theme_name, std::string("Adwaita"));
        // "yes" is not a number, so the default stays.
        QCOMPARE(settings.drag_threshold, 8);
        // Reading a second file into the same object replaces the value from the first, so the
        // file read last wins.
        read_key_file("[Settings]\ngtk-theme-name=Later\n", settings);
        QCOMPARE(settings.theme_name, std::string("Later"));
    }

    void settings_manager_property_data() {
        QTest::addColumn<bool>("big_endian");
        QTest::newRow("least significant byte first") << false;
        QTest::newRow("most significant byte first") << true;
    }
    void settings_manager_property() {
        QFETCH(bool, big_endian);
        XSettingsProperty property(big_endian);
        // The colour and the unknown key stand before entries that are checked. A reader that
        // stepped over them by the wrong length would misread what follows.
        property.colour("Gtk/Colour")
            .text("Net/ThemeName", "Adwaita-dark")
            .number("Net/CursorBlink", 0)
            .number("Net/CursorBlinkTime", 900)
            .text("Gtk/Unknown", "x")
            .number("Net/DoubleClickTime", -1);
        GtkSettings settings;
        read_xsettings(property.bytes(), settings);
        QCOMPARE(settings.theme_name, std::string("Adwaita-dark"));
        QCOMPARE(settings.cursor_blink, false);
        QCOMPARE(settings.cursor_blink_time, 900);
        QCOMPARE(settings.double_click_time, -1);
    }

    // Cut anywhere, the property gives the settings read whole before the cut and nothing more.
    void settings_manager_property_cut_short() {
        XSettingsProperty property(false);
        property.text("Net/ThemeName", "Dark-dark");
        // The header takes 12 bytes and the first entry 40, so it ends at 52; the second adds 32,
        // making 84. Lengths 52 to 83 must therefore give the theme name, and shorter ones the
        // default.
        const std::size_t first_entry_end = property.bytes().size();
        const std::string whole = property.number("Net/CursorBlinkTime", 300).bytes();
        for (std::size_t length = 0; length < whole.size(); ++length) {
            GtkSettings settings;
            read_xsettings(std::string_view(whole).substr(0, length), settings);
            QCOMPARE(settings.theme_name,
                     std::string(length >= first_entry_end ? "Dark-dark" : "Adwaita"));
            // The loop stops one byte short of the whole, so the second entry is never complete
            // and its default must stay.
            QCOMPARE(settings.cursor_blink_time, 1200);
        }
    }

    // Rows set the three sources against each other. A theme in GTK_THEME decides over the other
    // two: HighContrast is light although the theme name and the preference both say dark. "dark"
    // counts as a part between hyphens, in any case, so Materia-Dark-compact is dark and Darkling
    // is not.
    void dark_variant_data() {
        QTest::addColumn<QString>("gtk_theme");
        QTest::addColumn<QString>("theme_name");
        QTest::addColumn<bool>("prefer_dark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("GTK_THEME variant") << "Adwaita:dark"
                                           << "Adwaita" << false << true;
        QTest::newRow("GTK_THEME dark theme") << "Adwaita-dark"
                                              << "" << false << true;
        QTest::newRow("GTK_THEME light wins") << "HighContrast"
                                              << "Adwaita-dark" << true << false;
        QTest::newRow("theme name") << ""
                                    << "Materia-Dark-compact" << false << true;
        QTest::newRow("dark only inside a word") << ""
                                                 << "Darkling" << false << false;
        QTest::newRow("prefers dark") << ""
                                      << "Adwaita" << true << true;
        QTest::newRow("light") << ""
                               << "Adwaita" << false << false;
    }
    void dark_variant() {
        QFETCH(QString, gtk_theme);
        QFETCH(QString, theme_name);
        QFETCH(bool, prefer_dark);
        QFETCH(bool, dark);
        GtkSettings settings;
        settings.theme_name = theme_name.toStdString();
        settings.prefer_dark = prefer_dark;
        QCOMPARE(prefers_dark(settings, gtk_theme.toStdString()), dark);
    }

    // The user's settings file reaches the running application.
    void settings_file_followed() {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QVERIFY(QDir(config.path()).mkpath("gtk-3.0"));
        QFile file(config.filePath("gtk-3.0/settings.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[Settings]\ngtk-application-prefer-dark-theme=true\ngtk-cursor-blink=false\n"
            "gtk-double-click-time=321\n");
        // Closing writes out buffered data, so that the reader finds the whole file.
        file.close();
        // Must be set before follow_gtk_settings looks for the file, so that it finds this one and
        // not that of the user who runs the tests.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Taken before the settings are followed. The check on it at the end shows that the
        // palette really changed and was not dark from the start.
        const QColor light = QApplication::palette().color(QPalette::Window);
        follow_gtk_settings();
        // Qt's way to say that the cursor does not blink is a flash time of 0.
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        QCOMPARE(QApplication::doubleClickInterval(), 321);
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);
        QVERIFY(light.lightness() > 200);
    }
};

QTEST_MAIN(GtkSettingsTest)
#include "gtk_settings_test.moc"
