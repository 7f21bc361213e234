"""Plain Qt's AT-SPI bridge, without this program's work-arounds: a table of Qt's own (a
QTableWidget, shown by `qt_faults_test --plain-table`) asked, over raw D-Bus, what the
program's table answers for itself on every Qt. Qt's table has no cell outside it (cellAt()
gives null there, as Qt documents); Qt 6.4's bridge uses that cell unchecked and dies, Qt 6.8's
answers (with an error). A cell has no table interface; the bridges of Qt 6.4 and 6.8 both use it unchecked on a
Table call to a cell. Each call is made on a program of its own, so that one death hides no
other.

Usage: plain_qt_faults.py PID CALL. Exits 0 when the bridge of the Qt the program runs on does
what this script holds it does (dies up to the last faulty Qt named with the call, answers
after it), 1 otherwise, saying which."""
import os
import sys
import time

from gi.repository import GLib

from atspi_bus import connect, running

PID = int(sys.argv[1])
CALL = sys.argv[2]
P = "org.a11y.atspi."
# Call: (the object asked, method, signature, arguments, the last Qt whose bridge dies on it,
# the work-around that keeps it out of the program).
OUTSIDE = "the cell that stands nowhere (TableAccessible::cellAt)"
CALLS = {
    "row-column-extents": ("table", "GetRowColumnExtentsAtIndex", "i", (99999,), (6, 7), OUTSIDE),
    "row-extent": ("table", "GetRowExtentAt", "ii", (8, 0), (6, 7), OUTSIDE),
    "is-selected": ("table", "IsSelected", "ii", (-1, -1), (6, 7), OUTSIDE),
    # A cell is no table, and says so in its interfaces; the bridge takes the call anyway.
    "table-call-on-a-cell": ("cell", "GetRowExtentAt", "ii", (0, 0), (6, 8),
                             "a cell answering as its table (LabelAccessible::interface_cast)"),
}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


BUS = connect()


def call(obj, interface, method, signature="", args=(), timeout=5000):
    parameters = GLib.Variant(f"({signature})", tuple(args)) if signature else None
    reply = BUS.call_sync(obj[0], obj[1], interface, method, parameters, None, 0, timeout, None)
    return reply.unpack() if reply is not None else ()


def get(obj, interface, name):
    return call(obj, "org.freedesktop.DBus.Properties", "Get", "ss", (P + interface, name))[0]


def alive():
    return running(PID)


def find_table():
    registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for app in call(registry, P + "Accessible", "GetChildren")[0]:
            try:
                if get(app, "Accessible", "Name") != "plain-qt-table":
                    continue
                running = get(app, "Application", "Version")
                version = tuple(int(part) for part in running.split(".")[:2])
                stack = [app]
                while stack:
                    obj = stack.pop()
                    if call(obj, P + "Accessible", "GetRoleName")[0] == "table":
                        return version, obj
                    stack.extend(call(obj, P + "Accessible", "GetChildren")[0])
            except GLib.Error:
                pass
        time.sleep(0.2)
    fail("no table of plain-qt-table on the accessibility bus")


def main():
    version, table = find_table()
    what, method, signature, args, last_faulty, work_around = CALLS[CALL]
    target = table
    if what == "cell":
        # Qt's table lists its headers first; its bridge names a cell's role "cell".
        cells = [child for child in call(table, P + "Accessible", "GetChildren")[0]
                 if call(child, P + "Accessible", "GetRoleName")[0] == "cell"]
        if not cells:
            roles = [call(child, P + "Accessible", "GetRoleName")[0]
                     for child in call(table, P + "Accessible", "GetChildren")[0]]
            fail(f"Qt's table has no cell among its children: {roles}")
        target = cells[0]
    try:
        call(target, P + "Table", method, signature, args)
        answered = True
    except GLib.Error as error:
        # An error reply is an answer too; no reply is none.
        answered = "NoReply" not in str(error) and "Timeout" not in str(error)
    time.sleep(0.3)
    answered = answered and alive()
    faulty = version <= last_faulty
    running = ".".join(map(str, version))
    shown = f"Table.{method}{args} on Qt {running}'s own {what}"
    if faulty and answered:
        fail(f"{shown} was answered: the fault behind {work_around} is gone on this Qt; "
             f"narrow the versions its comment names")
    if not faulty and not answered:
        fail(f"{shown} killed the program: {work_around} is still needed on this Qt; "
             f"widen the versions its comment names")
    print(f"{shown}: {'answered' if answered else 'the program died'}, as expected")


main()
