#!/usr/bin/python3
# Writes the damaged faces of this folder, besides the two given to us: small cuts of Liberation Sans
# and WenQuanYi Micro Hei, each damaged in one way, with fontTools (Debian's python3-fonttools).
# Not run by the tests; run it again only to change a face.
import io
import struct

from fontTools import subset
from fontTools.ttLib import TTFont, TTCollection
from fontTools.ttLib.sfnt import SFNTReader, SFNTWriter
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

LATIN = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'
CHINESE = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'


def cut(font, text):
    """The font cut down to the glyphs of the text, without hints."""
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.notdef_outline = True
    options.name_IDs = [1, 2, 4, 6]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def rename(font, family):
    for record in font['name'].names:
        if record.nameID in (1, 4, 6):
            record.string = family if record.nameID != 6 else family.replace(' ', '')
    return font


def latin(family, text='HOI\u00c4'):
    return rename(cut(TTFont(LATIN), text), family)


def chinese(family):
    font = TTCollection(CHINESE).fonts[0]
    return rename(cut(font, '\u56fdA'), family)


def save(font, name):
    font.recalcBBoxes = False
    font.recalcTimestamp = False
    font.save(name)


def raw_simple_glyph(glyph, glyf, x_deltas):
    """The simple glyph with the x steps given, every step and y step written as a word."""
    coords, ends, flags = glyph.getCoordinates(glyf)
    data = struct.pack('>hhhhh', len(ends), glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
    data += struct.pack('>%dH' % len(ends), *ends) + struct.pack('>H', 0)
    data += bytes(f & 1 for f in flags)
    data += struct.pack('>%dh' % len(x_deltas), *x_deltas)
    ys = [y for _, y in coords]
    data += struct.pack('>%dh' % len(ys), *[ys[0]] + [b - a for a, b in zip(ys, ys[1:])])
    return Glyph(data)


def x_steps_past_the_range():
    """H's second, third and fourth x steps are 32767 each: the rest of the glyph lies past x 98,000."""
    font = latin('VxDmg XSteps')
    glyf = font['glyf']
    glyph = glyf['H']
    coords, _, _ = glyph.getCoordinates(glyf)
    xs = [x for x, _ in coords]
    steps = [xs[0]] + [b - a for a, b in zip(xs, xs[1:])]
    steps[1:4] = [32767, 32767, 32767]
    glyf['H'] = raw_simple_glyph(glyph, glyf, steps)
    save(font, 'x_steps_past_the_range_of_H.ttf')


def nested(font, name, levels, component):
    """H made of a chain of composites, each holding the next as component(next) says."""
    glyf = font['glyf']
    order = list(font.getGlyphOrder())
    metrics = font['hmtx']['H']
    base = glyf['H']
    base.recalcBounds(glyf)
    bounds = (base.xMin, base.yMin, base.xMax, base.yMax)
    links = ['H'] + ['H%d' % n for n in range(1, levels)] + ['Hbase']
    for n in range(1, levels):
        order.append('H%d' % n)
    order.append('Hbase')
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    glyf['Hbase'] = base
    for n, link in enumerate(links[:-1]):
        glyph = Glyph()
        glyph.numberOfContours = -1
        glyph.components = [component(links[n + 1])]
        glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax = bounds
        glyf[link] = glyph
        font['hmtx'][link] = metrics
    font['hmtx']['Hbase'] = metrics
    font['maxp'].numGlyphs = len(order)
    font['maxp'].maxComponentDepth = levels
    save(font, name)


def component_offsets_8_deep():
    """H holds H1 moved 32767 to the right, H1 holds H2 moved so, eight moves down to H's outline."""
    def component(glyph_name):
        c = GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = glyph_name, 32767, 0, 0x0004
        return c
    nested(latin('VxDmg Offsets'), 'composite_offsets_32767_8_deep_of_H.ttf', 8, component)


def scale_minus_2_through_8_levels():
    """H holds H1 scaled by -2, H1 holds H2 scaled so, eight scales down to H's outline."""
    def component(glyph_name):
        c = GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = glyph_name, 0, 0, 0x0004
        c.transform = [[-2.0, 0], [0, -2.0]]
        return c
    nested(latin('VxDmg Scale'), 'composite_scale_minus_2_8_levels_of_H.ttf', 8, component)


def table_cut_short(font, tag, length, name):
    """The font with only the first length bytes of the table."""
    out = io.BytesIO()
    save(font, out)
    reader = SFNTReader(io.BytesIO(out.getvalue()))
    tags = list(reader.keys())
    with open(name, 'wb') as f:
        writer = SFNTWriter(f, len(tags), reader.sfntVersion)
        for t in tags:
            writer[t] = reader[t][:length] if t == tag else reader[t]
        writer.close()


def hhea_cut_short():
    """国 and A of WenQuanYi Micro Hei with the horizontal header cut to its version (4 bytes) or
    to all but the count of its long metrics (34 bytes)."""
    table_cut_short(chinese('VxDmg Hhea4'), 'hhea', 4, 'hhea_cut_to_4_bytes.ttf')
    table_cut_short(chinese('VxDmg Hhea34'), 'hhea', 34, 'hhea_cut_to_34_bytes.ttf')


def point_matched(font):
    """Glyph 7, with no character: H beside a composite that lays a second I on the first by their
    points, I's point 0 on the first I's point 2, so that the points are numbered within that
    composite and not within the whole glyph."""
    glyf = font['glyf']
    order = list(font.getGlyphOrder()) + ['Ipair', 'HIpair']
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    first = GlyphComponent()
    first.glyphName, first.x, first.y, first.flags = 'I', 0, 0, 0
    second = GlyphComponent()
    second.glyphName, second.firstPt, second.secondPt, second.flags = 'I', 2, 0, 0
    pair = Glyph()
    pair.numberOfContours, pair.components = -1, [first, second]
    whole = Glyph()
    h = GlyphComponent()
    h.glyphName, h.x, h.y, h.flags = 'H', 0, 0, 0
    moved = GlyphComponent()
    moved.glyphName, moved.x, moved.y, moved.flags = 'Ipair', 1500, 0, 0
    whole.numberOfContours, whole.components = -1, [h, moved]
    glyf['Ipair'] = pair
    glyf['HIpair'] = whole
    for name in ('Ipair', 'HIpair'):
        glyf[name].recalcBounds(glyf)
        font['hmtx'][name] = (2500, glyf[name].xMin)
    font['maxp'].numGlyphs = len(order)
    return font


def undamaged():
    """The face the tests damage at random: H, O, I, the composite Ä, and glyph 7 of point-matched
    components."""
    save(point_matched(latin('VxDmg Base')), 'undamaged_base.ttf')


if __name__ == '__main__':
    x_steps_past_the_range()
    component_offsets_8_deep()
    scale_minus_2_through_8_levels()
    hhea_cut_short()
    undamaged()
