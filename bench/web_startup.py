#!/usr/bin/python3
"""Start-up of the web page against a bare page, taking turns in one run, in headless Chromium.

    bench/web_startup.py [PAGE] [--rounds N]
PAGE defaults to build-web/page/korvane.html in the source tree, N to 21.

The yardstick is bench/web/bare_page.html: one label, the least a page that shows text costs;
beside it bench/web/bare_entry_page.html, one label and one entry: a browser's first form
control costs it a few ms of style, which any page that takes a typed number pays.
Each round loads the two yardsticks and the page once each, the order reversed every round (the
bare page first in the first round, the page first in the second, ...), so that whatever the
machine does meanwhile falls on all alike. All load from file:// URLs, as a person opens the
page.
  cold  each load in a browser just started, on a new profile: nothing of it cached but the
        files themselves, in the system's cache after the first round
  warm  right after it, the same tab reloads the page: the browser and its renderer are up
For each load, read from the page itself, in ms from the start of its navigation
(performance.timeOrigin):
  FCP    the first-contentful-paint entry (performance.getEntriesByType('paint'))
  ready  the page: its 'korvane-ready' mark, which it sets once its SUM button works (waited for
         up to 10 s); the bare page: the end of its load event (the navigation entry's
         loadEventEnd)
and the peak resident memory (VmHWM in /proc/PID/status) of the renderer process that shows it,
once ready, on cold loads only: a warm load has the same renderer, whose peak is then the greater
of the two loads'. Printed: the medians, the page's against the bare page's, and the page's size,
in bytes and gzipped (gzip -9 of each file in its folder, summed).

  FCP, fine  the first contentful paint again, from the browser's lifecycle events (Page.
        lifecycleEvent), in microseconds from the document's start (its "init" event), which
        comes a few ms after the navigation's start

Resolution: the times are the page's own, from Chromium's clock for the page, which it coarsens
to 0.1 ms (a page that is not cross-origin isolated) for the mark and the load event, and which
it gives in steps of 4 ms for the paint entries, as seen here. They do not count the browser's
own start, only the navigation onwards. Memory is the kernel's count, in KiB.

It is a benchmark, not a test: it fails only when it cannot measure (a page that does not load,
never paints, or never gets ready in time)."""
import argparse
import pathlib
import statistics
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(SOURCE / "tests" / "web"))
import devtools  # noqa: E402

BARE = SOURCE / "bench" / "web" / "bare_page.html"
ENTRY = SOURCE / "bench" / "web" / "bare_entry_page.html"
READY = {"page": "(performance.getEntriesByName('korvane-ready', 'mark')[0] || {}).startTime",
         "bare": "performance.getEntriesByType('navigation')[0].loadEventEnd || undefined"}
READY["entry"] = READY["bare"]
# Waits in the page for its first contentful paint and its being ready; the times are the
# entries' own, so how often it looks does not matter
TIMES = """new Promise((done, failed) => {
    const look = () => {
        const paint = performance.getEntriesByName('first-contentful-paint', 'paint')[0];
        const ready = %s;
        if (paint && ready !== undefined)
            done({fcp: paint.startTime, ready});
        else if (performance.now() > 10000)
            failed(new Error('no ' + (paint ? 'ready' : 'first contentful paint') + ' in 10 s'));
        else
            setTimeout(look, 10);
    };
    look();
})"""


def peak_kib(pid):
    """A process's peak resident memory (VmHWM) in KiB, or None if it has ended."""
    try:
        with open(f"/proc/{pid}/status") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
    except (OSError, StopIteration):
        return None


def painted(browser):
    """The first contentful paint after the document's start, in ms, from the browser's own
    lifecycle events, whose clock counts microseconds: the page's paint entry comes in steps of
    4 ms, too coarse to tell 1.05x from 1.10x."""
    paint = browser.wait_for("Page.lifecycleEvent",
                             lambda event: event["name"] == "firstContentfulPaint")
    start = browser.wait_for("Page.lifecycleEvent", lambda event: event["name"] == "init" and
                             event["loaderId"] == paint["loaderId"])
    return (paint["timestamp"] - start["timestamp"]) * 1000


def load(kind, url):
    """One cold load in a fresh browser and one warm reload after it."""
    with devtools.Browser() as browser:
        try:
            browser.navigate(url)
            cold = browser.evaluate(TIMES % READY[kind], timeout=15)
            cold["paint"] = painted(browser)
            # Every renderer's peak first, then which one is the page's, so that the trace that
            # tells it cannot add to the reading
            peaks = {process["id"]: peak_kib(process["id"]) for process in browser.send(
                "SystemInfo.getProcessInfo", browser=True)["processInfo"]
                if process["type"] == "renderer"}
            if (peak := peaks.get(renderer := browser.renderer_pid())) is None:
                raise devtools.DevToolsError(f"no peak memory of the renderer {renderer} "
                                             f"among {peaks}")
            cold["peak"] = peak
            browser.reload()
            warm = browser.evaluate(TIMES % READY[kind], timeout=15)
            warm["paint"] = painted(browser)
        except devtools.JavaScriptError as error:
            raise devtools.DevToolsError(
                f"{url}: {str(error).rpartition(' threw: ')[2].splitlines()[0]}") from None
        except devtools.DevToolsError as error:
            raise devtools.DevToolsError(f"{url}: {error}") from None
    return cold, warm


def sizes(folder):
    """Bytes of the files under folder, and of each gzipped (gzip -9), summed."""
    files = [path for path in sorted(folder.rglob("*")) if path.is_file()]
    raw = sum(path.stat().st_size for path in files)
    packed = sum(len(subprocess.run(["gzip", "-9", "-n", "-c", str(path)], check=True,
                                    stdout=subprocess.PIPE).stdout) for path in files)
    return raw, packed, len(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("page", nargs="?", default=SOURCE / "build-web" / "page" / "korvane.html")
    parser.add_argument("--rounds", type=int, default=21)
    arguments = parser.parse_args()
    page = pathlib.Path(arguments.page).resolve()
    if not page.is_file():
        sys.exit(f"web_startup: no page at {page} (build it first)")
    if arguments.rounds < 1:
        sys.exit("web_startup: --rounds must be at least 1")
    urls = {"bare": BARE.as_uri(), "entry": ENTRY.as_uri(), "page": page.as_uri()}
    runs = {kind: {"cold": [], "warm": []} for kind in urls}
    for round_ in range(arguments.rounds):
        for kind in ("bare", "entry", "page") if round_ % 2 == 0 else ("page", "entry", "bare"):
            cold, warm = load(kind, urls[kind])
            runs[kind]["cold"].append(cold)
            runs[kind]["warm"].append(warm)
        if sys.stderr.isatty():
            print(f"\rround {round_ + 1}/{arguments.rounds}", end="", file=sys.stderr, flush=True)
    if sys.stderr.isatty():
        print(file=sys.stderr)

    def median(kind, series, field):
        return statistics.median(run[field] for run in runs[kind][series])

    print(f"{arguments.rounds} rounds, medians; page {page}")
    print(f"{'':22}{'bare':>10}{'entry':>10}{'page':>10}{'page/bare':>11}{'page/entry':>11}")
    rows = [(f"FCP {series} (ms)", series, "fcp", 1) for series in ("cold", "warm")]
    rows += [(f"FCP {series}, fine (ms)", series, "paint", 1) for series in ("cold", "warm")]
    rows += [(f"ready {series} (ms)", series, "ready", 1) for series in ("cold", "warm")]
    rows += [("renderer peak (MiB)", "cold", "peak", 1024)]
    for label, series, field, unit in rows:
        bare, entry, mine = (median(kind, series, field) / unit for kind in ("bare", "entry", "page"))
        ratios = "".join(f"{mine / base:11.2f}" if base else f"{'-':>11}" for base in (bare, entry))
        print(f"{label:22}{bare:10.1f}{entry:10.1f}{mine:10.1f}{ratios}")
    raw, packed, count = sizes(page.parent)
    print(f"page size: {raw} bytes, {packed} gzipped (gzip -9 of each file, summed; "
          f"{count} in {page.parent})")


if __name__ == "__main__":
    try:
        main()
    except (devtools.DevToolsError, OSError, RuntimeError) as error:
        sys.exit(f"web_startup: {error}")
