"""A hostile assistive-technology client: calls every method of every AT-SPI interface on every
object the running calculator shows (its window, then its error box with the details open),
over raw D-Bus, with arguments in range and out of it (negative, past the end, the 32-bit
extremes, wrong lengths, long and non-BMP texts), from a fixed seed. Every call must be answered
(a reply or an error) within the time limit, the program must live on, and the texts of labels
and entries must match a model kept here: an edit changes only what it names, offsets count
characters. The faults of Qt's AT-SPI bridge the program's gate keeps out come first, as cases;
then every method every object's introspection declares, on the running Qt, with wrong
signatures (none, too short, too long, a wrong type: each must be refused) and with arguments
out of range.

Usage: hostile_client.py PID [CALLS | streams | long]. "streams": a program started without
standard streams shows a text whose shaping makes Qt warn, and lives on. "long": the error box
after the longest entries (hostile_long_text). KORVANE_CALL_LIMIT: seconds per
call (default 0.1).
       hostile_client.py --faults BARE_BRIDGE: the faults on a plain Qt program without the gate
(tests/e2e/bare_bridge.cpp), one fresh program a fault: it must fail on exactly the faults that
atspi_bridge_faults.h gives the running Qt, so that a Qt that fixes one says so.

Its parts, by job: hostile_calls (the bus, the calls timed), hostile_arguments (what is sent),
hostile_model (the texts as they must read), hostile_walk (the calls over every object),
hostile_faults (Qt's bridge's faults) and hostile_long_text (the longest messages)."""
import random
import time

from gi.repository import GLib

import hostile_calls
from hostile_arguments import EMOJI, INT_MAX, INT_MIN
from hostile_calls import (BARE, LIMIT, MODE, NOTIFIES, P, PROPS, SEED, Error, alive, call,
                           describe, fail, find_application, get, tree, window_named)
from hostile_faults import bare_faults, faults_behind_gate
from hostile_long_text import long_texts
from hostile_model import MAX_LENGTH, MODEL, check_text, clamp_range
from hostile_walk import every_declared_method, fuzz

ROWS, COLUMNS = 8, 8  # the races' column first


def application_properties(app):
    """A write of any Application property, of any type, is answered; a value of another type
    than the property's is refused and not stored."""
    before = get(app, "Application", "Id")
    for value in [GLib.Variant("s", "x"), GLib.Variant("d", 2.5), GLib.Variant("u", 7),
                  GLib.Variant("b", True), GLib.Variant("i", before)]:
        for name in ["Id", "ToolkitName", "Version", "AtspiVersion", "Nothing"]:
            try:
                call(app, PROPS, "Set", "ssv", (P + "Application", name, value))
            except Error:
                pass
            if get(app, "Application", "Id") != before:
                fail(f"Application.{name} set to {value} changed the Id from {before} to "
                     f"{get(app, 'Application', 'Id')}")


def read_only_details(box_objects):
    """The error box's details: a read-only text that refuses every edit and stays as it is,
    reads in characters and clamps its ranges, and copies."""
    details = [obj for obj in box_objects if describe(obj)[1] == "text"]
    if len(details) != 1:
        fail(f"the error box's details: {[describe(obj) for obj in box_objects]}")
    details = details[0]
    states = call(details, P + "Accessible", "GetState")[0]
    read_only, editable = 43, 7  # AT-SPI's state numbers, in two 32-bit words
    if not states[read_only // 32] & 1 << read_only % 32 or \
            states[editable // 32] & 1 << editable % 32:
        fail(f"the error box's details are not read-only: states {states}")
    text = call(details, P + "Text", "GetText", "ii", (0, -1))[0]
    size = len(text)
    if get(details, "Text", "CharacterCount") != size or not text:
        fail(f"the details count {get(details, 'Text', 'CharacterCount')}, read {size}")
    for start, end in [(0, size + 60), (0, INT_MAX), (INT_MIN, 5), (size - 3, size + 1),
                       (size + 5, size + 60), (8, 3), (0, -1)]:
        got = call(details, P + "Text", "GetText", "ii", (start, end))[0]
        first, last = clamp_range(start, end, size)
        if got != text[first:last]:
            fail(f"the details' GetText({start}, {end}) gave {got[:40]!r}... ({len(got)})")
    for method, signature, args in [("SetTextContents", "s", ("changed",)),
                                    ("InsertText", "isi", (0, "x", 1)),
                                    ("InsertText", "isi", (-1, "x", -1)),
                                    ("DeleteText", "ii", (0, 5)), ("DeleteText", "ii", (0, -1)),
                                    ("CutText", "ii", (0, 3)), ("PasteText", "i", (0,))]:
        try:
            call(details, P + "EditableText", method, signature, args)
            fail(f"{method}{args} on the read-only details was answered")
        except Error:
            pass
        if call(details, P + "Text", "GetText", "ii", (0, -1))[0] != text:
            fail(f"{method}{args} changed the read-only details")
    call(details, P + "EditableText", "CopyText", "ii", (0, 3))


def without_streams():
    app = find_application()
    frame = window_named(app, "frame")
    entry = next(obj for obj in tree(frame) if describe(obj) == ("STR", "text"))
    # Khmer: Qt warns that OpenType support is missing when it shapes it.
    # The first Khmer text loads fallback fonts: time, but no hang.
    call(entry, P + "EditableText", "SetTextContents", "s", ("\u1780",), limit=5)
    time.sleep(2)
    if call(entry, P + "Text", "GetText", "ii", (0, -1))[0] != "\u1780":
        fail("the entry lost its text")
    print("without streams: the program lives on and answers")


def press(button):
    names = call(button, P + "Action", "GetActions")[0]
    index = [name for name, _, _ in names].index("Press")
    call(button, P + "Action", "DoAction", "i", (index,))


def main():
    if BARE is not None:
        bare_faults()
        return
    if MODE == "streams":
        without_streams()
        return
    if MODE == "long":
        long_texts()
        return
    calls = int(MODE)
    rng = random.Random(SEED)
    app = find_application()
    frame = window_named(app, "frame")
    objects = tree(frame)
    named = {}
    for obj in objects:
        named.setdefault(describe(obj), obj)
    bars = [obj for obj in objects if describe(obj)[1] == "scroll bar"]
    if not bars:
        fail("no scroll bar in a window smaller than its controls")
    call(named[("STR", "text")], P + "EditableText", "SetTextContents", "s", ("a" + EMOJI + "b c",))
    faults_behind_gate({"text": named[("STR", "text")],
                        "push button": named[("SUM", "push button")], "scroll bar": bars[0],
                        "application": app})
    application_properties(app)
    for obj in objects:
        name, role = describe(obj)
        if role in ("text", "label", "cell", "row header"):
            MODEL.texts[obj] = call(obj, P + "Text", "GetText", "ii", (0, -1))[0]
        if role == "text":
            MODEL.editable.add(obj)
    entries = sorted(MODEL.editable)
    strength = named[("STR", "text")]
    table = next(obj for (name, role), obj in named.items() if role == "table")
    # Barbarian's STR, by its place: every cell of a row is named by its race.
    label = tuple(call(table, P + "Table", "GetAccessibleAt", "ii", (0, 1))[0])

    def edit(obj, method, signature, args):
        call(obj, P + "EditableText", method, signature, args)
        MODEL.edit(obj, method, args)
        check_text(obj, f"{method}{args!r:.60}")

    # The table: one index mapping everywhere, an answer for every place.
    for index in range(ROWS * COLUMNS):
        row, column = divmod(index, COLUMNS)
        answers = (call(table, P + "Table", "GetIndexAt", "ii", (row, column))[0],
                   call(table, P + "Table", "GetRowAtIndex", "i", (index,))[0],
                   call(table, P + "Table", "GetColumnAtIndex", "i", (index,))[0],
                   call(table, P + "Table", "GetRowColumnExtentsAtIndex", "i", (index,))[:5])
        if answers != (index, row, column, (True, row, column, 1, 1)):
            fail(f"cell {row}, {column}: index, row, column, extents {answers}")
        cell = tuple(call(table, P + "Table", "GetAccessibleAt", "ii", (row, column))[0])
        if tuple(call(table, P + "Accessible", "GetChildAtIndex", "i", (index,))[0]) != cell:
            fail(f"child {index} is not the cell at {row}, {column}")
    for row, column in [(ROWS, 0), (0, COLUMNS), (-1, 0), (0, -1), (INT_MIN, INT_MAX)]:
        answers = (call(table, P + "Table", "GetRowExtentAt", "ii", (row, column))[0],
                   call(table, P + "Table", "GetColumnExtentAt", "ii", (row, column))[0],
                   call(table, P + "Table", "IsSelected", "ii", (row, column))[0],
                   call(table, P + "Table", "GetIndexAt", "ii", (row, column))[0])
        if answers != (0, 0, False, -1):
            fail(f"outside the table at {row}, {column}: {answers}")
    for index in [ROWS * COLUMNS, -1, INT_MAX, INT_MIN]:
        answer = call(table, P + "Table", "GetRowColumnExtentsAtIndex", "i", (index,))
        if answer[1:] != (-1, -1, 0, 0, False):
            fail(f"GetRowColumnExtentsAtIndex({index}) gave {answer}")

    # A value set straight on every scroll bar: an error (it is a property); the property
    # itself can be set. Every object's properties at once: an error.
    for bar in bars:
        try:
            call(bar, P + "Value", "SetCurrentValue", "d", (5.0,))
            fail("SetCurrentValue called as a method was answered")
        except Error:
            pass
        call(bar, "org.freedesktop.DBus.Properties", "Set", "ssv",
             (P + "Value", "CurrentValue", GLib.Variant("d", 0.0)))
    for obj in objects:
        try:
            call(obj, "org.freedesktop.DBus.Properties", "GetAll", "s", (P + "Accessible",))
        except Error:
            pass
    for start, end in [(0, INT_MAX), (INT_MIN, 2), (INT_MIN, INT_MAX), (-1, -1)]:
        for obj in (label, strength):
            call(obj, P + "Text", "GetRangeExtents", "iiu", (start, end, 0))
        call(label, P + "Text", "GetBoundedRanges", "iiiiuuu", (0, 0, start, end, 0, 0, 0))

    # Insertions never replace, keep what was sent, count characters.
    edit(strength, "SetTextContents", "s", ("12",))
    edit(strength, "InsertText", "isi", (-1, "5", 1))
    edit(strength, "InsertText", "isi", (0, "5", 64))
    edit(strength, "InsertText", "isi", (1, "é", 2))
    edit(strength, "InsertText", "isi", (2, "é", 1))  # half of it: nothing
    edit(strength, "InsertText", "isi", (-1, "ab", -1))
    if MODEL.texts[strength] != "5é125ab":
        fail(f"the model went wrong: {MODEL.texts[strength]!r}")
    edit(strength, "SetTextContents", "s", ("a" + EMOJI + "b c",))
    for method, args, want in [("GetText", (1, 2), EMOJI), ("GetText", (5, 2), ""),
                               ("GetTextAtOffset", (2, 0), ("b", 2, 3)),
                               ("GetCharacterAtOffset", (1,), ord(EMOJI)),
                               ("GetCharacterAtOffset", (5,), 0)]:
        signature = "i" * len(args) if method != "GetTextAtOffset" else "iu"
        answer = call(strength, P + "Text", method, signature, args)
        answer = answer[0] if len(answer) == 1 else tuple(answer)
        if answer != want:
            fail(f"{method}{args} on 'a{EMOJI}b c' gave {answer!r}, expected {want!r}")
    if call(label, P + "Text", "GetText", "ii", (5, 2))[0] != "":
        fail("a reversed range read from a label is not empty")
    edit(strength, "SetTextContents", "s", (EMOJI * 16384,))

    # A long entry measured at once.
    edit(strength, "SetTextContents", "s", ("7" * MAX_LENGTH,))
    call(strength, P + "Text", "GetRangeExtents", "iiu", (0, -1, 0))
    call(strength, P + "Text", "GetRangeExtents", "iiu", (0, INT_MAX, 0))

    # Every method the bridge declares on this Qt.
    every_declared_method(objects, rng)

    # Everything at random over the window.
    sizes = {obj: len(MODEL.texts.get(obj, "")) for obj in objects}
    fuzz(objects, calls, rng, sizes)
    for obj in entries:
        check_text(obj, "after the random calls")

    # SUM with a number too long to show: the error box, then its details.
    edit(strength, "SetTextContents", "s", ("x" * 3000,))
    for obj in entries:
        if obj != strength:
            edit(obj, "SetTextContents", "s", ("1",))
    press(named[("SUM", "push button")])
    box = window_named(app, "alert message")
    details = [obj for obj in tree(box) if describe(obj)[1] == "push button" and
               describe(obj)[0].startswith("Show Details")]
    if not details:
        fail("the error box has no details button")
    press(details[0])
    time.sleep(0.5)
    box_objects = tree(box)
    for bar in [obj for obj in box_objects if describe(obj)[1] == "scroll bar"]:
        try:
            call(bar, P + "Value", "SetCurrentValue", "d", (5.0,))
        except Error:
            pass
    read_only_details(box_objects)
    fuzz(box_objects, calls // 4, rng, {})
    ok = [obj for obj in tree(box) if describe(obj) == ("OK", "push button")]
    press(ok[0])

    # A SUM that works is announced: before Qt 6.8 by a notification its parent lists.
    edit(strength, "SetTextContents", "s", ("4",))
    press(named[("SUM", "push button")])
    deadline = time.monotonic() + (10 if NOTIFIES else 2)
    notes = []
    while not notes and time.monotonic() < deadline:
        time.sleep(0.2)
        notes = [obj for obj in tree(frame) if describe(obj)[1] == "notification"]
    if not NOTIFIES:
        if notes:
            fail("a notification after SUM, where an announcement event was expected")
        notes = []
    elif not notes:
        fail("no notification after SUM")
    for note in notes:
        parent = tuple(get(note, "Accessible", "Parent"))
        index = call(note, P + "Accessible", "GetIndexInParent")[0]
        if index < 0 or tuple(call(parent, P + "Accessible", "GetChildAtIndex", "i",
                                   (index,))[0]) != note:
            fail(f"the notification is child {index} of its parent, which does not list it there")
    if not alive():
        fail("the program is gone")
    print(f"hostile client: {hostile_calls.calls_made} calls answered within {LIMIT} s each "
          f"({hostile_calls.slow_edits} edits slower), texts as modelled")


main()
