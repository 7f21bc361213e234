# Sourced by the end-to-end tests: a private Xvfb display, the program under test, and helpers
# to find, measure and stop its windows. The caller sets `korvane` before sourcing.
work=$(mktemp -d)
server=
app=
extra_pids=()
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    local pid
    for pid in "${extra_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Gone before the next test starts: a screen reader will not start beside another one.
    for pid in "${extra_pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }
# Waits at most 30 s for a window; prints its id.
find_window() { timeout 30 xdotool search --sync "$@" | head -n 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

start() { "$korvane" "$@" 2>"$work/stderr" & app=$!; }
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
# Waits for the program to end and checks its exit code.
expect_exit() {
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" = "$1" ] || fail "exit code $status $2"
}
