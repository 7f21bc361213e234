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
step "on GNOME, whose GTK theme Qt loads: once on the bus, dark under Adwaita-dark, no OpenGL"
XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita-dark start
window=$(main_window) || fail "no window on GNOME"
/usr/bin/python3 "$here/screen_reader.py" || fail "the screen reader's view on GNOME (above)"
! grep -q 'libLLVM' "/proc/$app/maps" || fail "GTK's OpenGL probe loaded llvmpipe"
grep -q 'libgtk-3' "/proc/$app/maps" || fail "Qt did not load its GTK theme"
import -window root "$work/gnome.png"
read -r left top _ _ < <(geometry "$window")
background=$(convert "$work/gnome.png" -format "%[fx:int(255*p{$((left + 10)),$((top + 230))}.intensity)]" info:)
[ "$background" -lt 100 ] || fail "window background $background under Adwaita-dark, not dark"
stop_with_sigterm
echo "accessibility: all checks passed"
