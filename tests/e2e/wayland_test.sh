#!/usr/bin/env bash
# The calculator as a native Wayland client: the real program under weston's headless backend
# (no GPU, no seat), with its own session bus and accessibility bus. Checks the window's size
# and application id as the compositor receives them, runs SUM and a failing SUM over AT-SPI
# (screen_reader.py compares the sheet and the cheapest total), shows the lime total on a
# screenshot, asks for a maximized window, takes GNOME's dark theme from its settings store
# without loading GTK, and ends on SIGTERM. Under sway, the launcher's
# xdg-activation token goes back to the compositor.
# Usage: wayland_test.sh KORVANE [SCREENSHOT]
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1 screenshot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
compositor=
stop_compositor() { [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true; }
trap 'stop_compositor; cleanup' EXIT

export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=korvane-test QT_QPA_PLATFORM=wayland
unset DISPLAY
# --debug lets weston-screenshooter take its pictures.
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=1024 \
    --height=768 --idle-time=0 --debug >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [ -S "$work/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
[ -S "$work/$WAYLAND_DISPLAY" ] || fail "weston did not start: $(cat "$work/weston.log")"

enable_accessibility

# The protocol log shows what the compositor is asked for. An object is written interface@id by
# libwayland before 1.23 and interface#id since (Debian 13).
object='[@#][0-9]*'
start() { WAYLAND_DEBUG=client "$korvane" "$@" 2>"$work/client.log" & app=$!; }
wait_for_log() {
    for _ in $(seq 200); do grep -q "$1" "$work/client.log" && return 0; sleep 0.05; done
    return 1
}

step "a native Wayland window of the designed size"
start
wait_for_log 'xdg_toplevel'"$object"'\.set_title("Korvane Calculator")' || fail "no Wayland window"
# The dock finds the menu entry by the application id.
grep -q 'xdg_toplevel'"$object"'\.set_app_id("org.korvane.Calculator")' "$work/client.log" ||
    fail "application id: $(grep -o 'set_app_id([^)]*)' "$work/client.log")"
# The frame, decorations included, is drawn in one buffer of the designed outer size.
wait_for_log 'create_buffer(new id wl_buffer'"$object"', 0, 485, 249,' ||
    fail "window buffers: $(grep -o 'create_buffer([^)]*)' "$work/client.log" | sort -u)"

step "SUM and a failing SUM over the accessibility bus"
/usr/bin/python3 "$here/screen_reader.py" || fail "the screen reader's view (above)"

step "the cheapest total on the screen"
(cd "$work" && weston-screenshooter) || fail "no screenshot"
shot=$(ls "$work"/wayland-screenshot-*.png)
[ -n "$screenshot" ] && cp "$shot" "$screenshot"
lime=$(convert "$shot" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
    -format '%[fx:mean*w*h]' info:)
# One total: 60 x 13 pixels, less the digits drawn on it.
awk -v n="$lime" 'BEGIN{exit !(n > 400 && n <= 780)}' || fail "$lime lime pixels on the screen"
# Drawn with the CPU, decorations and all, with no EGL driver loaded for it (Qt 6.4 would set
# one up only to ask whether it may draw decorations).
drivers=$(grep -oE '[^/ ]*(libEGL_mesa|libLLVM|_dri|libgallium)[^/ ]*$' "/proc/$app/maps" | sort -u || true)
[ -z "$drivers" ] || fail "EGL's driver was loaded: $drivers"
kill -TERM "$app"
expect_exit 0 "after SIGTERM"

step "-maximized asks the compositor"
start -maximized
wait_for_log 'xdg_toplevel'"$object"'\.set_maximized()' || fail "-maximized sent no request"
kill -TERM "$app"
expect_exit 0 "after SIGTERM"
step "GNOME's dark theme from its settings store, without GTK"
# Where the Wayland session keeps it: the settings store (dconf), read through GIO.
gsettings set org.gnome.desktop.interface gtk-theme Adwaita-dark
XDG_CURRENT_DESKTOP=GNOME start
wait_for_log 'xdg_toplevel'"$object"'\.set_title("Korvane Calculator")' || fail "no window on GNOME"
wait_for_log 'wl_surface'"$object"'\.commit()' || fail "nothing drawn"
! grep -q 'libgtk-3' "/proc/$app/maps" || fail "GTK was loaded"
# The window's own background, Qt's dark grey, over most of its 485 x 249 once drawn.
dark=0
for _ in $(seq 10); do
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter) || fail "no screenshot"
    dark=$(convert "$work"/wayland-screenshot-*.png -fill black +opaque '#323232' \
        -fill white -opaque '#323232' -format '%[fx:mean*w*h]' info:)
    awk -v n="$dark" 'BEGIN{exit !(n > 20000)}' && break
    sleep 0.5
done
awk -v n="$dark" 'BEGIN{exit !(n > 20000)}' || fail "$dark dark grey pixels under Adwaita-dark"
gsettings reset org.gnome.desktop.interface gtk-theme
kill -TERM "$app"
expect_exit 0 "after SIGTERM on GNOME"

step "launch feedback through xdg-activation (sway)"
# weston 10 has no xdg-activation; sway has. It runs in a runtime folder of its own, as the
# current user; sway will not run as root, so there it runs as nobody.
kill "$compositor"
compositor=
export XDG_RUNTIME_DIR=$work/sway
mkdir -m 700 "$XDG_RUNTIME_DIR"
: >"$work/sway.config"
as_sway_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$XDG_RUNTIME_DIR" "$work/sway.config"
    chmod 755 "$work"
    as_sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_sway_user[@]}" env HOME="$XDG_RUNTIME_DIR" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-1" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/wayland-1" ] || fail "sway did not start: $(cat "$work/sway.log")"
WAYLAND_DISPLAY=wayland-1 XDG_ACTIVATION_TOKEN=korvane-launch-42 start
# The launcher's token goes back to the compositor with the new window, which ends the launch
# feedback.
wait_for_log 'xdg_activation_v1'"$object"'\.activate("korvane-launch-42", wl_surface'"$object" ||
    fail "the launch token was not handed back: $(grep -o 'activat[a-z_]*([^)]*)' "$work/client.log")"
kill -TERM "$app"
expect_exit 0 "after SIGTERM under sway"

step "GNOME: headless mutter, without GTK"
kill "$compositor"
compositor=
export XDG_RUNTIME_DIR=$work/mutter
mkdir -m 700 "$XDG_RUNTIME_DIR"
mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display=wayland-0 \
    >"$work/mutter.log" 2>&1 &
compositor=$!
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/wayland-0" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/wayland-0" ] || fail "mutter did not start: $(cat "$work/mutter.log")"
WAYLAND_DISPLAY=wayland-0 XDG_CURRENT_DESKTOP=GNOME start
wait_for_log 'xdg_toplevel'"$object"'\.set_title("Korvane Calculator")' || fail "no window under mutter"
! grep -q 'libgtk-3' "/proc/$app/maps" || fail "GTK was loaded under mutter"
/usr/bin/python3 "$here/screen_reader.py" || fail "the screen reader's view under mutter (above)"
kill -TERM "$app"
expect_exit 0 "after SIGTERM under mutter"
echo "wayland: all checks passed"
