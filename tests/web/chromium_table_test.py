"""The sheet on the page as a table, in headless Chromium through the DevTools protocol: the
context menu by mouse and keys with Copy and Copy Table, Ctrl+Shift+C, what is announced, a cut
number's tooltip, the table's keyboard (F6, the arrows, Home, End, Escape) with its frame, and
what the accessibility tree says of it all.

    chromium_table_test.py PAGE.html
"""

import sys

import devtools
from page_fixture import announced, center, check, focused, run_cases, set_entries, text


def clipboard(browser):
    return browser.evaluate("navigator.clipboard.readText()")


def menu(browser):
    return browser.evaluate("""[...document.querySelectorAll('#menu [role=menuitem]')].map((e) =>
        [e.firstChild.textContent, e.querySelector('.shortcut') ?
         e.querySelector('.shortcut').textContent : '', e.getAttribute('aria-keyshortcuts')])""")


def context_menu(browser, controls, page):
    """A right click on a cell, or Shift+F10 or the menu key on the focused cell, opens Copy and
    Copy Table (Ctrl+Shift+C beside it); Copy puts the number on the clipboard and says so, as
    Copy Table does the whole sheet; Escape closes the menu where it was opened."""
    expected = [["Copy", "", None], ["Copy Table", "Ctrl+Shift+C", "Control+Shift+C"]]
    x, y = center(browser, "#TrollSumLbl")
    browser.click(x, y, button="right")
    check(menu(browser) == expected, f"the cell's menu: {menu(browser)}")
    browser.press("Enter")
    check(clipboard(browser) == text(browser, "TrollSumLbl"), f"Copy gave {clipboard(browser)!r}")
    check(announced(browser)[:1] == [f"Copied {text(browser, 'TrollSumLbl')}"],
          f"announced: {announced(browser)}")
    for opening in ("Shift+F10", "ContextMenu"):
        browser.evaluate("document.getElementById('StrEdt').focus()")
        browser.press("F6")  # into the table, at its first cell
        cell = focused(browser)
        browser.press(opening)
        check(menu(browser) == expected, f"{opening} opened {menu(browser)}")
        browser.press("Escape")
        check(menu(browser) == [] and focused(browser) == cell,
              f"Escape left the menu {menu(browser)} with {focused(browser)!r} focused")
        browser.press("F6")
        check(focused(browser) == "StrEdt", f"F6 from the table went to {focused(browser)!r}")
    browser.press("Shift+F10")
    check(menu(browser) == [], "an entry opened the cells' menu")
    browser.press("Escape")
    rows = ["\t".join(["", "STR", "DEX", "CON", "WIS", "INT", "CHA", "Total"])]
    browser.evaluate("document.getElementById('StrEdt').focus()")
    browser.press("Ctrl+Shift+C")
    table = clipboard(browser).split("\n")
    check(table[0].split("\t")[1:] == rows[0].split("\t")[1:], f"Copy Table's header: {table[0]!r}")
    check(table[1].split("\t")[0] == "Barbarian" and len(table) >= 9,
          f"Copy Table's rows: {table}")
    check(announced(browser)[:1] == ["Copied the table"], f"announced: {announced(browser)}")


def cut_number(browser, controls, page):
    """A number wider than its cell shows whole in the cell's tooltip when the mouse comes to
    it; one that fits has none."""
    set_entries(browser, ["2147483647", "1", "1", "1", "1", "1"])
    browser.evaluate("document.getElementById('SumBtn').click()")
    for name in ("BarbarianStrLbl", "BarbarianDexLbl"):  # the mouse over each, as a user's
        x, y = center(browser, f"#{name}")
        browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
    cells = browser.evaluate("""Object.fromEntries(['BarbarianStrLbl', 'BarbarianDexLbl'].map((name) => {
        const e = document.getElementById(name);
        return [name, [e.textContent, e.getAttribute('title'), e.scrollWidth > e.clientWidth]]; }))""")
    number, tooltip, cut = cells["BarbarianStrLbl"]
    check(cut and tooltip == number, f"Barbarian STR {number!r} (cut: {cut}) has the tooltip "
                                     f"{tooltip!r}")
    check(cells["BarbarianDexLbl"][1] is None, f"Barbarian DEX: {cells['BarbarianDexLbl']}")
    # The keyboard gets it too, under the cell it is on, and loses it on a cell that fits.
    browser.evaluate("document.getElementById('StrEdt').focus()")
    browser.press("F6")  # the cheapest total, Gnome's
    browser.press("Ctrl+Home")
    shown = browser.evaluate("""(() => { const tip = document.getElementById('tooltip');
        const cell = document.activeElement.getBoundingClientRect(), box = tip.getBoundingClientRect();
        return [document.activeElement.id, tip.hidden, tip.textContent,
                Math.abs(box.left - cell.left) < 1 && box.top >= cell.bottom]; })()""")
    check(shown == ["BarbarianStrLbl", False, number, True], f"the keyboard's tooltip: {shown}")
    browser.press("ArrowRight")
    check(browser.evaluate("document.getElementById('tooltip').hidden"),
          "the tooltip stays on a cell whose number fits")


def table_keys(browser, controls, page):
    """F6 from an entry goes to the cheapest total after SUM and says the column, the arrows,
    Home and End move within the table with a two-pixel frame on the cell, Escape goes back to
    the entry, Tab from a cell goes on from it."""
    set_entries(browser, ["2"] * 6)
    browser.evaluate("document.getElementById('SumBtn').click(); "
                     "document.getElementById('DexEdt').focus()")
    browser.press("F6")
    check(focused(browser) == "HumanSumLbl", f"F6 went to {focused(browser)!r}")
    check(announced(browser)[:1] == ["Total column"], f"announced: {announced(browser)}")
    frame = browser.evaluate("getComputedStyle(document.activeElement).outlineWidth")
    check(frame == "2px", f"the focused cell's frame is {frame}")
    for key, expected in [("ArrowUp", "HobbitSumLbl"), ("Home", "HobbitStrLbl"),
                          ("ArrowLeft", "HobbitStrLbl"), ("ArrowRight", "HobbitDexLbl"),
                          ("End", "HobbitSumLbl"), ("Ctrl+Home", "BarbarianStrLbl"),
                          ("Ctrl+End", "TrollSumLbl"), ("ArrowDown", "TrollSumLbl")]:
        browser.press(key)
        check(focused(browser) == expected, f"{key} went to {focused(browser)!r}, not {expected}")
    browser.press("Escape")
    check(focused(browser) == "DexEdt", f"Escape went to {focused(browser)!r}")
    browser.press("F6")
    browser.press("Tab")
    check(focused(browser) == "ConEdt", f"Tab from the table went to {focused(browser)!r}")


def accessibility(browser, controls, page):
    """Chromium's accessibility tree has the sheet as a grid: a row of column headers (the
    entries' names, and Total), then a row per race headed by its name, with its cells; the
    entries named by their columns; after SUM the cheapest total alone selected and described,
    and the announcement in a polite live region, with how to reach the table the first time."""
    set_entries(browser, ["2"] * 6)
    browser.evaluate("document.getElementById('SumBtn').click()")
    nodes = browser.accessibility_tree()
    by_id = {node["nodeId"]: node for node in nodes}
    value = lambda node, field: node.get(field, {}).get("value")
    grids = [node for node in nodes if value(node, "role") == "grid"]
    check(len(grids) == 1, f"{len(grids)} grids in the tree")
    rows = [by_id[child] for child in grids[0].get("childIds", [])
            if value(by_id[child], "role") == "row"]
    check(len(rows) == 9, f"the grid has {len(rows)} rows")

    def cells(row):
        return [(value(by_id[child], "role"), value(by_id[child], "name"))
                for child in row.get("childIds", []) if value(by_id[child], "role") != "none"]

    headers = [name for role, name in cells(rows[0]) if role == "columnheader" and name]
    check(headers == ["STR", "DEX", "CON", "WIS", "INT", "CHA", "Total"], f"headers: {headers}")
    barbarian = cells(rows[1])
    check(barbarian[0] == ("rowheader", "Barbarian") and len(barbarian) == 8 and
          all(role == "gridcell" for role, _ in barbarian[1:]), f"Barbarian's row: {barbarian}")
    half_elf = cells(rows[5])[0]
    check(half_elf == ("rowheader", "Half elf"), f"the Half-elf row's header: {half_elf}")
    selected = [node for node in nodes if any(
        prop["name"] == "selected" and prop["value"]["value"] for prop in node.get("properties", []))]
    check([value(node, "name") for node in selected] == ["62"] and
          value(selected[0], "description") == "Cheapest", f"selected: {selected}")
    entries = [value(node, "name") for node in nodes if value(node, "role") == "textbox"]
    check(entries == ["STR", "DEX", "CON", "WIS", "INT", "CHA"], f"the entries: {entries}")

    def live_regions_say():
        nodes = browser.accessibility_tree()
        by_id = {node["nodeId"]: node for node in nodes}
        live = [node for node in nodes if value(node, "role") == "status"]
        return [value(by_id[child], "name") for node in live for child in node.get("childIds", [])]

    # The first result says how the keyboard reaches the table; a later one comes alone.
    said = live_regions_say()
    check("Cheapest Human, 62. F6 moves into the table and back" in said,
          f"the live regions say {said}")
    browser.evaluate("document.getElementById('SumBtn').click()")
    said = live_regions_say()
    check("Cheapest Human, 62" in said and not any("F6" in text for text in said if text),
          f"after a second SUM the live regions say {said}")


CASES = [context_menu, cut_number, table_keys, accessibility]


def main():
    with devtools.Browser() as browser:
        browser.send("Browser.grantPermissions", {"permissions": [
            "clipboardReadWrite", "clipboardSanitizedWrite"]}, browser=True)
        return run_cases(browser, sys.argv[1], CASES, (devtools.DevToolsError,))


if __name__ == "__main__":
    sys.exit(main())
