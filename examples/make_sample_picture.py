#!/usr/bin/env python3
"""Writes px0aaa.bmp, the sample picture of the fotosom demo: a call sign under a small
antenna, 120 x 48 pixels, 24 bits, in colour (fotosom turns colours into greys)."""
import struct
import sys

WIDTH, HEIGHT = 120, 48

# 5 x 7 capitals and digits, one string of five bits per row, top row first.
GLYPHS = {
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "0": ["01110", "10011", "10101", "10101", "10101", "11001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
}


def picture():
    """Rows top first, each a list of (red, green, blue)."""
    rows = [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)]

    def plot(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            rows[y][x] = colour

    # The call sign, each dot a 3 x 3 block, warm colours fading from left to right.
    text, scale, left, top = "PX0AAA", 3, 6, 24
    for index, letter in enumerate(text):
        for gy, bits in enumerate(GLYPHS[letter]):
            for gx, bit in enumerate(bits):
                if bit == "1":
                    x0 = left + index * 6 * scale + gx * scale
                    for dy in range(scale):
                        for dx in range(scale):
                            red = 255 - (x0 + dx) // 2
                            plot(x0 + dx, top + gy * scale + dy, (red, 230, 120))
    # A mast with two elements above the sign, and a ground line below it.
    for y in range(3, 20):
        plot(60, y, (200, 200, 255))
    for x in range(44, 77):
        plot(x, 6, (160, 220, 255))
    for x in range(50, 71):
        plot(x, 12, (160, 220, 255))
    for x in range(2, WIDTH - 2):
        plot(x, 46, (120, 120, 120))
    return rows


def bmp_bytes(rows):
    padding = WIDTH % 4
    row_bytes = 3 * WIDTH + padding
    data = bytearray()
    for row in reversed(rows):  # bottom row first
        for red, green, blue in row:
            data += bytes((blue, green, red))
        data += bytes(padding)
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    assert len(data) == row_bytes * HEIGHT
    return header + info + data


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "px0aaa.bmp"
    with open(path, "wb") as out:
        out.write(bmp_bytes(picture()))
