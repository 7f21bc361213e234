"""Uses the running calculator over the accessibility bus (AT-SPI) as a screen reader does:
finds its window, types into the entries, presses SUM, reads every cell and total through the
text interface and listens to the events a screen reader follows. Exits 1 on the first
difference from the expected sheet, which is computed here independently."""
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# Named as said: no colon, no hyphen ("Half-elf:" is named "Half elf").
RACES = ["Barbarian", "Dwarf", "Elf", "Gnome", "Half elf", "Hobbit", "Human", "Troll"]
ATTRIBUTES = ["STR", "DEX", "CON", "INT", "WIS", "CHA"]  # the order the costs are listed in
SCREEN_ATTRIBUTES = ["STR", "DEX", "CON", "WIS", "INT", "CHA"]
COSTS = [
    [5, 8, 7, 18, 18, 10],
    [5, 14, 5, 13, 18, 10],
    [13, 10, 20, 7, 5, 10],
    [20, 7, 20, 5, 5, 10],
    [12, 10, 15, 11, 6, 10],
    [18, 3, 15, 11, 10, 10],
    [11, 8, 13, 14, 6, 10],
    [4, 14, 4, 20, 20, 10],
]
# A button's role is AT-SPI's push button (43) on every Qt; the client's own library names it:
# at-spi2-core 2.46 (Debian 12, with Qt 6.4) "push button", 2.56 (Debian 13, with Qt 6.8)
# "button", as Orca 48 says too.
BUTTON = Atspi.role_get_name(Atspi.Role(pyatspi.ROLE_PUSH_BUTTON))
if BUTTON not in ("push button", "button"):
    print(f"FAIL: this at-spi2-core names a push button {BUTTON!r}", file=sys.stderr)
    sys.exit(1)
TEXT_CHANGED = "object:text-changed"
DESCRIPTION_CHANGED = "object:property-change:accessible-description"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wrap(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def sheet_after_sum(entries):
    """Cell and total texts by cell (cell_key), and the cheapest race, for decimal entries."""
    texts = {}
    totals = []
    for race, costs in zip(RACES, COSTS):
        cells = [wrap((entries[a] - 1) * cost) for a, cost in zip(ATTRIBUTES, costs)]
        for attribute, cell in zip(ATTRIBUTES, cells):
            texts[f"{race} {attribute}"] = str(cell)
        totals.append(wrap(sum(cells)))
        texts[f"{race} total"] = str(totals[-1])
    return texts, RACES[totals.index(min(totals))]


def initial_sheet():
    texts = {}
    for race, costs in zip(RACES, COSTS):
        for attribute, cost in zip(ATTRIBUTES, costs):
            texts[f"{race} {attribute}"] = str(cost)
        texts[f"{race} total"] = str(sum(costs))
    return texts


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def find_application():
    found = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "korvane"]
    if len(found) > 1:
        # A screen reader's list of applications would show the others as ghosts.
        fail(f"korvane is on the accessibility bus {len(found)} times, from toolkits "
             f"{[a.toolkitName for a in found]}")
    return found[0] if found else []


def find_window(name, role, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for window in find_application():
            if window is not None and window.name == name and window.getRoleName() == role:
                return window
        time.sleep(0.1)
    fail(f"no {role} named {name!r} on the accessibility bus")


def cell_key(cell):
    """A cell as this test knows it, by its place: "Half elf CHA", "Hobbit total", or the race
    for a row's first cell. The program names every cell of a row by its race alone."""
    table = cell.parent.queryTable()
    index = cell.getIndexInParent()
    row, column = table.getRowAtIndex(index), table.getColumnAtIndex(index)
    header = table.getColumnHeader(column)
    if header is None:
        return RACES[row]
    return f"{RACES[row]} {'total' if header.name == 'Total' else header.name}"


def controls(window):
    found = {}
    for accessible in descendants(window):
        role = accessible.getRoleName()
        if role == "table cell":
            found[cell_key(accessible)] = accessible
        elif role in ("label", "text", BUTTON):
            # A header and the entry below it share a name: the name finds the entry.
            before = found.get(accessible.name)
            if before is None or (before.getRoleName() == "label" and role != "label"):
                found[accessible.name] = accessible
    return found


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def expect_tree(window):
    """The window holds its client area and no hidden scroll bars; the client area lists its
    controls, the table's column headers and the table, which stands in place of its cells, in
    screen order; the table's first column is the races, cells that head their rows, with no
    column header,
    then the attributes in screen order and "Total"; its children are its cells row by row, and
    each knows its row and column; the numbers can take the focus (F6) and name their race as
    their row header."""
    children = list(window)
    if [c.getRoleName() for c in children] != ["filler"]:
        fail(f"the window holds {[(c.getRoleName(), extents(c)) for c in children]}")
    client = children[0]
    listed = [(c.getRoleName(), c.name) for c in client]
    screen = ["label"] * 6 + ["table column header"] + ["text"] * 6 + [BUTTON] + ["table"]
    # Headers named without the colon their captions show.
    names = [*SCREEN_ATTRIBUTES, "Total", *SCREEN_ATTRIBUTES, "SUM", ""]
    if listed != list(zip(screen, names)):
        fail(f"the client area lists {listed}")
    places = [extents(c)[:2] for c in client]
    if places != sorted(places, key=lambda p: (p[1], p[0])):
        fail(f"the client area is not in screen order: {places}")
    for index, accessible in enumerate(client):
        if accessible.getIndexInParent() != index or accessible.parent != client:
            fail(f"{accessible.name!r} is not child {index} of the client area")
    for accessible in descendants(window):
        if accessible.getState().contains(pyatspi.STATE_SHOWING) and 0 in extents(accessible)[2:]:
            fail(f"{accessible.getRoleName()} {accessible.name!r} has no size")

    table = client[len(names) - 1]
    grid = table.queryTable()
    columns = [None, *SCREEN_ATTRIBUTES, "Total"]
    if table.childCount != len(RACES) * len(columns):
        fail(f"the table has {table.childCount} children")
    if (grid.nRows, grid.nColumns) != (len(RACES), len(columns)):
        fail(f"the table is {grid.nRows} x {grid.nColumns}")
    rows = [grid.getRowHeader(r).name for r in range(grid.nRows)]
    if rows != RACES:
        fail(f"row headers {rows}")
    heads = [grid.getColumnHeader(c) for c in range(grid.nColumns)]
    heads = [None if h is None else h.name for h in heads]
    if heads != columns:
        fail(f"column headers {heads}")
    for r, race in enumerate(RACES):
        for c, column in enumerate(columns):
            cell = grid.getAccessibleAt(r, c)
            # Named by its race alone, a number as its row's header is.
            want = (race, "table cell", column is not None)
            index = cell.getIndexInParent()
            got = (cell.name, cell.getRoleName(), cell.getState().contains(pyatspi.STATE_FOCUSABLE))
            if got != want or \
                    index != r * grid.nColumns + c or grid.getIndexAt(r, c) != index or \
                    tuple(grid.getRowColumnExtentsAtIndex(index)) != (True, r, c, 1, 1, False) or \
                    (grid.getRowAtIndex(index), grid.getColumnAtIndex(index)) != (r, c) or \
                    table[index] != cell:
                fail(f"cell {r}, {c}: {got} at index {index}")
            # Qt 6.8's bridge has a table cell interface (Qt 6.4's has none): each cell's place
            # and row header through it too.
            if "TableCell" not in pyatspi.listInterfaces(cell):
                continue
            place = cell.queryTableCell()
            # Its position: whether it has one, then its row and column.
            if tuple(place.position)[-2:] != (r, c) or \
                    [h.name for h in place.rowHeaderCells] != [race]:
                fail(f"cell {r}, {c}: at {tuple(place.position)}, row headers "
                     f"{[h.name for h in place.rowHeaderCells]}")


def read_sheet(found):
    """Texts and descriptions of the 56 numbers, as the text interface gives them."""
    texts, descriptions = {}, {}
    for name in initial_sheet():
        label = found.get(name)
        if label is None:
            fail(f"no label named {name!r}")
        if label.getRoleName() != "table cell":
            fail(f"{name!r} is a {label.getRoleName()}, not a table cell")
        text = label.queryText()
        texts[name] = text.getText(0, text.characterCount)
        descriptions[name] = label.description
    return texts, descriptions


def expect_sheet(found, expected, cheapest, when):
    texts, descriptions = read_sheet(found)
    for name, text in expected.items():
        if texts[name] != text:
            fail(f"{when}: {name!r} reads {texts[name]!r}, expected {text!r}")
    described = [name for name, description in descriptions.items() if description]
    wanted = [f"{cheapest} total"] if cheapest else []
    if described != wanted or any(descriptions[name] != "Cheapest" for name in described):
        fail(f"{when}: described as cheapest: {described}, expected {wanted}")
    # The lime total alone is selected, and it alone selectable: a screen reader says "not
    # selected" of a selectable cell that is not.
    states = {name: found[name].getState() for name in texts}
    selected = [name for name, state in states.items() if state.contains(pyatspi.STATE_SELECTED)]
    selectable = [name for name, state in states.items()
                  if state.contains(pyatspi.STATE_SELECTABLE)]
    if selected != wanted or selectable != wanted:
        fail(f"{when}: selected {selected}, selectable {selectable}, expected {wanted}")
    table = found[RACES[0]].parent.queryTable()
    chosen = [cell_key(table.getAccessibleAt(r, c)) for r in range(table.nRows)
              for c in range(table.nColumns) if table.isSelected(r, c)]
    if chosen != wanted:
        fail(f"{when}: the table reports {chosen} selected, expected {wanted}")


def run(action, seconds=1.5):
    """Runs `action` inside the event loop; returns the labels heard changing."""
    heard = {TEXT_CHANGED: set(), DESCRIPTION_CHANGED: set()}

    def listener(event):
        if event.source.getRoleName() != "table cell":
            return  # the entries' own edits
        kind = TEXT_CHANGED if event.type.startswith(TEXT_CHANGED) else DESCRIPTION_CHANGED
        heard[kind].add(cell_key(event.source))

    pyatspi.Registry.registerEventListener(listener, TEXT_CHANGED, DESCRIPTION_CHANGED)
    GLib.idle_add(lambda: action() and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listener, TEXT_CHANGED, DESCRIPTION_CHANGED)
    return heard


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{button.name!r} offers {names}, no Press")
    action.doAction(names.index("Press"))


def sum_with(found, entries):
    def act():
        for attribute in ATTRIBUTES:
            found[attribute].queryEditableText().setTextContents(str(entries[attribute]))
        press(found["SUM"])
    return run(act)


def changed(before, after):
    return {name for name in after if before[name] != after[name]}


def main():
    window = find_window("Korvane Calculator", "frame")
    expect_tree(window)
    found = controls(window)
    expect_sheet(found, initial_sheet(), None, "at start")

    entries = {attribute: 1 for attribute in ATTRIBUTES}
    previous, previous_cheapest = initial_sheet(), None
    # Each SUM: the numbers, the cheapest, and events only for what changed.
    for change in ({"STR": 4}, {}, {"DEX": 2}, {"INT": 0x7FFFFFFF, "WIS": -5}):
        entries.update(change)
        heard = sum_with(found, entries)
        expected, cheapest = sheet_after_sum(entries)
        when = f"after SUM with {entries}"
        expect_sheet(found, expected, cheapest, when)
        if heard[TEXT_CHANGED] != changed(previous, expected):
            fail(f"{when}: text changes heard from {sorted(heard[TEXT_CHANGED])}, expected "
                 f"{sorted(changed(previous, expected))}")
        flipped = {f"{race} total" for race in {previous_cheapest, cheapest} - {None}}
        if previous_cheapest == cheapest:
            flipped = set()
        if heard[DESCRIPTION_CHANGED] != flipped:
            fail(f"{when}: description changes heard from {sorted(heard[DESCRIPTION_CHANGED])}, "
                 f"expected {sorted(flipped)}")
        previous, previous_cheapest = expected, cheapest

    # A failing SUM: the error box is announced, the sheet stays as far as it was written
    # (the Barbarian STR cell only), and SUM works again afterwards.
    entries["STR"] = 3
    def act():
        found["STR"].queryEditableText().setTextContents("3")
        found["DEX"].queryEditableText().setTextContents("abc")
        press(found["SUM"])
    run(act)
    box = find_window("korvane", "alert", seconds=10)
    message = [a.name for a in descendants(box) if a.getRoleName() == "label"]
    if "'abc' is not a valid integer value." not in message:
        fail(f"error box says {message}")
    partial = dict(previous)
    partial["Barbarian STR"] = str(2 * COSTS[0][0])
    expect_sheet(found, partial, previous_cheapest, "after a failing SUM")

    # SUM again through the bus while the box is open, as voice control can: the modal box
    # does not stop it. It runs, and its error shows in the same box, once.
    def again():
        found["STR"].queryEditableText().setTextContents("5")
        found["DEX"].queryEditableText().setTextContents("xyz")
        press(found["SUM"])
    run(again)
    boxes = [w for w in find_application() if w is not None and w.getRoleName() == "alert"]
    if len(boxes) != 1:
        fail(f"{len(boxes)} error boxes after SUM with the box open, expected 1")
    box = boxes[0]
    message = [a.name for a in descendants(box) if a.getRoleName() == "label"]
    if "'xyz' is not a valid integer value." not in message:
        fail(f"error box says {message} after SUM with the box open")
    partial["Barbarian STR"] = str(4 * COSTS[0][0])
    expect_sheet(found, partial, previous_cheapest, "after a failing SUM with the box open")
    ok = [a for a in descendants(box)
          if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.getRoleName() == BUTTON and
          a.name == "OK"]
    if not ok:
        fail("error box has no OK button")
    run(lambda: press(ok[0]))

    entries["STR"], entries["DEX"] = 5, 2
    sum_with(found, entries)
    expected, cheapest = sheet_after_sum(entries)
    expect_sheet(found, expected, cheapest, "after correcting the entry")
    print("screen reader: the whole sheet read as expected")


main()
