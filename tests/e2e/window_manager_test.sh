#!/usr/bin/env bash
# The window's place and states under a real window manager (openbox) on a private Xvfb: the
# outer frame where it was designed, -iconic and -maximized as the window manager shows them,
# and closing through the window manager. Usage: window_manager_test.sh KORVANE
set -euo pipefail
source "$(dirname "$0")/timing_sensitive.sh"
korvane=$1
source "$(dirname "$0")/x_session.sh"

start_openbox

# The window manager's frame around a client window: its ancestor just below the root.
frame_of() {
    local window=$1 parent
    while :; do
        parent=$(xwininfo -tree -id "$window" | awk '/Parent window id/{print $4}')
        [ "$parent" = "$(xwininfo -root | awk '/Window id/{print $4}')" ] && break
        window=$parent
    done
    echo "$window"
}
expect_frame() {
    local x y w h
    read -r x y w h < <(geometry "$(frame_of "$1")")
    [ "$x $y $w $h" = "203 103 485 249" ] || fail "$2: frame at $x,$y size ${w}x$h"
}
wm_state() { xprop -id "$1" WM_STATE | awk '/window state/{print $3}'; }
# Waits at most 10 s for a window's WM_STATE.
wait_for_state() {
    for _ in $(seq 100); do [ "$(wm_state "$1")" = "$2" ] && return 0; sleep 0.1; done
    fail "window state $(wm_state "$1"), expected $2"
}
# Alt+F4, openbox's own close key, on the focused window.
close_by_window_manager() {
    xdotool windowactivate --sync "$1"
    xdotool key alt+F4
}

step "the frame at its designed place and size"
start
window=$(main_window) || fail "no window"
wait_for_state "$window" Normal
sleep 0.3  # let the window fit its frame once the decoration is known
expect_frame "$window" "normal start"

step "closing through the window manager"
close_by_window_manager "$window"
expect_exit 0 "after closing through the window manager"

step "-iconic starts iconic and restores to the normal state"
start -iconic
window=$(find_window --name '^Korvane Calculator$') || fail "no window with -iconic"
wait_for_state "$window" Iconic
sleep 0.5  # nothing may bring it back by itself
[ "$(wm_state "$window")" = Iconic ] || fail "-iconic: left the iconic state by itself"
xdotool windowactivate "$window"
wait_for_state "$window" Normal
sleep 0.3
xprop -id "$window" _NET_WM_STATE | grep -q 'MAXIMIZED' && fail "-iconic: restored maximized"
expect_frame "$window" "restored from -iconic"
stop_with_sigterm

step "-maximized starts maximized"
start -maximized
window=$(main_window) || fail "no window with -maximized"
wait_for_state "$window" Normal
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' && break
    sleep 0.1
done
state=$(xprop -id "$window" _NET_WM_STATE)
grep -q '_NET_WM_STATE_MAXIMIZED_VERT' <<<"$state" && grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' <<<"$state" ||
    fail "-maximized: $state"
read -r x y w h < <(geometry "$(frame_of "$window")")
[ "$w" = 1024 ] || fail "-maximized: frame ${w}x$h wide"
close_by_window_manager "$window"
expect_exit 0 "after closing a maximized window"

echo "window manager: all checks passed"
