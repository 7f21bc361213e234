#!/usr/bin/env bash
# The calculator against a hostile assistive-technology client (hostile_client.py) on a private
# Xvfb display with its own session and accessibility buses: first started without standard
# streams, then the error box after the longest entries, then every method of every object with
# hostile arguments, the window made smaller than its controls so that its scroll bars show.
# Usage: hostile_client_test.sh KORVANE [CALLS]
# With --faults BARE_BRIDGE: the faults of Qt's AT-SPI bridge on a plain Qt program without the
# gate, which must show exactly those the gate expects of the running Qt.
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1
calls=${2:-3000}
[ "$korvane" = --faults ] && korvane=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

enable_accessibility

if [ "$1" = --faults ]; then
    step "the faults of Qt's AT-SPI bridge, on a plain Qt program without the gate"
    # A window manager, which makes the plain program's window the active one, as a user's is.
    openbox >/dev/null 2>&1 &
    extra_pids+=($!)
    /usr/bin/python3 "$here/hostile_client.py" --faults "$korvane" || fail "the bridge's faults (above)"
    echo "bridge faults: as the gate expects"
    exit 0
fi

step "started without standard output and error, then without standard input too"
"$korvane" >&- 2>&- & app=$!
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/hostile_client.py" "$app" streams || fail "without standard streams (above)"
stop_with_sigterm
"$korvane" <&- >&- 2>&- & app=$!
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/hostile_client.py" "$app" streams || fail "without standard streams (above)"
stop_with_sigterm

step "the error box after the longest entries, read at once, nothing left from an earlier box"
start
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/hostile_client.py" "$app" long || fail "the longest messages (above)"
stop_with_sigterm

step "every method of every object, hostile arguments, $calls random calls"
start
window=$(main_window) || fail "no window"
xdotool windowsize "$window" 200 120
/usr/bin/python3 "$here/hostile_client.py" "$app" "$calls" || fail "the hostile client (above)"
stop_with_sigterm
echo "hostile client: all checks passed"
