"""The page where its users have it, in headless Chromium through the DevTools protocol: in a
dark scheme and a light one, every text readable on its own box; on a phone, the window whole
on the screen, scaled as one, with its entries and SUM big enough for a finger; under the
browser's zoom, sharper and larger with its CSS layout as it was; opened from the disk with no
network, alone in its folder; served, installed, and opened again once the server is gone.

    chromium_where_test.py PAGE.html

The screenshots go into chromium_where/ beside the page's folder, to be looked at.
"""

import functools
import http.server
import json
import pathlib
import shutil
import struct
import sys
import tempfile
import threading
import urllib.error
import urllib.request
import zlib

import devtools
from page_fixture import check, description, open_page, page_url, set_entries, sheet, wait_ready

ENTRIES = ["StrEdt", "DexEdt", "ConEdt", "WisEdt", "IntEdt", "ChaEdt"]
TARGETS = ENTRIES + ["SumBtn"]
VALUES = ["3", "1", "4", "1", "5", "9"]  # STR, DEX, CON, INT, WIS, CHA: a sheet unlike the first
LIME = "rgb(0, 255, 0)"
SCHEMES = [("light", False), ("dark", True)]
PHONE = (360, 640)
WINDOW = (1200, 720)  # the browser's window, in device pixels, at every zoom
ZOOMS = [1, 1.5, 2]
TEXT_CONTRAST, EDGE_CONTRAST, FINGER = 4.5, 3.0, 24  # WCAG's AA minimums

# Each control's box as the user sees it, from #form's corner: a transparent border that its
# background does not fill is no part of it.
BOXES = """(names) => {
    const form = document.getElementById('form').getBoundingClientRect();
    return Object.fromEntries(names.map((name) => {
        const e = document.getElementById(name), s = getComputedStyle(e);
        const r = e.getBoundingClientRect();
        const unseen = (side) => s.backgroundClip !== 'border-box' &&
            /^rgba\\(.*, 0\\)$/.test(s[`border${side}Color`]) ?
            parseFloat(s[`border${side}Width`]) : 0;
        const left = unseen('Left'), top = unseen('Top');
        return [name, [r.left - form.left + left, r.top - form.top + top,
                       r.width - left - unseen('Right'), r.height - top - unseen('Bottom')]];
    })); }"""

# An element's text colour and the backgrounds behind it, its own first, up to the root; the
# canvas's colour last, for a page none of whose boxes is opaque.
COLOURS = """(names) => {
    const probe = document.createElement('div');
    probe.style.background = 'Canvas';
    document.body.appendChild(probe);
    const canvas = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return Object.fromEntries(names.map((name) => {
        const e = document.getElementById(name), behind = [];
        for (let at = e; at; at = at.parentElement) {
            behind.push(getComputedStyle(at).backgroundColor);
        }
        return [name, [getComputedStyle(e).color, [...behind, canvas]]];
    })); }"""

# Where a touch still reaches each element: from its middle outwards, a quarter pixel at a
# time, as far as document.elementFromPoint finds it; then whether the corners are its too.
HIT_AREAS = """(names) => Object.fromEntries(names.map((name) => {
    const e = document.getElementById(name), r = e.getBoundingClientRect();
    const mine = (x, y) => e.contains(document.elementFromPoint(x, y));
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    const reach = (dx, dy) => {
        let d = 0;
        while (d < 100 && mine(x + dx * (d + 0.25), y + dy * (d + 0.25))) d += 0.25;
        return d;
    };
    const left = x - reach(-1, 0), right = x + reach(1, 0);
    const top = y - reach(0, -1), bottom = y + reach(0, 1);
    return [name, {area: [left, top, right, bottom], corners: [mine(left, top),
        mine(right, top), mine(left, bottom), mine(right, bottom)]}];
}))"""


def decode_png(png):
    """(width, height, rows of (r, g, b)) of the 8-bit RGB or RGBA PNG that Chromium writes."""
    check(png[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG")
    at, data = 8, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", png[at + 8:at + 18])
        elif kind == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    check(depth == 8 and colour in (2, 6), f"a PNG of depth {depth}, colour type {colour}")
    step = 3 if colour == 2 else 4
    raw, stride, rows, above = zlib.decompress(data), width * step, [], bytearray(width * step)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):  # undo the row's filter
            a, b = line[x - step] if x >= step else 0, above[x]
            c = above[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                nearest = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
                line[x] = (line[x] + nearest) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        above = line
    return width, height, rows


def capture(browser, clip=None):
    """A screenshot, of the viewport or of a rectangle of the page (CSS pixels)."""
    params = {"format": "png", **({"clip": {**clip, "scale": 1}} if clip else {})}
    return devtools.base64.b64decode(browser.send("Page.captureScreenshot", params)["data"])


def rgba(text):
    """A computed colour, 'rgb(r, g, b)' or 'rgba(r, g, b, a)', as four numbers."""
    check(text.startswith("rgb"), f"a colour given as {text!r}")
    parts = [float(part) for part in text[text.index("(") + 1:-1].split(",")]
    return (parts + [1.0])[:4]


def over(top, bottom):
    """A colour laid over an opaque one."""
    alpha = top[3]
    return [top[i] * alpha + bottom[i] * (1 - alpha) for i in range(3)] + [1.0]


def behind(backgrounds):
    """What shows through the backgrounds, the nearest first: down to the first opaque one,
    with the translucent ones above it laid over it."""
    layers = [rgba(colour) for colour in backgrounds]
    depth = next((at for at, layer in enumerate(layers) if layer[3] == 1), len(layers) - 1)
    seen = layers[depth][:3] + [1.0]
    for layer in reversed(layers[:depth]):
        seen = over(layer, seen)
    return seen


def luminance(colour):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in colour[:3])
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def boxes(browser, names):
    return browser.evaluate(f"({BOXES})({json.dumps(names)})")


def form_box(browser):
    """The window's box in the viewport: left, top, width, height."""
    return browser.evaluate("(r => [r.left, r.top, r.width, r.height])"
                            "(document.getElementById('form').getBoundingClientRect())")


def sum_and_check(browser, controls, run):
    """Types VALUES, runs SUM by `run`, and checks that the sheet changed with one total lime."""
    set_entries(browser, VALUES)
    first = sheet(browser, controls)
    run()
    browser.evaluate("""new Promise((done, failed) => { const started = performance.now();
        const look = () => document.getElementById('BarbarianStrLbl').textContent !== %s ? done() :
            performance.now() - started > 2000 ? failed(new Error('SUM changed no cell')) :
            setTimeout(look, 5);
        look(); })""" % json.dumps(first["BarbarianStrLbl"][0]))
    after = sheet(browser, controls)
    changed = [name for name in after if after[name][0] != first[name][0]]
    check(len(changed) > len(after) // 2, f"SUM changed only {changed}")
    limes = [name for name, (_, background) in after.items() if background == LIME]
    check(len(limes) == 1 and limes[0].endswith("SumLbl"), f"lime after SUM: {limes}")
    return after


def press_sum(browser):
    browser.evaluate("document.getElementById('SumBtn').focus()")
    browser.press("Enter")


def schemes(browser, controls, shots):
    """After SUM, in the light scheme and the dark one, each control's text at 4.5:1 or more
    against the box it is drawn on, and each entry and the button told from the window at 3:1
    or more by some part of its edge, in the screenshot as drawn."""
    open_page(browser, page_url(shots.page))
    sum_and_check(browser, controls, lambda: press_sum(browser))
    browser.evaluate("document.activeElement.blur()")  # the focus ring is not the edge
    names = [control["name"] for control in controls]
    for scheme, dark in SCHEMES:
        browser.emulate_dark(dark)
        check(browser.evaluate("matchMedia('(prefers-color-scheme: dark)').matches") == dark,
              f"the page does not see the {scheme} scheme")
        seen = browser.evaluate(f"({COLOURS})({json.dumps(names + ['form'])})")
        face = behind(seen["form"][1])
        ink = over(rgba(seen["form"][0]), face)
        check((luminance(face) < luminance(ink)) == dark,
              f"{scheme}: the window is {face[:3]} with text {ink[:3]}")
        poor = []
        for name in names:
            colour, backgrounds = seen[name]
            ground = behind(backgrounds)
            if (ratio := contrast(over(rgba(colour), ground), ground)) < TEXT_CONTRAST:
                poor.append(f"{name} {colour} on {ground[:3]}: {ratio:.2f}")
        check(not poor, f"{scheme}: {len(poor)} texts under {TEXT_CONTRAST}:1: {poor[:4]}")
        shots.save(browser, f"{scheme}.png")
        places = boxes(browser, TARGETS)
        clip = dict(zip(("x", "y", "width", "height"), form_box(browser)))
        _, _, rows = decode_png(capture(browser, clip))
        faint = []
        for name in TARGETS:
            left, top, width, height = (round(value) for value in places[name])
            ring = [rows[y][x] for y in range(top, top + height) for x in range(left, left + width)
                    if min(x - left, y - top, left + width - 1 - x, top + height - 1 - y) < 2]
            if (best := max(contrast(pixel, face) for pixel in ring)) < EDGE_CONTRAST:
                faint.append(f"{name}: {best:.2f}")
        check(not faint, f"{scheme}: controls whose edge is under {EDGE_CONTRAST}:1 against the "
                         f"window {face[:3]}: {faint}")


def tap(browser, x, y):
    """A finger down and up at a point, in the page's CSS pixels."""
    for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
        browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def phone(browser, controls, shots):
    """A coarse pointer changes nothing that is seen; on a 360 by 640 phone the window is on
    the screen whole without scrolling, every control where the desktop has it, scaled as one
    to fill the width; the entries and SUM take touches 24 by 24 pixels of the screen or more
    without covering each other or any other control; and a tap beside SUM's box runs SUM."""
    names = [control["name"] for control in controls]
    open_page(browser, page_url(shots.page))
    desktop = boxes(browser, names)
    fine = capture(browser)
    browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    check(browser.evaluate("matchMedia('(pointer: coarse)').matches"), "touch is no coarse pointer")
    if (coarse := capture(browser)) != fine:
        width, height, before = decode_png(fine)
        after = decode_png(coarse)[2]
        moved = [(x, y) for y in range(height) for x in range(width) if before[y][x] != after[y][x]]
        check(not moved, f"a coarse pointer changes {len(moved)} pixels, from {min(moved)} to "
                         f"{max(moved)}")
    browser.emulate_phone(*PHONE)
    open_page(browser, page_url(shots.page))
    shots.save(browser, "phone.png")
    view = browser.evaluate("""(() => { const v = visualViewport,
        r = document.getElementById('form').getBoundingClientRect();
        return {scale: v.scale, left: v.offsetLeft, top: v.offsetTop, width: v.width,
            height: v.height, form: [r.left, r.top, r.right, r.bottom],
            scrolled: [scrollX, scrollY]}; })()""")
    left, top, right, bottom = view["form"]
    check(view["scrolled"] == [0, 0] and left >= view["left"] and top >= view["top"] and
          right <= view["left"] + view["width"] + 0.5 and
          bottom <= view["top"] + view["height"] + 0.5,
          f"the window is not all on the screen: {view}")
    shown = (right - left) * view["scale"]
    check(0.9 * PHONE[0] <= shown <= PHONE[0] + 0.5,
          f"the window is {shown:.0f} pixels wide on a {PHONE[0]}-pixel screen")
    moved = {name: (box, desktop[name]) for name, box in boxes(browser, names).items()
             if box != desktop[name]}
    check(not moved, f"on the phone, controls away from their desktop places: {moved}")
    hits = browser.evaluate(f"({HIT_AREAS})({json.dumps(TARGETS)})")
    seen = boxes(browser, TARGETS)
    x0, y0 = form_box(browser)[:2]
    for name in TARGETS:
        (left, top, right, bottom), corners = hits[name]["area"], hits[name]["corners"]
        check(all(corners), f"{name}'s touch area is no rectangle: corners {corners}")
        size = [(right - left) * view["scale"], (bottom - top) * view["scale"]]
        check(min(size) >= FINGER, f"{name} takes touches {size[0]:.1f} by {size[1]:.1f} pixels")
        box_left, box_top, width, height = seen[name]
        check(left <= x0 + box_left and top <= y0 + box_top and
              right >= x0 + box_left + width - 0.25 and bottom >= y0 + box_top + height - 0.25,
              f"{name} takes touches in {hits[name]['area']}, less than its box {seen[name]}")
    for at, one in enumerate(TARGETS):
        for other in TARGETS[at + 1:]:
            a, b = hits[one]["area"], hits[other]["area"]
            check(a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1],
                  f"the touch areas of {one} and {other} overlap: {a}, {b}")
    covered = browser.evaluate(f"""{json.dumps([n for n in names if n not in TARGETS])}
        .filter((name) => {{ const e = document.getElementById(name),
            r = e.getBoundingClientRect();
            return !e.contains(document.elementFromPoint(r.left + r.width / 2,
                                                         r.top + r.height / 2)); }})""")
    check(not covered, f"controls that a touch no longer reaches: {covered}")
    # Between SUM's box and the edge of its touch area: only the larger area runs it.
    box_left, box_top, width, height = seen["SumBtn"]
    below = y0 + box_top + height
    x, y = x0 + box_left + width / 2, (below + hits["SumBtn"]["area"][3]) / 2
    check(y > below, f"no room for a tap below SUM's box at {below}")
    sum_and_check(browser, controls, lambda: tap(browser, x, y))
    shots.save(browser, "phone-after-sum.png")


def zoom(browser, controls, shots):
    """The browser's zoom, as Chromium does it: the same window with more device pixels to
    the CSS pixel, and a CSS viewport smaller by as much. Each control stays where it was in
    CSS pixels, and SUM is drawn as many times larger in the screenshot."""
    names = [control["name"] for control in controls]
    open_page(browser, page_url(shots.page))
    places = None
    for factor in ZOOMS:
        width, height = (round(size / factor) for size in WINDOW)
        browser.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": factor, "mobile": False})
        seen = browser.evaluate("[devicePixelRatio, innerWidth, innerHeight]")
        check(seen == [factor, width, height], f"at {factor:.0%}: ratio and viewport {seen}")
        places = places or boxes(browser, names)
        moved = {name: box for name, box in boxes(browser, names).items() if box != places[name]}
        check(not moved, f"at {factor:.0%}, controls moved in CSS pixels: {moved}")
        shot = shots.save(browser, f"zoom-{int(factor * 100)}.png")
        drawn = struct.unpack(">II", shot[16:24])  # the IHDR's width and height
        check(drawn == WINDOW, f"at {factor:.0%} the screenshot is {drawn[0]} by {drawn[1]}")
        left, top, box_width, box_height = boxes(browser, ["SumBtn"])["SumBtn"]
        form = form_box(browser)
        margin = 5
        clip = {"x": form[0] + left - margin, "y": form[1] + top - margin,
                "width": box_width + 2 * margin, "height": box_height + 2 * margin}
        drawn_width, drawn_height, rows = decode_png(capture(browser, clip))
        check(abs(drawn_width - clip["width"] * factor) <= 1 and
              abs(drawn_height - clip["height"] * factor) <= 1,
              f"at {factor:.0%} SUM's surroundings are {drawn_width} by {drawn_height} pixels")
        ground = rows[0][0]
        across = [x for x in range(drawn_width) if rows[drawn_height // 2][x] != ground]
        down = [y for y in range(drawn_height) if rows[y][drawn_width // 2] != ground]
        drawn = (across[-1] - across[0] + 1, down[-1] - down[0] + 1) if across and down else (0, 0)
        check(abs(drawn[0] - box_width * factor) <= 1 and abs(drawn[1] - box_height * factor) <= 1,
              f"at {factor:.0%} SUM ({box_width:g} by {box_height:g} CSS pixels) is drawn "
              f"{drawn[0]} by {drawn[1]} pixels")
    sum_and_check(browser, controls, lambda: browser.click(*browser.center("#SumBtn")))


def drain(browser, method):
    """The events of a kind that the browser has sent so far, taken from those kept; a round
    trip first, so that none is still on its way."""
    browser.evaluate("0")
    kept = browser._events  # what the client keeps of the events no one has waited for yet
    taken = [event for event in kept if event["method"] == method]
    for event in taken:
        kept.remove(event)
    return [event["params"] for event in taken]


def complaints(browser):
    """The page's uncaught exceptions and console errors since the last look."""
    thrown = [details.get("exception", {}).get("description") or details.get("text")
              for details in (event["exceptionDetails"]
                              for event in drain(browser, "Runtime.exceptionThrown"))]
    said = [" ".join(str(argument.get("value", argument.get("description", "")))
                     for argument in event["args"])
            for event in drain(browser, "Runtime.consoleAPICalled")
            if event["type"] in ("error", "assert")]
    logged = [entry["entry"]["text"] for entry in drain(browser, "Log.entryAdded")
              if entry["entry"]["level"] == "error"]
    return thrown + said + logged


def offline_file(browser, controls, shots):
    """The page alone in an empty folder, opened from the disk with the network off: ready,
    SUM works, nothing asked for but the page itself, and nothing thrown or complained of."""
    for domain in ("Network", "Runtime", "Log"):
        browser.send(f"{domain}.enable")
    browser.send("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(shutil.copy(shots.page, folder))
        check(sorted(path.name for path in copy.parent.iterdir()) == [copy.name],
              f"the folder holds {list(copy.parent.iterdir())}")
        drain(browser, "Network.requestWillBeSent")
        complaints(browser)
        open_page(browser, copy.as_uri())
        sum_and_check(browser, controls, lambda: press_sum(browser))
        asked = [event["request"]["url"] for event in drain(browser, "Network.requestWillBeSent")]
        check(asked == [copy.as_uri()], f"offline from the disk, the page asked for {asked}")
        check(not (said := complaints(browser)), f"offline from the disk: {said}")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


def served(browser, controls, shots):
    """Served over HTTP: a service worker takes the page over, the manifest is found without
    errors and the browser finds it installable; with the server gone, a reload brings the
    page back ready and SUM works, and the folder's own address gives the page too."""
    handler = functools.partial(QuietHandler, directory=str(pathlib.Path(shots.page).parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    root = f"http://127.0.0.1:{server.server_port}/"
    try:
        open_page(browser, root + "korvane.html")
        state = browser.evaluate("""Promise.race([
            navigator.serviceWorker.ready.then((registration) => registration.active.state),
            new Promise((_, failed) => setTimeout(() =>
                failed(new Error('no service worker got ready in 10 s')), 10000))])""")
        check(state in ("activating", "activated"), f"the service worker is {state}")
        browser.reload()
        wait_ready(browser)
        check(browser.evaluate("!!navigator.serviceWorker.controller"),
              "no service worker controls the reloaded page")
        manifest = browser.send("Page.getAppManifest")
        check(manifest.get("url") == root + "korvane.webmanifest" and not manifest.get("errors"),
              f"the manifest: {manifest.get('url')!r}, errors {manifest.get('errors')}")
        check(json.loads(manifest["data"]).get("name") == "Korvane Calculator",
              f"the manifest says {manifest['data'][:200]!r}")
        try:
            errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
            check(not errors, f"not installable: {errors}")
        except devtools.DevToolsError as error:
            if "wasn't found" not in str(error) and "not found" not in str(error):
                raise
            print(f"  (this Chromium does not tell whether a page is installable: {error})")
    finally:
        server.shutdown()
        server.server_close()
        thread.join()
    try:
        urllib.request.urlopen(root + "korvane.html", timeout=5)
        check(False, "the server still answers")
    except urllib.error.URLError:
        pass  # gone, as it should be
    browser.reload()
    wait_ready(browser)
    sum_and_check(browser, controls, lambda: press_sum(browser))
    open_page(browser, root)
    check(browser.evaluate("document.title") == "Korvane Calculator",
          f"the folder, offline, gives {browser.evaluate('document.title')!r}")
    sum_and_check(browser, controls, lambda: press_sum(browser))
    shots.save(browser, "served-offline.png")


class Shots:
    """Where the screenshots go, and the page they are of."""

    def __init__(self, page):
        self.page = pathlib.Path(page).resolve()
        self.folder = self.page.parent.parent / "chromium_where"
        self.folder.mkdir(exist_ok=True)

    def save(self, browser, name):
        png = browser.screenshot(self.folder / name)
        print(f"  screenshot: {self.folder / name}")
        return png


CASES = [schemes, phone, zoom, offline_file, served]


def main():
    shots = Shots(sys.argv[1])
    controls = description()
    failed = []
    for case in CASES:  # a browser each: what one case emulates stays out of the next
        try:
            with devtools.Browser(window_size=WINDOW) as browser:
                case(browser, controls, shots)
            print(f"ok: {case.__name__}")
        except (AssertionError, devtools.DevToolsError) as failure:
            failed.append(case.__name__)
            print(f"FAILED: {case.__name__}: {failure}")
    print(f"{len(CASES) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
