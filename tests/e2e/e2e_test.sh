#!/usr/bin/env bash
# Starts the real program on a private Xvfb display with no window manager and uses it as a
# person would: types into an entry, clicks SUM, reads the highlight off a screenshot, provokes
# the error box, closes the window. Usage: e2e_test.sh KORVANE XPROBE [SCREENSHOT]
set -euo pipefail
korvane=$1 xprobe=$2 screenshot=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

# The window's frame stands at 203,103; controls are placed on its client area from there.
at() { echo $((203 + $1)) $((103 + $2)); }
# Checks that exactly the total of the given row (0 = Barbarian) is lime on the last shot.
expect_lime_row() {
    local lime=() row
    for row in 0 1 2 3 4 5 6 7; do
        [ "$(pixel $(at 402 $((52 + 20 * row))))" = 00FF00 ] && lime+=("$row")
    done
    [ "${lime[*]:-}" = "$1" ] || fail "lime totals in rows: ${lime[*]:-none}, expected row $1 only"
}
pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info:; }
shoot() { sleep 0.3; import -window root "$work/shot.png"; }

step "start: the window at its place and size"
start
window=$(main_window) || fail "no window"
[ "$(xdotool getwindowname "$window")" = "Korvane Calculator" ] || fail "window title"
read -r x y w h < <(geometry "$window")
[ "$x $y $w $h" = "203 103 485 249" ] || fail "window at $x,$y size ${w}x$h"

step "the desktop knows the window"
# A dock ties the window to its menu entry through WM_CLASS.
desktop_entry=$here/../../data/org.korvane.Calculator.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
xprop -id "$window" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"[^\"]*\", \"$wm_class\"" ||
    fail "$(xprop -id "$window" WM_CLASS), desktop entry: $wm_class"
grep -qx 'StartupNotify=true' "$desktop_entry" || fail "the desktop entry asks for no launch feedback"
# The window carries its icon in the sizes desktops show; the 32-pixel one is the designed
# 16-colour picture.
icons=$("$xprobe" icons "$window" | sort -n | tr '\n' ' ') || fail "no window icon"
[[ "$icons" =~ ^16x16\ [0-9]+\ 24x24\ [0-9]+\ 32x32\ ([0-9]+)\ 48x48\ [0-9]+\ 64x64\ [0-9]+\ $ ]] ||
    fail "window icons: $icons"
((BASH_REMATCH[1] <= 16)) || fail "the 32-pixel icon has ${BASH_REMATCH[1]} colours"

step "type into STR, press SUM"
# There is no window manager to focus the new window, so do what one would.
xdotool windowfocus --sync "$window"
# The STR entry has the focus with its "1" selected: typing replaces it.
xdotool type 4
xdotool mousemove $(at 430 30) click 1
shoot
# (4 - 1) x STR costs: Troll's 12 is the smallest total.
expect_lime_row 7
convert "$work/shot.png" -crop 485x249+203+103 +repage "$work/window.png"
[ -n "$screenshot" ] && cp "$work/window.png" "$screenshot"
# The default colour scheme looks exactly as the README's picture.
differing=$(compare -metric AE "$work/window.png" "$here/../../docs/screenshot.png" null: 2>&1) ||
    fail "the window differs from docs/screenshot.png in $differing pixels"

step "a bad DEX entry"
# A bad DEX entry: one error box, titled with the program's name, centred on the window.
xdotool mousemove $(at 165 30) click 1
xdotool key ctrl+a
xdotool type 'abc'
xdotool mousemove $(at 430 30) click 1
box=$(find_window --onlyvisible --name '^korvane$') || fail "no error box"
[ "$(xdotool search --onlyvisible --name '^korvane$' | wc -l)" = 1 ] || fail "not one error box"
read -r bx by bw bh < <(geometry "$box")
centre_x=$((bx + bw / 2)) centre_y=$((by + bh / 2))
[ $((centre_x - 203 - 485 / 2)) -ge -2 ] && [ $((centre_x - 203 - 485 / 2)) -le 2 ] &&
    [ $((centre_y - 103 - 249 / 2)) -ge -2 ] && [ $((centre_y - 103 - 249 / 2)) -le 2 ] ||
    fail "error box centred at $centre_x,$centre_y"
xdotool mousemove $((bx + 5)) $((by + 5))
xdotool key Return
for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^korvane$' || true)" ] && break
    sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^korvane$' || true)" ] || fail "error box stayed open"
kill -0 "$app" || fail "the program ended after the error"

step "correct the entry, press SUM again"
xdotool mousemove $(at 165 30) click 1
xdotool key ctrl+a
xdotool type 2
xdotool mousemove $(at 430 30) click 1
shoot
# STR 4 and DEX 2: Barbarian's 15 + 8 is the smallest total.
expect_lime_row 0

step "close the window"
# Closing the window ends the program with exit code 0.
"$xprobe" close "$window"
expect_exit 0 "after closing the window"

step "a screen too small for the designed place"
# At twice the scale the 1024 x 768 screen is 512 x 384: the frame, 485 wide from 203, would
# end at 688. It moves left just enough, and keeps its designed top.
QT_SCALE_FACTOR=2 start
window=$(main_window) || fail "no window at twice the scale"
read -r x y w h < <(geometry "$window")
[ "$x $y $w $h" = "54 206 970 498" ] || fail "at twice the scale: window at $x,$y size ${w}x$h"
stop_with_sigterm

step "launch feedback"
# The launcher's feedback ends when the window shows.
messages=$(DESKTOP_STARTUP_ID=korvane-e2e_TIME42 "$xprobe" startup "$korvane") ||
    fail "no end of the launch feedback: $messages"
grep -q 'remove: ID=korvane-e2e_TIME42$' <<<"$messages" || fail "launch feedback: $messages"

step "Ctrl+Q"
# Ctrl+Q closes the window as its close box does.
start
window=$(main_window) || fail "no window"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
expect_exit 0 "after Ctrl+Q"

step "SIGTERM"
# So does SIGTERM.
start
main_window >/dev/null || fail "no window"
stop_with_sigterm

step "standard error into a pipe nobody reads"
# Qt warns at start-up without XDG_RUNTIME_DIR; the warning must not kill the program.
mkfifo "$work/pipe"
exec 5<>"$work/pipe" 6>"$work/pipe" 5<&-
env -u XDG_RUNTIME_DIR "$korvane" 2>&6 &
app=$!
exec 6>&-
main_window >/dev/null || fail "no window with standard error going nowhere"
kill -0 "$app" || fail "the program died writing to a closed pipe"
stop_with_sigterm

step "-iconic and -maximized"
# The launch options ask the window manager for a minimized or a maximized window.
start -iconic
window=$(find_window --name '^Korvane Calculator$') || fail "no window with -iconic"
xprop -id "$window" WM_HINTS | grep -q 'Initial state is Iconic State' || fail "-iconic"
stop_with_sigterm
start -maximized
window=$(main_window) || fail "no window with -maximized"
xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' || fail "-maximized"
stop_with_sigterm

step "a dark colour scheme"
# qt6ct's "darker" scheme gives light text on dark controls. Cells and totals keep their white
# and lime: their numbers must stay readable there (WCAG contrast at least 4.5:1).
mkdir -p "$work/config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n' \
    >"$work/config/qt6ct/qt6ct.conf"
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORMTHEME=qt6ct start
window=$(main_window) || fail "no window with the dark scheme"
xdotool mousemove $(at 430 30) click 1
shoot
# The window background really is dark, so the scheme took effect.
face=$(pixel $(at 5 230))
((16#${face:0:2} + 16#${face:2:2} + 16#${face:4:2} < 3 * 128)) || fail "window face $face: no dark scheme"
contrast() {
    local x y
    read -r x y < <(at "$1" "$2")
    convert "$work/shot.png" -crop "$3x13+$x+$y" +repage ppm:- |
        /usr/bin/python3 "$here/contrast.py"
}
for label in "100 50 30 Barbarian STR cell" "400 70 60 Dwarf total" "400 50 60 lime total"; do
    read -r left top width name <<<"$label"
    ratio=$(contrast "$left" "$top" "$width")
    awk -v r="$ratio" 'BEGIN{exit !(r >= 4.5)}' || fail "$name: contrast $ratio under a dark scheme"
done
expect_lime_row 0
stop_with_sigterm

step "no display"
# Without a display: one line on stderr, exit code 1, no core dump.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$korvane" 2>"$work/stderr" || status=$?
[ "$status" = 1 ] || fail "exit code $status without a display"
[ "$(wc -l <"$work/stderr")" = 1 ] || fail "stderr without a display: $(cat "$work/stderr")"
grep -q 'display' "$work/stderr" || fail "stderr without a display: $(cat "$work/stderr")"

echo "end-to-end: all checks passed"
