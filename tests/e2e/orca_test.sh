#!/usr/bin/env bash
# The calculator as a blind user meets it: the Orca screen reader as installed (its default
# settings, Debian's speech settings) on the private Xvfb display, under openbox, with its own
# session and accessibility buses, speaking to speech-dispatcher's dummy module. Orca's debug
# log is the transcript of what it says; the test drives the calculator with the keyboard at a
# person's pace and checks that transcript: names before values, each value once, no
# punctuation read out, a tie said as a tie, and every number reachable with its race and
# column.
# Usage: orca_test.sh KORVANE
set -euo pipefail
source "$(dirname "$0")/timing_sensitive.sh"
source "$(dirname "$0")/own_screen_reader.sh"
source "$(dirname "$0")/private_session.sh"
korvane=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's speech settings (its punctuation level reads a colon or a dash out), with the dummy
# module for a voice: the test is silent, and what Orca asks to be said is the transcript.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cp -r /etc/speech-dispatcher/. "$XDG_CONFIG_HOME/speech-dispatcher/"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
source "$here/x_session.sh"
# x_session.sh gives the program a runtime folder of its own; Orca and the buses keep theirs.
openbox >/dev/null 2>&1 &
extra_pids+=($!)
enable_accessibility

# What differs between releases, each said as it is meant. A push button: Orca 43 says its role
# "push button", Orca 48 "button" and a full stop after it. In the table, Orca 48 names no table
# on entering it and says "where am I" as the cell's name, the column's header and the number,
# and the cell's place; it names the window as the first entry's context, without the window's
# description ("F6 moves into the table and back"), which Orca 43 says. SUM's result: announced
# on a build with Qt 6.8 or later, which Orca says as it is; on a build with an older Qt a
# notification shows with it, which Orca says with its role (announcer.h). Asked before Orca
# starts: a second Orca, even one only asked its version, stops Orca 48 from starting.
orca_major=$(orca --version 2>/dev/null | sed -n 's/^[^0-9]*\([0-9][0-9]*\)\..*/\1/p')
[ -n "$orca_major" ] || fail "no Orca version from 'orca --version'"
if [ "$orca_major" -ge 48 ]; then sum_button='^SUM button\.'; else sum_button='^SUM push button'; fi
built_with=${KORVANE_BUILT_WITH_QT:?the Qt version the program was built with}
if [ "$(printf '%s\n' 6.8 "$built_with" | sort -V | head -n 1)" = 6.8 ]; then
    announced='^'
else
    announced='^notification '
fi

# Orca as installed: its default settings.
prefs=$work/orca
mkdir -p "$prefs"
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
# KORVANE_ORCA_TRANSCRIPT=file keeps what Orca said, for reading after the run.
if [ -n "${KORVANE_ORCA_TRANSCRIPT:-}" ]; then
    trap 'said >"$KORVANE_ORCA_TRANSCRIPT"; cleanup' EXIT
fi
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
# As expect_said, over what was said since the last mark as one line, utterances joined by " ".
expect_said_together() {
    for _ in $(seq 150); do
        said_since | paste -sd ' ' | grep -qE -- "$1" && return 0
        sleep 0.1
    done
    echo "Orca said, since the last step:" >&2
    said_since >&2
    fail "Orca did not say /$1/ $2"
}
next() { mark=$(said | wc -l); step "$*"; }
# What Orca has said since the last mark, a line per utterance.
said_since() { said | tail -n +"$((mark + 1))"; }
# Nothing said since the last mark matches the pattern.
never_said() {
    if said_since | grep -qE -- "$1"; then
        said_since >&2
        fail "Orca said /$1/ $2"
    fi
}

# Keys as a person's hands send them: the keys of a chord about 100 ms apart, and about 1.5 s
# from one command to the next (a chord sent as fast as xdotool can is misread by Orca).
last_command=0
wait_turn() {
    local now
    now=$(date +%s%N)
    local rest=$(((last_command + 1500000000 - now) / 1000000))
    [ "$rest" -gt 0 ] && sleep "$(printf '%d.%03d' $((rest / 1000)) $((rest % 1000)))"
    last_command=$(date +%s%N)
}
# press KEY...: one chord, modifiers first, let go in the reverse order.
press() {
    wait_turn
    local key
    for key in "$@"; do xdotool keydown "$key"; sleep 0.1; done
    for ((i = $#; i > 0; i--)); do xdotool keyup "${!i}"; sleep 0.1; done
}
typed() { wait_turn; xdotool type --delay 150 "$1"; }

next "Orca starts"
expect_said '^Screen reader on' "on start"

next "the window with how to reach the table, and the STR entry with its 1 selected"
start
expect_said '^Korvane Calculator frame' "for the window"
if [ "$orca_major" -lt 48 ]; then
    expect_said 'F6 moves into the table and back' "with the window"
fi
expect_said '^STR text' "for the first entry"

next "Tab to DEX: its name first, its value once"
press Tab
expect_said '^DEX text' "after Tab"
sleep 1.5
# Orca echoes the key first, as it does for every key.
said_since | grep -vE '^tab ?$' | head -n 1 | grep -qE '^DEX text' ||
    { said_since >&2; fail "DEX's name came late"; }
[ "$(said_since | grep -cE '(^| )1( |\.|$)')" = 1 ] || { said_since >&2; fail "DEX's value not said once"; }
typed 3
expect_said '^3 ?$' "typing 3"

next "SUM: the cheapest race and its total, with no punctuation read out"
# DEX 3, the rest 1: every total is twice the DEX cost; Hobbit's 6 is the smallest.
for _ in 1 2 3 4 5; do press Tab; done
expect_said "$sum_button" "on SUM"
press space
expect_said "${announced}Cheapest Hobbit, 6" "after SUM"
never_said ':' "after SUM"

next "flat review: Hobbit's row, its header without its colon"
press KP_Begin
for _ in 1 2 3 4 5 6; do press KP_Prior; done
expect_said '^Hobbit 0 6 0 0 0 0 6' "for Hobbit's row"
never_said ':' "in flat review"
press Escape

next "F6: into the table, at the cheapest total: its row, race first, and its column"
press F6
if [ "$orca_major" -ge 48 ]; then
    # Orca 48 reads the row the cell is in, then the cell's description, and names no table.
    expect_said_together 'Hobbit\. 0\. 6\. 0\. 0\. 0\. 0\. 6\. Cheapest\.' "entering the table"
else
    expect_said '^table with 8 rows 8 columns' "entering the table"
    expect_said_together 'Hobbit\. 0\. 6\. 0\. 0\. 0\. 0\. 6\. Cheapest' "for the cheapest total"
fi
expect_said "${announced}Total column" "for the column entered"
press KP_Enter
if [ "$orca_major" -ge 48 ]; then
    expect_said_together 'Hobbit total\. Cheapest\. Total 6\. Cheapest\. column 8 of 8 row 6 of 8' \
        "where the cheapest total stands"
else
    expect_said_together 'Total\. Hobbit\. table cell\. 6\.' "where the cheapest total stands"
fi
never_said ':' "in the table"

next "Up: Half-elf's row, race first; Left: Half-elf's CHA; KP_Enter: its race, column and number"
press Up
expect_said_together '^Half elf\. 0\. 20\. 0\. 0\. 0\. 0\. 20\.' "moving up"
sleep 1
# Only the cheapest total is selected; nothing is said "not selected".
never_said 'not selected' "moving up"
next "Down: Hobbit's row, race first"
press Down
expect_said_together '^Hobbit\. 0\. 6\. 0\. 0\. 0\. 0\. 6\.' "moving down"
sleep 1
never_said 'not selected' "moving down"
next "Up again, then Left: the column alone"
press Up
expect_said_together '^Half elf\. ' "moving up"
press Left
expect_said 'CHA' "moving left"
press KP_Enter
if [ "$orca_major" -ge 48 ]; then
    expect_said_together 'Half elf CHA\. CHA 0\. column 7 of 8 row 5 of 8' \
        "where Half-elf's CHA stands"
else
    expect_said_together 'CHA\. Half elf\. table cell\. 0\.' "where Half-elf's CHA stands"
fi
never_said 'dash' "for Half-elf"
never_said 'not selected' "where Half-elf's CHA stands"

next "Right: Half-elf's total, not the cheapest: its column and number, nothing more"
press Right
expect_said '^Total' "moving right"
sleep 1
never_said 'not selected|Cheapest' "on Half-elf's total"

next "F6 again: back at SUM"
press F6
expect_said "$sum_button" "back on SUM"

next "every entry at 1: a tie of all eight races, said as a tie"
press Tab
expect_said '^STR text' "at STR"
press Tab
expect_said '^DEX text' "at DEX"
typed 1
expect_said '^1 ?$' "typing 1"
for _ in 1 2 3 4 5; do press Tab; done
expect_said "$sum_button" "on SUM"
press space
expect_said "${announced}Tie for cheapest, all eight races, 0" "after SUM"

next "a failing SUM: the error box"
press Tab
expect_said '^STR text' "back at STR"
typed abc
press shift Tab
expect_said "$sum_button" "back on SUM"
press space
expect_said "'abc' is not a valid integer value\\." "for the error box"

next "the error box closed: back in the window, its description not said again"
press Return
expect_said "$sum_button" "back in the window"
sleep 1.5
never_said 'F6 moves' "on coming back to the window"

next "Ctrl+Left in an entry, and the program still answers"
press Tab
expect_said '^STR text' "back at STR"
typed '12 34'
expect_said '^4 ?$' "typing 12 34"
press ctrl Left
expect_said '^34' "for the word moved over"
press Tab
expect_said '^DEX text' "after Ctrl+Left"

# Opens a menu with the chord, hears the first item highlighted, then each next one on Down, in
# order; Escape closes it. Every item is heard whenever the menu opens, not only the first time.
# An item is NAME or NAME/KEY: Orca 48 says an item's key after its name, Orca 43 does not.
hear_menu() {
    local chord=$1 what=$2
    shift 2
    local item name key first=1
    for item in "$@"; do
        name=${item%%/*}
        key=${item#"$name"}
        key=${key#/}
        if [ "$first" = 1 ]; then
            next "$what: $chord opens it, $name highlighted"
            # shellcheck disable=SC2086
            press $chord
            first=0
        else
            next "$what: Down to $name"
            press Down
        fi
        expect_said "^$name\\.?\$" "for the highlighted item"
        if [ -n "$key" ] && [ "$orca_major" -ge 48 ]; then
            expect_said "^${key//+/\\+}\\.?\$" "for $name's key"
        fi
        # A tab in a name, as is or as Orca's log writes it.
        never_said $'\t|\\\\t' "for $name"
    done
    press Escape
}

next "copies confirmed: the whole sheet by its key"
press ctrl shift c
expect_said "${announced}Copied the table" "after Ctrl+Shift+C"
# The tie's first total, Barbarian's 0, selected by the last SUM that worked.
press F6
expect_said_together 'Barbarian\.' "entering the table"
for opening in 1 2 3; do
    hear_menu 'shift F10' "the cell's menu, opening $opening" Copy 'Copy Table/Shift+Ctrl+C'
done
for opening in 1 2 3; do
    hear_menu Menu "the cell's menu by the Menu key, opening $opening" Copy \
        'Copy Table/Shift+Ctrl+C'
done

next "Shift+F10, Enter: the number copied"
press shift F10
expect_said '^Copy' "for the menu's first item, highlighted"
press Return
expect_said "${announced}Copied 0" "after Copy"

next "the Menu key, Enter: the number copied"
press Menu
expect_said '^Copy' "for the menu's first item, highlighted"
press Return
expect_said "${announced}Copied 0" "after Copy"

next "back in DEX: its edit menu, every item heard each time it opens"
press F6
expect_said '^DEX text' "back in DEX"
for opening in 1 2 3; do
    # Redo cannot be chosen, nor Select All with the whole text selected: Down passes them by.
    hear_menu 'shift F10' "DEX's menu, opening $opening" Undo/Ctrl+Z Cut/Ctrl+X Copy/Ctrl+C \
        Paste/Ctrl+V Delete
done
! said | grep -q 'not selected' || { said >&2; fail "Orca said 'not selected'"; }
[ "$(said | grep -c 'F6 moves')" -le 1 ] ||
    { said >&2; fail "the window's description said more than once"; }
stop_with_sigterm
# A whole session with a screen reader writes nothing to standard error: Qt's own messages about
# what a client asked for are not the user's business.
[ ! -s "$work/stderr" ] || fail "standard error after the session ($(wc -l <"$work/stderr") lines): $(sort "$work/stderr" | uniq -c | sort -rn | head -n 5)"
echo "orca: all checks passed"
