#!/usr/bin/env python3
"""Draws the images of the library trees (clip-art and templates) and writes them as a 4-bit bitmap.

One strip of four 16x16 images: a closed folder, an open folder, an item, a chosen item.
White is the ground; the trees' image list takes it as transparent. The .bmp is committed;
run this again only to change a picture:
    scripts/assets/make_library_images.py
"""
import os

import make_toolbars as bar

bar.H = 16
OUT = os.path.join(bar.ROOT, 'panelkit', 'res', 'bitmaps', 'libtree.bmp')
YELLOW, DARKYELLOW = 11, 3


def ground():
    i = bar.Image()
    i.fill(0, 0, 15, 15, bar.WHITE)
    return i


def folder(is_open):
    i = ground()
    i.fill(1, 3, 6, 4, DARKYELLOW)
    i.rect(1, 4, 14, 13, bar.BLACK)
    i.fill(2, 5, 13, 12, YELLOW)
    if is_open:
        for k in range(5):
            i.line(3 + k, 12, 6 + k, 7, DARKYELLOW)
        i.line(4, 7, 15, 7, bar.BLACK)
    return i


def item(chosen):
    i = ground()
    i.rect(3, 1, 12, 14, bar.BLACK)
    i.fill(4, 2, 11, 13, bar.WHITE)
    colour = bar.RED if chosen else bar.BLUE
    i.rect(5, 5, 10, 10, colour)
    i.line(5, 5, 10, 10, colour)
    return i


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    bar.write_bmp(OUT, [folder(False), folder(True), item(False), item(True)])


if __name__ == '__main__':
    main()
