# Sourced first by a test that runs a screen reader: there is one per user (Orca quits at start
# when it finds another Orca of the same user, the user's own among them), so the test runs in
# a process namespace of its own, where only its own processes are seen. As root the namespace
# is the machine's to give; otherwise a user namespace that maps the user to itself gives it.
# Where neither can be made and another Orca runs, the test is skipped (77), never failed.
if [ -z "${KORVANE_OWN_PROCESSES:-}" ]; then
    own=(unshare --pid --fork --mount-proc --kill-child)
    [ "$(id -u)" -eq 0 ] || own=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
    # In a chroot (a release root) the root's mount propagation cannot be changed; where the
    # mount that holds /proc is private anyway, the new /proc cannot reach the outer one.
    if ! "${own[@]}" true 2>/dev/null &&
        [ "$(findmnt -no PROPAGATION --target /proc 2>/dev/null)" = private ]; then
        own+=(--propagation unchanged)
    fi
    if "${own[@]}" true 2>/dev/null; then
        KORVANE_OWN_PROCESSES=1 exec "${own[@]}" bash "$0" "$@"
    fi
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "SKIP: another Orca runs as this user, and no process namespace can be made to keep" \
            "this test's Orca apart from it (unshare: $("${own[@]}" true 2>&1 | head -n 1))"
        exit 77
    fi
fi
