#!/usr/bin/python3
# Writes face_outlines.txt: what the font files themselves say of a few faces and glyphs, read with
# fontTools (Debian's python3-fonttools), for the tests that check lettering against the face's own
# outline. Not run by the tests; run it again only when the fonts of the set-up change.
import sys
from fontTools.ttLib import TTFont, TTCollection
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen

FACES = [
    ('WenQuanYi Zen Hei', '/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc'),
    ('WenQuanYi Micro Hei', '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'),
    ('Liberation Sans', '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'),
    ('DejaVu Sans', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'),
    ('Nimbus Sans', '/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf'),
    ('AR PL UKai CN', '/usr/share/fonts/truetype/arphic/ukai.ttc'),
    ('AR PL UMing CN', '/usr/share/fonts/truetype/arphic/uming.ttc'),
    ('Noto Sans CJK SC', '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc'),
    ('Noto Serif CJK SC', '/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc'),
]
CHARS = ['招', 'O', 'g']


def open_face(name, path):
    fonts = TTCollection(path).fonts if path.endswith('.ttc') else [TTFont(path)]
    for font in fonts:
        if font['name'].getDebugName(1) == name:
            return font
    raise SystemExit('no face ' + name + ' in ' + path)


def contours(font, glyph_name):
    """Each contour as (x, y, kind): 1 on the curve, 0 a quadratic control point, 2 a cubic one."""
    if 'glyf' in font:
        glyf = font['glyf']
        glyph = glyf[glyph_name]
        coords, ends, flags = glyph.getCoordinates(glyf)
        # The face places a glyph by its left side bearing, not by the left of its box.
        shift = font['hmtx'][glyph_name][1] - glyph.xMin
        out, start = [], 0
        for end in ends:
            out.append([(x + shift, y, 1 if flags[i] & 1 else 0)
                        for i, (x, y) in enumerate(coords[start:end + 1], start)])
            start = end + 1
        return out
    pen = RecordingPen()
    font.getGlyphSet()[glyph_name].draw(pen)
    out = []
    for op, args in pen.value:
        if op == 'moveTo':
            out.append([(args[0][0], args[0][1], 1)])
        elif op == 'lineTo':
            out[-1].append((args[0][0], args[0][1], 1))
        elif op == 'curveTo':
            (a, b, p) = args
            out[-1] += [(a[0], a[1], 2), (b[0], b[1], 2), (p[0], p[1], 1)]
        elif op == 'qCurveTo':
            raise SystemExit('quadratic curve in a cubic face')
    # A closing curve that ends on the start repeats it.
    return [c[:-1] if len(c) > 1 and c[-1][:2] == c[0][:2] else c for c in out]


def main():
    out = sys.stdout
    out.write('# Written by make_face_outlines.py from the font files of Debian 12 (see README.md).\n')
    for name, path in FACES:
        font = open_face(name, path)
        os2, head = font['OS/2'], font['head']
        out.write('F %s|%d %d %d %d %d\n' % (name, head.unitsPerEm, os2.sTypoAscender, os2.sTypoDescender,
                                           os2.usWinAscent, os2.usWinDescent))
        cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
        for ch in (c for c in CHARS if ord(c) in cmap):
            glyph_name = cmap[ord(ch)]
            bounds = BoundsPen(glyphs)
            glyphs[glyph_name].draw(bounds)
            gbk = ch.encode('gbk').hex().upper()
            out.write('G %s %d %.6f %.6f %.6f %.6f\n' % ((gbk, glyphs[glyph_name].width) + bounds.bounds))
            for contour in contours(font, glyph_name):
                out.write('K ' + ' '.join('%g %g %d' % p for p in contour) + '\n')


main()
