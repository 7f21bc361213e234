#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests, as CMake's cross-compiling emulator:
#   wine_run.sh --prefix WINEPREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is private to the build and made once (wineboot, Wine's own fonts, unmanaged
# windows). Each run gets its own X server and D-Bus session, a wineserver started first, and
# ends every Wine process it started. Runs in one prefix take turns.
#
# Environment:
#   KORVANE_WM=openbox       run a window manager (windows then managed by it)
#   KORVANE_SCREEN=WxHxD     the X screen (default 1024x768x24)
#   KORVANE_DPI=N            the screen density Wine reports (LogPixels; default 96)
#   KORVANE_RETRY_REASON=... the test is timing-sensitive (korvane_timing_sensitive in
#                            tests/CMakeLists.txt): a failed or timed-out first run
#                            (KORVANE_RUN_TIMEOUT) is reported and run once more
set -euo pipefail
[ "${1:-}" = --prefix ] || { echo "usage: $0 --prefix WINEPREFIX PROGRAM [ARGS...]" >&2; exit 2; }
prefix=$(realpath -m "$2")
shift 2
program=$(realpath "$1")
shift

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts in a fresh prefix: nothing here needs .NET or HTML. No
# debugger either: a program that crashes ends, rather than wait in winedbg for someone.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
unset WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
# Nothing started from here may hold the lock (fd 9) beyond the run: each start closes it.
exec 9>"$prefix.lock"
flock 9

pids=()
cleanup() {
    # Every Wine process of the prefix, then the session's own helpers.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap "exit 143" TERM INT

start_display() {
    local screen=$1 fd_file
    fd_file=$(mktemp)
    Xvfb -screen 0 "$screen" -nolisten tcp -noreset -displayfd 3 3>"$fd_file" >/dev/null 2>&1 9>&- &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    export DISPLAY=:$(head -n1 "$fd_file")
    rm -f "$fd_file"
}

# A registry value in the prefix's user hive, edited while no wineserver has it loaded.
set_user_value() {
    local key=$1 name=$2 value=$3
    python3 - "$prefix/user.reg" "$key" "$name" "$value" <<'PY'
import re, sys
path, key, name, value = sys.argv[1:]
text = open(path, encoding="utf-8").read()
header = "[" + key.replace("\\", "\\\\") + "]"
line = f'"{name}"={value}' if value else None
sections = re.split(r"(?m)^(?=\[)", text)
for i, section in enumerate(sections):
    if section.startswith(header):
        rows = [r for r in section.split("\n") if not r.startswith(f'"{name}"=')]
        if line:
            rows.insert(1 if len(rows) < 2 or not rows[1].startswith("#time") else 2, line)
        sections[i] = "\n".join(rows)
        break
else:
    if line:
        sections.append(f"{header}\n{line}\n\n")
open(path, "w", encoding="utf-8").write("".join(sections))
PY
}

if [ ! -f "$prefix/.korvane-ready" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    start_display 1024x768x24
    wineserver -p >/dev/null 2>&1 9>&-
    dbus-run-session -- wineboot -i >/dev/null 2>&1 9>&-
    # Wine 8: a fresh prefix does not find Wine's own fonts (bold looks regular, title bars
    # show letters for their glyphs).
    cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    # Wine 8: without a window manager a managed top-level window takes 2 s to close.
    set_user_value 'Software\Wine\X11 Driver' Managed '"N"'
    touch "$prefix/.korvane-ready"
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    pids=()
fi

if [ -n "${KORVANE_WM:-}" ]; then
    set_user_value 'Software\Wine\X11 Driver' Managed '"Y"'
else
    set_user_value 'Software\Wine\X11 Driver' Managed '"N"'
fi
if [ -n "${KORVANE_DPI:-}" ]; then
    set_user_value 'Control Panel\Desktop' LogPixels "dword:$(printf '%08x' "$KORVANE_DPI")"
else
    set_user_value 'Control Panel\Desktop' LogPixels ''
fi

start_display "${KORVANE_SCREEN:-1024x768x24}"
if [ -n "${KORVANE_WM:-}" ]; then
    "$KORVANE_WM" >/dev/null 2>&1 9>&- &
    pids+=($!)
fi
# Helpers that inherit the test runner's pipes would hold it up after the program ends.
wineserver -p >/dev/null 2>&1 9>&-
status=0
if [ -n "${KORVANE_RETRY_REASON:-}" ]; then
    first_run=$(mktemp)
    timeout --kill-after=10 "${KORVANE_RUN_TIMEOUT:-300}" \
        dbus-run-session -- wine "$program" "$@" 9>&- >"$first_run" 2>&1 || status=$?
    # The first run's failures are shown, but not as the test's: CTest reads "FAIL:" in the
    # output as a failure of the whole test.
    if [ "$status" -eq 0 ]; then
        cat "$first_run"
        rm -f "$first_run"
        exit 0
    fi
    sed 's/FAIL:/failed in the first run:/' "$first_run"
    rm -f "$first_run"
    echo "RETRY: failed with exit code $status, running once more ($KORVANE_RETRY_REASON)"
    [ -z "${KORVANE_RETRY_LOG:-}" ] ||
        echo "$KORVANE_RETRY_REASON (first run: exit code $status)" >>"$KORVANE_RETRY_LOG"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p >/dev/null 2>&1 9>&-
    status=0
fi
dbus-run-session -- wine "$program" "$@" 9>&- || status=$?
exit "$status"
