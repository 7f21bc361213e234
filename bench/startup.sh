#!/usr/bin/env bash
# Start-up time (launch to the window being mapped) and peak resident memory of the calculator
# against a bare Qt window with 77 labels, alternating the two, on a private Xvfb display.
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build, 15 runs each)
set -euo pipefail
build=${1:-build} runs=${2:-15}
cmake --build "$build" --target korvane bare_window xprobe >/dev/null
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

probe="$build/tools/xprobe"
"$probe" launch "$build/bench/bare_window" >/dev/null 2>&1  # warm the caches once for both
"$probe" launch "$build/src/korvane" >/dev/null 2>&1
for _ in $(seq "$runs"); do
    "$probe" launch "$build/bench/bare_window" 2>/dev/null >>"$work/bare"
    "$probe" launch "$build/src/korvane" 2>/dev/null >>"$work/korvane"
done

median() { sort -n | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
ours_ms=$(cut -d' ' -f1 "$work/korvane" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
ours_kib=$(cut -d' ' -f2 "$work/korvane" | median)
printf '%-12s %10s %14s\n' program "map (ms)" "peak RSS (KiB)"
printf '%-12s %10.1f %14d\n' bare_window "$bare_ms" "$bare_kib" korvane "$ours_ms" "$ours_kib"
awk -v a="$ours_ms" -v b="$bare_ms" -v x="$ours_kib" -v y="$bare_kib" \
    'BEGIN{printf "ratio %.2fx start-up, %+.1f MiB peak memory (medians of %d runs)\n", a/b, (x-y)/1024, '"$runs"'}'
