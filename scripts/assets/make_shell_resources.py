#!/usr/bin/python3
"""Writes the main program's command ids, menus, tool bars and command prompts from one list of
commands (shell_commands.py), so that a command has one id and one text everywhere (the buttons'
pictures are drawn by make_pictures.sh):
    scripts/assets/make_shell_resources.py
The outputs in vexlor6/res are committed; run this again after changing the lists here.
Needs Debian's python3-pil.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from shell_commands import COMMANDS  # noqa: E402
from shell_prompts import PROMPTS  # noqa: E402

from PIL import Image, ImageDraw  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
RES = os.path.join(ROOT, 'vexlor6', 'res')
BY_ID = {c[0]: c for c in COMMANDS}
SEP = None

# The document menu (129); the menu without a document (128) is made from its File, View and Help.
MENU = [
    ('&F文件', [57600, 57601, 57602, 57603, 57604, SEP, 32772, 32775, 33166, 33163, SEP,
               57607, 57609, 57606, SEP, 57616, SEP, 57665]),
    ('&E编辑', [57643, 57644, SEP, 57635, 57634, 57637, 33160, 33015, SEP, 32909, 33172, 33071, SEP,
               32823, 32824, 32851, 33238]),
    ('&V查看', [32853, 33036, ('&Z显示比例', [32773, 32774, 32784, 32778, 32776, SEP, 32777, 32782, 32829]),
               32860, 32861, 33173, 33174, ('&O缩放工具', [32817, 32818, 32819, 32820]), SEP,
               32854, 32858, 33024, 33141, 32821, 33103, SEP,
               ('&W窗口类型', [33187, 33188, 33189]),
               ('&R真实感', [33190, 33194, 33193, 33192, 33204, SEP, 33198, 33199, 33200, 34012, 33195, 33196,
                          SEP, 33202, 33203, 33191, 33197]),
               SEP, 59392, 59393, ('&B工具条', [32914, 32816, 32780, 33074, 33077, 32907, 32856, 32943, 33059]),
               32942, 32859, 33080, SEP, 33240, 33241]),
    ('&T文字', [32801, 32802, 32803, 32804, 32809, 32810, SEP, 32857, 32862, 32865, 32866, 32868, 32869, 32885,
               32863, 33090, SEP, ('&D对齐', [32870, 32875, 32876, 32881]),
               ('&W整齐', [32927, 32928, 32929, 32930]), SEP,
               32887, 32882, 33129, 33165, 33070, 33157, 33183]),
    ('&D绘图', [32786, 32787, 32795, 32788, 32789, 32790, 32960, 32791, 32792, 32793, 32794, 32961, 32962, 33088,
               SEP, 34014, 32871, 32888, 32799, 32834, SEP, 33075, 33086, 33060, SEP, 32839, 32840]),
    ('&A排列', [('&S简单变换', [32779, 32781, 32783, 32785, 32796, 33184]),
               ('&E包络变换', [32805, 32806, 32807, 32808, 32880]), SEP,
               33020, 33021, 32883, 32884, ('&Q顺序', [33016, 33017, 33018, 33019]),
               ('&L对齐', [32893, 32894, 32895, 32897, 32898, 32899, 32904, 32905, SEP, 32900, 32901, 32902, 32903,
                          SEP, 33219, 33225, 33221]), SEP,
               ('&B布尔运算', [32815, 32822, 32835, 32838]),
               ('&P分割', [32812, 32813, 32814, SEP, 32872, 32873, 32874]), SEP,
               32877, 32878, 32879, 32891, 32892, 33098, 33185, 33211, 33156]),
    ('&K节点', [32842, 32843, SEP, 32844, 32845, 32989, 32798, SEP, 32846, 32847, SEP, 32848, 32849, 32850, SEP,
               33099, 33114, 33115, 32988, 33161, 33175, SEP, 32800, 33162, SEP, 34027, 34026]),
    ('&B表格', [32964, SEP, 32946, 32947, 32921, 32922, SEP, 32918, 32919, 32923, 32924, 32925]),
    ('&O输出', [32837, 33038, 33133, SEP, 33212, 33120, 33123, 33124, 33132, 33104, 33217, SEP, 33214, 33215, 33216,
               33229, 33228, SEP, 33209, 33050, 33058, SEP, 33091, SEP, 32896, 32908, 33164, 32836]),
    ('&S设置', [32825, 32826, 32830, 33149, 32827, 33087, SEP, 33150, 33168, 32797, 33022, SEP, 32833, 33040,
               33234, SEP, 33138, 33102, 33101, 33143, ('&C轮廓线', [33134, 33135, 33136, 33137, 33142]), SEP,
               32771]),
    ('&W窗口', [57648, 57650, 57651, 57649]),
    ('&H帮助', [57666, 33231, SEP, 57664]),
]
# Menus of no document: the File menu's document-free items, View's bars and screen modes, Help.
MENU_NODOC = [
    ('&F文件', [57600, 57601, SEP, 57606, SEP, 57616, SEP, 57665]),
    ('&V查看', [59392, 59393, ('&B工具条', [32914, 32816, 32780, 33074, 33077, 32907, 32856, 32943, 33059]),
               32942, 32859, 33080, SEP, 33240, 33241]),
    ('&H帮助', [57666, 33231, SEP, 57664]),
]
# The view's right-button menus (214), by position.
CONTEXT = [
    ('&C常用', [32823, 32824, 32851, SEP, 33050, 33015, SEP, 57634, 57637, SEP, 32853, 33036, SEP, 33049]),
    ('&L连续画图', [33105, 33106, 33107, SEP, 33108, 33109, SEP, 33110, 33111, SEP, 33113]),
    ('&k节点编辑', [32823, 32824, SEP, 32855, 32842, 32843, SEP, 32844, 32845, 32989, 32798, SEP, 32846, 32847, SEP,
                 32848, 32849, 32850, 33161, 33175, SEP, 33099, 33114, 33115, 32988]),
    ('&R高级功能', [32823, 32851, SEP, 57634, 57637, 33160, SEP,
                 ('&S简单变换', [32779, 32781, 32783, 32785, 32796, 33184]),
                 ('&Q顺序', [33016, 33017, 33018, 33019]), 33211, SEP, 33098, 33075, 33185]),
    ('&V查看', [32823, 32824, SEP, 32858, SEP, 32859, SEP, 33036, 32853, 32819, 32829]),
    ('&T文本', [32824, SEP, 32801, 32802, 32803, 32804, 32809, 32810, SEP, 32887, 32857, 32862, 33090,
              ('&D对齐', [32870, 32875, 32876, 32881]), ('&W整齐', [32927, 32928, 32929, 32930]), SEP, 33129, SEP,
              33184, 33185]),
    ('&c章文本', [33135, 33142, SEP, 32891, SEP, 32857, 32862, 33090, 33071, 33129]),
]
TOOLBARS = [
    (128, 'standard', [57600, 57601, 57603, SEP, 57635, 57634, 57637, SEP, 57643, 57644, SEP, 57607, SEP,
                       32837, 33038, SEP, 57664]),
    (1032, 'textattr', [32857, 32862, 32865, 32866, 32869, 32885, 33090, SEP, 32870, 32875, 32876, 32881]),
    (287, 'preview', [33190, 33194, 33193, 33192, 33204, SEP, 33198, 33199, 33200, 34012, 33195, 33196, SEP,
                      33202, 33203, 33191, 33197]),
    (215, 'engrave', [33212, 33120, 33123, 33124, 33132, SEP, 33214, 33215, 33216, SEP, 33038, 33133]),
    (143, 'mode', [32823, 32824, 32851, SEP, 32786, 32787, 32795, 32788, 32789, 32790, 32791, 32792, 32793, 32794,
                   32961, 32962, 33088, SEP, 32888, 32799, 34014, 32871]),
    (176, 'knotedit', [32842, 32843, 32844, 32845, 32989, 32798, SEP, 32846, 32847, 32848, 32849, 32850, SEP,
                       33099, 33114, 33115, 32988, 33161, 33175, SEP, 32800, 33162]),
    (1000, 'zoom', [32817, 32818, 32819, 32820, SEP, 32853, 33036, 32860, 32861, 32854]),
    (155, 'table', [32964, 32946, 32947, 32921, 32922, 32918, 32919, 32925]),
    (286, 'align', [32893, 32894, 32895, 32897, 32898, 32899, 32904, 32905, SEP, 32900, 32901, 32902, 32903, SEP,
                    33219, 33225, 33221]),
]
def text_of(cid):
    return BY_ID[cid][2]


def plain(text):
    return re.sub(r'&', '', text.split('\\t')[0]).rstrip('.')


def tip_of(text):
    """The menu text without its key, its dots and the access letter set before a Chinese caption."""
    return plain(re.sub(r'&[0-9A-Za-z](?=[^\x00-\x7f])', '', text))


def prompt_line(cid, text):
    prompt = PROMPTS[cid]
    if isinstance(prompt, tuple):
        return '%s\\n%s' % prompt
    return '%s\\n%s' % (prompt, tip_of(text))


def rc_text(text):
    return text.replace('"', '""')


def menu_items(items, depth):
    pad = '    ' * depth
    out = []
    for item in items:
        if item is SEP:
            out.append(pad + 'MENUITEM SEPARATOR')
        elif isinstance(item, tuple):
            out.append(pad + 'POPUP "%s"' % rc_text(item[0]))
            out.append(pad + 'BEGIN')
            out.extend(menu_items(item[1], depth + 1))
            out.append(pad + 'END')
        else:
            out.append(pad + 'MENUITEM "%s", %s' % (rc_text(text_of(item)), BY_ID[item][1]))
    return out


def menu(resource, popups):
    lines = ['%s MENU' % resource, 'BEGIN']
    lines.extend(menu_items(popups, 1))
    lines.append('END')
    return lines


LIBRARY_INCLUDES = ('classlib/include', 'panelkit/view/include')


def library_headers():
    """The class library's application header and every design view header, as included."""
    headers = ['classlib/WinApp.h']
    folder = os.path.join(ROOT, 'panelkit', 'view', 'include', 'panelkit')
    headers += ['panelkit/' + name for name in sorted(os.listdir(folder)) if name.endswith('.h')]
    return headers


def header_path(header):
    for folder in LIBRARY_INCLUDES:
        path = os.path.join(ROOT, folder, header)
        if os.path.exists(path):
            return path
    raise FileNotFoundError(header)


def library_symbols():
    """The command names that the class library and the design view declare themselves, with
    the headers that declare them."""
    names = {}
    for header in library_headers():
        with open(header_path(header), encoding='utf-8') as f:
            text = f.read()
        for name, value in re.findall(r'\b(ID_\w+)\s*=\s*(\w+)', text) + re.findall(r'#define\s+(ID_\w+)\s+(\w+)', text):
            names[name] = (header, int(value, 0))
    return names


def main():
    os.makedirs(os.path.join(RES, 'toolbars'), exist_ok=True)
    shared = library_symbols()
    header = ['#pragma once', '// Command ids of the main program: written by scripts/assets/make_shell_resources.py.',
              '// The ids that the libraries declare come from their headers in C++; the resource',
              '// compiler, which cannot read those, gets them here.', '']
    own = []
    theirs = []
    for cid, symbol, _ in sorted(COMMANDS, key=lambda c: c[0]):
        (theirs if symbol in shared else own).append('#define %s %d' % (symbol, cid))
    for cid, symbol, _ in COMMANDS:
        if symbol in shared and shared[symbol][1] != cid:
            sys.exit('%s is %d here and %d in %s' % (symbol, cid, shared[symbol][1], shared[symbol][0]))
    declaring = sorted(set(shared[symbol][0] for _, symbol, _ in COMMANDS if symbol in shared))
    header += ['#ifdef RC_INVOKED'] + theirs + ['#else'] + ['#include <%s>' % h for h in declaring]
    header += ['#endif', ''] + own
    with open(os.path.join(RES, 'CommandIds.h'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(header) + '\n')

    lines = ['// Menus of the main program: written by scripts/assets/make_shell_resources.py.', '']
    lines += menu('IDR_MAINFRAME', MENU_NODOC) + ['']
    lines += menu('IDR_VEXLORTYPE', MENU) + ['']
    lines += menu('IDR_CONTEXTMENU', CONTEXT)
    with open(os.path.join(RES, 'Menus.rc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')

    lines = ['// Tool bars of the main program: written by scripts/assets/make_shell_resources.py.',
             '// Each is the system\'s tool bar record (type 241) spelt out in 16-bit words: version 1,',
             '// the image width and height, the number of items, then each command (0 a separator);',
             '// the resource compiler\'s own TOOLBAR statement writes another layout.', '']
    for resource, name, ids in TOOLBARS:
        lines.append('%d BITMAP "toolbars/%s.bmp"' % (resource, name))
        lines.append('%d 241' % resource)
        lines.append('BEGIN')
        lines.append('    1, 16, 15, %d,' % len(ids))
        items = ['0' if cid is SEP else BY_ID[cid][1] for cid in ids]
        lines.append('    ' + ', '.join(items))
        lines.append('END')
        lines.append('')
    with open(os.path.join(RES, 'Toolbars.rc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))

    lines = ['// Status-bar prompts and tool tips of the commands: written by',
             '// scripts/assets/make_shell_resources.py.', '', 'STRINGTABLE', 'BEGIN']
    for cid, symbol, text in sorted(COMMANDS, key=lambda c: c[0]):
        if cid == 57616:
            continue
        lines.append('    %s "%s"' % (symbol, rc_text(prompt_line(cid, text))))
    lines.append('END')
    with open(os.path.join(RES, 'CommandStrings.rc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def icons():
    """The document's icon (a page with a corner); the program's is drawn by make_pictures.sh."""
    image = Image.new('RGBA', (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(5, 1), (21, 1), (27, 7), (27, 30), (5, 30)], fill=(255, 255, 255), outline=(0, 0, 0))
    draw.line([(21, 1), (21, 7), (27, 7)], fill=(0, 0, 0))
    draw.rectangle((9, 12, 23, 22), outline=(0, 64, 160))
    image.save(os.path.join(RES, 'Document.ico'), sizes=[(32, 32)])


def page_buttons():
    """The page navigation bar's four arrows: first, previous, next, last."""
    for name, shapes in (('first', [(11, -1), (6, -1)]), ('prev', [(9, -1)]), ('next', [(6, 1)]),
                         ('last', [(4, 1), (9, 1)])):
        image = Image.new('RGB', (16, 14), (192, 192, 192))
        draw = ImageDraw.Draw(image)
        for x, direction in shapes:
            tip = x - 3 if direction < 0 else x + 3
            draw.polygon([(tip, 7), (x, 3), (x, 11)], fill=(0, 0, 0))
        image.save(os.path.join(RES, 'page%s.bmp' % name))


if __name__ == '__main__':
    main()
    icons()
    page_buttons()
