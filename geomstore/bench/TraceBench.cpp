// Tracing of an A4 page of text at 600 dpi (4960 x 7016 pixels, 1 bit) with
// both tracers: the time each takes, the rings and segments it gives, and how
// far the result strays from the pixel edges of the page and back.
#include <geomstore/BmpTrace.h>
#include <geomstore/CurveImitate.h>
#include <geomstore/EdgeTrace.h>
#include <geomstore/RingArray.h>

#include "../tests/TextRaster.h"
#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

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
        return x >= 0 && y >= 0 && x < PAGE_WIDTH && y < PAGE_HEIGHT &&
               ink[static_cast<size_t>(y) * PAGE_WIDTH + x] != 0;
    }
};

const char* const TEXT =
    "Signs are cut from vinyl, routed from board and engraved in brass; every letter is an outline first. "
    "The quick brown fox jumps over the lazy dog 0123456789 (ABCDEFGHIJKLMNOPQRSTUVWXYZ) & @ % # ? ! ";

bool RenderPage(CPage& page)
{
    textraster::CTextRaster raster(PAGE_WIDTH, PAGE_HEIGHT);
    if (!raster.SelectFont("Liberation Serif", FONT_PIXELS))
        return false;
    CDC& dc = raster.Dc();
    const int length = static_cast<int>(std::strlen(TEXT));
    int at = 0;
    for (int y = MARGIN; y + LINE_PITCH <= PAGE_HEIGHT - MARGIN; y += LINE_PITCH) {
        // As many characters as fit the line.
        int fit = 0;
        SIZE extent;
        GetTextExtentExPointA(dc, TEXT + at, length - at, PAGE_WIDTH - 2 * MARGIN, &fit, nullptr, &extent);
        TextOutA(dc, MARGIN, y, TEXT + at, fit);
        at = (at + fit) % (length - 80);
    }
    GdiFlush();
    page.ink.assign(static_cast<size_t>(PAGE_WIDTH) * PAGE_HEIGHT, 0);
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            page.ink[static_cast<size_t>(y) * PAGE_WIDTH + x] = raster.Ink(x, y) ? 1 : 0;
    return true;
}

// The mask of the second tracer: the page in a border of one empty pixel.
HGLOBAL MakeMask(const CPage& page)
{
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
    const int stride = ((PAGE_WIDTH + 31) / 32) * 4;
    HDIB dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 48 + static_cast<SIZE_T>(stride) * PAGE_HEIGHT);
    unsigned char* p = static_cast<unsigned char*>(GlobalLock(dib));
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = PAGE_WIDTH;
    bi.biHeight = PAGE_HEIGHT;
    bi.biPlanes = 1;
    bi.biBitCount = 1;
    std::memcpy(p, &bi, sizeof bi);
    const RGBQUAD white = {255, 255, 255, 0};
    std::memcpy(p + 40, &white, 4);
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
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
    const double cpu0 = ProcessSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count(), ProcessSeconds() - cpu0};
}

CDPoint BezierAt(const tagFIGURE& f, double t)
{
    const double s = 1 - t;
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
            const int n = std::max(1, static_cast<int>(std::ceil(chord.GetLength() * (f.nType == FIGURE_BEZIER ? 2 : 1))));
            CDPoint a = toPage(f.p0);
            for (int k = 1; k <= n; ++k) {
                const double t = static_cast<double>(k) / n;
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
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

const int SEARCH = 6;

// Distance from a point to the nearest pixel edge (between ink and paper) in
// a window about it; SEARCH when there is none that near.
double DistanceToPixelEdges(const CPage& page, const CDPoint& p)
{
    const int cx = static_cast<int>(std::floor(p.x));
    const int cy = static_cast<int>(std::floor(p.y));
    double best = SEARCH;
    for (int y = cy - SEARCH; y <= cy + SEARCH; ++y)
        for (int x = cx - SEARCH; x <= cx + SEARCH; ++x) {
            const bool here = page.At(x, y);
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
    explicit CSegmentGrid(const std::vector<std::pair<CDPoint, CDPoint>>& segs)
        : m_segs(segs), m_cols(PAGE_WIDTH / CELL + 2), m_cells(static_cast<size_t>(m_cols) * (PAGE_HEIGHT / CELL + 2))
    {
        for (size_t i = 0; i < segs.size(); ++i) {
            const CDPoint m((segs[i].first.x + segs[i].second.x) / 2, (segs[i].first.y + segs[i].second.y) / 2);
            const size_t c = Cell(m);
            if (c < m_cells.size())
                m_cells[c].push_back(static_cast<int>(i));
        }
    }

    // Distance to the nearest segment in the 5 x 5 cells about the point.
    double Distance(const CDPoint& p) const
    {
        double best = 2 * CELL;
        const int cx = static_cast<int>(p.x) / CELL;
        const int cy = static_cast<int>(p.y) / CELL;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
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
        if (p.x < 0 || p.y < 0)
            return m_cells.size();
        return static_cast<size_t>(p.y / CELL) * m_cols + static_cast<size_t>(p.x / CELL);
    }

    const std::vector<std::pair<CDPoint, CDPoint>>& m_segs;
    int m_cols;
    std::vector<std::vector<int>> m_cells;
};

struct CWorst {
    double distance = 0;
    CDPoint at;
    void Offer(double d, const CDPoint& p)
    {
        if (d > distance) {
            distance = d;
            at = p;
        }
    }
};

void Report(const char* name, const CTimes& t, const CRingArray& rings, const CPage& page,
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
            toEdges.Offer(DistanceToPixelEdges(page, p), p);
        }
    const CSegmentGrid grid(segs);
    CWorst fromEdges;
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const bool here = page.At(x, y);
            const CDPoint right(x + 1, y + 0.5);
            const CDPoint below(x + 0.5, y + 1);
            if (here != page.At(x + 1, y))
                fromEdges.Offer(grid.Distance(right), right);
            if (here != page.At(x, y + 1))
                fromEdges.Offer(grid.Distance(below), below);
        }
    std::printf("%s: %.1f ms wall, %.1f ms cpu; %d rings, %d segments (%d Beziers)\n"
                "  largest distance of the result from the pixel edges %.2f px (at %.0f, %.0f), "
                "of the pixel edges from the result %.2f px (at %.0f, %.0f)\n",
                name, 1000 * t.wall, 1000 * t.cpu, rings.GetRingNumbers(), figures, curves, toEdges.distance,
                toEdges.at.x, toEdges.at.y, fromEdges.distance, fromEdges.at.x, fromEdges.at.y);
}

} // namespace

int main()
{
    CPage page;
    if (!RenderPage(page)) {
        std::printf("no page\n");
        return 1;
    }
    long long ink = 0;
    for (unsigned char v : page.ink)
        ink += v;
    std::printf("page %d x %d pixels, %.1f %% ink\n", PAGE_WIDTH, PAGE_HEIGHT, 100.0 * ink / page.ink.size());

    const int w = PAGE_WIDTH + 2;
    const int h = PAGE_HEIGHT + 2;
    const std::function<CDPoint(const CDPoint&)> same = [](const CDPoint& p) { return p; };
    for (int filter = 1; filter >= 0; --filter) {
        HGLOBAL mask = MakeMask(page);
        CRingArray rings;
        const CTimes t = Measure([&] { NewBmpTrace(nullptr, rings, mask, w, h, 0, 1, filter); });
        GlobalFree(mask);
        Report(filter ? "second tracer" : "second tracer, filtered", t, rings, page, same);
    }

    // The first tracer works on the picture at twice the resolution, in half
    // pixels from the working picture's border, y down.
    const std::function<CDPoint(const CDPoint&)> halves = [](const CDPoint& p) {
        return CDPoint((p.x + 0.5) / 2, (p.y - 0.5) / 2);
    };
    HDIB dib = MakeDib(page);
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    CRingArray rings;
    const CTimes edges = Measure([&] { TraceDetctEdge(nullptr, dib, points, counts); });
    const CTimes curves = Measure([&] { TraceCurveImitate(nullptr, rings, points, counts, 2.0, 1); });
    GlobalFree(dib);
    std::printf("first tracer: edge following %.1f ms wall %.1f ms cpu (%d outlines, %d points)\n", 1000 * edges.wall,
                1000 * edges.cpu, static_cast<int>(counts.GetSize()), static_cast<int>(points.GetSize()));
    Report("first tracer", {edges.wall + curves.wall, edges.cpu + curves.cpu}, rings, page, halves);
    return 0;
}
