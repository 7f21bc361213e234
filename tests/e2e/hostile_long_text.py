"""The error box after the longest entries, as a screen reader reads it: SUM shows the box at
once, every text call on the box's objects (its details opened) answers at once however long
the message, and no object is left over from an earlier box. The cases: entries of 3,000,
12,000 and 32,767 characters; a "1" and 32,766 combining accents (one grapheme); a short
right-to-left entry after them, whose box has no details at all."""
import time

from hostile_arguments import INT_MAX
from hostile_calls import (BUILT_WITH, P, Error, call, describe, fail, find_application, get,
                           tree, window_named)

# Generous, for a loaded machine: each answer took 0.5 to 5 s before every character's box was
# kept, and SUM took 7 s to show the box of the huge grapheme on Qt 6.4. The in-process tests
# (long_text_test) count what is measured instead of timing it.
CALL_LIMIT = 1.0
BOX_LIMIT = 3.0
SUFFIX = "' is not a valid integer value."


def cut_graphemes(message):
    """The message with its one huge grapheme, a "1" and its accents, cut to 1,024 units."""
    start = message.find("1\u0301")
    if start < 0:
        return message
    end = start + 1
    while end < len(message) and message[end] == "\u0301":
        end += 1
    ellipsis = "\u2026" if end - start > 1024 else ""
    return message[:start] + message[start:end][:1024] + ellipsis + message[end:]


def unmarked(text):
    """A message as the box shows it, without the direction marks and isolates it adds."""
    return "".join(c for c in text if c not in "\u200e\u2068\u2069")


def press(button):
    names = call(button, P + "Action", "GetActions")[0]
    index = [name for name, _, _ in names].index("Press")
    call(button, P + "Action", "DoAction", "i", (index,))


def texts(objects):
    """The objects with a text, and their character counts."""
    found = []
    for obj in objects:
        try:
            found.append((obj, get(obj, "Text", "CharacterCount")))
        except Error:
            pass
    return found


def read_like_a_screen_reader(obj, size):
    for method, signature, args in [
            ("GetRangeExtents", "iiu", (0, -1, 0)), ("GetRangeExtents", "iiu", (0, size + 60, 0)),
            ("GetRangeExtents", "iiu", (0, INT_MAX, 1)),
            ("GetRangeExtents", "iiu", (size // 2, size // 2 + 500, 0)),
            ("GetCharacterExtents", "iu", (size // 2, 0)),
            ("GetCharacterExtents", "iu", (size - 1, 1)),
            ("GetOffsetAtPoint", "iiu", (300, 300, 0)),
            ("GetTextAtOffset", "iu", (size // 2, 1)), ("GetTextAtOffset", "iu", (size // 2, 3)),
            ("GetTextAtOffset", "iu", (size // 2, 5)), ("GetTextBeforeOffset", "iu", (size, 1)),
            ("GetText", "ii", (0, -1)), ("GetCharacterAtOffset", "i", (size - 1,))]:
        call(obj, P + "Text", method, signature, args, limit=CALL_LIMIT)


def long_texts():
    app = find_application()
    frame = window_named(app, "frame")
    named = {}
    for obj in tree(frame):
        named.setdefault(describe(obj), obj)
    strength = named[("STR", "text")]
    for (name, role), obj in named.items():
        if role == "text" and name != "STR":
            call(obj, P + "EditableText", "SetTextContents", "s", ("1",))
    for case, entry in [("3,000 characters", "x" * 3000), ("12,000 characters", "y" * 12000),
                        ("32,767 characters", "z" * 32767),
                        ("one grapheme of 32,767", "1" + "\u0301" * 32766),
                        ("right to left, after them", "\u200f12")]:
        call(strength, P + "EditableText", "SetTextContents", "s", (entry,), limit=CALL_LIMIT)
        message = "'" + entry + SUFFIX
        started = time.monotonic()
        press(named[("SUM", "push button")])
        box = window_named(app, "alert message", 30)
        # The box is one object for every error: it is this error's once its description or its
        # label holds this message.
        while True:
            try:
                objects = tree(box)
                if get(box, "Accessible", "Description") == message or any(
                        describe(obj)[1] == "label" and unmarked(describe(obj)[0]) == message
                        for obj in objects):
                    break
            except Error:
                pass  # an object of the earlier message gone while the tree was read
            if time.monotonic() - started > 30:
                fail(f"{case}: no box for this message")
            time.sleep(0.05)
        took = time.monotonic() - started
        if took > BOX_LIMIT:
            fail(f"{case}: SUM took {took:.2f} s to show the box (limit {BOX_LIMIT} s)")
        details = [obj for obj in objects if describe(obj)[1] == "push button" and
                   describe(obj)[0].startswith("Show Details")]
        if details:
            press(details[0])
            time.sleep(0.5)
            objects = tree(box)
        read = texts(objects)
        for obj, size in read:
            if size > len(message):
                fail(f"{case}: the box holds a text of {size} characters, this message "
                     f"{len(message)}: left from an earlier box")
            read_like_a_screen_reader(obj, size)
        # Whole, but on Qt 6.4 each grapheme cut to the 1,024 units the box shows at most, with
        # an ellipsis (the description holds it whole).
        whole = {len(message)} | ({len(cut_graphemes(message))} if BUILT_WITH == (6, 4) else set())
        if details and not any(size in whole for _, size in read):
            fail(f"{case}: the details do not hold the message")
        if details and get(box, "Accessible", "Description") != message:
            fail(f"{case}: the box's description is not the message")
        print(f"{case}: the box in {took:.2f} s, {len(read)} texts read at once")
        ok = [obj for obj in objects if describe(obj) == ("OK", "push button")]
        press(ok[0])
        time.sleep(0.3)
