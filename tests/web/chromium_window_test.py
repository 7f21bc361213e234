"""The calculator's window on its page in headless Chromium, driven through the DevTools
protocol as a user drives it: the controls where the window's description puts them, the
start-up focus, the tab order and its wrap, SUM by mouse and keys, and the error box.

    chromium_window_test.py PAGE.html
"""

import pathlib
import shutil
import sys
import tempfile

import devtools
from page_fixture import (center, check, focused, open_page, run_cases, set_entries, sheet,
                          text)

ENTRIES = ["StrEdt", "DexEdt", "ConEdt", "WisEdt", "IntEdt", "ChaEdt"]  # in the tab order


def places(browser, controls, page):
    """Every control at its designed place and size (96-dpi pixels are CSS pixels), with its
    text, its kind of element and its look."""
    seen = browser.evaluate("""(() => {
        const form = document.getElementById('form').getBoundingClientRect();
        return Object.fromEntries([...document.querySelectorAll('#form [id]')].map((e) => {
            const r = e.getBoundingClientRect(), s = getComputedStyle(e);
            return [e.id, {left: r.left - form.left, top: r.top - form.top, width: r.width,
                height: r.height, tag: e.tagName, text: e.tagName === 'INPUT' ? e.value :
                (e.querySelector('[aria-hidden=true]') || e).textContent,  // what the eye sees
                weight: s.fontWeight, align: s.textAlign,
                background: s.backgroundColor, size: s.fontSize}];
        })); })()""")
    tags = {"entry": "INPUT", "button": "BUTTON"}
    for control in controls:
        name, look = control["name"], control["look"]
        element = seen.get(name)
        check(element is not None, f"{name} is not on the page")
        check(element["tag"] == tags.get(look, "DIV"), f"{name} is a {element['tag']}")
        check(element["text"] == control["text"], f"{name} shows {element['text']!r}")
        check(element["size"] == "11px", f"{name}'s font is {element['size']}")
        right = control["left"] + control["width"]
        if look == "column_header":  # sized to its text, its left edge fixed
            check(element["left"] == control["left"], f"{name} starts at {element['left']}")
        elif look == "row_header":  # widened to the left where a wider font needs it
            check(element["left"] + element["width"] == right and element["left"] <= control["left"],
                  f"{name} spans {element['left']}..{element['left'] + element['width']}")
        else:
            check((element["left"], element["width"]) == (control["left"], control["width"]),
                  f"{name} at x {element['left']}, {element['width']} wide")
        check((element["top"], element["height"]) == (control["top"], control["height"]),
              f"{name} at y {element['top']}, {element['height']} high")
        if look in ("column_header", "row_header"):
            check(element["weight"] == "700", f"{name} is not bold")
            check(element["align"] == ("right" if look == "row_header" else "left"),
                  f"{name} is aligned {element['align']}")
        if look in ("cell", "total"):  # opaque, white, centred
            check(element["background"] == "rgb(255, 255, 255)" and element["align"] == "center",
                  f"{name} is {element['background']}, aligned {element['align']}")


def start(browser, controls, page):
    """STR has the focus with its "1" selected; the page bears the window's caption."""
    check(focused(browser) == "StrEdt", f"{focused(browser)!r} has the focus at start")
    selected = browser.evaluate("[document.activeElement.selectionStart, "
                                "document.activeElement.selectionEnd]")
    check(selected == [0, 1], f"STR's selection at start is {selected}")
    check(browser.evaluate("document.title") == "Korvane Calculator", "the page's title")


def tab_order(browser, controls, page):
    """Tab goes STR, DEX, CON, WIS, INT, CHA, SUM and round to STR; Shift+Tab goes back."""
    order = ENTRIES + ["SumBtn"]
    for expected in order[1:] + order[:1]:
        browser.press("Tab")
        check(focused(browser) == expected, f"Tab went to {focused(browser)!r}, not {expected}")
        if expected in ENTRIES:  # reached by the keyboard: its text selected
            check(browser.evaluate("document.activeElement.selectionEnd") == 1,
                  f"{expected}'s text is not selected")
    browser.press("Shift+Tab")
    check(focused(browser) == "SumBtn", f"Shift+Tab from STR went to {focused(browser)!r}")


def sum_by_keys(browser, controls, page):
    """With every entry 2 the sheet shows each race's cost of one point, as at start, and the
    first smallest total turns lime; Enter and Space on SUM press it; Enter and Escape in an
    entry do nothing."""
    first = sheet(browser, controls)
    set_entries(browser, ["5"] * 6)
    browser.evaluate("document.getElementById('SumBtn').focus()")
    browser.press("Enter")
    fives = sheet(browser, controls)
    check(fives != first, "Enter on SUM changed nothing")
    set_entries(browser, ["2"] * 6)
    browser.evaluate("document.getElementById('StrEdt').focus()")
    for key in ("Enter", "Escape"):
        browser.press(key)
        check(sheet(browser, controls) == fives, f"{key} in an entry changed the sheet")
        check(focused(browser) == "StrEdt", f"{key} in an entry moved the focus")
    browser.evaluate("document.getElementById('SumBtn').focus()")
    browser.press("Space")
    twos = sheet(browser, controls)
    totals = {name: int(value[0]) for name, value in twos.items() if name.endswith("SumLbl")}
    cheapest = next(name for name in totals if totals[name] == min(totals.values()))
    for name, (number, background) in twos.items():
        check(number == first[name][0], f"{name} is {number} with every entry 2, "
                                        f"{first[name][0]} at start")
        colour = "rgb(0, 255, 0)" if name == cheapest else "rgb(255, 255, 255)"
        check(background == colour, f"{name} is {background}")


def error_box(browser, controls, page):
    """A number that is none stops SUM where it stands and says so in a modal box: the
    program's title, the stop icon, the message with its full stop, one OK; behind it the sheet
    as far as it was written; OK gives the focus back to SUM."""
    before = sheet(browser, controls)
    set_entries(browser, ["3", "x", "1", "1", "1", "1"])
    browser.evaluate("document.getElementById('SumBtn').focus()")
    browser.press("Enter")
    box = browser.evaluate("""(() => { const box = document.getElementById('error-box');
        return {open: box.open, modal: box.matches(':modal'),
            title: document.getElementById('error-title').textContent,
            text: document.getElementById('error-text').textContent,
            buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
            icon: box.querySelectorAll('svg').length, focused: document.activeElement.id}; })()""")
    check(box["open"] and box["modal"], f"no modal box: {box}")
    check(box["text"] == "'x' is not a valid integer value.", f"the box says {box['text']!r}")
    check(box["title"] == "korvane", f"the box's title is {box['title']!r}")
    check(box["buttons"] == ["OK"] and box["icon"] == 1, f"the box's buttons and icon: {box}")
    check(box["focused"] == "error-ok", f"{box['focused']!r} has the focus in the box")
    after = sheet(browser, controls)
    changed = sorted(name for name in after if after[name] != before[name])
    check(changed == ["BarbarianStrLbl"], f"behind the box, these changed: {changed}")
    # Nothing behind the box takes a click or the keyboard.
    x, y = center(browser, "#SumBtn")
    browser.click(x, y)
    check(focused(browser) == "error-ok", f"a click behind the box moved the focus to "
                                          f"{focused(browser)!r}")
    browser.press("Tab")
    check(sheet(browser, controls) == after, "SUM behind the box ran")
    browser.press("Enter")
    check(not browser.evaluate("document.getElementById('error-box').open"), "the box stays")
    check(focused(browser) == "SumBtn", f"{focused(browser)!r} has the focus after OK")


def long_message(browser, controls, page):
    """A message too long for the box is shown on one line, cut in the middle, the whole of it
    under "Show details"; one that fits is whole, with no details."""
    for typed, cut in (("abc", False), ("7x" * 3000, True)):
        browser.evaluate(f"document.getElementById('StrEdt').value = {typed!r}; "
                         "document.getElementById('SumBtn').click()")
        box = browser.evaluate("""({text: document.getElementById('error-text').textContent,
            details: !document.getElementById('error-details').hidden,
            whole: document.getElementById('error-whole').textContent,
            width: document.getElementById('error-box').getBoundingClientRect().width,
            room: innerWidth})""")
        message = f"'{typed}' is not a valid integer value."
        if cut:
            check("\u2026" in box["text"] and len(box["text"]) < 200 and box["details"] and
                  box["whole"] == message, f"the box of a long entry: {box['text'][:80]!r}...")
        else:
            check(box["text"] == message and not box["details"], f"the box says {box}")
        check(box["width"] <= box["room"] * 0.6, f"the box is {box['width']} wide")
        browser.press("Escape")


def title_from_file_name(browser, controls, page):
    """The box's title follows the page's file name, as the program's follows its own."""
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / "RECHNER.Neu.html"
        shutil.copy(page, copy)
        open_page(browser, copy.as_uri())
        set_entries(browser, ["", "1", "1", "1", "1", "1"])
        browser.evaluate("document.getElementById('SumBtn').click()")
        title = browser.evaluate("document.getElementById('error-title').textContent")
        check(title == "Rechner", f"the box of RECHNER.Neu.html is titled {title!r}")
        check(text(browser, "error-text") == "'' is not a valid integer value.",
              f"the box says {text(browser, 'error-text')!r}")


CASES = [places, start, tab_order, sum_by_keys, error_box, long_message,
         title_from_file_name]


def main():
    with devtools.Browser() as browser:
        return run_cases(browser, sys.argv[1], CASES, (devtools.DevToolsError,))


if __name__ == "__main__":
    sys.exit(main())
