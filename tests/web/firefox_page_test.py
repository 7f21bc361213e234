#!/usr/bin/python3
"""The calculator's page in headless Firefox ESR, driven through WebDriver BiDi as a user drives
it, so that a second engine runs what Chromium's tests run: the sheet SUM writes, the keys (the
tab order and its wrap, SUM by Enter and Space, the table by F6, the arrows, Home and End) and
the modal error box.

    /usr/bin/python3 firefox_page_test.py PAGE.html
"""

import sys
import time

from bidi import BiDiError, Firefox, Key
from page_fixture import Failure, check, description, focused, open_page, page_url, sheet, text

LIME, WHITE = "rgb(0, 255, 0)", "rgb(255, 255, 255)"


def by_tab(controls):
    """The controls Tab reaches, in the order it reaches them."""
    return [c["name"] for c in sorted(controls, key=lambda c: c["tab"]) if c["tab"] >= 0]


def grid(controls):
    """The sheet's cells and totals as rows of names, top to bottom and left to right, as the
    description places them."""
    cells = [c for c in controls if c["look"] in ("cell", "total")]
    tops = sorted({c["top"] for c in cells})
    return [[c["name"] for c in sorted(cells, key=lambda c: c["left"]) if c["top"] == top]
            for top in tops]


def entries(controls):
    return [name for name in by_tab(controls) if name.endswith("Edt")]


def give(firefox, name, value):
    """Focuses an entry, and replaces its text with `value` typed a key at a time."""
    firefox.evaluate(f"document.getElementById({name!r}).focus()")
    firefox.keys(Key.END, *[Key.BACKSPACE] * len(text(firefox, name)), *value)
    check(text(firefox, name) == value, f"{name} holds {text(firefox, name)!r}, not {value!r}")


def fill(firefox, controls, values):
    for name, value in zip(entries(controls), values):
        give(firefox, name, value)


def settle(firefox):
    """Waits for a frame, so that what an input queued (a dialog's close event) has run."""
    firefox.evaluate("new Promise((done) => requestAnimationFrame(() => done(0)))")


def press(firefox, *keys):
    firefox.keys(*keys)
    settle(firefox)


def click(firefox, selector):
    firefox.click(selector)
    settle(firefox)


def totals(controls, shown):
    """The totals of `shown` (a sheet), top to bottom, as numbers."""
    return [(row[-1], int(shown[row[-1]][0])) for row in grid(controls)]


def lime_is_first_cheapest(controls, shown):
    named = totals(controls, shown)
    cheapest = next(name for name, total in named if total == min(t for _, t in named))
    for name, (_, background) in shown.items():
        wanted = LIME if name == cheapest else WHITE
        check(background == wanted, f"{name} is {background}; {cheapest} alone should be lime, "
                                    f"the totals being {named}")
    return cheapest


def sum_of_twos(firefox, controls):
    """The sheet at start is the description's, white; SUM with every entry 2 writes it back
    (each race's cost of one point), the first cheapest total lime and the rest white."""
    first = sheet(firefox, controls)
    for control in controls:
        if control["name"] in first:
            check(first[control["name"]] == [control["text"], WHITE],
                  f"{control['name']} is {first[control['name']]} at start, not "
                  f"{control['text']!r} on white")
    fill(firefox, controls, ["2"] * 6)
    click(firefox, "#SumBtn")
    twos = sheet(firefox, controls)
    for name, (number, _) in twos.items():
        check(number == first[name][0], f"{name} is {number} with every entry 2, "
                                        f"{first[name][0]} at start")
    lime_is_first_cheapest(controls, twos)


def sum_of_others(firefox, controls):
    """Entries 3 to 8 give another sheet, each total the sum of its row's cells as shown."""
    first = sheet(firefox, controls)
    fill(firefox, controls, ["3", "4", "5", "6", "7", "8"])
    click(firefox, "#SumBtn")
    shown = sheet(firefox, controls)
    changed = [name for name in shown if shown[name][0] != first[name][0]]
    check(len(changed) == len(shown), f"with 3 to 8 only {len(changed)} of {len(shown)} numbers "
                                      f"differ from the start's")
    for row in grid(controls):
        cells = [int(shown[name][0]) for name in row[:-1]]
        check(int(shown[row[-1]][0]) == sum(cells),
              f"{row[-1]} is {shown[row[-1]][0]}, its row's cells {cells} sum to {sum(cells)}")
    lime_is_first_cheapest(controls, shown)


def tab_order(firefox, controls):
    """STR has the focus at start with its text selected; Tab goes through the order and round
    to STR, each entry's text selected; Shift+Tab goes back through it, round to SUM."""
    order = by_tab(controls)
    check(focused(firefox) == order[0], f"{focused(firefox)!r} has the focus at start")
    for expected in order[1:] + order[:1]:
        press(firefox, Key.TAB)
        check(focused(firefox) == expected, f"Tab went to {focused(firefox)!r}, not {expected}")
        if expected.endswith("Edt"):
            selected = firefox.evaluate("[document.activeElement.selectionStart, "
                                        "document.activeElement.selectionEnd]")
            check(selected == [0, 1], f"{expected}'s selection is {selected}, not its text")
    for expected in list(reversed(order)) + order[-1:]:
        firefox.chord(Key.SHIFT, Key.TAB)
        check(focused(firefox) == expected, f"Shift+Tab went to {focused(firefox)!r}, "
                                            f"not {expected}")


def sum_by_keys(firefox, controls):
    """Enter on SUM presses it, Space does too; Enter in an entry does nothing."""
    first = sheet(firefox, controls)
    fill(firefox, controls, ["5"] * 6)
    firefox.evaluate("document.getElementById('SumBtn').focus()")
    press(firefox, Key.RETURN)
    fives = sheet(firefox, controls)
    check(fives != first, "Enter on SUM changed nothing")
    fill(firefox, controls, ["2"] * 6)
    press(firefox, Key.RETURN)
    check(sheet(firefox, controls) == fives, "Enter in CHA changed the sheet")
    check(focused(firefox) == "ChaEdt", f"Enter in CHA moved the focus to {focused(firefox)!r}")
    press(firefox, Key.TAB, Key.SPACE)
    check(focused(firefox) == "SumBtn", f"Tab from CHA went to {focused(firefox)!r}")
    twos = sheet(firefox, controls)
    check([twos[name][0] for name in twos] == [first[name][0] for name in first],
          "Space on SUM did not give the sheet of twos")


def table_keys(firefox, controls):
    """F6 goes into the table (its first cell at first, then where it left it, the lime total
    after a SUM) and back; the arrows, Home and End move by the grid and stop at its edges;
    Escape goes back to the entry F6 left; the page keeps all these keys from Firefox."""
    rows = grid(controls)
    # Beside the page's own listener, after it, and so still called when it stops the key.
    firefox.evaluate("window.unhandled = []; document.addEventListener('keydown', (e) => "
                     "e.defaultPrevented || unhandled.push(e.key), true)")
    press(firefox, Key.F6)
    check(firefox.evaluate("unhandled") == [], "the page left F6 to Firefox")
    check(focused(firefox) == rows[0][0], f"F6 before any SUM went to {focused(firefox)!r}")
    press(firefox, Key.RIGHT, Key.F6)
    check(focused(firefox) == "StrEdt", f"F6 from the table went to {focused(firefox)!r}")
    press(firefox, Key.F6)
    check(focused(firefox) == rows[0][1], f"F6 went to {focused(firefox)!r}, not back to "
                                          f"{rows[0][1]} where it left the table")
    press(firefox, Key.ESCAPE)
    check(focused(firefox) == "StrEdt", f"Escape from the table went to {focused(firefox)!r}")
    fill(firefox, controls, ["2"] * 6)
    click(firefox, "#SumBtn")
    lime = lime_is_first_cheapest(controls, sheet(firefox, controls))
    firefox.evaluate("document.getElementById('DexEdt').focus(); unhandled.length = 0")
    press(firefox, Key.F6)
    check(focused(firefox) == lime, f"F6 after SUM went to {focused(firefox)!r}, not {lime}")
    row = next(i for i, names in enumerate(rows) if lime in names)
    up = max(row - 1, 0)
    moves = [(Key.UP, "Up", rows[up][-1]), (Key.HOME, "Home", rows[up][0]),
             (Key.LEFT, "Left", rows[up][0]), (Key.RIGHT, "Right", rows[up][1]),
             (Key.END, "End", rows[up][-1]), (Key.RIGHT, "Right", rows[up][-1])]
    moves += [(Key.DOWN, "Down", rows[min(up + n, len(rows) - 1)][-1]) for n in (1, 2)]
    moves += [(Key.DOWN, "Down", rows[-1][-1])] * 2 + [(Key.UP, "Up", rows[-2][-1])]
    for key, name, expected in moves:
        press(firefox, key)
        check(focused(firefox) == expected, f"{name} went to {focused(firefox)!r}, "
                                            f"not {expected}")
    press(firefox, Key.ESCAPE)
    check(focused(firefox) == "DexEdt", f"Escape went to {focused(firefox)!r}, not DexEdt")
    left = firefox.evaluate("unhandled")
    check(left == [], f"the page left these keys in the table to Firefox: {left}")


def error_box(firefox, controls):
    """A number that is none opens the modal box with its message, full stop and all, one OK
    and the focus on it; a click on SUM behind it reaches nothing and changes nothing; OK
    closes it and gives the focus back to SUM."""
    fill(firefox, controls, ["3", "x", "1", "1", "1", "1"])
    firefox.evaluate("document.getElementById('SumBtn').focus()")
    press(firefox, Key.RETURN)
    state = """(() => { const box = document.getElementById('error-box');
        return {open: box.open, modal: box.matches(':modal'),
            text: document.getElementById('error-text').textContent,
            buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
            focused: document.activeElement.id,
            inside: box.contains(document.activeElement)}; })()"""
    box = firefox.evaluate(state)
    check(box["open"] and box["modal"], f"no modal box after SUM with an 'x': {box}")
    check(box["text"] == "'x' is not a valid integer value.", f"the box says {box['text']!r}")
    check(box["buttons"] == ["OK"], f"the box's buttons are {box['buttons']}")
    check(box["focused"] == "error-ok", f"{box['focused']!r} has the focus in the box")
    before = sheet(firefox, controls)
    firefox.evaluate("window.reached = 0; document.getElementById('SumBtn')"
                     ".addEventListener('click', () => reached++)")
    click(firefox, "#SumBtn")
    check(firefox.evaluate("reached") == 0, "a click on SUM behind the box reached SUM")
    check(sheet(firefox, controls) == before, "a click on SUM behind the box changed the sheet")
    # Both engines give the focus to the box itself on a click on its backdrop; it stays in it.
    after = firefox.evaluate(state)
    check(after["inside"] and {**after, "focused": ""} == {**box, "focused": ""},
          f"a click behind the box left it {after}")
    click(firefox, "#error-ok")
    check(not firefox.evaluate("document.getElementById('error-box').open"), "OK left it open")
    check(focused(firefox) == "SumBtn", f"{focused(firefox)!r} has the focus after OK")


CASES = [sum_of_twos, sum_of_others, tab_order, sum_by_keys, table_keys, error_box]


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PAGE.html")
    controls, failed, started = description(), [], time.monotonic()
    with Firefox() as firefox:
        for case in CASES:
            try:
                open_page(firefox, page_url(sys.argv[1]))
                check(firefox.evaluate("document.hasFocus()"),
                      "the page has not the keyboard: an earlier case lost it to Firefox")
                case(firefox, controls)
                print(f"ok: {case.__name__}")
            except (Failure, BiDiError) as failure:
                failed.append(case.__name__)
                print(f"FAILED: {case.__name__}: {failure}")
    print(f"{len(CASES) - len(failed)} of {len(CASES)} cases held in Firefox "
          f"({time.monotonic() - started:.1f} s)" +
          (f"; failed: {', '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
