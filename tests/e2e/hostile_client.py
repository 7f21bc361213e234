"""A hostile assistive-technology client: calls every method of every AT-SPI interface on every
object the running calculator shows (its window, then its error box with the details open),
over raw D-Bus, with arguments in range and out of it (negative, past the end, the 32-bit
extremes, wrong lengths, long and non-BMP texts), from a fixed seed. Every call must be answered
(a reply or an error) within the time limit, the program must live on, and the texts of labels
and entries must match a model kept here: an edit changes only what it names, offsets count
characters. The faults reported against the program come first, as cases.

Usage: hostile_client.py PID [CALLS | streams]. "streams": a program started without standard
streams shows a text whose shaping makes Qt warn, and lives on. KORVANE_CALL_LIMIT: seconds per
call (default 0.1)."""
import os
import random
import sys
import time

from gi.repository import Gio, GLib

PID = int(sys.argv[1])
MODE = sys.argv[2] if len(sys.argv) > 2 else "3000"
LIMIT = float(os.environ.get("KORVANE_CALL_LIMIT", "0.1"))
SEED = int(os.environ.get("KORVANE_FUZZ_SEED", "20261215"))
INT_MIN, INT_MAX = -(2 ** 31), 2 ** 31 - 1
MAX_LENGTH = 32767  # the entries' length limit, in UTF-16 units
NULL_PATH = "/org/a11y/atspi/null"
EMOJI = "\U0001F600"
ALPHABET = "0123456789abcxyz -$é\u0131" + EMOJI + "\U0001D538"
ROWS, COLUMNS = 8, 7
P = "org.a11y.atspi."

# Method name: argument signature, by interface.
METHODS = {
    "Accessible": {"GetChildAtIndex": "i", "GetChildren": "", "GetIndexInParent": "",
                   "GetRelationSet": "", "GetRole": "", "GetRoleName": "",
                   "GetLocalizedRoleName": "", "GetState": "", "GetAttributes": "",
                   "GetApplication": "", "GetInterfaces": ""},
    "Component": {"Contains": "iiu", "GetAccessibleAtPoint": "iiu", "GetExtents": "u",
                  "GetPosition": "u", "GetSize": "", "GetLayer": "", "GetMDIZOrder": "",
                  "GrabFocus": "", "GetAlpha": "", "SetExtents": "iiiiu", "SetPosition": "iiu",
                  "SetSize": "ii", "ScrollTo": "u", "ScrollToPoint": "uii"},
    "Action": {"GetName": "i", "GetDescription": "i", "GetKeyBinding": "i", "GetActions": "",
               "DoAction": "i", "GetLocalizedName": "i"},
    "Text": {"GetText": "ii", "GetTextAtOffset": "iu", "GetTextBeforeOffset": "iu",
             "GetTextAfterOffset": "iu", "GetStringAtOffset": "iu", "GetCharacterAtOffset": "i",
             "GetCharacterExtents": "iu", "GetRangeExtents": "iiu", "GetOffsetAtPoint": "iiu",
             "GetNSelections": "", "GetSelection": "i", "AddSelection": "ii",
             "RemoveSelection": "i", "SetSelection": "iii", "SetCaretOffset": "i",
             "GetAttributes": "i", "GetAttributeRun": "ib", "GetAttributeValue": "is",
             "GetDefaultAttributes": "", "GetDefaultAttributeSet": "",
             "ScrollSubstringTo": "iiu", "ScrollSubstringToPoint": "iiuii"},
    "EditableText": {"SetTextContents": "s", "InsertText": "isi", "CopyText": "ii",
                     "CutText": "ii", "DeleteText": "ii", "PasteText": "i"},
    "Table": {"GetAccessibleAt": "ii", "GetIndexAt": "ii", "GetRowAtIndex": "i",
              "GetColumnAtIndex": "i", "GetRowDescription": "i", "GetColumnDescription": "i",
              "GetRowExtentAt": "ii", "GetColumnExtentAt": "ii", "GetRowHeader": "i",
              "GetColumnHeader": "i", "GetSelectedRows": "", "GetSelectedColumns": "",
              "IsRowSelected": "i", "IsColumnSelected": "i", "IsSelected": "ii",
              "AddRowSelection": "i", "AddColumnSelection": "i", "RemoveRowSelection": "i",
              "RemoveColumnSelection": "i", "GetRowColumnExtentsAtIndex": "i"},
    "TableCell": {"GetRowColumnSpan": ""},
    "Value": {"SetCurrentValue": "d"},
    "Selection": {"GetSelectedChild": "i", "SelectChild": "i", "DeselectSelectedChild": "i",
                  "IsChildSelected": "i", "SelectAll": "", "ClearSelection": "",
                  "DeselectChild": "i"},
    "Image": {"GetImageExtents": "u", "GetImagePosition": "u", "GetImageSize": ""},
}
PROPERTIES = {
    "Accessible": ["Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"],
    "Text": ["CharacterCount", "CaretOffset"],
    "Table": ["NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"],
    "TableCell": ["ColumnSpan", "Position", "RowSpan", "Table"],
    "Value": ["MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "Text"],
    "Action": ["NActions"],
    "Selection": ["NSelectedChildren"],
}

calls_made = 0
slow_edits = 0
KNOWN = {}  # path: (name, role), for the messages


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def alive():
    try:
        with open(f"/proc/{PID}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except FileNotFoundError:
        return False


def connect():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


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
                if get(app, "Accessible", "Name") == "korvane":
                    return app
            except Error:
                pass
        time.sleep(0.1)
    fail("no korvane on the accessibility bus")


def window_named(app, role, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for window in children(app):
            if describe(window)[1] == role:
                return window
        time.sleep(0.1)
    fail(f"no {role} window among {[describe(window) for window in children(app)]}")


# The model: texts in Python strings (characters), edits as the program promises them.
def units(text):
    return len(text.encode("utf-16-le")) // 2


def clamp_range(start, end, size):
    if end == -1:
        end = size
    start = min(max(start, 0), size)
    return start, min(max(end, start), size)


def fitted(text, room):
    """At most `room` UTF-16 units of `text`, whole characters."""
    out, used = [], 0
    for character in text:
        used += units(character)
        if used > room:
            break
        out.append(character)
    return "".join(out)


def insert_position(offset, size):
    return size if offset == -1 or offset > size else max(offset, 0)


def sent_text(text, length):
    """What an insertion of `text` with `length` keeps, as AT-SPI means it: up to `length`
    bytes of UTF-8, whole characters, all of it for a negative length."""
    data = text.encode("utf-8")
    keep = len(data) if length < 0 else min(length, len(data))
    while 0 < keep < len(data) and data[keep] & 0xC0 == 0x80:
        keep -= 1
    return data[:keep].decode("utf-8")


class Model:
    def __init__(self):
        self.texts = {}  # path: text, for the labels and entries
        self.editable = set()
        self.clipboard = None

    def replace(self, obj, start, end, text):
        old = self.texts[obj]
        room = MAX_LENGTH - units(old) + units(old[start:end])
        self.texts[obj] = old[:start] + fitted(text, room) + old[end:]

    def edit(self, obj, method, args):
        if method in ("CopyText", "CutText") and obj not in self.texts:
            self.clipboard = "unknown"  # Qt's own copy from an object without text
            return
        if obj not in self.texts or obj not in self.editable and method != "CopyText" and \
                method != "CutText":
            return
        text = self.texts[obj]
        if method == "SetTextContents":
            self.replace(obj, 0, len(text), args[0])
        elif method == "InsertText":
            at = insert_position(args[0], len(text))
            self.replace(obj, at, at, sent_text(args[1], args[2]))
        elif method in ("DeleteText", "CutText", "CopyText"):
            start, end = clamp_range(args[0], args[1], len(text))
            if method != "DeleteText":
                self.clipboard = text[start:end]
            if method != "CopyText" and obj in self.editable:
                self.replace(obj, start, end, "")
        elif method == "PasteText" and self.clipboard == "unknown":
            self.texts[obj] = call(obj, P + "Text", "GetText", "ii", (0, -1))[0]
        elif method == "PasteText" and self.clipboard is not None:
            at = insert_position(args[0], len(text))
            self.replace(obj, at, at, self.clipboard)


MODEL = Model()


def check_text(obj, when):
    """The whole text, the count and a few ranges, against the model."""
    if obj not in MODEL.texts:
        return
    want = MODEL.texts[obj]
    whole = call(obj, P + "Text", "GetText", "ii", (0, -1))[0]
    if whole != want:
        fail(f"{when}: {obj[1]} reads {whole[:80]!r}... ({len(whole)}), model "
             f"{want[:80]!r}... ({len(want)})")
    count = get(obj, "Text", "CharacterCount")
    if count != len(want):
        fail(f"{when}: {obj[1]} counts {count} characters, model {len(want)}")


def expected_text_answer(text, method, args):
    size = len(text)
    if method == "GetText":
        start, end = clamp_range(args[0], args[1], size)
        return text[start:end]
    offset, boundary = args
    if offset == -1:
        offset = size
    if offset < 0 or offset > size:
        return ("", -1, -1)
    if boundary == 0:  # characters: each its own piece (the alphabet has no combining marks)
        cuts = list(range(size + 1))
    elif boundary in (5, 6):  # the line: the whole text
        cuts = [0, size]
    else:
        return None
    pieces = [(cuts[i], cuts[i + 1]) for i in range(len(cuts) - 1)]
    if offset == size:
        at = len(pieces) if not pieces or boundary == 0 else len(pieces) - 1
    else:
        at = max(i for i, (start, _) in enumerate(pieces) if start <= offset)
    where = {"GetTextAtOffset": 0, "GetTextBeforeOffset": -1, "GetTextAfterOffset": 1}[method]
    if where == 0:
        return (text[slice(*pieces[at])], *pieces[at]) if at < len(pieces) else ("", offset, offset)
    if where == -1:
        return (text[slice(*pieces[at - 1])], *pieces[at - 1]) if at > 0 else ("", 0, 0)
    return (text[slice(*pieces[at + 1])], *pieces[at + 1]) if at + 1 < len(pieces) else \
        ("", size, size)


# Arguments a hostile client sends.
def any_int(rng, size=8):
    return rng.choice([INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 2, size - 1, size, size + 1,
                       INT_MAX - 1, INT_MAX, rng.randint(-100, 100), rng.randint(0, 70)])


def any_text(rng):
    kind = rng.random()
    if kind < 0.05:
        return rng.choice(ALPHABET) * rng.choice([3000, 16384, 40000])
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 12)))


def arguments(rng, signature, size):
    values = []
    for code in signature:
        if code == "i":
            values.append(any_int(rng, size))
        elif code == "u":
            values.append(rng.choice([0, 1, 2, 3, 7, 2 ** 32 - 1]))
        elif code == "b":
            values.append(rng.random() < 0.5)
        elif code == "d":
            values.append(rng.choice([0.0, -1.0, 1e300, float("nan"), 5.0]))
        else:
            values.append(any_text(rng))
    return tuple(values)


def fuzz(objects, calls, rng, sizes):
    """Random calls over `objects`; text answers checked against the model."""
    for number in range(calls):
        obj = rng.choice(objects)
        interface = rng.choice(list(METHODS) + ["Properties"])
        size = sizes.get(obj, 8)
        if interface == "Properties":
            interface = rng.choice(list(PROPERTIES))
            try:
                call(obj, "org.freedesktop.DBus.Properties", "Get", "ss",
                     (P + interface, rng.choice(PROPERTIES[interface])))
                call(obj, "org.freedesktop.DBus.Properties", "GetAll", "s", (P + interface,))
            except Error:
                pass
            continue
        method, signature = rng.choice(list(METHODS[interface].items()))
        if signature and rng.random() < 0.03:
            # Too few arguments: an error, nothing else.
            try:
                call(obj, P + interface, method, signature[:-1],
                     arguments(rng, signature[:-1], size))
            except Error:
                continue
            fail(f"{interface}.{method} with the signature {signature[:-1]!r} was answered")
        args = arguments(rng, signature, size)
        if method == "DoAction" and 0 <= args[0] < 10:
            continue  # pressing SUM runs it: its own case below
        try:
            answer = call(obj, P + interface, method, signature, args)
        except Error:
            answer = None
        if interface == "EditableText":
            MODEL.edit(obj, method, args)
            sizes[obj] = len(MODEL.texts.get(obj, ""))
            check_text(obj, f"call {number}: {method}{args!r:.80}")
        elif interface == "Text" and obj in MODEL.texts and answer is not None:
            text = MODEL.texts[obj]
            want = expected_text_answer(text, method, args) \
                if method in ("GetText", "GetTextAtOffset", "GetTextBeforeOffset",
                              "GetTextAfterOffset") else None
            if method == "GetCharacterAtOffset":
                want = ord(text[args[0]]) if 0 <= args[0] < len(text) else 0
            got = answer[0] if method in ("GetText", "GetCharacterAtOffset") else tuple(answer)
            if want is not None and got != want:
                fail(f"call {number}: {method}{args} on {obj[1]} gave {got!r:.120}, model "
                     f"{want!r:.120} for {MODEL.texts[obj][:60]!r}")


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
    if MODE == "streams":
        without_streams()
        return
    calls = int(MODE)
    rng = random.Random(SEED)
    app = find_application()
    frame = window_named(app, "frame")
    objects = tree(frame)
    named = {}
    for obj in objects:
        name, role = describe(obj)
        named.setdefault((name, role), obj)
        if role in ("text", "label", "cell", "row header"):
            MODEL.texts[obj] = call(obj, P + "Text", "GetText", "ii", (0, -1))[0]
        if role == "text":
            MODEL.editable.add(obj)
    entries = sorted(MODEL.editable)
    strength = named[("STR", "text")]
    table = next(obj for (name, role), obj in named.items() if role == "table")
    label = named[("Barbarian STR", "cell")]
    bars = [obj for obj in objects if describe(obj)[1] == "scroll bar"]
    if not bars:
        fail("no scroll bar in a window smaller than its controls")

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
    fuzz(box_objects, calls // 4, rng, {})
    ok = [obj for obj in tree(box) if describe(obj) == ("OK", "push button")]
    press(ok[0])

    # A SUM that works is announced by a notification its parent lists.
    edit(strength, "SetTextContents", "s", ("4",))
    press(named[("SUM", "push button")])
    deadline = time.monotonic() + 10
    notes = []
    while not notes and time.monotonic() < deadline:
        time.sleep(0.2)
        notes = [obj for obj in tree(frame) if describe(obj)[1] == "notification"]
    if not notes:
        fail("no notification after SUM")
    parent = tuple(get(notes[0], "Accessible", "Parent"))
    index = call(notes[0], P + "Accessible", "GetIndexInParent")[0]
    if index < 0 or tuple(call(parent, P + "Accessible", "GetChildAtIndex", "i", (index,))[0]) \
            != notes[0]:
        fail(f"the notification is child {index} of its parent, which does not list it there")
    if not alive():
        fail("the program is gone")
    print(f"hostile client: {calls_made} calls answered within {LIMIT} s each ({slow_edits} "
          f"edits slower), texts as modelled")


main()
