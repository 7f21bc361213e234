#!/usr/bin/env bash
# Closing through the window manager right after a screen reader has read the whole window,
# many times over and under load: on a private Xvfb with openbox and the accessibility bus of a
# private session, busy processes load the cores and another client keeps reading every tree
# while close_rounds.py starts the program, reads it, asks for the close and expects it to end
# with exit code 0 in time, round after round; then the same with a plain Qt window, so that a
# failure tells Qt's part from the program's.
# Usage: close_request_test.sh KORVANE BARE_BRIDGE XPROBE ROUNDS
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1 bare_bridge=$2 xprobe=$3 rounds=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

start_openbox
enable_accessibility

# Half the cores busy (one at least, four at most): the program's threads wait for a core, and
# the tests running beside this one keep the rest.
busy=$(($(nproc) / 2))
[ "$busy" -ge 1 ] || busy=1
[ "$busy" -le 4 ] || busy=4
for _ in $(seq "$busy"); do
    sh -c 'while :; do :; done' &
    extra_pids+=($!)
done
/usr/bin/python3 "$here/close_rounds.py" --keep-reading &
extra_pids+=($!)

export work
step "$rounds closes right after the whole tree was read; $busy busy processes and a reader beside"
/usr/bin/python3 "$here/close_rounds.py" "$korvane" "$xprobe" "$rounds" 56 ||
    fail "a close went unanswered (above)"
step "the same with a plain Qt window"
/usr/bin/python3 "$here/close_rounds.py" "$bare_bridge" "$xprobe" "$rounds" 0 ||
    fail "a plain Qt window left a close unanswered (above)"
echo "close requests: all honoured"
