#!/usr/bin/env bash
# The calculator as a screen reader meets it: the real program on a private Xvfb display with
# its own session bus and accessibility bus, read and driven by an AT-SPI client
# (screen_reader.py); then, to show the fault a work-around of the program's table keeps out,
# a table of plain Qt's (QT_FAULTS_TEST --plain-table) asked what Qt 6.4's bridge dies on.
# Usage: accessibility_test.sh KORVANE QT_FAULTS_TEST
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1
qt_faults_test=$2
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
step "plain Qt's events while a screen reader listens: an entry's focus and caret, an announcement"
"$qt_faults_test" a_line_edit_tells_its_caret_before_its_focus \
    an_announcement_goes_out_as_the_build_can || fail "plain Qt's events (above)"

step "plain Qt's table: out-of-range calls and a table call on a cell, each on its own run"
for call in row-column-extents row-extent is-selected table-call-on-a-cell; do
    "$qt_faults_test" --plain-table 2>"$work/plain-table.log" &
    plain=$!
    status=0
    /usr/bin/python3 "$here/plain_qt_faults.py" "$plain" "$call" || status=$?
    kill "$plain" 2>/dev/null || true
    wait "$plain" 2>/dev/null || true
    [ "$status" = 0 ] || fail "plain Qt's table, $call (above)"
done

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
