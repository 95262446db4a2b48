#!/usr/bin/env python3
"""Completes the strip of the output dialogs' toggle buttons with the tilt toggle.

The strip (panelkit/res/bitmaps/cuttoggles.bmp, a 24-bit bitmap) holds 16x16 cells: 0 and 1
mirror off and on, 2 and 3 the material as the page and turned a quarter, 4 to 9 the cut output
dialog's frame toggles, 14 and 15 the tilt toggle off and on. This keeps cells 0 to 9 as they
are, leaves 10 to 13 empty and draws 14 and 15. The .bmp file is committed; run this again
only to change a picture:
    scripts/assets/make_output_bitmaps.py
"""
import os
import struct

CELL, CELLS = 16, 16
KEPT = 10
TILT_OFF, TILT_ON = 14, 15
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
STRIP = os.path.join(ROOT, 'panelkit', 'res', 'bitmaps', 'cuttoggles.bmp')

GROUND = (192, 192, 192)
BLACK = (0, 0, 0)
RED = (192, 0, 0)


def read_strip(path):
    """The pixels of a bottom-up 24-bit bitmap, row by row from the top, as (r, g, b)."""
    data = open(path, 'rb').read()
    offset = struct.unpack('<I', data[10:14])[0]
    width, height = struct.unpack('<ii', data[18:26])
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:][:width * 3]
        rows.append([(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]) for x in range(width)])
    return rows


def write_strip(path, rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) // 4 * 4
    body = b''
    for row in reversed(rows):
        line = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in row)
        body += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 0, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54) + info + body)


def line(rows, cell, x0, y0, x1, y1, colour):
    n = max(abs(x1 - x0), abs(y1 - y0)) or 1
    for i in range(n + 1):
        x, y = round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)
        if 0 <= x < CELL and 0 <= y < CELL:
            rows[y][cell * CELL + x] = colour


def outline(rows, cell, points, colour):
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        line(rows, cell, x0, y0, x1, y1, colour)


def main():
    kept = read_strip(STRIP)
    rows = [row[:KEPT * CELL] + [GROUND] * ((CELLS - KEPT) * CELL) for row in kept]
    # The page as it lies, and the page tilted by 45 degrees on its square of material.
    outline(rows, TILT_OFF, [(3, 3), (12, 3), (12, 12), (3, 12)], BLACK)
    outline(rows, TILT_ON, [(7, 1), (14, 8), (7, 15), (0, 8)], RED)
    write_strip(STRIP, rows)


if __name__ == '__main__':
    main()
