#!/usr/bin/env bash
# The page as a blind user meets it in Debian's Chromium: the Orca screen reader as installed
# (its default settings) on the private Xvfb display, under openbox, with its own session and
# accessibility buses, speaking to speech-dispatcher's dummy module, as the Qt program's Orca
# test has it. Orca's debug log is the transcript of what it says; the test goes through the
# page with the keyboard at a person's pace and checks that transcript: each entry by its name,
# SUM as a button, SUM's result announced, the table's numbers with their headers, and a total
# that is not the cheapest said as its number alone, neither cheapest nor (not) selected.
# Usage: orca_chromium_test.sh PAGE.html
set -euo pipefail
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
source "$e2e/timing_sensitive.sh"
source "$e2e/own_screen_reader.sh"
source "$e2e/private_session.sh"
page=$(realpath "${1:?usage: orca_chromium_test.sh PAGE.html}")
[ -f "$page" ] || { echo "FAIL: no page $page" >&2; exit 1; }
chromium=${CHROMIUM:-/usr/bin/chromium}
# Debian's speech settings, with the dummy module for a voice: the test is silent, and what
# Orca asks to be said is the transcript.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cp -r /etc/speech-dispatcher/. "$XDG_CONFIG_HOME/speech-dispatcher/"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
source "$e2e/x_session.sh"
openbox >/dev/null 2>&1 &
extra_pids+=($!)
enable_accessibility

# Asked before Orca starts: a second Orca, even one only asked its version, stops Orca 48 from
# starting.
orca_major=$(orca --version 2>/dev/null | sed -n 's/^[^0-9]*\([0-9][0-9]*\)\..*/\1/p')
[ -n "$orca_major" ] || fail "no Orca version from 'orca --version'"

# Orca as installed: its default settings, its debug log written a line at a time.
prefs=$work/orca
mkdir -p "$prefs"
printf 'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n' \
    >"$prefs/orca-customizations.py"
transcript=$work/orca.log
orca -u "$prefs" --debug-file "$transcript" >"$work/orca.out" 2>&1 &
extra_pids+=($!)

# What Orca asked to be said, an utterance a line.
said() {
    { grep -a 'SPEECH OUTPUT:' "$transcript" 2>/dev/null || true; } |
        sed "s/.*SPEECH OUTPUT: '//; s/' *[[{].*//"
}
# KORVANE_ORCA_TRANSCRIPT=file keeps what Orca said, for reading after the run.
if [ -n "${KORVANE_ORCA_TRANSCRIPT:-}" ]; then
    trap 'said >"$KORVANE_ORCA_TRANSCRIPT"; cleanup' EXIT
fi
mark=0
next() { mark=$(said | wc -l); step "$*"; }
# What was said since the last step, as one line: utterances joined by " ".
said_since() { said | tail -n +"$((mark + 1))" | paste -sd ' '; }
# Waits for what was said since the last step to match the pattern: at most 15 s, or as many
# seconds as the third argument says.
expect_said() {
    for _ in $(seq "$((${3:-15} * 10))"); do
        said_since | grep -qE -- "$1" && return 0
        sleep 0.1
    done
    echo "Orca said, since the last step: $(said_since)" >&2
    fail "Orca did not say /$1/ $2"
}
# Nothing said since the last step matches the pattern.
never_said() {
    if said_since | grep -qE -- "$1"; then
        echo "Orca said, since the last step: $(said_since)" >&2
        fail "Orca said /$1/ $2"
    fi
}
# Keys as a person's hands send them: a chord's keys about 100 ms apart, about 1.5 s from one
# command to the next (Orca misreads a chord sent as fast as xdotool can).
last_command=0
press() {
    local now rest key
    now=$(date +%s%N)
    rest=$(((last_command + 1500000000 - now) / 1000000))
    [ "$rest" -gt 0 ] && sleep "$(printf '%d.%03d' $((rest / 1000)) $((rest % 1000)))"
    last_command=$(date +%s%N)
    for key in "$@"; do xdotool keydown "$key"; sleep 0.1; done
    for ((i = $#; i > 0; i--)); do xdotool keyup "${!i}"; sleep 0.1; done
}

next "Orca starts"
expect_said '^Screen reader on' "on start"

next "Chromium opens the page from the disk, at the STR entry"
# A profile of its own, nothing of the browser's own in the way (first-run tabs, sign-in,
# updates); the renderer's accessibility on from the start. As root Chromium starts only
# without its sandbox.
options=(--user-data-dir="$work/profile" --no-first-run --no-default-browser-check
    --disable-sync --disable-background-networking --disable-component-update
    --password-store=basic --force-renderer-accessibility --start-maximized)
[ "$(id -u)" -ne 0 ] || options+=(--no-sandbox)
"$chromium" "${options[@]}" "file://$page" >"$work/chromium.log" 2>&1 &
extra_pids+=($!)
# The program focuses STR just before it takes keys: STR said is the page ready.
expect_said '(^| )STR entry' "for the first entry" 60

next "Tab through the entries: each by its name; DEX 3 makes Hobbit the cheapest (6)"
press Tab
expect_said '(^| )DEX entry' "after Tab"
xdotool type --delay 150 3
expect_said '(^| )3( |$)' "typing 3"
for entry in CON WIS INT CHA; do
    next "Tab to $entry"
    press Tab
    expect_said "(^| )$entry entry" "after Tab"
done

next "Tab to SUM, said as a button"
press Tab
# Orca 43 says its role "push button", Orca 48 "button".
expect_said '(^| )SUM (push )?button' "on SUM"

next "SUM: the cheapest race and its total, announced"
press space
expect_said '(^| )Cheapest Hobbit, 6( |$)' "after SUM"

next "F6: into the table, at the cheapest total: its row with its header, then its column"
press F6
# Orca reads the row the cell is in, from its header, then the cell's description; then the
# page says the column. A header is said by its name, without the colon it shows (a colon is
# read out at Debian's punctuation level). Nothing is "grayed": a
# read-only grid's cells would be neither enabled nor sensitive, which Orca 48 says so.
if [ "$orca_major" -lt 48 ]; then
    expect_said 'table with 9 rows 8 columns' "entering the table"
fi
expect_said "Hobbit\\.? 0\\. 6\\. (0\\. ){4}6\\. Cheapest" \
    "for the cheapest total's row"
expect_said 'Total column' "for the column entered"
never_said 'grayed' "in the table"

# Up and Down: the number and its row; Orca 48 says the row's header before the number.
next "Up: Half-elf's total"
press Up
if [ "$orca_major" -ge 48 ]; then
    expect_said "(^| )Half elf row header 20\\. row 6" "moving up"
else
    expect_said '(^| )20\. row 6\.' "moving up"
fi
# Not the cheapest, and not selected: said as its number alone, neither "Cheapest" nor
# "selected" nor "not selected" (the description and the states come after the number).
sleep 1
never_said 'Cheapest|selected' "for Half-elf's total"
next "Down: Hobbit's total again, the cheapest"
press Down
if [ "$orca_major" -ge 48 ]; then
    expect_said "(^| )Hobbit row header 6\\. Cheapest\\. row 7" "moving down"
else
    expect_said '(^| )6\. row 7\. Cheapest' "moving down"
fi
next "Left: Hobbit's CHA, with its column's header"
press Left
expect_said "(^| )CHA column header 0\\. column 7" "moving left"

next "where am I: the cell's headers, its number and its place"
press KP_Enter
# Orca 43 says both headers, Orca 48 the column's alone.
if [ "$orca_major" -ge 48 ]; then
    expect_said "(^| )CHA 0\\. column 7 of 8 row 7 of 9" "where Hobbit's CHA stands"
else
    expect_said '(^| )CHA\.? Hobbit\.? 0\. column 7 of 8 row 7 of 9' "where Hobbit's CHA stands"
fi

next "Escape: out of the table, back on SUM, where F6 was pressed"
press Escape
expect_said 'leaving table\. SUM (push )?button' "on Escape"
next "where am I on SUM"
press KP_Enter
expect_said '(^| )SUM (push )?button' "where SUM stands"
echo "orca with chromium: all checks passed"
