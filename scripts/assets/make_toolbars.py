#!/usr/bin/env python3
"""Draws the button strips of Panelkit's tool bars and writes them as 4-bit bitmaps.

Each strip holds one 16x15 image per button of the bar's resource, the slots that the bar
covers with a control included (their images are never seen). The .bmp files are committed;
run this again only to change a picture:
    scripts/assets/make_toolbars.py
Grey (192, 192, 192) is the ground: the tool bar maps it to the button face colour.
"""
import os
import struct

W, H = 16, 15
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT = os.path.join(ROOT, 'panelkit', 'res', 'toolbars')

# The 16 colours of the standard palette; index 7 is the grey ground.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARKRED, GREEN, BLUE, GROUND, GREY, RED, WHITE = 0, 1, 2, 12, 7, 8, 9, 15


class Image:
    def __init__(self):
        self.px = [[GROUND] * W for _ in range(H)]

    def dot(self, x, y, c=BLACK):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK):
        n = max(abs(x1 - x0), abs(y1 - y0)) or 1
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def rect(self, l, t, r, b, c=BLACK):
        self.line(l, t, r, t, c)
        self.line(r, t, r, b, c)
        self.line(r, b, l, b, c)
        self.line(l, b, l, t, c)

    def fill(self, l, t, r, b, c):
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                self.dot(x, y, c)


def blank():
    return Image()


def letter_t():
    i = Image()
    i.line(3, 2, 12, 2)
    i.line(3, 3, 12, 3)
    i.line(7, 2, 7, 12)
    i.line(8, 2, 8, 12)
    i.line(5, 12, 10, 12)
    return i


def spacing():
    i = Image()
    for x in (2, 7, 12):
        i.fill(x, 4, x + 2, 9, BLUE)
    i.line(1, 12, 14, 12, RED)
    return i


def pencil_on_shape():
    i = Image()
    i.rect(1, 5, 9, 13, BLUE)
    i.line(7, 9, 14, 2)
    i.line(8, 9, 14, 3)
    i.dot(6, 10)
    return i


def framed_shape():
    i = Image()
    i.rect(1, 1, 14, 13)
    i.rect(4, 4, 11, 10, BLUE)
    return i


def start_point():
    i = Image()
    i.line(2, 11, 13, 3, BLUE)
    i.fill(1, 10, 3, 12, RED)
    return i


def reverse():
    i = Image()
    i.line(2, 5, 13, 5)
    i.line(2, 5, 5, 2)
    i.line(2, 5, 5, 8)
    i.line(2, 10, 13, 10)
    i.line(13, 10, 10, 7)
    i.line(13, 10, 10, 13)
    return i


def split():
    i = Image()
    i.line(1, 7, 6, 7, BLUE)
    i.line(9, 7, 14, 7, BLUE)
    i.line(7, 2, 8, 12, RED)
    return i


def order():
    i = Image()
    i.line(3, 3, 3, 12)
    i.line(2, 4, 3, 3)
    i.rect(7, 3, 12, 12, BLUE)
    i.line(7, 7, 12, 7, BLUE)
    return i


def save():
    i = Image()
    i.rect(1, 1, 14, 13)
    i.fill(4, 2, 11, 5, WHITE)
    i.fill(4, 9, 11, 12, GREY)
    return i


def cut_rect(kind):
    def draw():
        i = Image()
        i.rect(1, 3, 14, 11, BLUE)
        if kind == 'horizontal':
            i.fill(4, 6, 11, 8, RED)
        elif kind == 'vertical':
            i.fill(6, 3, 9, 11, RED)
        else:
            for k in range(5):
                i.line(4 + k, 10, 8 + k, 4, RED)
        return i
    return draw


def break_ring():
    i = Image()
    i.rect(2, 2, 13, 12, BLUE)
    i.fill(6, 1, 9, 3, GROUND)
    i.line(6, 0, 6, 4, RED)
    i.line(9, 0, 9, 4, RED)
    return i


def bridge():
    i = Image()
    i.rect(2, 2, 13, 12, BLUE)
    i.rect(5, 5, 10, 9, BLUE)
    i.fill(7, 3, 8, 4, RED)
    return i


# Per bar: the picture of every button slot in resource order (separators have none).
STRIPS = {
    'fontbar.bmp': [blank, blank, blank, letter_t, blank, blank, blank, blank],
    'arrangebar.bmp': [blank, blank, spacing],
    'graphbar.bmp': [blank, blank, pencil_on_shape, framed_shape],
    'patheditbar.bmp': [start_point, reverse, split, blank, order, save],
    'openringbar.bmp': [cut_rect('horizontal'), cut_rect('vertical'), cut_rect('oblique'), blank, break_ring,
                        bridge],
}


def write_bmp(path, images):
    width = W * len(images)
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in reversed(range(H)):
        pixels = []
        for img in images:
            pixels.extend(img.px[y])
        data = bytearray(row_bytes)
        for x, c in enumerate(pixels):
            data[x // 2] |= c << (4 if x % 2 == 0 else 0)
        rows.append(bytes(data))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 4, 0, row_bytes * H, 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    size = offset + row_bytes * H
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', size, 0, 0, offset) + info + palette + b''.join(rows))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pictures in STRIPS.items():
        write_bmp(os.path.join(OUT, name), [draw() for draw in pictures])


if __name__ == '__main__':
    main()
