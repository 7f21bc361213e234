#!/usr/bin/env python3
"""Writes the installer's two pictures from the program's icon, so that its pages show the
program's own icon and none of the installer builder's: the header's (150 x 57, the 48-pixel
icon at its right) and the finish page's (164 x 314, the 128-pixel icon near its top), each on
the white the pages are drawn on, as 24-bit BMP files.

    make_bitmaps.py HEADER.bmp WIZARD.bmp ICON-48.png ICON-128.png
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_ico import read_png  # noqa: E402


def bitmap(width, height, icon, left, top):
    """A white picture with `icon` (a PNG's width, height and RGBA rows) laid on at left, top."""
    icon_width, icon_height, rows = icon
    pixels = [[(255, 255, 255)] * width for _ in range(height)]
    for y in range(icon_height):
        for x in range(icon_width):
            r, g, b, a = rows[y][4 * x:4 * x + 4]
            pixels[top + y][left + x] = tuple((c * a + 255 * (255 - a)) // 255 for c in (r, g, b))
    body = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        body += line + b"\0" * (-len(line) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + \
        info + body


def main():
    header_out, wizard_out, small, large = sys.argv[1:5]
    small_icon, large_icon = read_png(small), read_png(large)
    with open(header_out, "wb") as out:
        out.write(bitmap(150, 57, small_icon, 150 - 48 - 6, (57 - 48) // 2))
    with open(wizard_out, "wb") as out:
        out.write(bitmap(164, 314, large_icon, (164 - 128) // 2, 40))


if __name__ == "__main__":
    main()
