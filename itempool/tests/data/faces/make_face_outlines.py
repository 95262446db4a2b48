#!/usr/bin/python3
# Writes face_outlines.txt: what the font files themselves say of a few faces and glyphs, read with
# fontTools (Debian's python3-fonttools), for the tests that check lettering against the face's own
# outline. With --gbk it writes gbk_outlines.txt instead: the glyphs of characters from every GBK
# area, each looked up in the face by the Unicode code page 936 gives it. Not run by the tests; run
# it again only when the fonts of the set-up change.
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
# GBK areas 1 to 5, with the leads from 0xDA on and trails below 0xA0 that the character store
# keeps without their lead's top bit: 龍 鳳 關 靈 齋 鬱, the first and last codes of that class,
# and 國 丳 狿 貾 啊 of the other areas.
GBK_CODES = ['FD88', 'F850', 'EA50', 'EC60', 'FD53', 'F464', 'DA40', 'FE9E', 'D950', 'AA50', '8150', '87F8',
             'B0A1']
# Code page 936 gives the codes of row 0xFE that GBK leaves open private-use characters.
CODE_PAGE_936 = {'FE9E': 0xE862}
GBK_FACES = ['WenQuanYi Zen Hei', 'WenQuanYi Micro Hei', 'Liberation Sans', 'AR PL UKai CN', 'Noto Sans CJK SC']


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


def unicode_of(gbk):
    return CODE_PAGE_936.get(gbk) or ord(bytes.fromhex(gbk).decode('gbk'))


def main():
    gbk = sys.argv[1:] == ['--gbk']
    out = sys.stdout
    out.write('# Written by make_face_outlines.py%s from the font files of Debian 12 (see README.md).\n' %
              (' --gbk' if gbk else ''))
    for name, path in FACES:
        if gbk and name not in GBK_FACES:
            continue
        font = open_face(name, path)
        os2, head = font['OS/2'], font['head']
        out.write('F %s|%d %d %d %d %d\n' % (name, head.unitsPerEm, os2.sTypoAscender, os2.sTypoDescender,
                                           os2.usWinAscent, os2.usWinDescent))
        cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
        if gbk:
            wanted = [(code, unicode_of(code)) for code in GBK_CODES]
        else:
            wanted = [(ch.encode('gbk').hex().upper(), ord(ch)) for ch in CHARS]
        for code, unicode in (w for w in wanted if w[1] in cmap):
            glyph_name = cmap[unicode]
            bounds = BoundsPen(glyphs)
            glyphs[glyph_name].draw(bounds)
            # A glyph without ink (a private-use code a face keeps empty) has an empty box.
            box = bounds.bounds or (0, 0, 0, 0)
            out.write('G %s %d %.6f %.6f %.6f %.6f\n' % ((code, glyphs[glyph_name].width) + box))
            for contour in contours(font, glyph_name):
                out.write('K ' + ' '.join('%g %g %d' % p for p in contour) + '\n')


main()
