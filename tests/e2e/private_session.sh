# Sourced first by the tests that use the accessibility bus: runs the calling test again inside
# a session bus of its own, with a home, a settings folder and a runtime folder of its own.
# Switching accessibility on is remembered in the user's settings (dconf), and the
# accessibility bus puts its socket in the runtime folder: kept apart, no other program on this
# machine starts with accessibility on, and tests running side by side keep to their own buses.
if [ -z "${KORVANE_PRIVATE_SESSION:-}" ]; then
    private_home=$(mktemp -d)
    mkdir -m 700 "$private_home/runtime"
    status=0
    HOME=$private_home XDG_CONFIG_HOME=$private_home/config XDG_RUNTIME_DIR=$private_home/runtime \
        KORVANE_PRIVATE_SESSION=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$private_home"
    exit "$status"
fi

# What a screen reader does when it starts: switch the desktop's accessibility on, which also
# starts the accessibility bus.
enable_accessibility() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || fail "no accessibility bus"
}
