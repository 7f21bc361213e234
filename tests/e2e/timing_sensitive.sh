# Sourced first by an end-to-end test that its CMakeLists.txt names timing-sensitive
# (korvane_timing_sensitive, which says why): should a run fail, the test says so with the
# reason, writes it to KORVANE_RETRY_LOG for the test run's summary, and runs once more; a
# second failure is the test's failure. Without KORVANE_RETRY_REASON it does nothing.
if [ -n "${KORVANE_RETRY_REASON:-}" ] && [ -z "${KORVANE_RETRYING:-}" ]; then
    retry_status=0
    # The first run within the test's own time, so that a hang is retried too.
    KORVANE_RETRYING=1 timeout --kill-after=10 "${KORVANE_RUN_TIMEOUT:-600}" bash "$0" "$@" ||
        retry_status=$?
    [ "$retry_status" -eq 0 ] && exit 0
    echo "RETRY: failed with exit code $retry_status, running once more ($KORVANE_RETRY_REASON)"
    [ -z "${KORVANE_RETRY_LOG:-}" ] ||
        echo "$KORVANE_RETRY_REASON (first run: exit code $retry_status)" >>"$KORVANE_RETRY_LOG"
    KORVANE_RETRYING=2 exec bash "$0" "$@"
fi
