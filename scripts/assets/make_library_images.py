#!/usr/bin/env python3
"""Draws the images of the library trees (clip-art and templates) and writes them as a 4-bit bitmap.

One strip of four 16x16 images: a closed folder, an open folder, an item, a chosen item.
White is the ground; the trees' image list takes it as transparent. The .bmp is committed;
run this again only to change a picture:
    scripts/assets/make_library_images.py
"""
import os
import struct

W, H = 16, 16
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))

# The 16 colours of the standard palette; index 7 is the grey ground.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, BLUE, GROUND, RED, WHITE = 0, 12, 7, 9, 15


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


OUT = os.path.join(ROOT, 'panelkit', 'res', 'bitmaps', 'libtree.bmp')
YELLOW, DARKYELLOW = 11, 3


def ground():
    i = Image()
    i.fill(0, 0, 15, 15, WHITE)
    return i


def folder(is_open):
    i = ground()
    i.fill(1, 3, 6, 4, DARKYELLOW)
    i.rect(1, 4, 14, 13, BLACK)
    i.fill(2, 5, 13, 12, YELLOW)
    if is_open:
        for k in range(5):
            i.line(3 + k, 12, 6 + k, 7, DARKYELLOW)
        i.line(4, 7, 15, 7, BLACK)
    return i


def item(chosen):
    i = ground()
    i.rect(3, 1, 12, 14, BLACK)
    i.fill(4, 2, 11, 13, WHITE)
    colour = RED if chosen else BLUE
    i.rect(5, 5, 10, 10, colour)
    i.line(5, 5, 10, 10, colour)
    return i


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
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_bmp(OUT, [folder(False), folder(True), item(False), item(True)])


if __name__ == '__main__':
    main()
