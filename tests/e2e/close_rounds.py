"""Closes the program as a user does through the window manager, right after a screen reader
has read it, round after round: each round starts the program, waits until the window manager
manages its window, reads its whole accessible tree as a screen reader does (every child, every
name, role and state, the text of every number), then asks at once for the window to close and
expects the program to end with exit code 0 within the bound. The request alternates between
WM_DELETE_WINDOW sent to the window, as the window manager's close button does, and
_NET_CLOSE_WINDOW sent to the window manager, as a taskbar does.

The request goes only to the window a window manager would send it to: the one it manages that
takes WM_DELETE_WINDOW. Qt owns other windows that carry the program's name (its selection
owner, "Qt Selection Owner for korvane", and its client leader, "korvane"), both unmapped and
taking no close request; one sent there is rightly ignored.

A round not closed in time is described (every thread's stack, from gdb where it can attach)
and counted; any such round fails the run.

Usage: close_rounds.py PROGRAM XPROBE ROUNDS [NUMBERS]
NUMBERS: how many number cells the tree must show (56 for the calculator; 0 for a plain Qt
window, whose tree is read all the same). KORVANE_CLOSE_BOUND: seconds a close may take.
       close_rounds.py --keep-reading: another screen reader's client, reading every
application's tree again and again until it is stopped, through the starts and the closes."""
import os
import shutil
import subprocess
import sys
import time
import warnings

import pyatspi

BOUND = float(os.environ.get("KORVANE_CLOSE_BOUND", "10"))
WORK = os.environ.get("work", "/tmp")
REQUESTS = ["close", "ask-close"]  # xprobe's: WM_DELETE_WINDOW, _NET_CLOSE_WINDOW


def read_tree(accessible, numbers):
    """Every descendant's name, role, state and children, and the texts of the numbers, as a
    screen reader walks a window it has just come to."""
    for child in accessible:
        if child is None:
            continue
        _ = child.name, child.getState()
        if child.getRoleName() == "table cell":
            text = child.queryText()
            value = text.getText(0, text.characterCount)
            if value.lstrip("-").isdigit():
                numbers.append(value)
        read_tree(child, numbers)


def keep_reading():
    # libatspi warns about an application that left the bus while it was being read.
    warnings.simplefilter("ignore")
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None:
                    read_tree(app, [])
            except Exception:  # an application leaving the bus, or gone from it
                continue
        time.sleep(0.01)


def application_of(pid, seconds=30):
    """The program's application on the accessibility bus, once its window shows there."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that has just left the bus
                continue
        time.sleep(0.05)
    return None


def xprop(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True,
                          check=False).stdout


def managed_window(pid, seconds=30):
    """The program's window as the window manager has it: mapped, managed (WM_STATE Normal)
    and taking WM_DELETE_WINDOW."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True, timeout=seconds, check=False)
    windows = found.stdout.split()
    if len(windows) != 1:
        return None, f"{len(windows)} visible windows"
    window = windows[0]
    deadline = time.monotonic() + seconds
    while "Normal" not in xprop(window, "WM_STATE"):
        if time.monotonic() > deadline:
            return None, "the window manager did not manage the window"
        time.sleep(0.02)
    if "WM_DELETE_WINDOW" not in xprop(window, "WM_PROTOCOLS"):
        return None, "the window does not take WM_DELETE_WINDOW"
    return window, None


def describe_hang(pid, round_number):
    if shutil.which("gdb") is None:
        return
    stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                            capture_output=True, text=True, timeout=120, check=False).stdout
    with open(os.path.join(WORK, f"unanswered-{round_number}.txt"), "w") as out:
        out.write(stacks)
    main_thread = stacks.split("\nThread 1 ")[-1]
    print(f"round {round_number}, the main thread with the close unanswered:\n"
          f"Thread 1 {main_thread[:3000]}", file=sys.stderr)


def one_round(round_number, program_path, xprobe, numbers_expected):
    """The seconds the close took, or what went wrong."""
    program = subprocess.Popen([program_path], stderr=subprocess.DEVNULL)
    try:
        window, problem = managed_window(program.pid)
        app = application_of(program.pid)
        if window is None or app is None:
            return problem or "the program is not on the accessibility bus"
        numbers = []
        read_tree(app, numbers)
        if len(numbers) != numbers_expected:
            return f"{len(numbers)} numbers read, not {numbers_expected}"
        request = REQUESTS[round_number % len(REQUESTS)]
        subprocess.run([xprobe, request, window], check=True, timeout=30)
        asked = time.monotonic()
        try:
            status = program.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            describe_hang(program.pid, round_number)
            return f"not closed within {BOUND} s of xprobe {request}"
        if status != 0:
            return f"exit code {status} after xprobe {request}"
        return time.monotonic() - asked
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def main(program_path, xprobe, rounds, numbers_expected):
    failures = 0
    took = []
    for round_number in range(1, rounds + 1):
        result = one_round(round_number, program_path, xprobe, numbers_expected)
        if isinstance(result, str):
            failures += 1
            print(f"FAIL: round {round_number}: {result}", file=sys.stderr)
        else:
            took.append(result)
    took.sort()
    median = took[len(took) // 2] if took else 0
    print(f"{os.path.basename(program_path)}: {len(took)} of {rounds} closes honoured; "
          f"median {median:.3f} s, slowest {max(took, default=0):.3f} s")
    sys.exit(1 if failures else 0)


if sys.argv[1] == "--keep-reading":
    keep_reading()
else:
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 56)
