#!/usr/bin/python3
"""A small WebDriver BiDi client of Debian's Firefox ESR, headless, for the web page's tests:
`with Firefox() as firefox:`, then navigate, click, type, keys, chord, evaluate and screenshot.
Firefox serves BiDi itself when started with --remote-debugging-port, so there is no geckodriver,
and Debian's python3-websocket is the only library. Run on its own, it checks itself."""

import base64
import contextlib
import ctypes
import json
import math
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import websocket


class BiDiError(Exception):
    """A command Firefox refused, a script of the page that threw, or a browser that died."""


class BiDiTimeout(BiDiError):
    """Firefox did not answer in time."""


class Key:
    """The values WebDriver's keyboard actions use for keys that are not characters. ENTER is the
    keypad's (code "NumpadEnter"), RETURN the main one's; there is none for the context-menu key."""
    BACKSPACE, TAB, RETURN, ENTER, SHIFT, CONTROL, ALT, META = (
        "\uE003", "\uE004", "\uE006", "\uE007", "\uE008", "\uE009", "\uE00A", "\uE03D")
    ESCAPE, SPACE, PAGE_UP, PAGE_DOWN, END, HOME, LEFT, UP, RIGHT, DOWN, INSERT, DELETE = (
        chr(0xE00C + n) for n in range(12))
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 = (chr(0xE031 + n) for n in range(12))


# No first-run pages, nothing reached for on the network (there is none where the tests run), no
# restored session: the remote agent sets much the same once it runs; these hold from the start.
PREFS = {
    "browser.shell.checkDefaultBrowser": False, "browser.startup.page": 0,
    "browser.startup.homepage_override.mstone": "ignore", "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "about:blank", "startup.homepage_welcome_url.additional": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False, "app.update.disabledForTesting": True,
    "datareporting.policy.dataSubmissionEnabled": False, "services.settings.server": "data:,",
    "browser.sessionstore.resume_from_crash": False, "toolkit.startup.max_resumed_crashes": -1,
}


def plain(remote):
    """The Python value of one of BiDi's remote values: a string, number, boolean, None (null,
    undefined), list or dict. Anything else (a node, a function...) is an error, not a guess."""
    kind, value = remote["type"], remote.get("value")
    if kind in ("null", "undefined"):
        return None
    if kind == "number" and isinstance(value, str):
        return {"NaN": math.nan, "-0": -0.0, "Infinity": math.inf, "-Infinity": -math.inf}[value]
    if kind in ("string", "number", "boolean"):
        return value
    if kind == "array" and value is not None:  # None: seen before, in a cycle
        return [plain(item) for item in value]
    if kind == "object" and value is not None:
        return {key if isinstance(key, str) else plain(key): plain(item) for key, item in value}
    raise BiDiError(f"no plain value for this {kind}: {remote}")


def running(group):
    """The processes of process group `group` that have not exited."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        with contextlib.suppress(OSError), open(f"/proc/{pid}/stat") as stat:
            state, _, pgrp = stat.read().rsplit(")", 1)[1].split()[:3]
            found += [int(pid)] if int(pgrp) == group and state not in "ZX" else []
    return found


class Firefox:
    """A headless Firefox ESR of its own (its own profile, HOME and process group), driven over
    BiDi in one top-level browsing context. Every command waits at most `timeout` seconds."""

    def __init__(self, binary=None, timeout=30.0):
        self.binary = binary or os.environ.get("FIREFOX") or shutil.which("firefox-esr")
        if not self.binary:
            raise BiDiError("no firefox-esr on PATH, and FIREFOX names none")
        self.timeout, self.next_id = timeout, 0
        self.process = self.socket = self.context = self.home = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *failure):
        self.close()

    def start(self):
        self.home = tempfile.mkdtemp(prefix="korvane-firefox-")
        os.mkdir(profile := os.path.join(self.home, "profile"))
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            prefs.writelines(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
                             for name, value in PREFS.items())
        # A HOME of its own, writable whoever runs it (root, in CI), and nothing of the user's.
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=self.home, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1")
        libc = ctypes.CDLL(None, use_errno=True)
        with open(os.path.join(self.home, "firefox.log"), "wb") as log:
            # Port 0: Firefox takes a free one and says which, with no race for it. Its own session
            # is its own process group; the death signal ends it should we be killed before closing.
            self.process = subprocess.Popen(
                [self.binary, "--headless", "--no-remote", "--remote-debugging-port=0",
                 "--profile", profile],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env, start_new_session=True,
                preexec_fn=lambda: libc.prctl(1, signal.SIGKILL))  # PR_SET_PDEATHSIG
        address = self.wait_listening()
        self.socket = websocket.create_connection(address + "/session", timeout=self.timeout,
                                                  suppress_origin=True)
        self.command("session.new", {"capabilities": {}})
        # The first window keeps the focus in its chrome, whatever activate or focus() do; a window
        # of BiDi's own gives its page the focus, without which Enter does not press a button.
        first = self.command("browsingContext.getTree", {"maxDepth": 0})["contexts"][0]["context"]
        self.context = self.command("browsingContext.create", {"type": "window"})["context"]
        self.command("browsingContext.close", {"context": first})

    def wait_listening(self):
        """BiDi's address, read from what Firefox prints."""
        deadline = time.monotonic() + self.timeout
        while True:
            with open(os.path.join(self.home, "firefox.log"), errors="replace") as log:
                printed = log.read()
            if found := re.search(r"^WebDriver BiDi listening on (ws://\S+)", printed, re.M):
                return found[1]
            if (code := self.process.poll()) is not None:
                raise BiDiError(f"Firefox exited ({code}) before BiDi; it printed:\n{printed}")
            if time.monotonic() > deadline:
                raise BiDiTimeout(f"no BiDi in {self.timeout} s; Firefox printed:\n{printed}")
            time.sleep(0.05)

    def command(self, method, params, timeout=None):
        """Sends one command and returns its result, passing over events (none is asked for)."""
        self.next_id += 1
        deadline = time.monotonic() + (limit := timeout or self.timeout)
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            self.socket.settimeout(max(deadline - time.monotonic(), 0.001))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                raise BiDiTimeout(f"{method}: no answer from Firefox in {limit} s") from None
            except websocket.WebSocketConnectionClosedException:
                raise BiDiError(f"{method}: Firefox closed the connection") from None
            if message.get("id") == self.next_id and message.get("type") == "error":
                raise BiDiError(f"{method}: {message['error']}: {message.get('message')}")
            if message.get("id") == self.next_id:
                return message["result"]

    def navigate(self, url):
        """Loads `url`, returning once its load event has fired."""
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def set_viewport(self, width, height):
        """The page's size in CSS pixels, so that screenshots are the same on every machine."""
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height}})

    def evaluate(self, expression, remote=False):
        """The plain value (see `plain`) of `expression`, or BiDi's own with `remote`; awaited."""
        reply = self.command("script.evaluate", {"expression": expression, "awaitPromise": True,
                                                 "target": {"context": self.context}})
        if reply["type"] == "exception":
            raise BiDiError(f"the page threw {reply['exceptionDetails']['text']!r} "
                            f"evaluating {expression!r}")
        return reply["result"] if remote else plain(reply["result"])

    def act(self, source):
        self.command("input.performActions", {"context": self.context, "actions": [source]})

    def keys(self, *values):
        """Presses and releases each key in turn: characters, or the values of `Key`."""
        self.act({"type": "key", "id": "keyboard", "actions": [
            {"type": kind, "value": value} for value in values for kind in ("keyDown", "keyUp")]})

    def type(self, text):
        """Types `text`, a key for each character, into whatever has the focus."""
        self.keys(*text)

    def chord(self, *values):
        """Holds the keys down in order, then lets them go in reverse: chord(Key.SHIFT, Key.TAB)."""
        self.act({"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value} for value in values] + [
            {"type": "keyUp", "value": value} for value in reversed(values)]})

    def click(self, selector, button=0):
        """A click (left: 0, right: 2) at the centre of the first element `selector` matches,
        scrolled into view first, as a user would."""
        node = self.evaluate(f"(e => (e && e.scrollIntoView({{block: 'nearest'}}), e))"
                             f"(document.querySelector({json.dumps(selector)}))", remote=True)
        if node["type"] != "node":
            raise BiDiError(f"no element matches {selector!r}")
        centre = {"type": "element", "element": {"sharedId": node["sharedId"]}}
        self.act({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                  "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": centre},
                              {"type": "pointerDown", "button": button},
                              {"type": "pointerUp", "button": button}]})

    def screenshot(self, path):
        """Writes what the page shows to `path` as a PNG, and returns its bytes."""
        reply = self.command("browsingContext.captureScreenshot", {"context": self.context})
        png = base64.b64decode(reply["data"])
        with open(path, "wb") as file:
            file.write(png)
        return png

    def close(self):
        """Closes the browser, which ends the session; whatever of Firefox is left is killed."""
        if self.socket:
            try:
                self.command("browser.close", {}, timeout=10)
            except (BiDiError, OSError, websocket.WebSocketException):
                pass  # killed below all the same
            self.socket.close()
            self.socket = None
        if self.process:
            # The leader is left unreaped while its group is killed, so that its id, which is the
            # group's, cannot have passed to another program in the meantime.
            group, deadline = self.process.pid, time.monotonic() + 10
            while (self.process.returncode is None and time.monotonic() < deadline and
                   not os.waitid(os.P_PID, group, os.WEXITED | os.WNOHANG | os.WNOWAIT)):
                time.sleep(0.05)
            with contextlib.suppress(ProcessLookupError):
                os.killpg(group, signal.SIGKILL)
            self.process.wait()
            self.process = None
            while (stray := running(group)) and time.monotonic() < deadline + 10:
                time.sleep(0.05)
            if stray:
                raise BiDiError(f"Firefox's processes {stray} outlived SIGKILL")
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None


def self_check():
    """Drives bidi_check.html, beside this file, through every call above; raises at a surprise."""
    def expect(what, got, wanted):
        if got != wanted:
            raise AssertionError(f"{what}: got {got!r}, wanted {wanted!r}")
        print(f"ok: {what}")

    def fails(what, kind, call, *arguments):
        try:
            call(*arguments)
        except kind as error:
            return print(f"ok: {what} ({error})")
        raise AssertionError(f"{what}: no {kind.__name__}")

    page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bidi_check.html")
    with tempfile.TemporaryDirectory() as folder, Firefox() as firefox:
        group, home = firefox.process.pid, firefox.home
        firefox.navigate("file://" + page)
        expect("loaded, and values", firefox.evaluate("[document.title, {a: [null, -Infinity]}]"),
               ["self-check", {"a": [None, -math.inf]}])
        firefox.click("#entry")
        firefox.keys("1", "2", Key.HOME, "3", Key.END, Key.LEFT, "4")
        expect("clicked into, typed, Home, End, Left",
               firefox.evaluate("[document.activeElement.id, entry.value]"), ["entry", "3142"])
        firefox.keys(Key.TAB, Key.ENTER)
        expect("Tab, Enter on the button",
               firefox.evaluate("[document.activeElement.id, out.value]"), ["go", "[3142]"])
        firefox.chord(Key.SHIFT, Key.TAB)
        firefox.keys(Key.F6, Key.ESCAPE, Key.UP)
        expect("Shift+Tab, F6, Escape, Up, and the page kept the focus",
               firefox.evaluate("[document.activeElement.id, keys.slice(-3), document.hasFocus()]"),
               ["entry", ["F6", "Escape", "ArrowUp"], True])
        firefox.click("#go", button=2)
        expect("right click", firefox.evaluate("document.title"), "menu")
        firefox.set_viewport(400, 300)
        png = firefox.screenshot(os.path.join(folder, "page.png"))
        expect("a PNG of the viewport", (png[:8], int.from_bytes(png[16:20], "big"),
               int.from_bytes(png[20:24], "big")), (b"\x89PNG\r\n\x1a\n", 400, 300))
        fails("a throw", BiDiError, firefox.evaluate, "nosuch()")
        fails("a node", BiDiError, firefox.evaluate, "document.body")
        firefox.timeout = 1
        fails("a timeout", BiDiTimeout, firefox.evaluate, "new Promise(() => {})")
    expect("nothing left once closed", (running(group), os.path.exists(home)), ([], False))
    with contextlib.suppress(RuntimeError), Firefox() as firefox:
        group = firefox.process.pid
        raise RuntimeError("a failing test")
    expect("nothing left after a failure", running(group), [])


if __name__ == "__main__":
    self_check()
