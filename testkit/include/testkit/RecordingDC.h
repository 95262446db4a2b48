/*
 * Drawing calls are copied into a record and then forwarded to CDC, so a call is on record even if
 * the drawing itself fails. Shapes, rectangles, lines and texts go into separate vectors: order is
 * kept within a kind, not between kinds. MoveTo and LineTo share a tracked position, because
 * LineTo is given only its end point.
 */
#pragma once
// A memory device context that records the drawing calls made on it and then
// draws them, so that a test can check both the calls and the pixels.
#include <classlib/Gdi.h>
#include <classlib/Types.h>

#include <cstring>
#include <string>
#include <vector>

namespace testkit {

struct DrawCall {
    enum Kind { POLYGON, POLYPOLYGON, POLYLINE, POLYPOLYLINE } kind;
    std::vector<POINT> points;
    std::vector<INT> counts;
    LOGPEN pen{};  // the pen selected while it was drawn
};

// A GDI Rectangle, with the brush selected while it was drawn.
struct RectangleCall {
    RECT rect;
    HGDIOBJ brush;
    // The attributes are copied, since the handle may be deleted or reused before the test looks
    // at the record.
    LOGBRUSH look;
};

// A LineTo from the last MoveTo or LineTo, with the pen selected.
struct LineCall {
    POINT from;
    POINT to;
    LOGPEN pen;
};

struct TextCall {
    POINT at;
    std::string text;
};

class RecordingDC : public CDC {
public:
    RecordingDC() { CreateCompatibleDC(nullptr); }

    using CDC::LineTo;
    using CDC::MoveTo;
    using CDC::Rectangle;
    using CDC::DrawText;
    using CDC::TextOut;

    BOOL Polygon(const POINT* pts, int n) override
    {
        // A single shape stores its point count as a list of one, so single and multiple shapes
        // are read alike. The pen stays zeroed for the two polygon kinds.
        m_Draws.push_back({DrawCall::POLYGON, std::vector<POINT>(pts, pts + n), {n}});
        return CDC::Polygon(pts, n);
    }

    BOOL PolyPolygon(const POINT* pts, const INT* counts, int n) override
    {
        m_Draws.push_back({DrawCall::POLYPOLYGON, std::vector<POINT>(pts, pts + Total(counts, n)),
                           std::vector<INT>(counts, counts + n)});
        return CDC::PolyPolygon(pts, counts, n);
    }

    BOOL Polyline(const POINT* pts, int n) override
    {
        m_Draws.push_back({DrawCall::POLYLINE, std::vector<POINT>(pts, pts + n), {n}, CurrentPen()});
        return CDC::Polyline(pts, n);
    }

    BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int n) override
    {
        // PolyPolyline takes DWORD counts, which are converted to INT so that Total and DrawCall
        // can take them.
        std::vector<INT> lengths(counts, counts + n);
        m_Draws.push_back({DrawCall::POLYPOLYLINE, std::vector<POINT>(pts, pts + Total(lengths.data(), n)),
                           lengths, CurrentPen()});
        return CDC::PolyPolyline(pts, counts, n);
    }

    BOOL Rectangle(int x1, int y1, int x2, int y2) override
    {
        RectangleCall call = {{x1, y1, x2, y2}, GetCurrentObject(m_hDC, OBJ_BRUSH), {}};
        GetObject(call.brush, sizeof(call.look), &call.look);
        m_Rectangles.push_back(call);
        return CDC::Rectangle(x1, y1, x2, y2);
    }

    CPoint MoveTo(int x, int y) override
    {
        m_Pen = {x, y};
        return CDC::MoveTo(x, y);
    }

    BOOL LineTo(int x, int y) override
    {
        // MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5) records (0, 0) to (10, 0), then (10, 0) to
        // (10, 5).
        LineCall call = {m_Pen, {x, y}, {}};
        GetObject(GetCurrentObject(m_hDC, OBJ_PEN), sizeof(call.pen), &call.pen);
        m_Lines.push_back(call);
        m_Pen = {x, y};
        return CDC::LineTo(x, y);
    }

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override
    {
        m_Texts.push_back({{x, y}, std::string(lpszString, static_cast<size_t>(nCount))});
        return CDC::TextOut(x, y, lpszString, nCount);
    }

    // Recorded at the middle of the rectangle the text is placed in.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override
    {
        // A negative count means that the text ends at its NUL.
        const size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount);
        // Recorded before the call, because DrawText with DT_CALCRECT changes the rectangle. Left
        // 10, right 30, top 0 and bottom 20 give (20, 10).
        m_Texts.push_back({{(lpRect->left + lpRect->right) / 2, (lpRect->top + lpRect->bottom) / 2},
                           std::string(lpszString, length)});
        return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
    }

    // The tracked position stays, so a LineTo after Clear still records its true start.
    void Clear()
    {
        m_Draws.clear();
        m_Rectangles.clear();
        m_Lines.clear();
        m_Texts.clear();
    }

    std::vector<DrawCall> m_Draws;
    std::vector<RectangleCall> m_Rectangles;
    std::vector<LineCall> m_Lines;
    std::vector<TextCall> m_Texts;

private:
    LOGPEN CurrentPen() const
    {
        LOGPEN pen{};
        GetObject(GetCurrentObject(m_hDC, OBJ_PEN), sizeof(pen), &pen);
        return pen;
    }

    // Counts {3, 4} give 7, the length of the point array that the shapes share.
    static int Total(const INT* counts, int n)
    {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += counts[i];
        return total;
    }

    // A new device context has its current position at (0, 0) too.
    POINT m_Pen = {0, 0};
};

} // namespace testkit
