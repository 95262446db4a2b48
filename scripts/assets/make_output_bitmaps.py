#!/usr/bin/env python3
"""Draws the strip of the output dialogs' toggle buttons and writes it as a 4-bit bitmap.

Sixteen 16x16 cells: 0 and 1 the mirror toggle off and on, 2 and 3 the rotate toggle with the
material as the page and turned a quarter, 14 and 15 the tilt toggle off and on; the other
cells stay empty. The .bmp file is committed; run this again only to change a picture:
    scripts/assets/make_output_bitmaps.py
"""
import os
import struct

from make_toolbars import PALETTE

W, H, CELLS = 16, 16, 16
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT = os.path.join(ROOT, 'panelkit', 'res', 'bitmaps', 'outtoggles.bmp')

BLACK, GROUND, GREY, RED, BLUE = 0, 7, 8, 9, 12


class Cell:
    def __init__(self):
        self.px = [[GROUND] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK):
        n = max(abs(x1 - x0), abs(y1 - y0)) or 1
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def poly(self, points, c=BLACK):
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            self.line(x0, y0, x1, y1, c)


def letter_f(cell, x, c):
    """An F on its stem at x, 5 wide: a mirrored one shows which way the picture was turned."""
    cell.line(x, 3, x, 12, c)
    cell.line(x, 3, x + 4, 3, c)
    cell.line(x, 7, x + 3, 7, c)


def letter_f_mirrored(cell, x, c):
    cell.line(x, 3, x, 12, c)
    cell.line(x, 3, x - 4, 3, c)
    cell.line(x, 7, x - 3, 7, c)


def mirror(on):
    cell = Cell()
    cell.line(7, 1, 7, 14, GREY)
    letter_f_mirrored(cell, 5, BLACK)
    if on:
        letter_f(cell, 9, RED)
    return cell


def rotate(turned):
    cell = Cell()
    if turned:
        cell.poly([(1, 4), (14, 4), (14, 11), (1, 11)], RED)
    else:
        cell.poly([(4, 1), (11, 1), (11, 14), (4, 14)], BLUE)
    return cell


def tilt(on):
    cell = Cell()
    if on:
        cell.poly([(7, 1), (14, 8), (7, 15), (0, 8)], RED)
    else:
        cell.poly([(2, 2), (13, 2), (13, 13), (2, 13)], BLUE)
    return cell


def strip():
    cells = [Cell() for _ in range(CELLS)]
    cells[0], cells[1] = mirror(False), mirror(True)
    cells[2], cells[3] = rotate(False), rotate(True)
    cells[14], cells[15] = tilt(False), tilt(True)
    return cells


def write_bmp(path, cells):
    width = W * len(cells)
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in reversed(range(H)):
        data = bytearray(row_bytes)
        for x, c in enumerate(c for cell in cells for c in cell.px[y]):
            data[x // 2] |= c << (4 if x % 2 == 0 else 0)
        rows.append(bytes(data))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 4, 0, row_bytes * H, 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + row_bytes * H, 0, 0, offset) + info + palette + b''.join(rows))


if __name__ == '__main__':
    write_bmp(OUT, strip())
