#!/usr/bin/env python3
"""Writes the Windows icon: the designed 32 x 32 16-colour picture from the XPM, the other sizes
Windows shows (title bars, the taskbar, Explorer's views) from the PNGs as 32-bit pictures with
alpha, and 256 x 256 as PNG, as Windows stores its large icons.

    make_ico.py OUTPUT.ico ICON.xpm SIZE.png... (a 256-pixel PNG is stored as it is)
"""
import struct
import sys
import zlib


def read_xpm(path):
    """Rows of RGB tuples (None for transparent) from a one-character-per-pixel XPM."""
    strings = []
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if line.startswith('"'):
            strings.append(line[1:line.rindex('"')])
    width, height, count, chars = (int(v) for v in strings[0].split()[:4])
    if chars != 1:
        raise SystemExit("make_ico: one character per pixel expected")
    colours = {}
    for entry in strings[1:1 + count]:
        key, value = entry[0], entry[1:].split()[-1]
        colours[key] = None if value.lower() == "none" else tuple(
            int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = [[colours[c] for c in row] for row in strings[1 + count:1 + count + height]]
    if any(len(row) != width for row in rows):
        raise SystemExit("make_ico: bad XPM rows")
    return width, height, rows


def read_png(path):
    """Width, height and RGBA rows of an 8-bit RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"make_ico: {path} is no PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise SystemExit(f"make_ico: {path}: 8-bit RGBA, not interlaced, expected")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(line)
        previous = line
    return width, height, rows


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def and_mask(width, rows, transparent):
    mask = b""
    for row in reversed(rows):
        bits = bytearray((width + 7) // 8)
        for x, pixel in enumerate(row):
            if transparent(pixel):
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += padded(bytes(bits))
    return mask


def header(width, height, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def four_bit(width, height, rows):
    palette = sorted({p for row in rows for p in row if p is not None})
    if len(palette) > 16:
        raise SystemExit("make_ico: more than 16 colours")
    palette += [(0, 0, 0)] * (16 - len(palette))
    index = {colour: i for i, colour in enumerate(palette)}
    pixels = b""
    for row in reversed(rows):
        line = bytearray((width + 1) // 2)
        for x, pixel in enumerate(row):
            line[x // 2] |= index.get(pixel, 0) << (4 if x % 2 == 0 else 0)
        pixels += padded(bytes(line))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = header(width, height, 4, 16) + table + pixels
    return image + and_mask(width, rows, lambda p: p is None), 16, 4


def thirty_two_bit(width, height, rows):
    pixels = b""
    for row in reversed(rows):
        pixels += b"".join(bytes((row[x + 2], row[x + 1], row[x], row[x + 3]))
                           for x in range(0, width * 4, 4))
    quads = [[row[x + 3] for x in range(0, width * 4, 4)] for row in rows]
    return header(width, height, 32, 0) + pixels + and_mask(width, quads, lambda a: a == 0), 0, 32


def main():
    output, xpm, pngs = sys.argv[1], sys.argv[2], sys.argv[3:]
    width, height, rows = read_xpm(xpm)
    images = [(width, height) + four_bit(width, height, rows)]
    for path in pngs:
        w, h, png_rows = read_png(path)
        if w >= 256:
            images.append((w, h, open(path, "rb").read(), 0, 32))
        else:
            images.append((w, h) + thirty_two_bit(w, h, png_rows))
    offset = 6 + 16 * len(images)
    directory, body = struct.pack("<HHH", 0, 1, len(images)), b""
    for w, h, data, colours, bits in images:
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bits, len(data),
                                 offset + len(body))
        body += data
    with open(output, "wb") as out:
        out.write(directory + body)


if __name__ == "__main__":
    main()
