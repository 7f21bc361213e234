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
source "$(dirname "$0")/orca_session.sh"

# What differs between releases, each said as it is meant. A push button: Orca 43 says its role
# "push button", Orca 48 "button" and a full stop after it. In the table, Orca 48 names no table
# on entering it and says "where am I" as the cell's name, the column's header and the number,
# and the cell's place. SUM's result: announced on a build with Qt 6.8 or later, which Orca says
# as it is; on a build with an older Qt a notification shows with it, which Orca says with its
# role (announcer.h).
if [ "$orca_major" -ge 48 ]; then sum_button='^SUM button\.'; else sum_button='^SUM push button'; fi
built_with=${KORVANE_BUILT_WITH_QT:?the Qt version the program was built with}
if [ "$(printf '%s\n' 6.8 "$built_with" | sort -V | head -n 1)" = 6.8 ]; then
    announced='^'
else
    announced='^notification '
fi

next "the window, and the STR entry with its 1 selected"
start
expect_said '^Korvane Calculator frame' "for the window"
expect_said '^STR text' "for the first entry"
# How to reach the table comes with the first result, not with the window.
never_said 'F6' "with the window"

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
expect_said "${announced}Cheapest Hobbit, 6\\. F6 moves into the table and back\\.?\$" \
    "after the first SUM, with how to reach the table"
never_said ':' "after SUM"

next "flat review: Hobbit's row, its header without its colon"
press KP_Begin
for _ in 1 2 3 4 5 6; do press KP_Prior; done
expect_said '^Hobbit 0 6 0 0 0 0 6' "for Hobbit's row"
never_said ':' "in flat review"
press Escape

# What was said in a step, exactly: its utterances, a line each, without Orca's echo of the keys.
heard() {
    said_since | grep -vE '^(tab|space|escape|return|F6|F10|left shift|left control) ?$' || true
}
# Waits at most 15 s for the step to have said exactly these utterances, in this order, and
# nothing else in the second after.
expect_heard() {
    local what=$1 wanted
    shift
    wanted=$(printf '%s\n' "$@")
    for _ in $(seq 150); do
        if [ "$(heard)" = "$wanted" ]; then
            sleep 1
            [ "$(heard)" = "$wanted" ] && return 0
        fi
        sleep 0.1
    done
    echo "Orca said, since the last step:" >&2
    said_since >&2
    echo "expected exactly:" >&2
    printf '%s\n' "$@" >&2
    fail "Orca did not say exactly what it should $what"
}
# A row as Orca reads it on entering it: the race, each number; after the cheapest total's,
# its description.
hobbit_row=(Hobbit. 0. 6. 0. 0. 0. 0. 6. Cheapest.)
half_elf_row=('Half elf.' 0. 20. 0. 0. 0. 0. 20.)

# Orca 43 names the table on entering it, Orca 48 does not. The column entered is announced
# as SUM's result is. "Where am I": Orca 43 says the table, the column's header, the row's,
# the role, the number, the place and the description; Orca 48 the cell's name (its race), its
# description, the column's header with the number, the description again and the place: it
# reads the cell once as a header and once as a cell, each time with its description.
next "F6: into the table, at the cheapest total: its row, race first, and its column"
press F6
if [ "$orca_major" -ge 48 ]; then
    expect_heard "entering the table" "${hobbit_row[@]}" 'Total column'
else
    expect_heard "entering the table" 'table with 8 rows 8 columns' "${hobbit_row[@]}" \
        "${announced#^}Total column."
fi
next "where am I on the cheapest total"
press KP_Enter
if [ "$orca_major" -ge 48 ]; then
    expect_heard "where the cheapest total stands" Hobbit. Cheapest. 'Total 6.' Cheapest. \
        'column 8 of 8 row 6 of 8'
else
    expect_heard "where the cheapest total stands" table. Total. Hobbit. 'table cell.' 6. \
        'column 8 of 8 row 6 of 8.' Cheapest.
fi

# Only the cheapest total is selected: nothing is said "not selected".
next "Up: Half-elf's row, race first"
press Up
expect_heard "moving up" "${half_elf_row[@]}"
next "Down: Hobbit's row, race first"
press Down
expect_heard "moving down" "${hobbit_row[@]}"
next "Up again, then Left: Half-elf's CHA, the column alone"
press Up
expect_heard "moving up" "${half_elf_row[@]}"
next "Left: Half-elf's CHA, the column alone"
press Left
expect_heard "moving left" 'CHA column header 0.'
next "where am I on Half-elf's CHA: its race, column and number"
press KP_Enter
if [ "$orca_major" -ge 48 ]; then
    expect_heard "where Half-elf's CHA stands" 'Half elf.' 'CHA 0.' 'column 7 of 8 row 5 of 8'
else
    expect_heard "where Half-elf's CHA stands" table. CHA. 'Half elf.' 'table cell.' 0. \
        'column 7 of 8 row 5 of 8.'
fi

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
# Said once: a later result comes alone.
expect_said "${announced}Tie for cheapest, all eight races, 0\\.?\$" "after SUM"

next "a failing SUM: the error box"
press Tab
expect_said '^STR text' "back at STR"
typed abc
press shift Tab
expect_said "$sum_button" "back on SUM"
press space
expect_said "'abc' is not a valid integer value\\." "for the error box"

next "the error box closed: back in the window"
press Return
expect_said "$sum_button" "back in the window"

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
# order, each exactly (a name is the caption alone); Escape closes it, and Orca is back where
# BACK says. Every item is heard whenever the menu opens, not only the first time. An item is
# NAME or NAME/KEY: Orca 48 says an item's key after its name, Orca 43 does not.
hear_menu() {
    local chord=$1 what=$2 back=$3
    shift 3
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
        local wanted=("$name.")
        if [ -n "$key" ] && [ "$orca_major" -ge 48 ]; then wanted+=("$key."); fi
        # Nothing else: not the window, as if the menu had closed at once.
        expect_heard "for the highlighted item, $name" "${wanted[@]}"
    done
    next "$what: Escape closes it"
    press Escape
    expect_said "$back" "back where the menu was opened"
}

next "copies confirmed: the whole sheet by its key"
press ctrl shift c
expect_said "${announced}Copied the table" "after Ctrl+Shift+C"
# The tie's first total, Barbarian's 0, selected by the last SUM that worked.
press F6
expect_said_together 'Barbarian\.' "entering the table"
for opening in 1 2 3; do
    hear_menu 'shift F10' "the cell's menu, opening $opening" '^Cheapest\.$' Copy \
        'Copy Table/Shift+Ctrl+C'
done
for opening in 1 2 3; do
    hear_menu Menu "the cell's menu by the Menu key, opening $opening" '^Cheapest\.$' Copy \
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
    hear_menu 'shift F10' "DEX's menu, opening $opening" '^1 selected' Undo/Ctrl+Z Cut/Ctrl+X \
        Copy/Ctrl+C Paste/Ctrl+V Delete
done
! said | grep -q 'not selected' || { said >&2; fail "Orca said 'not selected'"; }
[ "$(said | grep -c 'F6 moves')" = 1 ] ||
    { said >&2; fail "how to reach the table not said exactly once"; }
stop_with_sigterm
# A whole session with a screen reader writes nothing to standard error: Qt's own messages about
# what a client asked for are not the user's business.
[ ! -s "$work/stderr" ] || fail "standard error after the session ($(wc -l <"$work/stderr") lines): $(sort "$work/stderr" | uniq -c | sort -rn | head -n 5)"
echo "orca: all checks passed"
