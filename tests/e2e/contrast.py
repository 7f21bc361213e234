"""Reads a binary PPM image (a crop of one label) on stdin and prints the WCAG contrast ratio
between its background (the commonest colour) and its text (the colour that stands out most
from the background)."""
import collections
import sys


def read_ppm(data):
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    assert fields[0] == b"P6" and fields[3] == b"255", "expected an 8-bit binary PPM"
    pixels = data[position + 1:]
    return [tuple(pixels[i:i + 3]) for i in range(0, len(pixels) - 2, 3)]


def luminance(colour):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (channel(value) for value in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def ratio(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


pixels = read_ppm(sys.stdin.buffer.read())
background = collections.Counter(pixels).most_common(1)[0][0]
text = max(set(pixels), key=lambda colour: ratio(colour, background))
print(f"{ratio(text, background):.2f}")
