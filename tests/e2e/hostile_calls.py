"""The hostile client's talk with the program over the accessibility bus: the run's settings,
every call timed and counted, a dead program or an unanswered call failing the run at once;
the walk from the registry to the program's windows and the objects under them."""
import os
import sys
import time

from gi.repository import GLib

from atspi_bus import connect, running

BARE = sys.argv[2] if sys.argv[1] == "--faults" else None
PID = int(sys.argv[1]) if BARE is None else 0
APP_NAME = "korvane" if BARE is None else "bare-bridge"
MODE = sys.argv[2] if len(sys.argv) > 2 else "3000"
LIMIT = float(os.environ.get("KORVANE_CALL_LIMIT", "0.1"))
SEED = int(os.environ.get("KORVANE_FUZZ_SEED", "20261215"))
# A build with Qt 6.8 or later announces SUM's result with an announcement event; a build on an
# older Qt shows it as a notification object, which its parent must list.
BUILT_WITH = tuple(int(part) for part in os.environ["KORVANE_BUILT_WITH_QT"].split(".")[:2])
NOTIFIES = BUILT_WITH < (6, 8)
NULL_PATH = "/org/a11y/atspi/null"
P = "org.a11y.atspi."
PROPS = "org.freedesktop.DBus.Properties"

calls_made = 0
slow_edits = 0
KNOWN = {}  # path: (name, role), for the messages


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def alive():
    return running(PID)


BUS = connect()


class Error(Exception):
    pass


def call(obj, interface, method, signature="", args=(), limit=None, timeout=None,
         retried=False):
    """One call; returns the reply's values, or raises Error for an error reply. Fails on a
    slow answer, no answer, or a dead program."""
    global calls_made
    calls_made += 1
    parameters = GLib.Variant(f"({signature})", tuple(args)) if signature else None
    limit = LIMIT if limit is None else limit
    started = time.monotonic()
    try:
        reply = BUS.call_sync(obj[0], obj[1], interface, method, parameters, None, 0,
                              int((timeout or max(limit * 20, 5)) * 1000), None)
        result = reply.unpack() if reply is not None else ()
        error = None
    except GLib.Error as problem:
        result, error = None, problem
    took = time.monotonic() - started
    what = (f"{interface.rsplit('.', 1)[-1]}.{method}{tuple(args)!r:.120} on {obj[1]} "
            f"{KNOWN.get(obj[1], '')}")
    if not alive():
        fail(f"the program died at {what}")
    if error is not None and "Timeout" in str(error) or error is not None and \
            "NoReply" in str(error):
        fail(f"no answer to {what}: {error.message}")
    if took > limit:
        # The machine is shared: a query slow once is asked again, and must then be quick; an
        # edit may be slow a few times, never ten times over.
        global slow_edits
        if method.startswith(("Get", "Is", "Contains")) and not retried:
            return call(obj, interface, method, signature, args, limit, timeout, retried=True)
        slow_edits += 1
        if retried or took > 10 * limit or slow_edits > 5:
            fail(f"{what} took {took:.3f} s (limit {limit} s)")
    if error is not None:
        raise Error(error.message)
    return result


def get(obj, interface, name):
    return call(obj, "org.freedesktop.DBus.Properties", "Get", "ss", (P + interface, name))[0]


def children(obj):
    return [tuple(c) for c in call(obj, P + "Accessible", "GetChildren")[0]]


def describe(obj):
    KNOWN[obj[1]] = (get(obj, "Accessible", "Name"), call(obj, P + "Accessible", "GetRoleName")[0])
    return KNOWN[obj[1]]


def tree(root):
    found, stack = [], [root]
    while stack:
        obj = stack.pop()
        found.append(obj)
        stack.extend(c for c in children(obj) if c[1] != NULL_PATH)
    return found


def find_application():
    deadline = time.monotonic() + 30
    registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    while time.monotonic() < deadline:
        for app in children(registry):
            try:
                if get(app, "Accessible", "Name") == APP_NAME:
                    return app
            except Error:
                pass
        time.sleep(0.1)
    fail(f"no {APP_NAME} on the accessibility bus")


def window_named(app, role, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for window in children(app):
            if describe(window)[1] == role:
                return window
        time.sleep(0.1)
    fail(f"no {role} window among {[describe(window) for window in children(app)]}")


# For the probes of the bridge's faults, where a death or no answer is what is measured.
def attempt(obj, interface, method, signature="", args=(), seconds=1.0):
    """One call that may kill or freeze the program: ("answer", values), ("error", message),
    ("dead", None) or ("silent", None) when no answer came in `seconds`."""
    global calls_made
    calls_made += 1
    parameters = GLib.Variant(f"({signature})", tuple(args)) if signature else None
    try:
        reply = BUS.call_sync(obj[0], obj[1], interface, method, parameters, None, 0,
                              int(seconds * 1000), None)
        result = ("answer", reply.unpack() if reply is not None else ())
    except GLib.Error as problem:
        result = ("silent", None) if "Timeout" in problem.message else ("error", problem.message)
    time.sleep(0.3 if BARE else 0.02)  # a crash may come just after the answer
    if not alive():
        return ("dead", None)
    return result
