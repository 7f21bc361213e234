#!/usr/bin/env bash
# The program's start-up as a GTK desktop sees it, on a private Xvfb display with a session bus
# and the accessibility bus of its own: every change of the environment (caught by
# environment_probe, preloaded) is made while the program has one thread, as glibc's setenv and
# unsetenv are not safe against a getenv in another thread; the desktop's names and the theme
# variable are left as they were, for GNOME's settings store and for any program started from
# here; GTK is not loaded, and the start costs no more memory than with no desktop.
# Usage: environment_test.sh KORVANE ENVIRONMENT_PROBE
set -euo pipefail
source "$(dirname "$0")/../../../e2e/private_session.sh"
korvane=$1 probe=$2
source "$(dirname "$0")/../../../e2e/x_session.sh"
enable_accessibility

log=$work/environment.log
# Starts the program on the desktop the arguments describe (variables for env), checks what it
# did to its environment, and leaves its resident memory once the window is up in `rss` (KiB).
# A sanitizer runtime would refuse to come after the probe, hence its option.
start_on() {
    : >"$log"
    env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION "$@" \
        LD_PRELOAD="$probe" KORVANE_ENVIRONMENT_LOG="$log" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$korvane" 2>"$work/stderr" &
    app=$!
    main_window >/dev/null || fail "no window ($*): $(cat "$work/stderr")"
    sleep 1
    rss=$(awk '/^VmRSS:/{print $2}' "/proc/$app/status")
    ! grep -q 'libgtk-3' "/proc/$app/maps" || fail "GTK was loaded ($*)"
    stop_with_sigterm
    # The probe sees the program's own first change; without it, it saw nothing.
    grep -q '^setenv NO_AT_BRIDGE ' "$log" || fail "the probe recorded nothing ($*): $(cat "$log")"
    ! grep -v ' threads=1$' "$log" ||
        fail "the environment changed while another thread ran ($*; above)"
    ! grep -E ' (XDG_CURRENT_DESKTOP|DESKTOP_SESSION|QT_QPA_PLATFORMTHEME) ' "$log" ||
        fail "the desktop's names or the theme variable changed ($*; above)"
    echo "$* : $(wc -l <"$log") changes, each with one thread; ${rss} KiB resident"
}

step "no desktop"
start_on XDG_CURRENT_DESKTOP=
plain_rss=$rss
for desktop in "XDG_CURRENT_DESKTOP=GNOME" "XDG_CURRENT_DESKTOP=ubuntu:GNOME DESKTOP_SESSION=ubuntu" \
    "DESKTOP_SESSION=xfce"; do
    step "$desktop"
    # shellcheck disable=SC2086
    start_on $desktop
    # GTK's theme would cost 17 MB and more; Qt's GNOME theme a little.
    [ "$rss" -le $((plain_rss + 3072)) ] ||
        fail "$desktop: ${rss} KiB resident against ${plain_rss} KiB with no desktop"
done
echo "environment: all checks passed"
