#!/usr/bin/env bash
# --help and --version answer on the terminal, with no display, and exit 0.
# Usage: command_line_test.sh KORVANE VERSION
set -euo pipefail
korvane=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$korvane" "$@" 2>"$errors"; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

output=$(run --version) || fail "--version exit code $?"
[ "$output" = "korvane $version" ] || fail "--version printed: $output"
[ ! -s "$errors" ] || fail "--version wrote to stderr: $(cat "$errors")"

output=$(run -iconic --help) || fail "--help exit code $?"
for line in 'Usage: korvane ' '  -iconic ' '  -maximized ' 'such as -platform' 'races'; do
    grep -qF -- "$line" <<<"$output" || fail "--help lacks \"$line\": $output"
done
[ ! -s "$errors" ] || fail "--help wrote to stderr: $(cat "$errors")"

# Any other argument still needs a display.
status=0
run -nosuchoption >/dev/null || status=$?
[ "$status" = 1 ] || fail "exit code $status for an unknown option without a display"
echo "command line: all checks passed"
