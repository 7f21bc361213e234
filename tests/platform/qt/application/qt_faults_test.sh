#!/usr/bin/env bash
# Qt's own faults that the calculator works around, shown on a plain Qt program on the Qt it
# runs on: each must be there exactly where the calculator's version check switches its
# work-around on (qt_fault_gates), so that a Qt that still has it outside the versions marked,
# or no longer has it inside them, fails here.
#   Qt 6.4 to 6.8: QGuiApplication aborts, dumping core, when it cannot open its display.
#   Qt 6.4 to 6.8: on GNOME (or another GTK desktop) Qt loads its GTK 3 theme, and GTK with it.
# Usage: qt_faults_test.sh PLAIN_QT_PROGRAM QT_FAULT_GATES
set -euo pipefail
plain=$1 gates=$2
source "$(dirname "$0")/../../../e2e/x_session.sh"
ulimit -c 0
version=$("$plain" --version)
gate() { "$gates" | awk -v name="$1" '$1 == name { print $2 }'; }
[ -n "$(gate aborts_without_display)" ] && [ -n "$(gate loads_gtk_theme)" ] ||
    fail "no gates: $("$gates")"

step "Qt $version, no display"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$plain" >/dev/null 2>"$work/no-display" ||
    status=$?
aborts=0
[ "$status" = 134 ] && aborts=1
echo "exit status $status: $(grep -v "^$" "$work/no-display" | tail -n 1)"
[ "$status" != 0 ] || fail "a plain Qt program ran without a display"
[ "$aborts" = "$(gate aborts_without_display)" ] ||
    fail "Qt $version aborts without a display: $aborts; the work-around is switched on: $(gate aborts_without_display)"

# Starts the plain program on the desktop the arguments describe (variables for env) and leaves
# whether GTK is mapped into it in `gtk`, its resident memory (KiB) in `rss`.
run_plain_on() {
    env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION "$@" "$plain" \
        >"$work/plain.out" 2>"$work/stderr" &
    app=$!
    for _ in $(seq 200); do grep -q ready "$work/plain.out" && break; sleep 0.05; done
    grep -q ready "$work/plain.out" || fail "the plain program did not start ($*): $(cat "$work/stderr")"
    sleep 0.5
    gtk=0
    grep -q 'libgtk-3' "/proc/$app/maps" && gtk=1
    rss=$(awk '/^VmRSS:/{print $2}' "/proc/$app/status")
    kill -TERM "$app"
    wait "$app" || true
    app=
    echo "$*: GTK mapped: $gtk, ${rss} KiB resident"
}

step "Qt $version, no desktop and GNOME"
run_plain_on XDG_CURRENT_DESKTOP=
[ "$gtk" = 0 ] || fail "GTK was loaded with no desktop"
run_plain_on XDG_CURRENT_DESKTOP=GNOME
[ "$gtk" = "$(gate loads_gtk_theme)" ] ||
    fail "Qt $version loads GTK on GNOME: $gtk; the work-around is switched on: $(gate loads_gtk_theme)"
echo "qt faults: all checks passed"
