"""The model of the labels' and entries' texts the hostile client keeps, and the answers the
program must give from it."""
from hostile_calls import P, call, fail, get

MAX_LENGTH = 32767  # the entries' length limit, in UTF-16 units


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
