# Sourced by every end-to-end test: a work folder, the program under test and the helpers it
# starts, all gone when the test ends, and the reporting helpers. A test adds the processes it
# starts to `extra_pids` (stopped in that order, each waited for) or `last_pids` (stopped after
# them: a display server, a compositor).
work=$(mktemp -d)
chmod 700 "$work"
app=
extra_pids=()
last_pids=()
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    local pid
    for pid in "${extra_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Gone before the next test starts: a screen reader will not start beside another one.
    for pid in "${extra_pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in "${last_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }
# Waits for the program to end and checks its exit code.
expect_exit() {
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" = "$1" ] || fail "exit code $status $2"
}
