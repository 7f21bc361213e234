#!/usr/bin/env bash
# The calculator as a screen reader meets it: the real program on a private Xvfb display with
# its own session bus and accessibility bus, read and driven by an AT-SPI client
# (screen_reader.py). Usage: accessibility_test.sh KORVANE
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

enable_accessibility

step "read and use the window over the accessibility bus"
start
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/screen_reader.py" || fail "the screen reader's view (above)"
stop_with_sigterm

step "text queries at every boundary, then a quit signal"
start
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/text_queries.py" || fail "text queries (above)"
stop_with_sigterm
# The window's background, 0 (black) to 255 (white), left of the SUM button.
background() {
    local left top
    import -window root "$work/$2.png"
    read -r left top _ _ < <(geometry "$1")
    convert "$work/$2.png" -format "%[fx:int(255*p{$((left + 10)),$((top + 230))}.intensity)]" info:
}

step "on GNOME: once on the bus, without GTK, dark under Adwaita-dark"
XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita-dark start
window=$(main_window) || fail "no window on GNOME"
/usr/bin/python3 "$here/screen_reader.py" || fail "the screen reader's view on GNOME (above)"
! grep -q 'libgtk-3' "/proc/$app/maps" || fail "GTK was loaded"
shade=$(background "$window" gnome)
[ "$shade" -lt 100 ] || fail "window background $shade under Adwaita-dark, not dark"
stop_with_sigterm

# Starts the program as on GNOME, reads its window's background into `shade`, and ends it.
shade_on_gnome() {
    local window
    XDG_CURRENT_DESKTOP=ubuntu:GNOME start
    window=$(main_window) || fail "no window"
    shade=$(background "$window" "$1")
    stop_with_sigterm
}

step "on GNOME, the theme its settings manager publishes: dark, then light again"
printf 'Net/ThemeName "Adwaita-dark"\n' >"$work/xsettingsd.conf"
xsettingsd -c "$work/xsettingsd.conf" 2>"$work/xsettingsd.log" &
settings_manager=$!
last_pids+=("$settings_manager")
sleep 0.5
shade_on_gnome xsettings-dark
[ "$shade" -lt 100 ] || fail "window background $shade under Net/ThemeName Adwaita-dark"
kill "$settings_manager"
wait "$settings_manager" 2>/dev/null || true
shade_on_gnome xsettings-light
[ "$shade" -gt 200 ] || fail "window background $shade without a settings manager, not light"
echo "accessibility: all checks passed"
