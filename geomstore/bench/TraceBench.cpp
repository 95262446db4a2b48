// Tracing of four A4 pages at 600 dpi (4960 x 7016 pixels, 1 bit): Latin
// text, Chinese text, filled shapes and a scanned-looking text page, with
// both tracers: the time each takes beside potrace's on the same page, where
// the time goes, the rings and segments each gives, a digest of its rings
// (equal digests, equal results) and how far the result strays from the
// pixel edges of the page and back.
//
// Arguments: page names to run only those (latin, chinese, shapes, scan);
// --pbm DIR writes each page as DIR/NAME.pbm and traces nothing.
#include <geomstore/BmpTrace.h>
#include <geomstore/CurveFit.h>
#include <geomstore/CurveImitate.h>
#include <geomstore/EdgeTrace.h>
#include <geomstore/RingArray.h>

#include "../tests/TextRaster.h"
#include "RingDigest.h"
#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>
#include <classlib/Wnd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// With MARGIN on both sides a text line is 3760 pixels wide, and lines start at y = 600, 720 and
// so on while a full LINE_PITCH still fits above the lower margin. The last one starts at 6240,
// which makes 48 lines a page.
const int PAGE_WIDTH = 4960;
const int PAGE_HEIGHT = 7016;
const int MARGIN = 600;
const int FONT_PIXELS = 100;
const int LINE_PITCH = 120;

// The page, rows from the top, one byte a pixel (1 for ink).
struct CPage {
    std::vector<unsigned char> ink;
    bool At(int x, int y) const
    {
        // A pixel outside the page counts as paper, so callers may ask for x + 1 or y - 1 at the
        // border without a check, and ink touching the border still has an edge there.
        return x >= 0 && y >= 0 && x < PAGE_WIDTH && y < PAGE_HEIGHT &&
               ink[static_cast<size_t>(y) * PAGE_WIDTH + x] != 0;
    }
};

// potrace 1.16 (Debian 12 package) on this machine (8-core AMD EPYC virtual
// machine, Linux, native), 15 December 2026: `potrace -b svg -o out.svg
// NAME.pbm` on the pages this program writes with --pbm, default options,
// reading the page and writing the SVG included. The machine is shared, so
// the page was timed five times in each of three sessions through the
// morning and the best wall time of all is kept; ours is the best of three
// runs in one.
struct CReference {
    const char* page;
    double potraceMs;
};
// The names must match those in PAGES, because PotraceMs finds a time by comparing them.
const CReference POTRACE[] = {
    {"latin", 757.9},
    {"chinese", 764.9},
    {"shapes", 134.0},
    {"scan", 893.2},
};

double PotraceMs(const char* page)
{
    for (const CReference& r : POTRACE)
        if (std::strcmp(r.page, page) == 0)
            return r.potraceMs;
    // Zero means no time is known for the page; Report tests for it before dividing.
    return 0.0;
}

const char* const LATIN_TEXT =
    "Signs are cut from vinyl, routed from board and engraved in brass; every letter is an outline first. "
    "The quick brown fox jumps over the lazy dog 0123456789 (ABCDEFGHIJKLMNOPQRSTUVWXYZ) & @ % # ? ! ";

// Whole-width characters only, so that a line holds a fixed count of them.
const char* const CHINESE_TEXT =
    "招牌用即时贴刻字，用木板雕刻，用铜板镌刻；每一个字先是一条轮廓。"
    "天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳，"
    "云腾致雨露结为霜金生丽水玉出昆冈剑号巨阙珠称夜光果珍李柰菜重芥姜。"
    "鑫永路民爨鹰龍齉靐〇一二三四五六七八九十（甲乙丙丁戊己庚辛壬癸）！";

void CopyInk(const textraster::CTextRaster& raster, CPage& page)
{
    // Until this assign gives the vector its full size, At would index an empty vector for a pixel
    // within the page.
    page.ink.assign(static_cast<size_t>(PAGE_WIDTH) * PAGE_HEIGHT, 0);
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            page.ink[static_cast<size_t>(y) * PAGE_WIDTH + x] = raster.Ink(x, y) ? 1 : 0;
}

void DrawLatin(textraster::CTextRaster& raster)
{
    CDC& dc = raster.Dc();
    const int length = static_cast<int>(std::strlen(LATIN_TEXT));
    int at = 0;
    for (int y = MARGIN; y + LINE_PITCH <= PAGE_HEIGHT - MARGIN; y += LINE_PITCH) {
        // As many characters as fit the line.
        int fit = 0;
        SIZE extent;
        // The call sets fit to the number of characters that stay within 3760 pixels, so the next
        // line can go on from where this one stopped.
        GetTextExtentExPointA(dc, LATIN_TEXT + at, length - at, PAGE_WIDTH - 2 * MARGIN, &fit, nullptr, &extent);
        TextOutA(dc, MARGIN, y, LATIN_TEXT + at, fit);
        // The remainder keeps the start below length - 80, so at least 81 characters are left to
        // draw from on the next line. The text must stay longer than 80 characters for the divisor
        // to be positive.
        at = (at + fit) % (length - 80);
    }
}

void DrawChinese(textraster::CTextRaster& raster)
{
    CDC& dc = raster.Dc();
    // Characters are counted and cut at two bytes each, so the text has to be compiled to a
    // double-byte encoding; one ASCII character in it would shift the cuts after it.
    const int characters = static_cast<int>(std::strlen(CHINESE_TEXT)) / 2;
    // 3760 / 100 gives 37 characters a line.
    const int perLine = (PAGE_WIDTH - 2 * MARGIN) / FONT_PIXELS;
    int at = 0;
    std::string line;
    for (int y = MARGIN; y + LINE_PITCH <= PAGE_HEIGHT - MARGIN; y += LINE_PITCH) {
        line.clear();
        // The index wraps for one character at a time, so a line that reaches the end of the text
        // goes on from its beginning and still holds perLine characters.
        for (int k = 0; k < perLine; ++k)
            line.append(CHINESE_TEXT + 2 * ((at + k) % characters), 2);
        TextOutA(dc, MARGIN, y, line.data(), static_cast<int>(line.size()));
        at = (at + perLine) % characters;
    }
}

// A grid of filled figures of many sizes: circles, boxes, rounded boxes,
// stars, rings and triangles, some turned.
void DrawShapes(textraster::CTextRaster& raster)
{
    HDC dc = raster.Dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    const int cell = 380;
    int index = 0;
    // A cell is drawn where it fits whole between the margins, which gives 9 columns and 15 rows,
    // 135 figures in all.
    for (int top = MARGIN; top + cell <= PAGE_HEIGHT - MARGIN; top += cell)
        for (int left = MARGIN; left + cell <= PAGE_WIDTH - MARGIN; left += cell, ++index) {
            // Sizes run from 60 to 359 and so stay inside the cell of 380. As 37 and 300 have no
            // common factor, no size comes twice in 300 figures: index 0 gives 60, index 1 gives
            // 97, index 9 gives 60 + 333 % 300 = 93.
            const int size = 60 + (index * 37) % (cell - 80);
            const int cx = left + cell / 2;
            const int cy = top + cell / 2;
            const int r = size / 2;
            const double turn = index * 0.37;
            switch (index % 6) {
            case 0:
                Ellipse(dc, cx - r, cy - r * 2 / 3, cx + r, cy + r * 2 / 3);
                break;
            case 1:
                Rectangle(dc, cx - r, cy - r / 2, cx + r, cy + r / 2);
                break;
            case 2:
                RoundRect(dc, cx - r, cy - r, cx + r, cy + r, r / 2, r / 2);
                break;
            case 3: {
                POINT star[10];
                for (int k = 0; k < 10; ++k) {
                    const double a = turn + k * 3.14159265358979 / 5;
                    // Odd corners lie at 0.45 of the radius and even ones at the full radius, 36
                    // degrees apart, which makes a star of five points.
                    const double reach = k % 2 ? r * 0.45 : r;
                    star[k] = {cx + static_cast<LONG>(std::lround(reach * std::cos(a))),
                               cy + static_cast<LONG>(std::lround(reach * std::sin(a)))};
                }
                Polygon(dc, star, 10);
                break;
            }
            case 4:
                Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
                // The hole is painted in white over the black ellipse. Black must be selected
                // again afterwards, since the figures that follow draw with whatever brush and pen
                // the context holds.
                SelectObject(dc, GetStockObject(WHITE_BRUSH));
                SelectObject(dc, GetStockObject(WHITE_PEN));
                Ellipse(dc, cx - r / 2, cy - r / 3, cx + r / 2, cy + r / 3);
                SelectObject(dc, GetStockObject(BLACK_BRUSH));
                SelectObject(dc, GetStockObject(BLACK_PEN));
                break;
            default: {
                POINT triangle[3];
                for (int k = 0; k < 3; ++k) {
                    const double a = turn + k * 2 * 3.14159265358979 / 3;
                    triangle[k] = {cx + static_cast<LONG>(std::lround(r * std::cos(a))),
                                   cy + static_cast<LONG>(std::lround(r * std::sin(a)))};
                }
                Polygon(dc, triangle, 3);
                break;
            }
            }
        }
}

// Mixes two numbers into 32 bits that depend on nothing else, so the scanned page comes out the
// same in each run and its digests can be compared. The unsigned products are meant to wrap.
uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The Latin page as a scanner gives it back: ragged edges from a blurred
// and noisy threshold, dust specks on the paper and pinholes in the ink.
void Degrade(CPage& page)
{
    // The blur reads this copy while the page is overwritten; reading the page itself would mix
    // pixels already changed into the sums of their neighbours.
    const CPage clean = page;
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            // The sum counts the ink in the 3 x 3 block about the pixel, 0 to 9, with pixels
            // beyond the page taken as paper.
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += clean.At(x + dx, y + dy);
            const uint32_t h = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const int noise = static_cast<int>(h % 121) - 60;
            // With noise from -60 to 60, blocks of up to 2 ink pixels stay paper (2 * 28 + 60 =
            // 116) and blocks of 7 or more stay ink (196 - 60 = 136). Between them the noise
            // decides: just outside a straight edge the sum is 3, and 84 + noise passes 126 when
            // the noise is above 42. That is what makes the edges ragged.
            bool ink = sum * 28 + noise > 126;
            // This turns over about one pixel in 20011, some 1700 on the page, wherever it lies: a
            // speck on paper, a pinhole in ink.
            if (h % 20011 == 0)
                ink = !ink;
            page.ink[static_cast<size_t>(y) * PAGE_WIDTH + x] = ink ? 1 : 0;
        }
    // Specks of two to four pixels across.
    for (uint32_t k = 0; k < 3000; ++k) {
        const uint32_t h = Hash(k, 77);
        // Taking 8 off the width and height keeps the whole speck on the page without a test: x is
        // at most 4951 and the speck reaches 3 pixels further.
        const int x = static_cast<int>(h % (PAGE_WIDTH - 8));
        const int y = static_cast<int>((h >> 8) % (PAGE_HEIGHT - 8));
        const int side = 2 + static_cast<int>(h % 3);
        for (int dy = 0; dy < side; ++dy)
            for (int dx = 0; dx < side; ++dx)
                page.ink[static_cast<size_t>(y + dy) * PAGE_WIDTH + x + dx] = 1;
    }
}

// A page is drawn by its function in the given face, and bScanned then sends it through Degrade;
// the scan page is thus the Latin one made worse.
struct CPageKind {
    const char* name;
    const char* face;
    void (*draw)(textraster::CTextRaster&);
    bool bScanned;
};

const CPageKind PAGES[] = {
    {"latin", "Liberation Serif", DrawLatin, false},
    {"chinese", "WenQuanYi Zen Hei", DrawChinese, false},
    {"shapes", "Liberation Serif", DrawShapes, false},
    {"scan", "Liberation Serif", DrawLatin, true},
};

bool RenderPage(const CPageKind& kind, CPage& page)
{
    textraster::CTextRaster raster(PAGE_WIDTH, PAGE_HEIGHT);
    if (!raster.SelectFont(kind.face, FONT_PIXELS))
        return false;
    kind.draw(raster);
    // GDI may hold drawing calls back in a batch, so they have to be carried out before CopyInk
    // reads the pixels.
    GdiFlush();
    CopyInk(raster, page);
    if (kind.bScanned)
        Degrade(page);
    return true;
}

// The page as a raw PBM, 1 for ink, rows from the top.
bool WritePbm(const CPage& page, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P4\n%d %d\n", PAGE_WIDTH, PAGE_HEIGHT);
    // A raw PBM row is padded to whole bytes, with the leftmost pixel in the highest bit: pixel 10
    // sets 0x20 in byte 1. At 4960 pixels a row is exactly 620 bytes.
    std::vector<unsigned char> row((PAGE_WIDTH + 7) / 8);
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < PAGE_WIDTH; ++x)
            if (page.At(x, y))
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// The mask of the second tracer: the page in a border of one empty pixel.
HGLOBAL MakeMask(const CPage& page)
{
    // Page pixel (x, y) lands at (y + 1) * w + x + 1, so pixel (0, 0) is byte 4963. The zeroed
    // allocation supplies the empty border, and the caller frees the block with GlobalFree.
    const int w = PAGE_WIDTH + 2;
    HGLOBAL mask = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(w) * (PAGE_HEIGHT + 2));
    unsigned char* bits = static_cast<unsigned char*>(GlobalLock(mask));
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        std::memcpy(bits + static_cast<size_t>(y + 1) * w + 1, &page.ink[static_cast<size_t>(y) * PAGE_WIDTH],
                    PAGE_WIDTH);
    GlobalUnlock(mask);
    return mask;
}

// The page as a packed 1-bit bitmap, white first, rows from the bottom.
HDIB MakeDib(const CPage& page)
{
    // Bitmap rows are padded to whole 4-byte units, here 155 of them or 620 bytes. The caller owns
    // the returned block and frees it with GlobalFree.
    const int stride = ((PAGE_WIDTH + 31) / 32) * 4;
    // The 48 bytes before the pixels are the 40-byte header and two palette entries of 4 bytes.
    HDIB dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 48 + static_cast<SIZE_T>(stride) * PAGE_HEIGHT);
    unsigned char* p = static_cast<unsigned char*>(GlobalLock(dib));
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = PAGE_WIDTH;
    bi.biHeight = PAGE_HEIGHT;
    bi.biPlanes = 1;
    bi.biBitCount = 1;
    std::memcpy(p, &bi, sizeof bi);
    // Just entry 0 is written. Entry 1, the colour of a set bit, is black because the block was
    // allocated zeroed.
    const RGBQUAD white = {255, 255, 255, 0};
    std::memcpy(p + 40, &white, 4);
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        // A positive biHeight means the rows are stored bottom up, so page row 0 goes into the
        // last row of the bitmap.
        unsigned char* row = p + 48 + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * stride;
        for (int x = 0; x < PAGE_WIDTH; ++x)
            if (page.At(x, y))
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    GlobalUnlock(dib);
    return dib;
}

struct CTimes {
    double wall;
    double cpu;
};

CTimes Measure(const std::function<void()>& work)
{
    // The processor clock is read before the wall clock at the start and after it at the end, as a
    // braced list is evaluated from left to right. The processor span therefore encloses the wall
    // span.
    const double cpu0 = ProcessSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count(), ProcessSeconds() - cpu0};
}

CDPoint BezierAt(const tagFIGURE& f, double t)
{
    const double s = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at 0 and 1 the
    // result is the end point itself.
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    return CDPoint(a * f.p0.x + b * f.p1.x + c * f.p2.x + d * f.p3.x, a * f.p0.y + b * f.p1.y + c * f.p2.y + d * f.p3.y);
}

// Every figure of the rings as segments of at most a pixel, with a transform
// to page pixels.
void Segments(const CRingArray& rings, const std::function<CDPoint(const CDPoint&)>& toPage,
              std::vector<std::pair<CDPoint, CDPoint>>& out)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        for (int i = 0; i < rings.GetRingFigureNumber(r); ++i) {
            const tagFIGURE f = rings.GetFigure(r, i);
            const CDPoint chord = toPage(f.p3) - toPage(f.p0);
            // The count comes from the chord in page pixels, doubled for a Bezier because the
            // curve is longer than its chord: a chord of 10.4 pixels gives 11 pieces for a line
            // and 21 for a curve. The lower bound of 1 keeps a figure whose ends coincide from
            // vanishing.
            const int n = std::max(1, static_cast<int>(std::ceil(chord.GetLength() * (f.nType == FIGURE_BEZIER ? 2 : 1))));
            CDPoint a = toPage(f.p0);
            for (int k = 1; k <= n; ++k) {
                const double t = static_cast<double>(k) / n;
                // The point is found in the figure's own coordinates and then mapped. A figure of
                // another type than FIGURE_BEZIER is taken as the straight line from p0 to p3.
                const CDPoint b = toPage(f.nType == FIGURE_BEZIER ? BezierAt(f, t)
                                                                   : CDPoint(f.p0.x + (f.p3.x - f.p0.x) * t,
                                                                             f.p0.y + (f.p3.y - f.p0.y) * t));
                out.push_back({a, b});
                a = b;
            }
        }
}

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, and clamping it gives the
    // nearer end when the foot falls outside. For p (3, 4) and the segment (0, 0) to (2, 0), t is
    // 1.5, cut to 1, and the distance is hypot(1, 4) = 4.12. A segment of no length counts as its
    // point a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

const int SEARCH = 6;

// Distance from a point to the nearest pixel edge (between ink and paper) in
// a window about it; SEARCH when there is none that near.
double DistanceToPixelEdges(const CPage& page, const CDPoint& p)
{
    // Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1), so floor gives the pixel that
    // holds the point, also for negative coordinates where a plain cast would round towards zero.
    const int cx = static_cast<int>(std::floor(p.x));
    const int cy = static_cast<int>(std::floor(p.y));
    double best = SEARCH;
    for (int y = cy - SEARCH; y <= cy + SEARCH; ++y)
        for (int x = cx - SEARCH; x <= cx + SEARCH; ++x) {
            const bool here = page.At(x, y);
            // Testing just the right and lower sides is enough, as the left and upper sides are
            // those of the neighbours. Sides the window leaves out are at least SEARCH away and
            // could not lower the result.
            if (here != page.At(x + 1, y))
                best = std::min(best, SegmentDistance(p, CDPoint(x + 1, y), CDPoint(x + 1, y + 1)));
            if (here != page.At(x, y + 1))
                best = std::min(best, SegmentDistance(p, CDPoint(x, y + 1), CDPoint(x + 1, y + 1)));
        }
    return best;
}

// Segments of the result bucketed by cells of 8 pixels.
class CSegmentGrid {
public:
    // The grid keeps a reference to the segments and stores indices into them, so the vector must
    // outlive the grid and stay unchanged.
    explicit CSegmentGrid(const std::vector<std::pair<CDPoint, CDPoint>>& segs)
        : m_segs(segs), m_cols(PAGE_WIDTH / CELL + 2), m_cells(static_cast<size_t>(m_cols) * (PAGE_HEIGHT / CELL + 2))
    {
        for (size_t i = 0; i < segs.size(); ++i) {
            // A segment goes into one cell, that of its midpoint, which suffices because Segments
            // cuts figures into pieces that are short beside a cell.
            const CDPoint m((segs[i].first.x + segs[i].second.x) / 2, (segs[i].first.y + segs[i].second.y) / 2);
            const size_t c = Cell(m);
            if (c < m_cells.size())
                m_cells[c].push_back(static_cast<int>(i));
        }
    }

    // Distance to the nearest segment in the 5 x 5 cells about the point.
    double Distance(const CDPoint& p) const
    {
        // The block of 5 x 5 cells reaches at least two whole cells, 16 pixels, beyond the point
        // on each side. That is also the largest distance returned, so 16 means nothing was found
        // nearer.
        double best = 2 * CELL;
        const int cx = static_cast<int>(p.x) / CELL;
        const int cy = static_cast<int>(p.y) / CELL;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                // Columns need their own test, since one out of range would give the index of a
                // cell in a neighbouring row. Rows past the end are caught by the size test below.
                if (x < 0 || y < 0 || x >= m_cols)
                    continue;
                const size_t c = static_cast<size_t>(y) * m_cols + x;
                if (c >= m_cells.size())
                    continue;
                for (int i : m_cells[c])
                    best = std::min(best, SegmentDistance(p, m_segs[i].first, m_segs[i].second));
            }
        return best;
    }

private:
    static const int CELL = 8;
    size_t Cell(const CDPoint& p) const
    {
        // A negative coordinate gets an index past the end, which the constructor drops, instead
        // of being converted to a huge unsigned value.
        if (p.x < 0 || p.y < 0)
            return m_cells.size();
        return static_cast<size_t>(p.y / CELL) * m_cols + static_cast<size_t>(p.x / CELL);
    }

    const std::vector<std::pair<CDPoint, CDPoint>>& m_segs;
    // Has to stay declared before m_cells, whose initializer uses it: members are initialized in
    // the order of declaration.
    int m_cols;
    std::vector<std::vector<int>> m_cells;
};

struct CWorst {
    double distance = 0;
    CDPoint at;
    void Offer(double d, const CDPoint& p)
    {
        // The first of several equal distances is kept, and a distance of zero leaves the place at
        // its default.
        if (d > distance) {
            distance = d;
            at = p;
        }
    }
};

// Seconds by the performance counter, summed over the calls of one section.
class CSection {
public:
    template <class WORK>
    void Time(WORK work)
    {
        LARGE_INTEGER a;
        LARGE_INTEGER b;
        QueryPerformanceCounter(&a);
        work();
        QueryPerformanceCounter(&b);
        // Raw ticks are added up and converted once in Ms, so timing thousands of short outlines
        // does not gather rounding errors.
        m_ticks += b.QuadPart - a.QuadPart;
    }
    double Ms() const
    {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return 1000.0 * static_cast<double>(m_ticks) / static_cast<double>(f.QuadPart);
    }

private:
    long long m_ticks = 0;
};

// Measures the error in both directions, because one alone misses half of it: an outline the
// tracer dropped leaves the remaining result close to pixel edges, and shows up just in the
// distance from the edges to the result. toPage must map the rings' coordinates to page pixels.
void Report(const char* page, const char* name, const CTimes& t, const CRingArray& rings, const CPage& ink,
            const std::function<CDPoint(const CDPoint&)>& toPage)
{
    int figures = 0;
    int curves = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        for (int i = 0; i < rings.GetRingFigureNumber(r); ++i) {
            ++figures;
            curves += rings.GetFigure(r, i).nType == FIGURE_BEZIER;
        }
    std::vector<std::pair<CDPoint, CDPoint>> segs;
    Segments(rings, toPage, segs);
    CWorst toEdges;
    for (const auto& s : segs)
        for (int k = 0; k < 2; ++k) {
            const CDPoint p(s.first.x + (s.second.x - s.first.x) * k / 2, s.first.y + (s.second.y - s.first.y) * k / 2);
            toEdges.Offer(DistanceToPixelEdges(ink, p), p);
        }
    const CSegmentGrid grid(segs);
    CWorst fromEdges;
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const bool here = ink.At(x, y);
            // The middle of the pixel's right side, and below it the middle of its lower side,
            // stand for those sides when they part ink from paper.
            const CDPoint right(x + 1, y + 0.5);
            const CDPoint below(x + 0.5, y + 1);
            if (here != ink.At(x + 1, y))
                fromEdges.Offer(grid.Distance(right), right);
            if (here != ink.At(x, y + 1))
                fromEdges.Offer(grid.Distance(below), below);
        }
    const double potrace = PotraceMs(page);
    std::printf("%s, %s: %.1f ms wall, %.1f ms cpu; potrace %.1f ms, ours / potrace %.2f\n"
                "  %d rings, %d segments (%d Beziers), rings digest %016llx\n"
                "  largest distance of the result from the pixel edges %.2f px (at %.0f, %.0f), "
                "of the pixel edges from the result %.2f px (at %.0f, %.0f)\n",
                page, name, 1000 * t.wall, 1000 * t.cpu, potrace, potrace > 0 ? 1000 * t.wall / potrace : 0.0,
                rings.GetRingNumbers(), figures, curves, RingDigest(rings), toEdges.distance, toEdges.at.x, toEdges.at.y,
                fromEdges.distance, fromEdges.at.x, fromEdges.at.y);
}

// The second tracer's steps one by one, as NewBmpTrace takes them.
void ProfileSecond(const CPage& page, int bNoFilter)
{
    const int w = PAGE_WIDTH + 2;
    const int h = PAGE_HEIGHT + 2;
    // The steps are given nothing in common but this mask, so their order matters: the filter
    // before the side codes, and the codes before the paths.
    HGLOBAL mask = MakeMask(page);
    CSection filter, codes, paths, corners, fitting;
    if (!bNoFilter)
        filter.Time([&] { MiddleFilter(nullptr, mask, w, h); });
    codes.Time([&] { SetEdgeInfo(nullptr, mask, w, h); });
    // Row and column are set once, outside the loop, and passed to GetEdgePath again for each
    // path; resetting them inside would make the calls start from 0, 0 again.
    int row = 0;
    int column = 0;
    CArray<CDPoint, CDPoint> path;
    CArray<CDPoint, CDPoint> copy;
    CDWordArray found;
    CFigureArray figures;
    for (;;) {
        path.RemoveAll();
        int bFound = 0;
        paths.Time([&] { bFound = GetEdgePath(nullptr, mask, path, w, h, row, column); });
        if (!bFound)
            break;
        // Fewer than three points enclose no area, so such a path is not fitted, though the time
        // to find it is already counted.
        if (path.GetSize() < 3)
            continue;
        // The corners are timed on a copy, so that the fitting gets the path as it was found.
        // Their time is an extra measurement of a part of the fitting and must not be added to the
        // other steps.
        copy.Copy(path);
        found.RemoveAll();
        corners.Time([&] { GetPathCorners(copy, found); });
        figures.RemoveAll();
        fitting.Time([&] { SmoothPathArray(nullptr, figures, path, 0, 1); });
    }
    GlobalFree(mask);
    std::printf("  steps: filter %.1f ms, side codes %.1f ms, paths %.1f ms, fitting %.1f ms "
                "(its corners alone %.1f ms)\n",
                filter.Ms(), codes.Ms(), paths.Ms(), fitting.Ms(), corners.Ms());
}

const int RUNS = 3;

// The best of RUNS, each from a fresh copy of the page into fresh arrays.
CTimes Best(const std::function<CTimes()>& run)
{
    CTimes best = run();
    for (int k = 1; k < RUNS; ++k) {
        const CTimes t = run();
        // Wall time picks the run, and its processor time comes along, so the two printed figures
        // belong to the same run.
        if (t.wall < best.wall)
            best = t;
    }
    return best;
}

// The first tracer's two steps apart, after the measured runs.
void ProfileFirst(const CPage& page)
{
    HDIB dib = MakeDib(page);
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    CRingArray rings;
    CSection edges, curves;
    edges.Time([&] { TraceDetctEdge(nullptr, dib, points, counts); });
    // The outlines found by the first step are the input of this one. The last two arguments must
    // equal those in TraceFirst, or the step times would describe different work.
    curves.Time([&] { TraceCurveImitate(nullptr, rings, points, counts, 2.0, 1); });
    GlobalFree(dib);
    std::printf("  steps: edge following %.1f ms (%d outlines, %d points), curve imitation %.1f ms\n", edges.Ms(),
                static_cast<int>(counts.GetSize()), static_cast<int>(points.GetSize()), curves.Ms());
}

// A page like the tracing wizard's: every running count (or percent of the
// second tracer) is shown in a static text at once, as the wizard shows it.
class CCountPage {
public:
    CCountPage()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TraceBenchCountPage";
        // On a later construction this call fails because the name is already registered, and the
        // window is then made from the first registration.
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
        // The text's handle is static because Proc is a static callback without access to the
        // object. Two pages alive at once would therefore share one text and one count.
        s_hText = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, m_hWnd, nullptr, wc.hInstance,
                                nullptr);
        m_wnd.Attach(m_hWnd);
    }
    ~CCountPage()
    {
        // The wrapper gives the handle up before the window is destroyed, so it is not left
        // holding a dead one. The static text goes with its parent.
        m_wnd.Detach();
        DestroyWindow(m_hWnd);
    }
    CCountPage(const CCountPage&) = delete;
    CCountPage& operator=(const CCountPage&) = delete;

    CWnd* Wnd() { return &m_wnd; }
    static void ResetCount() { s_count = 0; }
    static long Count() { return s_count; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_TRACECOUNT && message != WM_DIBPROGRESS)
            return DefWindowProcA(hWnd, message, wParam, lParam);
        ++s_count;
        char text[32];
        // WM_TRACECOUNT carries its number in wParam and WM_DIBPROGRESS in lParam.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(message == WM_TRACECOUNT ? wParam : lParam));
        SetWindowTextA(s_hText, text);
        return 0;
    }

    static HWND s_hText;
    static long s_count;
    HWND m_hWnd;
    CWnd m_wnd;
};
HWND CCountPage::s_hText = nullptr;
long CCountPage::s_count = 0;

// Both steps of the first tracer once more, their counts going to a page
// that shows them.
void TraceFirstToWindow(const CPage& page)
{
    // The window and the bitmap are made before Measure starts, so the time covers the tracing and
    // its messages alone. It is a single run, unlike the best of RUNS that Report prints.
    CCountPage window;
    HDIB dib = MakeDib(page);
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    CRingArray rings;
    CCountPage::ResetCount();
    const CTimes t = Measure([&] {
        TraceDetctEdge(window.Wnd(), dib, points, counts);
        TraceCurveImitate(window.Wnd(), rings, points, counts, 2.0, 1);
    });
    GlobalFree(dib);
    std::printf("  with a window showing the counts: %.1f ms wall, %ld count messages\n", 1000 * t.wall,
                CCountPage::Count());
}

void TraceSecondToWindow(const CPage& page, int bNoFilter)
{
    CCountPage window;
    HGLOBAL mask = MakeMask(page);
    CRingArray rings;
    CCountPage::ResetCount();
    const CTimes t = Measure(
        [&] { NewBmpTrace(window.Wnd(), rings, mask, PAGE_WIDTH + 2, PAGE_HEIGHT + 2, 0, 1, bNoFilter); });
    GlobalFree(mask);
    std::printf("  with a window showing the progress: %.1f ms wall, %ld progress messages\n", 1000 * t.wall,
                CCountPage::Count());
}

// The first tracer works on the picture at twice the resolution, in half
// pixels from the working picture's border, y down.
void TraceFirst(const char* name, const CPage& page)
{
    const std::function<CDPoint(const CDPoint&)> halves = [](const CDPoint& p) {
        // Halves the coordinates after a shift of half a unit, right in x and up in y: the point
        // (9.5, 20.5) becomes (5, 10) on the page.
        return CDPoint((p.x + 0.5) / 2, (p.y - 0.5) / 2);
    };
    // Declared outside the lambda so that Report gets the rings of the last run. Emptying them at
    // the start of a run keeps the runs from piling up.
    CRingArray rings;
    const CTimes t = Best([&] {
        HDIB dib = MakeDib(page);
        CArray<CDPoint, CDPoint> points;
        CDWordArray counts;
        rings.RemoveAll();
        const CTimes taken = Measure([&] {
            TraceDetctEdge(nullptr, dib, points, counts);
            TraceCurveImitate(nullptr, rings, points, counts, 2.0, 1);
        });
        GlobalFree(dib);
        return taken;
    });
    Report(name, "first tracer", t, rings, page, halves);
    ProfileFirst(page);
    TraceFirstToWindow(page);
}

void TraceSecond(const char* name, const CPage& page)
{
    const int w = PAGE_WIDTH + 2;
    const int h = PAGE_HEIGHT + 2;
    const std::function<CDPoint(const CDPoint&)> same = [](const CDPoint& p) { return p; };
    // The unfiltered trace comes first, then the filtered one; the same flag goes to the profile
    // and to the run with a window, so the three describe the same work.
    for (int bNoFilter = 1; bNoFilter >= 0; --bNoFilter) {
        CRingArray rings;
        const CTimes t = Best([&] {
            HGLOBAL mask = MakeMask(page);
            rings.RemoveAll();
            const CTimes taken = Measure([&] { NewBmpTrace(nullptr, rings, mask, w, h, 0, 1, bNoFilter); });
            GlobalFree(mask);
            return taken;
        });
        Report(name, bNoFilter ? "second tracer" : "second tracer, filtered", t, rings, page, same);
        ProfileSecond(page, bNoFilter);
        TraceSecondToWindow(page, bNoFilter);
    }
}

bool Wanted(const char* page, int argc, char** argv)
{
    bool bNamed = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pbm") == 0) {
            // The folder after --pbm is skipped so that it is not taken for a page name: "--pbm
            // out scan" selects scan alone, and "--pbm out" selects all four pages.
            ++i;
            continue;
        }
        bNamed = true;
        if (std::strcmp(argv[i], page) == 0)
            return true;
    }
    return !bNamed;
}

const char* PbmFolder(int argc, char** argv)
{
    // The bound leaves out a --pbm without a folder after it; the result is then null and the
    // pages are traced as usual.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--pbm") == 0)
            return argv[i + 1];
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const char* pbm = PbmFolder(argc, argv);
    for (const CPageKind& kind : PAGES) {
        if (!Wanted(kind.name, argc, argv))
            continue;
        CPage page;
        if (!RenderPage(kind, page)) {
            std::printf("%s: no page\n", kind.name);
            // A page that cannot be rendered ends the program, while a PBM that cannot be written
            // is reported and the next page follows.
            return 1;
        }
        long long ink = 0;
        for (unsigned char v : page.ink)
            ink += v;
        std::printf("%s: page %d x %d pixels, %.1f %% ink\n", kind.name, PAGE_WIDTH, PAGE_HEIGHT,
                    100.0 * ink / page.ink.size());
        if (pbm) {
            if (!WritePbm(page, std::string(pbm) + "/" + kind.name + ".pbm"))
                std::printf("%s: cannot write the PBM\n", kind.name);
            continue;
        }
        TraceSecond(kind.name, page);
        TraceFirst(kind.name, page);
        // Flushing after a page lets its results be seen at once when the output goes to a file or
        // pipe, which is otherwise buffered.
        std::fflush(stdout);
    }
    return 0;
}
