# Sourced by the Orca tests, after own_screen_reader.sh and private_session.sh: the Orca screen
# reader as installed (its default settings, Debian's speech settings) on the private Xvfb
# display, under openbox, with the session's own accessibility bus, speaking to
# speech-dispatcher's dummy module. Orca's debug log is the transcript of what it says; the
# helpers read it, wait on it and send keys at a person's pace. When this is done Orca has
# started and said so. The caller sets `korvane` (x_session.sh) before sourcing, if it has one.
#
# KORVANE_ORCA_TRANSCRIPT=FILE keeps what Orca said, an utterance a line, for reading after the
# run, and Orca's whole debug log beside it (FILE.debug).

# Debian's speech settings (its punctuation level reads a colon or a dash out), with the dummy
# module for a voice: the test is silent, and what Orca asks to be said is the transcript.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cp -r /etc/speech-dispatcher/. "$XDG_CONFIG_HOME/speech-dispatcher/"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
# x_session.sh gives the program a runtime folder of its own; Orca and the buses keep theirs.
openbox >/dev/null 2>&1 &
extra_pids+=($!)
enable_accessibility

# Asked before Orca starts: a second Orca, even one only asked its version, stops Orca 48 from
# starting.
orca_major=$(orca --version 2>/dev/null | sed -n 's/^[^0-9]*\([0-9][0-9]*\)\..*/\1/p')
[ -n "$orca_major" ] || fail "no Orca version from 'orca --version'"

# Orca as installed: its default settings. Orca runs this file of the user's at start-up: its
# debug log, the transcript, is written a line at a time, so that it can be read while Orca runs.
orca_prefs=$work/orca
mkdir -p "$orca_prefs"
printf 'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n' \
    >"$orca_prefs/orca-customizations.py"
transcript=$work/orca.log
orca -u "$orca_prefs" --debug-file "$transcript" >"$work/orca.out" 2>&1 &
extra_pids+=($!)

# What Orca asked to be said, an utterance a line.
said() {
    { grep -a 'SPEECH OUTPUT:' "$transcript" 2>/dev/null || true; } |
        sed "s/.*SPEECH OUTPUT: '//; s/' *[[{].*//"
}
if [ -n "${KORVANE_ORCA_TRANSCRIPT:-}" ]; then
    trap 'said >"$KORVANE_ORCA_TRANSCRIPT"; cp "$transcript" "$KORVANE_ORCA_TRANSCRIPT.debug"; cleanup' EXIT
fi
mark=0
# A step: what is said from here on is the step's.
next() { mark=$(said | wc -l); step "$*"; }
# What Orca has said since the last step, a line per utterance.
said_since() { said | tail -n +"$((mark + 1))"; }
# The same as one line, utterances joined by " ".
said_together() { said_since | paste -sd ' '; }
# Waits for what the first argument (said_since or said_together) prints to match the pattern:
# at most 15 s, or as many seconds as the fourth argument says.
expect_in() {
    local source=$1
    for _ in $(seq "$((${4:-15} * 10))"); do
        "$source" | grep -qE -- "$2" && return 0
        sleep 0.1
    done
    echo "Orca said, since the last step:" >&2
    said_since >&2
    fail "Orca did not say /$2/ $3"
}
# Waits for an utterance since the last step to match the pattern: at most 15 s, or as many
# seconds as the third argument says.
expect_said() { expect_in said_since "$@"; }
# As expect_said, over what was said since the last step as one line.
expect_said_together() { expect_in said_together "$@"; }
# Nothing said since the last step matches the pattern.
never_said() {
    if said_since | grep -qE -- "$1"; then
        echo "Orca said, since the last step:" >&2
        said_since >&2
        fail "Orca said /$1/ $2"
    fi
}

# Keys as a person's hands send them: the keys of a chord about 100 ms apart, and about 1.5 s
# from one command to the next (a chord sent as fast as xdotool can is misread by Orca).
last_command=0
wait_turn() {
    local now rest
    now=$(date +%s%N)
    rest=$(((last_command + 1500000000 - now) / 1000000))
    [ "$rest" -gt 0 ] && sleep "$(printf '%d.%03d' $((rest / 1000)) $((rest % 1000)))"
    last_command=$(date +%s%N)
}
# press KEY...: one chord, modifiers first, let go in the reverse order.
press() {
    wait_turn
    local key i
    for key in "$@"; do xdotool keydown "$key"; sleep 0.1; done
    for ((i = $#; i > 0; i--)); do xdotool keyup "${!i}"; sleep 0.1; done
}
typed() { wait_turn; xdotool type --delay 150 "$1"; }

next "Orca starts"
expect_said '^Screen reader on' "on start"
