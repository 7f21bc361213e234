#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window of its size with one label, alternating
# the two on a private Xvfb display: launch to the first complete frame (mapped, and its first
# paints done, followed through the DAMAGE extension), launch to the window being mapped, and
# peak resident memory. Prints the medians.
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build, 21 runs each)
set -euo pipefail
build=${1:-build} runs=${2:-21}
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
column() { cut -d' ' -f"$1" "$work/$2" | median; }
printf '%-12s %10s %10s %15s\n' program "frame (ms)" "map (ms)" "peak RSS (KiB)"
for program in bare korvane; do
    printf '%-12s %10.1f %10.1f %15d\n' "$program" "$(column 1 "$program")" \
        "$(column 2 "$program")" "$(column 3 "$program")"
done
# Each run of the calculator against the bare window run just before it, which cancels slow
# drifts of the machine's speed.
pair_ratio=$(paste -d' ' "$work/korvane" "$work/bare" | awk '{print $1 / $4}' | median)
awk -v r="$pair_ratio" -v x="$(column 3 korvane)" -v y="$(column 3 bare)" -v n="$runs" \
    'BEGIN{printf "ratio %.3fx first frame, %+.2f MiB peak memory (medians of %d pairs)\n", r, (x-y)/1024, n}'
