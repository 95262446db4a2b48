#!/usr/bin/python3
# Writes the damaged faces of this folder, besides the two given to us: small cuts of Liberation Sans
# and WenQuanYi Micro Hei, each damaged in one way, with fontTools (Debian's python3-fonttools).
# Not run by the tests; run it again only to change a face.
import io
import os
import struct

from fontTools import subset
from fontTools.ttLib import TTFont, TTCollection
from fontTools.ttLib.sfnt import SFNTReader, SFNTWriter
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

LATIN = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'
CHINESE = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'
# Not installed on the machine: FONT_ROOT names the folder where the Debian packages
# fonts-lxgw-wenkai and fonts-noto-cjk are unpacked, when they are not installed.
ROOT = os.environ.get('FONT_ROOT', '')
BRUSH = ROOT + '/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf'
CUBIC = ROOT + '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc'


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


def chinese(family, path=CHINESE, number=0, text='\u56fdA'):
    font = TTCollection(path).fonts[number] if path.endswith('.ttc') else TTFont(path)
    return rename(cut(font, text), family)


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


def directory(data):
    """Where each table's record lies in the file's directory, by tag."""
    count = struct.unpack('>H', data[4:6])[0]
    return {data[12 + 16 * n:16 + 16 * n].decode('latin-1'): 12 + 16 * n for n in range(count)}


def table_cut_short_in_the_directory(font, tag, length, name):
    """The font whose directory gives the table only length bytes, its bytes left where they were:
    a reader that reads past the table's end still finds the fields there."""
    out = io.BytesIO()
    save(font, out)
    data = bytearray(out.getvalue())
    data[directory(data)[tag] + 12:directory(data)[tag] + 16] = struct.pack('>I', length)
    with open(name, 'wb') as f:
        f.write(data)


def cmap_records_moved(font, offset, name, platforms=(0, 1, 3)):
    """The font with the encoding records of its cmap of the platforms given pointing at
    offset(length of the table)."""
    out = io.BytesIO()
    save(font, out)
    data = bytearray(out.getvalue())
    record = directory(data)['cmap']
    start, length = struct.unpack('>II', data[record + 8:record + 16])
    count = struct.unpack('>H', data[start + 2:start + 4])[0]
    for n in range(count):
        at = start + 4 + 8 * n
        if struct.unpack('>H', data[at:at + 2])[0] in platforms:
            data[at + 4:at + 8] = struct.pack('>I', offset(length))
    with open(name, 'wb') as f:
        f.write(data)


def hhea_cut_short():
    """国 and A of WenQuanYi Micro Hei with the horizontal header cut to its version (4 bytes) or
    to all but the count of its long metrics (34 bytes)."""
    table_cut_short(chinese('VxDmg Hhea4'), 'hhea', 4, 'hhea_cut_to_4_bytes.ttf')
    table_cut_short(chinese('VxDmg Hhea34'), 'hhea', 34, 'hhea_cut_to_34_bytes.ttf')


def os2_windows_cell_of_1():
    """国 and A of WenQuanYi Micro Hei with an OS/2 Windows cell of 1 above the base line and none
    below it, as Liberation Sans has it in os2_win_ascent_1_descent_0.ttf."""
    font = chinese('VxDmg Win1')
    font['OS/2'].usWinAscent, font['OS/2'].usWinDescent = 1, 0
    save(font, 'os2_windows_cell_of_1_chinese.ttf')


def os2_typo_ascender_far_up():
    """The same with the typographic ascender 32000 and the descender an em below it, as Liberation
    Sans has it in os2_typo_ascender_shifted_far_up.ttf."""
    font = chinese('VxDmg Typo')
    font['OS/2'].sTypoAscender, font['OS/2'].sTypoDescender = 32000, 32000 - 2048
    save(font, 'os2_typo_ascender_far_up_chinese.ttf')


def brush(family):
    """u, m, H and 国 of LXGW WenKai, whose horizontal header (928 + 256) and Windows cell
    (1032 + 285) differ by 11 %."""
    return chinese(family, BRUSH, text='umH\u56fd')


def os2_cut_short():
    """The brush face with its OS/2 table cut to 68 bytes in the directory: the table no longer
    holds the typographic or the Windows cell."""
    table_cut_short_in_the_directory(brush('VxDmg Os2Cut'), 'OS/2', 68, 'os2_cut_to_68_bytes.ttf')


def cubic_head_em_16384():
    """国 and A of Noto Sans CJK SC, PostScript outlines in 1000 units to the em, whose head says
    16384 units to the em."""
    font = chinese('VxDmg CffEm', CUBIC, 2)
    font['head'].unitsPerEm = 16384
    save(font, 'cff_head_em_16384.ttf')


def cmap_past_the_table():
    """H, O and I of Liberation Sans with every cmap encoding record pointing past the table's
    end, or at offset 0 (the table's own header)."""
    cmap_records_moved(latin('VxDmg CmapPast', 'HOI'), lambda length: length + 4096, 'cmap_past_the_table.ttf')
    cmap_records_moved(latin('VxDmg CmapZero', 'HOI'), lambda length: 0, 'cmap_at_offset_0.ttf')
    cmap_records_moved(latin('VxDmg CmapUni', 'HOI'), lambda length: length + 4096,
                       'cmap_past_the_table_but_unicode.ttf', (1, 3))


def composite_of_parts(font, glyph_name, part, count):
    """The glyph made a composite of count copies of part laid on each other."""
    glyf = font['glyf']
    glyph = Glyph()
    glyph.numberOfContours = -1
    glyph.components = []
    for _ in range(count):
        c = GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = part, 0, 0, 0
        glyph.components.append(c)
    glyf[glyph_name] = glyph
    glyph.recalcBounds(glyf)
    font['hmtx'][glyph_name] = (font['hmtx'][part][0], glyph.xMin)


def composites_of_4096_and_4097_parts():
    """H a composite of 4096 copies of I, O one of 4097: the font engine draws both."""
    font = latin('VxDmg Parts', 'HOI')
    composite_of_parts(font, 'H', 'I', 4096)
    composite_of_parts(font, 'O', 'I', 4097)
    font['maxp'].maxComponentElements = 4097
    font['maxp'].maxCompositePoints = 4 * 4097
    save(font, 'composites_of_4096_and_4097_parts.ttf')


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
    """The faces the tests damage at random: H, O, I, the composite Ä, and glyph 7 of point-matched
    components; and the brush face."""
    save(point_matched(latin('VxDmg Base')), 'undamaged_base.ttf')
    save(brush('VxDmg Brush Base'), 'undamaged_brush.ttf')


if __name__ == '__main__':
    x_steps_past_the_range()
    component_offsets_8_deep()
    scale_minus_2_through_8_levels()
    hhea_cut_short()
    os2_windows_cell_of_1()
    os2_typo_ascender_far_up()
    os2_cut_short()
    cubic_head_em_16384()
    cmap_past_the_table()
    composites_of_4096_and_4097_parts()
    undamaged()
