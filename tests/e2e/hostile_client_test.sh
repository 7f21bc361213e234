#!/usr/bin/env bash
# The calculator against a hostile assistive-technology client (hostile_client.py) on a private
# Xvfb display with its own session and accessibility buses: first started without standard
# streams, then every method of every object with hostile arguments, the window made smaller
# than its controls so that its scroll bars show. Usage: hostile_client_test.sh KORVANE [CALLS]
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1
calls=${2:-3000}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

enable_accessibility

step "started without standard output and error, then without standard input too"
"$korvane" >&- 2>&- & app=$!
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/hostile_client.py" "$app" streams || fail "without standard streams (above)"
stop_with_sigterm
"$korvane" <&- >&- 2>&- & app=$!
main_window >/dev/null || fail "no window"
/usr/bin/python3 "$here/hostile_client.py" "$app" streams || fail "without standard streams (above)"
stop_with_sigterm

step "every method of every object, hostile arguments, $calls random calls"
start
window=$(main_window) || fail "no window"
xdotool windowsize "$window" 200 120
/usr/bin/python3 "$here/hostile_client.py" "$app" "$calls" || fail "the hostile client (above)"
stop_with_sigterm
echo "hostile client: all checks passed"
