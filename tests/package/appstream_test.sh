#!/usr/bin/env bash
# The AppStream metadata as software centres read it: valid, and not one warning or error.
# appstreamcli's exit code lets warnings pass on some releases, so its lines are read; an
# information line (such as a tag an older validator does not know yet) is fine.
# Usage: appstream_test.sh METAINFO_FILE
set -uo pipefail
output=$(appstreamcli validate --no-net "$1" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || exit 1
! grep -qE '^[EW]:' <<<"$output"
