"""Asks the running calculator's labels and entries, over the accessibility bus, for the
character, word, sentence and line at, before and after offsets from -1 to past the end, as
screen readers do when they move by words. Every answer must come within a second and match
what this script works out on its own: a word runs from its start to the next word's, the line
and the sentence are the whole one-line text, -1 stands for the end, and past the end there is
nothing. Exits 1 on the first difference."""
import re
import sys
import time

import pyatspi

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def edges(text, boundary):
    if boundary == "char":
        found = set(range(len(text) + 1))
    elif boundary.startswith("word"):
        found = {0, len(text)} | {match.start() for match in re.finditer(r"\w+", text)}
    else:
        found = {0, len(text)}
    return sorted(found) if text else [0]


def expected(text, offset, boundary, where):
    size = len(text)
    if offset == -1:
        offset = size
    if offset < 0 or offset > size:
        return ("", -1, -1)
    cuts = edges(text, boundary)
    pieces = [(cuts[i], cuts[i + 1]) for i in range(len(cuts) - 1)]
    if offset == size:
        at = len(pieces) if not pieces or boundary == "char" else len(pieces) - 1
    else:
        at = max(i for i, (start, _) in enumerate(pieces) if start <= offset)
    if where == "at":
        return (text[slice(*pieces[at])], *pieces[at]) if at < len(pieces) else ("", offset, offset)
    if where == "before":
        return (text[slice(*pieces[at - 1])], *pieces[at - 1]) if at > 0 else ("", 0, 0)
    return (text[slice(*pieces[at + 1])], *pieces[at + 1]) if at + 1 < len(pieces) else ("", size, size)


def check(name, accessible):
    text = accessible.queryText()
    whole = text.getText(0, -1)
    size = len(whole)
    for offset in sorted({-1, 0, size // 2, max(size - 1, 0), size, size + 1}):
        for boundary, kind in BOUNDARIES.items():
            for where, ask in (("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset),
                               ("after", text.getTextAfterOffset)):
                started = time.monotonic()
                answer = tuple(ask(offset, kind))
                took = time.monotonic() - started
                if took > 1:
                    fail(f"{name} {whole!r}: {boundary} {where} {offset} took {took:.1f} s")
                want = expected(whole, offset, boundary, where)
                if answer != want:
                    fail(f"{name} {whole!r}: {boundary} {where} offset {offset} gave {answer}, "
                         f"expected {want}")


def main():
    deadline = time.monotonic() + 30
    window = None
    while window is None and time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "korvane":
                window = next((w for w in application if w and w.name == "Korvane Calculator"),
                              None)
        time.sleep(0.1)
    if window is None:
        fail("no window on the accessibility bus")
    found = {}
    tables = []
    stack = [window]
    while stack:
        accessible = stack.pop()
        for child in accessible:
            if child is not None:
                if child.getRoleName() == "table":
                    tables.append(child)
                # A header and the entry below it share a name: the name finds the entry.
                before = found.get(child.name)
                if before is None or (before.getRoleName() == "label" and child.getRoleName() == "text"):
                    found[child.name] = child
                stack.append(child)
    found["STR"].queryEditableText().setTextContents("12 34")
    found["DEX"].queryEditableText().setTextContents("")
    # The cells by their place: every cell of a row is named by its race.
    table = tables[0].queryTable()
    cells = {"Barbarian STR": table.getAccessibleAt(0, 1), "Human total": table.getAccessibleAt(6, 7)}
    for name in ("Barbarian STR", "Human total", "STR", "DEX"):
        check(name, cells.get(name) or found[name])
    # Still answering.
    if found["STR"].queryText().getText(0, -1) != "12 34":
        fail("the program stopped answering")
    print("text queries: every boundary answered as expected")


main()
