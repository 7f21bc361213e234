#!/usr/bin/env bash
# Start-up of the Windows program under Wine against a bare Win32 window with one label, in
# alternating runs on a private X server (tests/win32/wine_run.sh): launch to the first
# complete frame (to about a millisecond: bench/win32/startup_probe.cpp), the per-round ratio,
# and the peak working set. Given another build of the program (its korvane.exe), that one
# stands in for the bare window: the ratio is then this build's start against that one's.
#   bench/windows_startup.sh [build-windows] [rounds] [other/korvane.exe]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build-windows}")
rounds=${2:-21}
cmake --build "$build" --target korvane bare_window_win32 startup_probe >/dev/null
yardstick=$(realpath "${3:-$build/bench/win32/bare_window_win32.exe}")
echo "calculator: $build/src/korvane.exe; bare: $yardstick"
windows() { echo "Z:${1//\//\\}"; }
exec "$here/../tests/win32/wine_run.sh" --prefix "$build/wine-prefix" \
    "$build/bench/win32/startup_probe.exe" "$(windows "$build/src/korvane.exe")" \
    "$(windows "$yardstick")" "$rounds"
