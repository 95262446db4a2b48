// Hatch lines of the engraving ring set: strokes, alternating strokes and
// zigzag paths from the crossings of the scan lines, the plain crossings, and
// the nearest boundary beside an axis.
#include <geomstore/GraveRingArray.h>

#include "GraveProgress.h"
#include "GraveZigzag.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace gravehatchlines {

// One mark goes with the two points of a stroke, so points and marks must be added together or the
// two lists lose step.
void AppendStroke(CDPointArray& out, CWordArray& marks, const CDPoint& from, const CDPoint& to)
{
    out.Add(from);
    out.Add(to);
    marks.Add(2);
}

// Shorter segments, such as those where a scan line just touches a boundary, would give strokes
// without length and are left out.
bool IsStroke(const CDPoint& a, const CDPoint& b)
{
    return (b - a).GetLength() >= GEO_EPS;
}

void AppendStrokes(CWnd* pWnd, CDPointArray& out, CWordArray& marks, CDPointArray& cross)
{
    const INT_PTR n = cross.GetSize();
    int nLastPercent = 0;
    // Crossings are taken in pairs; the bound i + 1 < n keeps a last one without a partner from
    // being read as a stroke.
    for (INT_PTR i = 0; i + 1 < n; i += 2) {
        if (!IsStroke(cross[i], cross[i + 1]))
            continue;
        AppendStroke(out, marks, cross[i], cross[i + 1]);
        SendGraveProgress(pWnd, 2, i, n, nLastPercent);
    }
}

// Forward lines run their segments left to right, backward lines right to
// left from the last segment; only lines with crossings change the direction.
void AppendAlternatingStrokes(CDPointArray& out, CWordArray& marks, CDPointArray& cross, CDWordArray& lineStarts)
{
    bool bForward = true;
    for (INT_PTR k = 0; k + 1 < lineStarts.GetSize(); ++k) {
        const INT_PTR start = lineStarts[k];
        const INT_PTR end = lineStarts[k + 1];
        if (bForward) {
            for (INT_PTR i = start; i < end - 1; i += 2) {
                if (IsStroke(cross[i], cross[i + 1]))
                    AppendStroke(out, marks, cross[i], cross[i + 1]);
            }
        } else {
            // Starts at the last crossing and pairs it with the one before, so a line with
            // crossings 4 to 7 gives the strokes 7 to 6 and 5 to 4.
            for (INT_PTR i = end - 1; i > start; i -= 2) {
                if (IsStroke(cross[i - 1], cross[i]))
                    AppendStroke(out, marks, cross[i], cross[i - 1]);
            }
        }
        bForward = !bForward;
    }
}

// Treats the piece as the straight line between its ends. The ends must differ in height, as dy is
// the divisor. From (0, 0) to (4, 2), height 1 gives x = 2.
double ChordX(const tagFIGUREINDEX& piece, double y)
{
    const double dy = piece.ptHigh.y - piece.ptLow.y;
    return piece.ptLow.x + (piece.ptHigh.x - piece.ptLow.x) * (y - piece.ptLow.y) / dy;
}

// The nearest piece left of the axis (side 0) or right of it at height y.
const tagFIGUREINDEX* NearestBeside(CFigIndexArray& active, double y, int nSide)
{
    // Relies on the active pieces being ordered from left to right at height y: the left side
    // keeps the last piece before the axis, the right side returns the first one after it. Pieces
    // within GEO_EPS of the axis belong to neither side.
    const tagFIGUREINDEX* pFound = nullptr;
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        const double x = ChordX(active[i], y);
        if (nSide == 0) {
            if (x > -GEO_EPS)
                break;
            pFound = &active[i];
        } else if (x > GEO_EPS) {
            return &active[i];
        }
    }
    return pFound;
}

} // namespace gravehatchlines

// Tests whether an end of either span lies within the other. Both directions are needed: if a to b
// encloses c to d, only the last two tests hold. The spans must run from smaller to larger x, as
// they are not sorted here, and touching counts as overlap.
int CGraveRingArray::IsSpanOverlap(CDPoint a, CDPoint b, CDPoint c, CDPoint d)
{
    const auto within = [](double v, double lo, double hi) { return lo - GEO_EPS < v && v < hi + GEO_EPS; };
    return within(a.x, c.x, d.x) || within(b.x, c.x, d.x) || within(c.x, a.x, b.x) || within(d.x, a.x, b.x) ? 1
                                                                                                            : 0;
}

int CGraveRingArray::GetDrawLines(CWnd* pWnd, CDPointArray& out, CWordArray& marks, double D, double dSpacing,
                                  int c, int nMode)
{
    using namespace gravehatchlines;
    CDPointArray cross;
    CDWordArray lineStarts;
    if (!SweepAllLines(pWnd, cross, lineStarts, dSpacing))
        return 0;
    // Points already in out belong to the caller, so only those from here on are handed to
    // TurnBack.
    const INT_PTR nFrom = out.GetSize();
    if (nMode == 0)
        AppendStrokes(pWnd, out, marks, cross);
    else if (nMode == 1)
        AppendAlternatingStrokes(out, marks, cross, lineStarts);
    else
        SortOutputLines(out, marks, cross, lineStarts, D, c);
    TurnBack(out, nFrom);
    return 1;
}

// Gives the bare crossings without marks. Unlike the overload above, it replaces the contents of
// out.
int CGraveRingArray::GetDrawLines(CWnd*, CDPointArray& out, double dStart, double dSpacing)
{
    out.RemoveAll();
    CDWordArray lineStarts;
    return SweepLines(nullptr, out, lineStarts, dStart, dSpacing);
}

void CGraveRingArray::SortOutputLines(CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                      CDWordArray& lineStarts, double D, int)
{
    CZigzagJoiner<CDPoint, tagZIGZAGFLAT> joiner(out, marks, cross, lineStarts, D);
    joiner.Run();
}

// Traces the boundary nearest to the axis x = 0 on one side, between yFrom and yTo. It climbs band
// by band from one height to the next and adds two points for each band in which a piece is found.
void CGraveRingArray::GetFirstLines(CDPointArray& out, double yFrom, double yTo, int nSide)
{
    using namespace gravehatchlines;
    if (GetHeightCount() == 0)
        return;
    double prev = m_pHeightIndex[0].dHeight;
    // With both limits in the height list, bands can end exactly at them.
    InsertNewHeight(yFrom);
    InsertNewHeight(yTo);
    CFigIndexArray active;
    active.SetSize(0, 8);
    int h = 0;
    for (;;) {
        const double next = std::min(h + 1 < m_nHeightNum ? m_pHeightIndex[h + 1].dHeight : yTo, yTo);
        // Pieces are compared at the middle of the band, away from its borders, where pieces meet
        // and their order would be unclear.
        const double mid = (next + prev) * 0.5;
        const int hNext = InsertNewFig(active, h, mid);
        const double top =
            hNext < m_nHeightNum && m_pHeightIndex[hNext].dHeight <= yTo ? m_pHeightIndex[hNext].dHeight : yTo;
        bool bMissed = false;
        // Bands below yFrom add no points, but they still have to be walked so that the active
        // pieces are right when the range begins.
        if (mid > yFrom) {
            const tagFIGUREINDEX* pPiece = NearestBeside(active, mid, nSide);
            bMissed = pPiece == nullptr;
            const double ya = std::max(prev, yFrom);
            const double yb = std::min(next, top);
            if (pPiece != nullptr && ya > yFrom - GEO_EPS && yb < yTo + GEO_EPS) {
                out.Add(CDPoint(ChordX(*pPiece, ya), ya));
                out.Add(CDPoint(ChordX(*pPiece, yb), yb));
            }
        }
        prev = next;
        // When the heights run out in a band without a piece, one more turn is made; next is then
        // yTo, so that turn ends the loop.
        if (next > yTo - GEO_EPS || (hNext >= m_nHeightNum && !bMissed))
            return;
        h = hNext;
    }
}
