#!/usr/bin/env bash
# Start-up of the calculator against two yardsticks, taking turns on a private Xvfb display:
#   bare     a bare Qt window of its size with one label, the least any Qt window showing text costs
#   content  the calculator's controls, fonts and colours built straight on Qt (content_window.cpp)
# For each: launch to the first complete frame (mapped, and its first paints done, followed
# through the DAMAGE extension), launch to the window being mapped, and peak resident memory.
# Prints the medians, then the calculator's time against each yardstick.
# Then the same on Wayland, under weston's headless backend, against the bare window: launch to
# the first frame done (the compositor's answer to the first frame callback, read from the
# client's protocol log by wayland_launch.py) and peak memory.
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build, 21 runs each)
set -euo pipefail
build=${1:-build} runs=${2:-21}
cmake --build "$build" --target korvane bare_window content_window xprobe >/dev/null
work=$(mktemp -d)
server=
compositor=
trap '[ -n "$server" ] && kill "$server"; [ -n "$compositor" ] && kill "$compositor"; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

probe="$build/tools/xprobe"
declare -A path=([bare]="$build/bench/bare_window" [content]="$build/bench/content_window"
    [korvane]="$build/src/korvane")
programs=(bare content korvane)
for program in "${programs[@]}"; do "$probe" launch "${path[$program]}" >/dev/null 2>&1; done
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        "$probe" launch "${path[$program]}" 2>/dev/null >>"$work/$program"
    done
done

median() { sort -n | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
column() { cut -d' ' -f"$1" "$work/$2" | median; }
ratio_quantile() { awk -v q="$1" '{v[NR]=$1} END{i=q*(NR-1)+1; f=int(i); print v[f]+(i-f)*(v[f+1]-v[f])}' "$work/ratios"; }
printf '%-12s %10s %10s %15s\n' program "frame (ms)" "map (ms)" "peak RSS (KiB)"
for program in "${programs[@]}"; do
    printf '%-12s %10.1f %10.1f %15d\n' "$program" "$(column 1 "$program")" \
        "$(column 2 "$program")" "$(column 3 "$program")"
done
# Each run of the calculator against the yardstick's run in the same round, which cancels slow
# drifts of the machine's speed. The quartiles of those ratios show how far one run can be trusted.
#   compare PROGRAM YARDSTICK MEMORY_COLUMN
compare() {
    paste -d' ' "$work/$1" "$work/$2" | awk -v n="$3" '{print $1 / $(n + 1)}' | sort -n \
        >"$work/ratios"
    awk -v r="$(ratio_quantile 0.5)" -v lo="$(ratio_quantile 0.25)" -v hi="$(ratio_quantile 0.75)" \
        -v x="$(column "$3" "$1")" -v y="$(column "$3" "$2")" -v n="$runs" -v name="$2" \
        'BEGIN{printf "against %-8s %.3fx first frame (quartiles %.3f to %.3f), %+.2f MiB peak memory (%d rounds)\n", name, r, lo, hi, (x-y)/1024, n}'
}
for yardstick in bare content; do compare korvane "$yardstick" 3; done

kill "$server"
server=
echo
echo "Wayland (weston, headless)"
export XDG_RUNTIME_DIR=$work/wayland WAYLAND_DISPLAY=bench
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=1024 \
    --height=768 --idle-time=0 >/dev/null 2>&1 &
compositor=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
launch() { /usr/bin/python3 "$(dirname "$0")/wayland_launch.py" "$1"; }
programs=(bare content korvane)
for program in "${programs[@]}"; do launch "${path[$program]}" >/dev/null 2>&1; done
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        launch "${path[$program]}" 2>/dev/null >>"$work/wayland-$program"
    done
done
printf '%-12s %10s %15s\n' program "frame (ms)" "peak RSS (KiB)"
for program in "${programs[@]}"; do
    printf '%-12s %10.1f %15d\n' "$program" "$(column 1 "wayland-$program")" \
        "$(column 2 "wayland-$program")"
done
for yardstick in bare content; do compare wayland-korvane "wayland-$yardstick" 2; done
