#!/usr/bin/env bash
# The page as a blind user meets it in Debian's Chromium: the Orca screen reader as installed
# (its default settings) on the private Xvfb display, as the Qt program's Orca test has it
# (tests/e2e/orca_session.sh). Orca's debug log is the transcript of what it says; the test goes
# through the page with the keyboard at a person's pace and checks that transcript: each entry
# by its name, SUM as a button, SUM's result announced (the first with how to reach the table),
# the table's numbers with their headers, and a total that is not the cheapest said as its
# number alone, neither cheapest nor (not) selected.
# Usage: orca_chromium_test.sh PAGE.html
set -euo pipefail
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
source "$e2e/timing_sensitive.sh"
source "$e2e/own_screen_reader.sh"
source "$e2e/private_session.sh"
page=$(realpath "${1:?usage: orca_chromium_test.sh PAGE.html}")
[ -f "$page" ] || { echo "FAIL: no page $page" >&2; exit 1; }
chromium=${CHROMIUM:-/usr/bin/chromium}
source "$e2e/orca_session.sh"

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
expect_said_together '(^| )STR entry' "for the first entry" 60

next "Tab through the entries: each by its name; DEX 3 makes Hobbit the cheapest (6)"
press Tab
expect_said_together '(^| )DEX entry' "after Tab"
typed 3
expect_said_together '(^| )3( |$)' "typing 3"
for entry in CON WIS INT CHA; do
    next "Tab to $entry"
    press Tab
    expect_said_together "(^| )$entry entry" "after Tab"
done

next "Tab to SUM, said as a button"
press Tab
# Orca 43 says its role "push button", Orca 48 "button".
expect_said_together '(^| )SUM (push )?button' "on SUM"

next "SUM: the cheapest race and its total, announced"
press space
# The first result, with how the keyboard reaches the table.
expect_said_together '(^| )Cheapest Hobbit, 6\. F6 moves into the table and back( |$)' "after SUM"

next "F6: into the table, at the cheapest total: its row with its header, then its column"
press F6
# Orca reads the row the cell is in, from its header, then the cell's description; then the
# page says the column. A header is said by its name, without the colon it shows (a colon is
# read out at Debian's punctuation level). Nothing is "grayed": a
# read-only grid's cells would be neither enabled nor sensitive, which Orca 48 says so.
if [ "$orca_major" -lt 48 ]; then
    expect_said_together 'table with 9 rows 8 columns' "entering the table"
fi
expect_said_together "Hobbit\\.? 0\\. 6\\. (0\\. ){4}6\\. Cheapest" \
    "for the cheapest total's row"
expect_said_together 'Total column' "for the column entered"
never_said 'grayed' "in the table"

# Up and Down: the number and its row; Orca 48 says the row's header before the number.
next "Up: Half-elf's total"
press Up
if [ "$orca_major" -ge 48 ]; then
    expect_said_together "(^| )Half elf row header 20\\. row 6" "moving up"
else
    expect_said_together '(^| )20\. row 6\.' "moving up"
fi
# Not the cheapest, and not selected: said as its number alone, neither "Cheapest" nor
# "selected" nor "not selected" (the description and the states come after the number).
sleep 1
never_said 'Cheapest|selected' "for Half-elf's total"
next "Down: Hobbit's total again, the cheapest"
press Down
if [ "$orca_major" -ge 48 ]; then
    expect_said_together "(^| )Hobbit row header 6\\. Cheapest\\. row 7" "moving down"
else
    expect_said_together '(^| )6\. row 7\. Cheapest' "moving down"
fi
next "Left: Hobbit's CHA, with its column's header"
press Left
expect_said_together "(^| )CHA column header 0\\. column 7" "moving left"

next "where am I: the cell's headers, its number and its place"
press KP_Enter
# Orca 43 says both headers, Orca 48 the column's alone.
if [ "$orca_major" -ge 48 ]; then
    expect_said_together "(^| )CHA 0\\. column 7 of 8 row 7 of 9" "where Hobbit's CHA stands"
else
    expect_said_together '(^| )CHA\.? Hobbit\.? 0\. column 7 of 8 row 7 of 9' "where Hobbit's CHA stands"
fi

next "Escape: out of the table, back on SUM, where F6 was pressed"
press Escape
expect_said_together 'leaving table\. SUM (push )?button' "on Escape"
next "where am I on SUM"
press KP_Enter
expect_said_together '(^| )SUM (push )?button' "where SUM stands"
echo "orca with chromium: all checks passed"
