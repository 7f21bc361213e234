#!/usr/bin/env bash
# The calculator as a blind user meets it: the Orca screen reader on the private Xvfb display,
# under openbox, with its own session and accessibility buses, speaking to speech-dispatcher's
# dummy module. Orca's debug log is the transcript of what it says; the test drives the
# calculator with the keyboard and checks that transcript.
# Usage: orca_test.sh KORVANE
set -euo pipefail
source "$(dirname "$0")/private_session.sh"
korvane=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
source "$here/x_session.sh"
# x_session.sh gives the program a runtime folder of its own; Orca and the buses keep theirs.
openbox >/dev/null 2>&1 &
extra_pids+=($!)
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "no accessibility bus"

# Orca's preferences: its defaults, but a cell is read on its own, with its headers, rather
# than the whole row.
prefs=$work/orca
mkdir -p "$prefs"
printf '{"general": {}, "profiles": {"default": {"profile": ["Default", "default"], "readFullRowInGUITable": false}}, "pronunciations": {}, "keybindings": {}}\n' \
    >"$prefs/user-settings.conf"
# Orca runs this file of the user's at start-up: its debug log, the transcript, is written a
# line at a time, so that it can be read while Orca runs.
printf 'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n' \
    >"$prefs/orca-customizations.py"
transcript=$work/orca.log
orca -u "$prefs" --debug-file "$transcript" >"$work/orca.out" 2>&1 &
extra_pids+=($!)

said() {
    { grep -a 'SPEECH OUTPUT:' "$transcript" 2>/dev/null || true; } |
        sed "s/.*SPEECH OUTPUT: '//; s/' *[[{].*//"
}
mark=0
# Waits at most 15 s for Orca to say something matching the pattern after the last mark.
expect_said() {
    for _ in $(seq 150); do
        said | tail -n +"$((mark + 1))" | grep -qE -- "$1" && return 0
        sleep 0.1
    done
    echo "Orca said, since the last step:" >&2
    said | tail -n +"$((mark + 1))" >&2
    fail "Orca did not say /$1/ $2"
}
next() { mark=$(said | wc -l); step "$*"; }

next "Orca starts"
expect_said '^Screen reader on' "on start"

next "the window, and the STR entry with its 1 selected"
start
expect_said '^Korvane Calculator frame' "for the window"
expect_said '^STR text' "for the first entry"

next "Tab to DEX, type 3"
xdotool key Tab
expect_said '^DEX text' "after Tab"
xdotool type 3
expect_said '^3 ?$' "typing 3"

next "SUM: the cheapest race and its total"
# DEX 3, the rest 1: every total is twice the DEX cost; Hobbit's 6 is the smallest.
xdotool key Tab Tab Tab Tab Tab
expect_said '^SUM push button' "on SUM"
xdotool key space
expect_said '^notification Cheapest Hobbit, 6' "after SUM"

next "a cell read with its row, column and number"
# Flat review from SUM: the sixth line down is Hobbit's row; its last item is the total.
xdotool key KP_Begin
for _ in 1 2 3 4 5 6; do xdotool key KP_Prior; sleep 0.2; done
expect_said '^Hobbit: 0 6 0 0 0 0 6' "for Hobbit's row"
for _ in 1 2 3 4 5 6 7; do xdotool key KP_Right; sleep 0.2; done
xdotool keydown Insert key KP_Begin keyup Insert
expect_said '^Hobbit:.*Total.* 6\.?$' "reading Hobbit's total"
expect_said '^Cheapest' "of the cheapest total"

next "a failing SUM: the error box"
xdotool key Tab
expect_said '^STR text' "back at STR"
xdotool type abc
xdotool key shift+Tab
expect_said '^SUM push button' "back on SUM"
xdotool key space
expect_said "'abc' is not a valid integer value\\." "for the error box"
xdotool key Return

next "Ctrl+Left in an entry, and the program still answers"
expect_said '^SUM push button' "back in the window"
xdotool key Tab
expect_said '^STR text' "back at STR"
xdotool type '12 34'
expect_said '^4 ?$' "typing 12 34"
sleep 0.5
xdotool key ctrl+Left
expect_said '^34' "for the word moved over"
xdotool key Tab
expect_said '^DEX text' "after Ctrl+Left"
stop_with_sigterm
echo "orca: all checks passed"
