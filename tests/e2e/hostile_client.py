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

Usage: hostile_client.py PID [CALLS | streams]. "streams": a program started without standard
streams shows a text whose shaping makes Qt warn, and lives on. KORVANE_CALL_LIMIT: seconds per
call (default 0.1).
       hostile_client.py --faults BARE_BRIDGE: the faults on a plain Qt program without the gate
(tests/e2e/bare_bridge.cpp), one fresh program a fault: it must fail on exactly the faults that
atspi_bridge_faults.h gives the running Qt, so that a Qt that fixes one says so."""
import os
import random
import subprocess
import sys
import time

from gi.repository import Gio, GLib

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
INT_MIN, INT_MAX = -(2 ** 31), 2 ** 31 - 1
MAX_LENGTH = 32767  # the entries' length limit, in UTF-16 units
NULL_PATH = "/org/a11y/atspi/null"
EMOJI = "\U0001F600"
ALPHABET = "0123456789abcxyz -$é\u0131" + EMOJI + "\U0001D538"
ROWS, COLUMNS = 8, 8  # the races' column first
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
        if method != "CopyText" and obj not in self.editable:
            return  # a read-only text refuses every edit, and a cut copies nothing
        if method == "CopyText" and obj not in self.texts:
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


# The faults of Qt's AT-SPI bridge (src/platform/qt/atspi_gate/atspi_bridge_faults.h), each
# as the calls that show it on objects by role: "text" (an entry holding "a", U+1F600, "b c"), a
# "push button" and a "scroll bar". Each returns whether the fault showed; on the program
# behind its gate none may.
PROPS = "org.freedesktop.DBus.Properties"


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
    global PID
    lines = subprocess.run([BARE, "--faults"], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    version = lines[0].split()[1]
    expected = dict(line.split() for line in lines[1:] if line)
    if set(expected) != set(PROBES):
        fail(f"faults without a probe here, or probes without a fault in atspi_bridge_faults.h: "
             f"{sorted(set(expected) ^ set(PROBES))}")
    def shown_on_a_fresh_program(shows):
        global PID
        program = subprocess.Popen([BARE], stderr=subprocess.DEVNULL)
        PID = program.pid
        try:
            objects = {}
            app = find_application()
            deadline = time.monotonic() + 10
            while not children(app) and time.monotonic() < deadline:
                time.sleep(0.1)
            for obj in tree(app):
                objects.setdefault(describe(obj)[1], obj)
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
        if name == "undeclared_get_interfaces":
            if P + "Text" not in call(objects["text"], P + "Accessible", "GetInterfaces")[0]:
                fail("Accessible.GetInterfaces does not list an entry's text interface")
            continue
        if shows(objects):
            fail(f"the fault {name} shows through the gate")
        if not alive():
            fail(f"the program died at the probe for {name}")
    print(f"the gate keeps out all {len(PROBES)} faults")


# Every method the objects' introspection declares, with wrong signatures and hostile
# arguments. The standard D-Bus Peer interface is libdbus's own, not the bridge's.
NOT_THE_BRIDGES = {"org.freedesktop.DBus.Peer"}
BASIC_VALUES = {"y": 0, "b": False, "n": 0, "q": 0, "i": 0, "u": 0, "x": 0, "t": 0, "d": 0.0,
                "s": "", "o": "/", "g": ""}


def complete_types(signature):
    """The complete types of a signature: "i(ii)as" -> ["i", "(ii)", "as"]."""
    types, at = [], 0
    while at < len(signature):
        end = at
        while signature[end] == "a":
            end += 1
        depth = 0
        while True:
            depth += signature[end] in "({"
            depth -= signature[end] in ")}"
            end += 1
            if depth == 0:
                break
        types.append(signature[at:end])
        at = end
    return types


def value_of(type_string):
    """Any value of a complete type."""
    kind = GLib.VariantType(type_string)
    if type_string in BASIC_VALUES:
        return BASIC_VALUES[type_string]
    if type_string == "v":
        return GLib.Variant("i", 0)
    if kind.is_array():
        return {} if kind.element().is_dict_entry() else []
    return tuple(value_of(part) for part in complete_types(type_string[1:-1]))


def wrong_signatures(signature):
    """Signatures a call declared with `signature` must be refused with: none, too short, too
    long, each argument of another type."""
    types = complete_types(signature)
    wrong = {"".join(types[:-1]), signature + "i"}
    for at, kind in enumerate(types):
        wrong.add("".join(types[:at] + ["i" if kind == "s" else "s"] + types[at + 1:]))
    wrong.discard(signature)
    return sorted(wrong, key=len)


def hostile_arguments(rng, method, signature, size):
    """Argument sets in the declared signature, out of range."""
    if method == "DoAction":  # in range, it presses buttons
        return [(-1,), (INT_MIN,), (INT_MAX,), (99,)]
    if any(kind not in "ibuds" for kind in signature):
        return [tuple(value_of(kind) for kind in complete_types(signature))]
    extremes = [tuple({"i": INT_MIN, "u": 2 ** 32 - 1, "b": True, "d": float("nan"),
                       "s": EMOJI * 40000}[kind] for kind in signature),
                tuple({"i": INT_MAX, "u": 7, "b": False, "d": -1e300,
                       "s": "\u0131 -" + EMOJI}[kind] for kind in signature)]
    return extremes + [arguments(rng, signature, size) for _ in range(2)]


def declared_by(obj):
    xml = call(obj, "org.freedesktop.DBus.Introspectable", "Introspect")[0]
    return {interface.name: interface for interface in Gio.DBusNodeInfo.new_for_xml(xml).interfaces
            if interface.name not in NOT_THE_BRIDGES}


def every_declared_method(objects, rng):
    """Up to three objects of different roles for each interface declared: every declared
    method with wrong signatures (each refused) and with hostile arguments; every declared
    property read, and written with a value of another type (refused)."""
    chosen = {}
    for obj in objects:
        for name, interface in declared_by(obj).items():
            roles = {KNOWN[other[1]][1] for other, _ in chosen.get(name, [])}
            if len(chosen.get(name, [])) < 3 and KNOWN[obj[1]][1] not in roles:
                chosen.setdefault(name, []).append((obj, interface))
    methods = 0
    for name, pairs in sorted(chosen.items()):
        for obj, interface in pairs:
            for method in interface.methods:
                methods += 1
                signature = "".join(argument.signature for argument in method.in_args)
                for wrong in wrong_signatures(signature):
                    try:
                        call(obj, name, method.name, wrong,
                             tuple(value_of(kind) for kind in complete_types(wrong)))
                    except Error:
                        continue
                    fail(f"{name}.{method.name} declared ({signature}) answered a call "
                         f"({wrong}) on {obj[1]} {KNOWN.get(obj[1], '')}")
                if name == PROPS or name == "org.freedesktop.DBus.Introspectable":
                    continue
                for args in hostile_arguments(rng, method.name, signature, 8):
                    try:
                        call(obj, name, method.name, signature, args)
                    except Error:
                        pass
                    if name == P + "EditableText":
                        MODEL.edit(obj, method.name, args)
                        check_text(obj, f"{method.name}{args!r:.60}")
            for prop in interface.properties:
                try:
                    get(obj, name.rsplit(".", 1)[-1], prop.name) if name.startswith(P) else None
                except Error:
                    pass
                other = GLib.Variant("s", "x") if prop.signature != "s" else GLib.Variant("i", 1)
                try:
                    call(obj, PROPS, "Set", "ssv", (name, prop.name, other))
                except Error:
                    continue
                fail(f"{name}.{prop.name} ({prop.signature}) was written with a {other.get_type_string()}")
    # Methods run as properties: Get of one that reads arguments, Set of a method.
    for obj, _ in chosen.get(P + "Text", []):
        for prop in ("RangeExtents", "OffsetAtPoint", "BoundedRanges"):
            try:
                get(obj, "Text", prop)
            except Error:
                continue
            fail(f"Properties.Get(Text, {prop}) on {obj[1]} was answered")
    for obj, _ in chosen.get(P + "EditableText", []):
        try:
            call(obj, PROPS, "Set", "ssv", (P + "EditableText", "TextContents",
                                             GLib.Variant("s", "x")))
            fail(f"Properties.Set(EditableText, TextContents) on {obj[1]} was answered")
        except Error:
            check_text(obj, "a method set as a property")
    print(f"every declared method: {methods} methods of {len(chosen)} interfaces, with wrong "
          f"signatures and hostile arguments")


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
    label = named[("Barbarian STR", "cell")]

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
    print(f"hostile client: {calls_made} calls answered within {LIMIT} s each ({slow_edits} "
          f"edits slower), texts as modelled")


main()
