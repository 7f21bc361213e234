#!/usr/bin/env bash
# The command line as a process: help and version answer without a display, a wrong argument
# is named with a hint and exit code 2, a failed write is an error, and Qt's own options still
# reach Qt, their values apart or after "=". Usage: command_line_test.sh KORVANE VERSION
set -euo pipefail
korvane=$1 version=$2
source "$(dirname "$0")/common.sh"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$korvane" "$@" 2>"$errors"; }
errors=$work/errors

for option in --version -v -version; do
    output=$(run "$option") || fail "$option: exit code $?"
    [ "$output" = "korvane $version" ] || fail "$option printed: $output"
    [ ! -s "$errors" ] || fail "$option wrote to stderr: $(cat "$errors")"
done

for option in --help -h; do
    output=$(run -iconic "$option") || fail "$option: exit code $?"
    for line in 'Usage: korvane ' '  -iconic ' '  -maximized ' '-h, --help' '-v, --version' \
        'such as -platform' 'races'; do
        grep -qF -- "$line" <<<"$output" || fail "$option lacks \"$line\": $output"
    done
    [ ! -s "$errors" ] || fail "$option wrote to stderr: $(cat "$errors")"
done

# A wrong argument: one line naming it and pointing to --help, exit code 2, with or without a
# display, and before any window opens.
for arguments in "-nosuchoption" "--frobnicate=3" "-platform offscreen stray" "-display" \
    "-display="; do
    status=0
    # shellcheck disable=SC2086
    output=$(run $arguments) || status=$?
    [ "$status" = 2 ] || fail "exit code $status for '$arguments'"
    [ -z "$output" ] || fail "'$arguments' wrote to stdout: $output"
    [ "$(wc -l <"$errors")" = 1 ] || fail "'$arguments': $(cat "$errors")"
    word=${arguments##* }
    word=${word#-}
    word=${word#-}
    word=${word%%=*}
    grep -qF -- "$word" "$errors" || fail "'$arguments' is not named: $(cat "$errors")"
    grep -qF -- "korvane --help" "$errors" || fail "'$arguments' has no hint: $(cat "$errors")"
done
# An unknown option named as it was typed, dashes and all.
run --bogus >/dev/null || true
grep -qF -- "korvane: Unknown option '--bogus'." "$errors" || fail "--bogus: $(cat "$errors")"

# An answer that cannot be written is a failure.
for option in --version --help; do
    status=0
    run "$option" >/dev/full || status=$?
    [ "$status" != 0 ] || fail "$option into a full disk exited 0"
    grep -q 'No space left' "$errors" || fail "$option into a full disk: $(cat "$errors")"
done

# Qt's own options go to Qt, their values apart or after "=": the offscreen platform needs no
# display, and the calculator runs until it is asked to end.
for arguments in "-platform offscreen -style fusion" "-platform=offscreen --style=fusion" \
    "--platform=offscreen -platformtheme=nosuchtheme"; do
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM= env -u DISPLAY -u WAYLAND_DISPLAY "$korvane" $arguments -maximized \
        2>"$errors" &
    app=$!
    sleep 1
    kill -0 "$app" 2>/dev/null || fail "$arguments: $(cat "$errors")"
    kill -TERM "$app"
    status=0
    wait "$app" || status=$?
    [ "$status" = 0 ] || fail "exit code $status after SIGTERM with '$arguments'"
done
# The display named after "=" is the one Qt tries.
status=0
run -platform=xcb -display=:987 >/dev/null || status=$?
[ "$status" = 1 ] || fail "exit code $status with -display=:987"
grep -qF ':987' "$errors" || fail "-display=:987 was not the display tried: $(cat "$errors")"

# Any other start still needs a display, and says which to set.
status=0
run >/dev/null || status=$?
[ "$status" = 1 ] || fail "exit code $status without a display"
grep -q "^korvane: cannot open a display: .*neither DISPLAY nor WAYLAND_DISPLAY is set" "$errors" ||
    fail "without a display: $(cat "$errors")"
echo "command line: all checks passed"
