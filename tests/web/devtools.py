"""A small Chrome DevTools Protocol client for the web page's browser tests and its benchmark:
    with devtools.Browser() as browser: browser.navigate(url); browser.press("Shift+Tab")
Browser() runs Debian's headless Chromium on a fresh profile in a temporary folder, talking over
its one websocket in flat sessions (the browser's own commands and its one tab's). Every wait has
a timeout, and raises DevToolsError saying what it awaited. On close, or if this process dies,
every process the browser started ends."""
import base64
import collections
import contextlib
import ctypes
import json
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time

import websocket

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
# Input.dispatchKeyEvent's modifier bits, and each modifier's own key: DOM key, code, key code
MODIFIERS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}
MODIFIER_KEYS = {"Alt": ("Alt", "AltLeft", 18), "Ctrl": ("Control", "ControlLeft", 17),
                 "Meta": ("Meta", "MetaLeft", 91), "Shift": ("Shift", "ShiftLeft", 16)}
# Keys by name: DOM key, code, Windows virtual key code, the text they type
KEYS = {"Enter": ("Enter", "Enter", 13, "\r"), "Space": (" ", "Space", 32, " "), **{
    name: (name, name, code, "") for name, code in {
        "Tab": 9, "Escape": 27, "Backspace": 8, "Delete": 46, "Home": 36, "End": 35, "PageUp": 33,
        "PageDown": 34, "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40,
        "ContextMenu": 93, **{f"F{n}": 111 + n for n in range(1, 13)}}.items()}}


class DevToolsError(RuntimeError):
    """The browser failed, answered a command with an error, or did not answer in time."""


class JavaScriptError(DevToolsError):
    """An evaluated expression threw, or its promise was rejected; the message is the page's."""


def _key(name, shift):
    """(DOM key, code, key code, text) of a key by name, or of a printable character."""
    if name in KEYS:
        return KEYS[name]
    if len(name) != 1:
        raise DevToolsError(f"no such key: {name!r}")
    if name.isascii() and name.isalnum():
        key = name.upper() if shift else name.lower()
        return key, ("Key" if name.isalpha() else "Digit") + name.upper(), ord(name.upper()), key
    return name, "", 0, name


class Browser:
    """Headless Chromium with one tab; as a context manager, always shut down after use."""

    def __init__(self, *, timeout=30.0, window_size=(1280, 800), arguments=()):
        self.timeout, self._window_size, self._arguments = timeout, window_size, list(arguments)
        self._folder = self._process = self._socket = self._session = None
        self._next_id, self._events = 0, collections.deque(maxlen=10000)  # not yet waited for

    def __enter__(self):
        self._folder = tempfile.mkdtemp(prefix="korvane-chromium-")
        try:
            self._launch()
            return self
        except BaseException:
            self.close()
            raise

    def __exit__(self, *_):
        self.close()

    def _launch(self):
        profile = os.path.join(self._folder, "profile")
        command = [CHROMIUM, "--headless=new", "--remote-debugging-port=0",
                   f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
                   "--disable-gpu", "--disable-extensions", "--disable-component-update",
                   "--window-size={},{}".format(*self._window_size), *self._arguments,
                   "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium will not start as root with it
        # The crash handler's database and the caches go in the folder too, not in $HOME
        environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self._folder, "config"),
                           XDG_CACHE_HOME=os.path.join(self._folder, "cache"))
        with open(os.path.join(self._folder, "browser.log"), "wb") as log:
            # A process group of its own, to end it whole, that gets SIGKILL if we die first
            self._process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=environment,
                start_new_session=True,
                preexec_fn=lambda: ctypes.CDLL(None).prctl(1, signal.SIGKILL))  # PR_SET_PDEATHSIG
        deadline = time.monotonic() + self.timeout
        while len(lines := _read(os.path.join(profile, "DevToolsActivePort")).split()) != 2:
            if self._process.poll() is not None or time.monotonic() > deadline:
                raise DevToolsError(f"{CHROMIUM} did not listen in {self.timeout:g} s (exit "
                                    f"status {self._process.returncode}){self._log_tail()}")
            time.sleep(0.02)
        # No Origin header: Chromium turns away websockets from origins it was not told of
        self._socket = websocket.create_connection(f"ws://127.0.0.1:{int(lines[0])}"
                                                   f"{lines[1].decode()}", timeout=self.timeout,
                                                   suppress_origin=True)
        targets = self.send("Target.getTargets", browser=True)["targetInfos"]
        if not (tabs := [target["targetId"] for target in targets if target["type"] == "page"]):
            raise DevToolsError(f"the browser opened no tab: {targets}")
        self._session = self.send("Target.attachToTarget", {"targetId": tabs[0], "flatten": True},
                                  browser=True)["sessionId"]
        # The tab as a window in front, with the keyboard's focus, as a person's would be
        self.send("Page.bringToFront")
        self.send("Page.enable")
        self.send("Page.setLifecycleEventsEnabled", {"enabled": True})
        self._frame = self.send("Page.getFrameTree")["frameTree"]["frame"]["id"]

    def close(self):
        """Ends the browser and every process it started, and removes its folder."""
        if self._process is not None:
            try:
                if self._socket is not None:
                    self.send("Browser.close", browser=True, timeout=5)
                self._process.wait(5)
            except (DevToolsError, subprocess.TimeoutExpired, OSError):
                pass  # killed below all the same
            finally:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait()
                self._kill_strays()
        if self._socket is not None:
            self._socket.close()
        if self._folder is not None:
            shutil.rmtree(self._folder, ignore_errors=True)
        self._folder = self._process = self._socket = self._session = None

    def _kill_strays(self):
        """Kills the crash handlers, which leave the group, known by the folder in their command."""
        deadline, needle = time.monotonic() + 5, os.path.join(self._folder, "").encode()
        while strays := [int(pid) for pid in filter(str.isdigit, os.listdir("/proc"))
                         if needle in _read(f"/proc/{pid}/cmdline")]:
            for pid in strays:
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, signal.SIGKILL)
            if time.monotonic() > deadline:
                raise DevToolsError(f"processes {strays} of the browser outlived SIGKILL")
            time.sleep(0.02)

    def _log_tail(self, lines=20):
        # With no system bus here, Chromium's complaints about it are only noise
        tail = [line for line in _read(os.path.join(self._folder, "browser.log")).decode(
            errors="replace").splitlines() if "ERROR:dbus" not in line]
        return ":\n" + "\n".join(tail[-lines:]) if tail else ""

    def send(self, method, params=None, *, browser=False, timeout=None):
        """Sends a command to the tab (or to the browser itself) and returns its result."""
        self._next_id += 1
        self._socket.send(json.dumps({"id": self._next_id, "method": method, "params": params or {},
                                      **({} if browser else {"sessionId": self._session})}))
        reply = self._receive(lambda reply: reply.get("id") == self._next_id,
                              f"the answer to {method}", timeout)
        if "error" in reply:
            raise DevToolsError(f"{method}: {json.dumps(reply['error'])}")
        return reply.get("result", {})

    def wait_for(self, event, predicate=lambda params: True, *, timeout=None):
        """The params of the first event of that name that predicate accepts, kept or to come."""
        def wanted(message):
            return message.get("method") == event and predicate(message.get("params", {}))
        if kept := next(filter(wanted, self._events), None):
            self._events.remove(kept)
        return (kept or self._receive(wanted, event, timeout)).get("params", {})

    def _receive(self, wanted, what, timeout):
        """The first message to come that wanted accepts; the events before it are kept."""
        deadline = time.monotonic() + (timeout := timeout or self.timeout)
        while (remaining := deadline - time.monotonic()) > 0:  # even if events keep coming
            try:
                self._socket.settimeout(remaining)
                message = json.loads(self._socket.recv())
            except websocket.WebSocketTimeoutException:
                break
            except (websocket.WebSocketException, OSError) as error:
                raise DevToolsError(f"the browser went away while waiting for {what} ({error})"
                                    f"{self._log_tail()}") from None
            if wanted(message):
                return message
            if "method" in message:
                self._events.append(message)
        raise DevToolsError(f"waited {timeout:g} s in vain for {what}")

    def navigate(self, url, *, timeout=None):
        """Opens url in the tab and waits for its load event."""
        result = self.send("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise DevToolsError(f"cannot open {url}: {result['errorText']}")
        if "loaderId" in result:  # none for a move within the same document
            self._wait_for_load(result["loaderId"], timeout)

    def reload(self, *, timeout=None):
        """Reloads the tab (from the cache where it may) and waits for its load event."""
        self._events.clear()
        self.send("Page.reload")
        frame = self.wait_for("Page.frameNavigated", lambda p: p["frame"]["id"] == self._frame,
                              timeout=timeout)["frame"]
        self._wait_for_load(frame["loaderId"], timeout)

    def _wait_for_load(self, loader, timeout):
        self.wait_for("Page.lifecycleEvent", lambda p: p["name"] == "load" and
                      p["frameId"] == self._frame and p["loaderId"] == loader, timeout=timeout)

    def evaluate(self, expression, *, timeout=None):
        """The value of a JavaScript expression in the page, awaited if it is a promise."""
        reply = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                               "returnByValue": True}, timeout=timeout)
        if details := reply.get("exceptionDetails"):
            thrown = details.get("exception", {})
            message = thrown.get("description") or thrown.get("value") or details.get("text")
            raise JavaScriptError(f"{expression[:100]!r} threw: {message}")
        return reply["result"].get("value")

    def press(self, combination):
        """Presses and releases a key with modifiers held: 'Tab', 'Shift+F10', 'Enter', 'Space',
        'ContextMenu', 'Ctrl+Shift+C', '7'; a '+' key comes last, as in 'Ctrl++'."""
        *held, name = (combination[:-1].split("+")[:-1] + ["+"] if combination.endswith("+")
                       else combination.split("+"))
        bits = 0
        for modifier in held:
            bits |= MODIFIERS[modifier]
            self._key_event("rawKeyDown", *MODIFIER_KEYS[modifier], bits)
        key, code, virtual, text = _key(name, bits & MODIFIERS["Shift"])
        if bits & (MODIFIERS["Alt"] | MODIFIERS["Ctrl"] | MODIFIERS["Meta"]):
            text = ""  # a shortcut types nothing
        self._key_event("keyDown" if text else "rawKeyDown", key, code, virtual, bits, text)
        self._key_event("keyUp", key, code, virtual, bits)
        for modifier in reversed(held):
            bits &= ~MODIFIERS[modifier]
            self._key_event("keyUp", *MODIFIER_KEYS[modifier], bits)

    def _key_event(self, kind, key, code, virtual, modifiers, text=""):
        self.send("Input.dispatchKeyEvent", {
            "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": virtual,
            "modifiers": modifiers, **({"text": text, "unmodifiedText": text} if text else {})})

    def click(self, x, y, *, button="left"):
        """The pointer to a point (CSS pixels of the viewport), a button down and up there."""
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        pressed = {"left": 1, "right": 2, "middle": 4}[button]  # the buttons' bits
        for kind, buttons in (("mousePressed", pressed), ("mouseReleased", 0)):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                                   "buttons": buttons, "clickCount": 1})

    def center(self, selector):
        """The middle of the first element a CSS selector matches, in viewport CSS pixels."""
        box = f"document.querySelector({json.dumps(selector)}).getBoundingClientRect()"
        return tuple(self.evaluate(f"(r => [r.x + r.width / 2, r.y + r.height / 2])({box})"))

    def screenshot(self, path=None):
        """The viewport as PNG bytes, also written to path if one is given."""
        png = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if path is not None:
            pathlib.Path(path).write_bytes(png)
        return png

    def emulate_dark(self, dark=True):
        """Makes the page see prefers-color-scheme: dark (or light)."""
        self.send("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def emulate_phone(self, width=360, height=640, scale=3):
        """A phone's viewport: small, mobile, three device pixels to the CSS pixel, and touch."""
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def accessibility_tree(self):
        """The page's whole accessibility tree: Accessibility.getFullAXTree's nodes."""
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def renderer_pid(self):
        """The id of the tab's renderer process, which SystemInfo.getProcessInfo does not tell."""
        self.send("Tracing.start", {"traceConfig": {
            "includedCategories": ["disabled-by-default-devtools.timeline"],
            "excludedCategories": ["*"]}, "transferMode": "ReportEvents"})
        self.send("Tracing.end")
        self.wait_for("Tracing.tracingComplete")
        traced = [event for event in self._events if event["method"] == "Tracing.dataCollected"]
        for message in traced:
            self._events.remove(message)
        for event in (event for message in traced for event in message["params"]["value"]):
            for frame in event.get("args", {}).get("data", {}).get("frames", []):
                if frame.get("isOutermostMainFrame") and "processId" in frame:
                    return frame["processId"]
        raise DevToolsError("the tab's trace names no renderer process")


def _read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return b""  # not there: not yet, or no longer
