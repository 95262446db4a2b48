#pragma once
// Pictures for the tracer tests, with the outlines they were made from:
// shapes drawn by pixel centres, letters drawn by the system's font engine
// into a 1-bit bitmap at 600 dpi, and the byte masks and packed bitmaps the
// tracers take. Coordinates are pixel corners, x right, y down from the
// picture's top-left corner.
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include "CurveSamples.h"
#include "FitSamples.h"
#include "TextRaster.h"

#include <classlib/Gdi.h>
#include <classlib/Wnd.h>
#include <rastview/Dib.h>
#include <testkit/DialogDriver.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace tracefixtures {

using PointPath = std::vector<CDPoint>;

// A two-colour picture, rows from the top, 1 for the foreground.
struct CBitPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> on;

    CBitPicture() = default;
    CBitPicture(int w, int h) : width(w), height(h), on(static_cast<size_t>(w) * h, 0) {}
    unsigned char& At(int x, int y) { return on[static_cast<size_t>(y) * width + x]; }
    unsigned char At(int x, int y) const { return on[static_cast<size_t>(y) * width + x]; }
};

// Every pixel whose centre lies inside.
inline CBitPicture Paint(int w, int h, const std::function<bool(double, double)>& inside)
{
    CBitPicture pic(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.At(x, y) = inside(x + 0.5, y + 0.5) ? 1 : 0;
    return pic;
}

inline PointPath CirclePoly(double cx, double cy, double r, int n = 720)
{
    PointPath p;
    for (int i = 0; i < n; ++i)
        p.push_back(CDPoint(cx + r * std::cos(2 * curvesamples::PI * i / n), cy + r * std::sin(2 * curvesamples::PI * i / n)));
    p.push_back(p.front());
    return p;
}

inline PointPath BoxPoly(double x0, double y0, double x1, double y1)
{
    return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1), CDPoint(x0, y0)};
}

// A shape with the closed polylines of its true outline.
struct CShape {
    CBitPicture picture;
    std::vector<PointPath> outline;
};

inline CShape Disc(int size, double r)
{
    const double c = size / 2.0;
    return {Paint(size, size, [=](double x, double y) { return std::hypot(x - c, y - c) < r; }),
            {CirclePoly(c, c, r)}};
}

inline CShape SquareWithHole(int size, double a0, double a1, double b0, double b1)
{
    auto in = [](double v, double lo, double hi) { return v > lo && v < hi; };
    return {Paint(size, size,
                  [=](double x, double y) {
                      return in(x, a0, a1) && in(y, a0, a1) && !(in(x, b0, b1) && in(y, b0, b1));
                  }),
            {BoxPoly(a0, a0, a1, a1), BoxPoly(b0, b0, b1, b1)}};
}

// The figures of every ring as closed polylines.
inline std::vector<PointPath> RingPolys(const CRingArray& rings, int n = 64)
{
    std::vector<PointPath> out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        std::vector<tagFIGURE> figs;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
            figs.push_back(rings.GetFigure(r, f));
        PointPath p = fitsamples::FigurePolyline(figs, n);
        if (!p.empty())
            p.push_back(p.front());
        out.push_back(p);
    }
    return out;
}

inline double DistToPolys(const CDPoint& q, const std::vector<PointPath>& polys)
{
    double best = 1e300;
    for (const PointPath& p : polys)
        if (!p.empty())
            best = std::min(best, curvesamples::DistToPolyline(q, p));
    return best;
}

// The largest distance of the densely sampled outline a from the outline b.
inline double Farthest(const std::vector<PointPath>& a, const std::vector<PointPath>& b, double step = 0.25)
{
    double worst = 0;
    for (const PointPath& p : a)
        for (const CDPoint& q : fitsamples::Densify(p, step))
            worst = std::max(worst, DistToPolys(q, b));
    return worst;
}

inline bool InsideEvenOdd(const std::vector<PointPath>& polys, const CDPoint& q)
{
    bool in = false;
    for (const PointPath& p : polys)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > q.y) != (p[j].y > q.y) &&
                q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
    return in;
}

// Pixels whose centre the traced outline puts on the wrong side, counted
// only where the centre lies farther than margin from the true outline.
inline int MisplacedPixels(const CBitPicture& pic, const std::vector<PointPath>& traced, const std::vector<PointPath>& truth,
                           double margin)
{
    int wrong = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const CDPoint c(x + 0.5, y + 0.5);
            if (InsideEvenOdd(traced, c) != (pic.At(x, y) != 0) && DistToPolys(c, truth) > margin)
                ++wrong;
        }
    return wrong;
}

// The byte mask of the second tracer: one empty pixel all round.
inline HGLOBAL MakeMask(const CBitPicture& pic)
{
    const int w = pic.width + 2;
    const int h = pic.height + 2;
    HGLOBAL mask = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(w) * h);
    BYTE* bits = static_cast<BYTE*>(GlobalLock(mask));
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            bits[static_cast<size_t>(y + 1) * w + x + 1] = pic.At(x, y);
    GlobalUnlock(mask);
    return mask;
}

// A packed 1-bit bitmap, rows from the bottom. With bWhiteFirst the first
// palette entry is white and the foreground bit 1; otherwise the palette is
// swapped and the bits inverted. Padding bits are filled with padBits.
inline HDIB MakeMonoDib(const CBitPicture& pic, bool bWhiteFirst, BYTE padBits = 0)
{
    const int rowBytes = ((pic.width + 31) / 32) * 4;
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + static_cast<SIZE_T>(rowBytes) * pic.height;
    HDIB dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = pic.width;
    bi.biHeight = pic.height;
    bi.biPlanes = 1;
    bi.biBitCount = 1;
    bi.biXPelsPerMeter = bi.biYPelsPerMeter = 23622;
    std::memcpy(p, &bi, sizeof bi);
    RGBQUAD white = {255, 255, 255, 0};
    RGBQUAD black = {0, 0, 0, 0};
    std::memcpy(p + 40, bWhiteFirst ? &white : &black, 4);
    std::memcpy(p + 44, bWhiteFirst ? &black : &white, 4);
    BYTE* rows = p + 48;
    for (int y = 0; y < pic.height; ++y) {
        BYTE* row = rows + static_cast<size_t>(pic.height - 1 - y) * rowBytes;
        for (int b = 0; b < rowBytes; ++b)
            row[b] = padBits;
        for (int x = 0; x < pic.width; ++x) {
            const bool bit = (pic.At(x, y) != 0) == bWhiteFirst;
            const BYTE mask = static_cast<BYTE>(0x80 >> (x % 8));
            row[x / 8] = static_cast<BYTE>(bit ? row[x / 8] | mask : row[x / 8] & ~mask);
        }
    }
    GlobalUnlock(dib);
    return dib;
}

// Text drawn by the font engine into a 1-bit bitmap, with the outline of the
// same font placed at the same position (the top of the line at (margin,
// margin)).
inline bool RenderText(const char* face, int pixelHeight, const char* text, int width, int height, CShape& out)
{
    const int margin = pixelHeight / 4;
    textraster::CTextRaster raster(width, height);
    if (!raster.SelectFont(face, pixelHeight))
        return false;
    TextOutA(raster.Dc(), margin, margin, text, static_cast<int>(std::strlen(text)));
    GdiFlush();
    CRingArray rings;
    const POINT position = {margin, margin};
    const bool bOutline = GetTTFStringBorder(rings, &raster.Dc(), position, CString(text)) != 0;
    CBitPicture pic(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.At(x, y) = raster.Ink(x, y) ? 1 : 0;
    out.picture = pic;
    out.outline = RingPolys(rings);
    return bOutline;
}

// A window that records the progress (0x590) and count (0x7E8) messages
// sent to it.
class CMessageWindow {
public:
    CMessageWindow()
    {
        m_hWnd = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        m_wnd.Attach(m_hWnd);
        m_log.reset(new testkit::MessageLog(m_hWnd, WM_USER + 400, WM_USER + 1000));
    }
    ~CMessageWindow()
    {
        m_log.reset();
        m_wnd.Detach();
        DestroyWindow(m_hWnd);
    }
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    CWnd* Wnd() { return &m_wnd; }
    // The (wParam, lParam) pairs of one message, in order.
    std::vector<std::pair<long long, long long>> Of(UINT message) const
    {
        std::vector<std::pair<long long, long long>> out;
        for (const testkit::RecordedMessage& m : m_log->Messages())
            if (m.message == message)
                out.push_back({static_cast<long long>(m.wParam), static_cast<long long>(m.lParam)});
        return out;
    }

private:
    HWND m_hWnd;
    CWnd m_wnd;
    std::unique_ptr<testkit::MessageLog> m_log;
};

} // namespace tracefixtures
