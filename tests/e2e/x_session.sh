# Sourced by the end-to-end tests: a private Xvfb display, the program under test, and helpers
# to find, measure and stop its windows. The caller sets `korvane` before sourcing.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Waits at most 30 s for a window; prints its id.
find_window() { timeout 30 xdotool search --sync "$@" | head -n 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
last_pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

start() { "$korvane" "$@" 2>"$work/stderr" & app=$!; }
# Openbox with its default configuration, once it manages the screen.
start_openbox() {
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
    extra_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
}
main_window() { find_window --onlyvisible --name '^Korvane Calculator$'; }
# Left, top, width and height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
stop_with_sigterm() {
    kill -TERM "$app"
    expect_exit 0 "after SIGTERM"
}
