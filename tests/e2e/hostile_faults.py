"""The faults of Qt's AT-SPI bridge: shown on a plain Qt program without the gate, and kept
out by the gate on the running program."""
import subprocess
import time

import pyatspi
from gi.repository import GLib

import hostile_calls
from hostile_arguments import EMOJI, INT_MAX
from hostile_calls import (BARE, P, PROPS, alive, attempt, call, children, describe, fail,
                           find_application, tree)


def whole_text(obj):
    outcome = attempt(obj, P + "Text", "GetText", "ii", (0, -1))
    return outcome[1][0] if outcome[0] == "answer" else None


def after_edit(obj, interface, method, signature, args, want):
    """The text after an edit differs from `want` (None: from what it was)."""
    before = whole_text(obj)
    outcome = attempt(obj, interface, method, signature, args)
    if outcome[0] in ("dead", "silent"):
        return True
    return whole_text(obj) != (before if want is None else want(before))


def crashes(o, target, interface, method, signature="", args=()):
    """The call kills the program. It reads past the end of its arguments, which crashes it
    or not by what lies there: tried ten times, a text read between."""
    for _ in range(10):
        if attempt(o[target], interface, method, signature, args)[0] == "dead":
            return True
        attempt(o["text"], P + "Text", "GetText", "ii", (0, -1))
    return False


def window_activated_again(o):
    """A screen reader listening, a popup menu of the active window opens from its button: the
    bridge reports the window activated, though it never was deactivated."""
    button = o.get(("menu", "push button"))
    if button is None:
        fail("no button named 'menu' to open a popup menu from")
    heard = []

    def listener(event):
        if event.type == "window:activate":
            heard.append(event.type)
            pyatspi.Registry.stop()

    # As a screen reader listens: the bridge sends a window's activation only to a client that
    # listens for state changes too.
    events = ("window:activate", "object:state-changed:active")
    pyatspi.Registry.registerEventListener(listener, *events)
    # The bridge hears of the listener through the registry first. The press is answered only
    # once the menu closes, which it does not here.
    GLib.timeout_add(1500, lambda: attempt(button, P + "Action", "DoAction", "i", (0,), 0.5)
                     and False)
    GLib.timeout_add(8000, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listener, *events)
    return bool(heard)


# The faults of Qt's AT-SPI bridge (src/platform/qt/atspi_gate/atspi_bridge_faults.h), each
# as the calls that show it on objects by role: "text" (an entry holding "a", U+1F600, "b c"), a
# "push button" and a "scroll bar". Each returns whether the fault showed; on the program
# behind its gate none may.
PROBES = {
    "unchecked_arguments": lambda o: crashes(o, "push button", P + "Action", "DoAction"),
    "scroll_substring_unchecked": lambda o: crashes(o, "text", P + "Text", "ScrollSubstringTo"),
    "properties_get_all":
        lambda o: crashes(o, "push button", PROPS, "GetAll", "s", (P + "Accessible",)),
    "value_method":
        lambda o: crashes(o, "scroll bar", P + "Value", "SetCurrentValue", "d", (5.0,)),
    "property_methods":
        lambda o: after_edit(o["text"], PROPS, "Set", "ssv",
                             (P + "EditableText", "TextContents", GLib.Variant("s", "x")), None),
    "range_extents":
        lambda o: attempt(o["text"], P + "Text", "GetRangeExtents", "iiu", (0, INT_MAX, 0),
                          6)[0] == "silent",
    "bounded_ranges":
        lambda o: attempt(o["text"], P + "Text", "GetBoundedRanges", "iiiiuuu",
                          (0, 0, 100, 100, 0, 0, 0), 6)[0] == "silent",
    "character_bytes":
        lambda o: attempt(o["text"], P + "Text", "GetCharacterAtOffset", "i", (1,)) !=
        ("answer", (ord(EMOJI),)),
    "application_set_unanswered":
        lambda o: attempt(o["application"], PROPS, "Set", "ssv",
                          (P + "Application", "Id", GLib.Variant("i", 7)), 3)[0] == "silent",
    # Answered although the object's introspection does not declare it.
    "undeclared_get_interfaces":
        lambda o: attempt(o["text"], P + "Accessible", "GetInterfaces")[0] == "answer" and
        "GetInterfaces" not in attempt(o["text"], "org.freedesktop.DBus.Introspectable",
                                       "Introspect")[1][0],
    "window_activated_again": window_activated_again,
    # Two bytes of UTF-8: one character, "é".
    "insert_length":
        lambda o: after_edit(o["text"], P + "EditableText", "InsertText", "isi", (0, "é", 2),
                             lambda before: "é" + before),
}


# Faults that crash a plain program only now and then (Qt 6.8 reads past the arguments of
# Value.SetCurrentValue called as a method; Qt 6.4 crashes every time).
NOW_AND_THEN = {"value_method"}


def bare_faults():
    """Each fault on a fresh plain Qt program: shown where atspi_bridge_faults.h gives it to
    the running Qt, not shown where it does not."""
    lines = subprocess.run([BARE, "--faults"], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    version = lines[0].split()[1]
    expected = dict(line.split() for line in lines[1:] if line)
    if set(expected) != set(PROBES):
        fail(f"faults without a probe here, or probes without a fault in atspi_bridge_faults.h: "
             f"{sorted(set(expected) ^ set(PROBES))}")
    def shown_on_a_fresh_program(shows):
        program = subprocess.Popen([BARE], stderr=subprocess.DEVNULL)
        # alive() asks after the program whose PID hostile_calls holds.
        hostile_calls.PID = program.pid
        try:
            objects = {}
            app = find_application()
            deadline = time.monotonic() + 10
            while not children(app) and time.monotonic() < deadline:
                time.sleep(0.1)
            for obj in tree(app):
                name, role = describe(obj)
                objects.setdefault(role, obj)
                objects.setdefault((name, role), obj)
            return shows(objects)
        finally:
            program.kill()
            program.wait()

    for name, shows in PROBES.items():
        shown = shown_on_a_fresh_program(shows)
        # A fault that depends on what lies in memory past the arguments shows or not by the
        # program's layout: a few fresh programs more before it counts as gone; where it is
        # known to show only now and then, not showing proves nothing.
        for _ in range(3 if expected[name] == "present" else 0):
            if shown:
                break
            shown = shown_on_a_fresh_program(shows)
        if not shown and expected[name] == "present" and name in NOW_AND_THEN:
            print(f"Qt {version}: {name} not shown in four programs; it shows only now and then")
            continue
        if shown and expected[name] == "absent":
            fail(f"Qt {version} has the fault {name}, which atspi_bridge_faults.h gives to other "
                 f"versions only: the gate's rule for it must be on for Qt {version} too")
        if not shown and expected[name] == "present":
            fail(f"Qt {version} no longer has the fault {name}: the gate's rule for it can end "
                 f"at Qt {version} (atspi_bridge_faults.h, bridge_rules.cpp)")
        print(f"Qt {version}: {name} {'shown' if shown else 'not shown'}, as the gate expects")


def faults_behind_gate(objects):
    """The probes on the program: every call answered, no fault showing; the one method the
    bridge answers without declaring it answered through the gate too."""
    for name, shows in PROBES.items():
        if name == "window_activated_again":
            continue  # the program opens its menus from the keyboard: the Orca test hears them
        if name == "undeclared_get_interfaces":
            if P + "Text" not in call(objects["text"], P + "Accessible", "GetInterfaces")[0]:
                fail("Accessible.GetInterfaces does not list an entry's text interface")
            continue
        if shows(objects):
            fail(f"the fault {name} shows through the gate")
        if not alive():
            fail(f"the program died at the probe for {name}")
    print(f"the gate keeps out all {len(PROBES)} faults")
