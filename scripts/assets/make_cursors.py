#!/usr/bin/env python3
"""Draws the program's mouse cursors and writes them as 32x32 monochrome .cur files, and the
strip of handle images of the rotate and slant tool as a 24-bit .bmp file.

The files are committed; run this again only to change a picture:
    scripts/assets/make_cursors.py
Each cursor is black lines with a white outline on a transparent ground. The handle images
are white on black: the tool inverts them onto the screen, so black leaves the paper alone.
"""
import math
import os
import struct

SIZE = 32
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))


class Canvas:
    def __init__(self, width=SIZE, height=SIZE):
        self.ink = set()
        self.width = width
        self.height = height

    def dot(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.ink.add((int(x), int(y)))

    def line(self, x0, y0, x1, y1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t))

    def poly(self, points, closed=True):
        for a, b in zip(points, points[1:] + (points[:1] if closed else [])):
            self.line(*a, *b)

    def rect(self, l, t, r, b):
        self.poly([(l, t), (r, t), (r, b), (l, b)])

    def ellipse_arc(self, cx, cy, rx, ry, a0=0.0, a1=360.0):
        steps = 96
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((round(cx + rx * math.cos(a)), round(cy - ry * math.sin(a))))
        self.poly(pts, closed=False)

    def cross(self, x, y, arm=6):
        self.line(x - arm, y, x + arm, y)
        self.line(x, y - arm, x, y + arm)

    def arrow(self, x0, y0, x1, y1, barb=3):
        self.line(x0, y0, x1, y1)
        a = math.atan2(y1 - y0, x1 - x0)
        for s in (-1, 1):
            self.line(x1, y1, round(x1 - barb * math.cos(a + s * 0.7)), round(y1 - barb * math.sin(a + s * 0.7)))


def write_cur(path, canvas, hot):
    # White outline: every transparent pixel next to ink becomes white.
    white = set()
    for (x, y) in canvas.ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in canvas.ink and 0 <= p[0] < SIZE and 0 <= p[1] < SIZE:
                    white.add(p)
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up rows
        xb = bytearray(SIZE // 8)
        ab = bytearray(b'\xff' * (SIZE // 8))
        for x in range(SIZE):
            bit = 0x80 >> (x % 8)
            if (x, y) in canvas.ink or (x, y) in white:
                ab[x // 8] &= ~bit & 0xFF
            if (x, y) in white:
                xb[x // 8] |= bit
        xor_rows.append(bytes(xb))
        and_rows.append(bytes(ab))
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack('<II', 0x000000, 0xFFFFFF)
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, hot[0], hot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + entry + image)


def tool(shape):
    """A cross whose centre is the hot spot, with the tool's picture below right."""
    c = Canvas()
    c.cross(8, 8, 7)
    shape(c)
    return c, (8, 8)


def pictures():
    out = {}
    out['CURLINE'] = tool(lambda c: c.line(16, 28, 29, 15))
    out['CURPOLYLINE'] = tool(lambda c: c.poly([(15, 28), (19, 17), (24, 25), (29, 15)], closed=False))
    out['CURBEZIER'] = tool(lambda c: (c.ellipse_arc(22, 22, 6, 6, 90, 270), c.ellipse_arc(22, 22, 6, 6, -90, 0),
                                       c.line(16, 16, 20, 14)))
    out['CURRECT'] = tool(lambda c: c.rect(15, 17, 29, 28))
    out['CURRDRECT'] = tool(lambda c: (c.line(18, 17, 26, 17), c.line(18, 28, 26, 28), c.line(15, 20, 15, 25),
                                       c.line(29, 20, 29, 25), c.ellipse_arc(18, 20, 3, 3, 90, 180),
                                       c.ellipse_arc(26, 20, 3, 3, 0, 90), c.ellipse_arc(18, 25, 3, 3, 180, 270),
                                       c.ellipse_arc(26, 25, 3, 3, 270, 360)))
    out['CUROVAL'] = tool(lambda c: c.ellipse_arc(22, 23, 7, 5))
    out['CURARC'] = tool(lambda c: c.ellipse_arc(22, 26, 7, 7, 0, 180))
    out['CURPIE'] = tool(lambda c: (c.ellipse_arc(20, 26, 9, 9, 0, 90), c.line(20, 26, 29, 26), c.line(20, 26, 20, 17)))
    out['CURCHORD'] = tool(lambda c: (c.ellipse_arc(22, 24, 7, 7, 20, 200), c.line(29, 22, 15, 26)))
    out['CURPOLYGON'] = tool(lambda c: c.poly([(22, 15), (29, 20), (27, 28), (17, 28), (15, 20)]))
    out['CURDOTEDIT'] = tool(lambda c: (c.ellipse_arc(22, 24, 7, 5, 0, 180), c.rect(14, 23, 16, 25),
                                        c.rect(28, 23, 30, 25), c.rect(21, 18, 23, 20)))
    out['CURRULER'] = tool(lambda c: (c.rect(14, 22, 30, 27), c.line(17, 22, 17, 24), c.line(20, 22, 20, 25),
                                      c.line(23, 22, 23, 24), c.line(26, 22, 26, 25)))
    out['PARTFILL'] = tool(lambda c: (c.poly([(16, 22), (22, 16), (29, 23), (23, 29)]), c.line(17, 23, 23, 17),
                                      c.line(19, 25, 25, 19), c.line(21, 27, 27, 21)))

    def glass(sign):
        c = Canvas()
        c.ellipse_arc(12, 12, 8, 8)
        c.line(18, 18, 28, 28)
        c.line(19, 18, 29, 28)
        c.line(8, 12, 16, 12)
        if sign == '+':
            c.line(12, 8, 12, 16)
        return c, (12, 12)

    out['ZOOMMULTI2'] = glass('+')
    out['ZOOMDIVIDE2'] = glass('-')
    z = Canvas()
    z.ellipse_arc(12, 12, 8, 8)
    z.line(18, 18, 28, 28)
    z.line(19, 18, 29, 28)
    z.rect(8, 9, 16, 15)
    out['ZOOMRECT'] = (z, (12, 12))
    m = Canvas()
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        m.arrow(16, 16, 16 + 12 * dx, 16 + 12 * dy, 4)
    out['ZOOMMOVE'] = (m, (16, 16))
    r = Canvas()
    r.ellipse_arc(16, 16, 10, 10, 20, 340)
    r.arrow(24, 11, 26, 13, 4)
    r.cross(16, 16, 2)
    out['CURROTATE'] = (r, (16, 16))
    h = Canvas()
    h.poly([(8, 10), (26, 10), (22, 22), (4, 22)])
    h.arrow(14, 4, 26, 4, 3)
    h.arrow(18, 28, 6, 28, 3)
    out['CURHORZKREW'] = (h, (16, 16))
    v = Canvas()
    v.poly([(10, 8), (22, 4), (22, 22), (10, 26)])
    v.arrow(4, 18, 4, 6, 3)
    v.arrow(28, 14, 28, 26, 3)
    out['CURVERTKREW'] = (v, (16, 16))
    return out


def double_arrow(x0, y0, x1, y1):
    c = Canvas()
    c.arrow((x0 + x1) // 2, (y0 + y1) // 2, x1, y1, 4)
    c.arrow((x0 + x1) // 2, (y0 + y1) // 2, x0, y0, 4)
    return c


def resize_cursors():
    """The sizing arrows: number -> canvas."""
    out = {}
    out['105'] = double_arrow(4, 16, 28, 16)    # left-right
    out['106'] = double_arrow(16, 4, 16, 28)    # up-down
    hand = Canvas()
    hand.poly([(10, 4), (13, 4), (13, 14), (22, 14), (25, 17), (25, 26), (21, 29), (13, 29), (8, 22), (10, 19)],
              closed=True)
    hand.line(16, 14, 16, 19)
    hand.line(19, 14, 19, 19)
    out['114'] = hand
    return out


def tracker_cursors():
    m = Canvas()
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        m.arrow(16, 16, 16 + 12 * dx, 16 + 12 * dy, 4)
    return {
        '30983': double_arrow(6, 6, 26, 26),   # north-west / south-east
        '30984': double_arrow(26, 6, 6, 26),   # north-east / south-west
        '30985': double_arrow(16, 4, 16, 28),  # north / south
        '30986': double_arrow(4, 16, 28, 16),  # west / east
        '30987': m,
        '30988': m,
    }


def snap_cursor():
    """A cross in a small square: the pointer sits on a guide line or a key point."""
    c = Canvas()
    c.cross(16, 16, 10)
    c.rect(12, 12, 20, 20)
    return c


def handle_strip():
    """Seven 16-pixel images side by side: the four turning corners (top-left, top-right,
    bottom-left, bottom-right), the horizontal and the vertical slant, the pivot."""
    c = Canvas(112, 15)
    for i, a0 in enumerate((90, 0, 180, 270)):
        x0 = 16 * i
        c.ellipse_arc(x0 + 8, 7, 6, 6, a0 - 20, a0 + 110)
        c.cross(x0 + 8, 7, 1)
    c.arrow(64 + 8, 4, 64 + 14, 4, 2)
    c.arrow(64 + 8, 4, 64 + 2, 4, 2)
    c.poly([(64 + 5, 7), (64 + 14, 7), (64 + 11, 13), (64 + 2, 13)])
    c.arrow(80 + 3, 7, 80 + 3, 1, 2)
    c.arrow(80 + 3, 7, 80 + 3, 13, 2)
    c.poly([(80 + 7, 4), (80 + 13, 2), (80 + 13, 11), (80 + 7, 13)])
    c.ellipse_arc(96 + 8, 7, 4, 4)
    c.line(96 + 1, 7, 96 + 15, 7)
    c.line(96 + 8, 0, 96 + 8, 14)
    return c


def write_bmp(path, canvas, width, height):
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        line = bytearray()
        for x in range(width):
            line += b'\xff\xff\xff' if (x, y) in canvas.ink else b'\x00\x00\x00'
        pixels += line + bytes(row - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def main():
    shell = os.path.join(ROOT, 'vexlor6', 'res', 'cursors')
    os.makedirs(shell, exist_ok=True)
    write_cur(os.path.join(shell, 'snap.cur'), snap_cursor(), (16, 16))
    panel = os.path.join(ROOT, 'panelkit', 'res', 'cursors')
    lib = os.path.join(ROOT, 'classlib', 'res', 'cursors')
    os.makedirs(panel, exist_ok=True)
    os.makedirs(lib, exist_ok=True)
    for name, (canvas, hot) in pictures().items():
        write_cur(os.path.join(panel, name.lower() + '.cur'), canvas, hot)
    for name, canvas in resize_cursors().items():
        write_cur(os.path.join(panel, 'cursor' + name + '.cur'), canvas, (16, 16))
    for name, canvas in tracker_cursors().items():
        write_cur(os.path.join(lib, 'track' + name + '.cur'), canvas, (16, 16))
    bitmaps = os.path.join(ROOT, 'panelkit', 'res', 'bitmaps')
    os.makedirs(bitmaps, exist_ok=True)
    write_bmp(os.path.join(bitmaps, 'handles.bmp'), handle_strip(), 112, 15)


if __name__ == '__main__':
    main()
