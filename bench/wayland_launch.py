"""Starts a program as a Wayland client, waits for its first frame done and prints
"<ms to first frame> <peak resident KiB>", then ends it with SIGTERM.

The first frame is the first buffer the program commits with a frame callback, and it is done
when the compositor answers that callback (it has shown the frame). Both are read from the
client's own protocol log (WAYLAND_DEBUG=client), whose times are the real-time clock in
microseconds, cut to 32 bits."""
import os
import re
import signal
import subprocess
import sys
import time

FRAME = re.compile(r"\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@\d+\.frame\(new id wl_callback@(\d+)\)")


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def main():
    environment = dict(os.environ, WAYLAND_DEBUG="client", QT_QPA_PLATFORM="wayland")
    start_us = time.time_ns() // 1000
    program = subprocess.Popen(sys.argv[1:], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    callback = None
    frame_ms = -1.0
    deadline = time.monotonic() + 20
    for line in program.stderr:
        if callback is None:
            match = FRAME.search(line)
            if match:
                callback = match.group(3)
                done = re.compile(rf"\[\s*(\d+)\.(\d+)\] wl_callback@{callback}\.done\(")
        elif match := done.search(line):
            at_us = int(match.group(1)) * 1000 + int(match.group(2))
            frame_ms = ((at_us - start_us) % (1 << 32)) / 1000
            break
        if time.monotonic() > deadline:
            break
    # Let it settle as the X benchmark does before reading its memory.
    time.sleep(0.3)
    peak = peak_kib(program.pid)
    program.send_signal(signal.SIGTERM)
    program.stderr.close()
    program.wait()
    print(f"{frame_ms:.2f} {peak}")
    return 0 if frame_ms >= 0 else 1


sys.exit(main())
