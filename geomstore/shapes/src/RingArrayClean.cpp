// Copies of rings without degenerate figures.
#include "FigureGrid.h"

#include <geomstore/RingArray.h>

#include "RingClean.h"

#include <geomstore/FigureMeasure.h>

#include <classlib/ThreadScratch.h>
#include <geomath/GeoConst.h>

namespace {

bool IsDegenerate(const tagFIGURE& fig)
{
    switch (fig.nType) {
    case FIGURE_LINE:
    case FIGURE_ARC:
        return (fig.p0 == fig.p3) != 0;
    case FIGURE_BEZIER:
        return fig.p0 == fig.p3 && fig.p1 == fig.p2 && fig.p0 == fig.p1;
    default:
        return false;
    }
}

// The figures get(0 .. nCount) with the degenerate ones left out and the
// Beziers isFlat(fig, j) finds flat along an axis made lines, each handed
// to add(fig, j); a ring of a single degenerate figure keeps it, so that it
// does not vanish.
template <class GET, class FLAT, class ADD>
int KeepFigures(int nCount, GET get, FLAT isFlat, ADD add)
{
    tagFIGURE last;
    int nKept = 0;
    for (int j = 0; j < nCount; ++j) {
        tagFIGURE fig = get(j);
        const bool bDegenerate = IsDegenerate(fig);
        if (isFlat(fig, j))
            fig.nType = FIGURE_LINE;
        last = fig;
        if (bDegenerate)
            continue;
        add(fig, j);
        ++nKept;
    }
    if (nKept == 0 && nCount == 1) {
        add(last, 0);
        return 1;
    }
    return nKept;
}

bool IsFlatBezier(tagFIGURE& fig, int)
{
    return IsAxisFlatBezier(fig);
}

} // namespace

int CRingArray::GetNoPointRing(CFigureArray& out, int nRing) const
{
    out.RemoveAll();
    return KeepFigures(
        GetRingFigureNumber(nRing), [&](int j) { return GetFigure(nRing, j); }, IsFlatBezier,
        [&](tagFIGURE& fig, int) { out.Add(fig); });
}

bool GetNoPointFigures(const std::vector<tagFIGURE>& ring, std::vector<tagFIGURE>& out)
{
    out.clear();
    const int nKept = KeepFigures(
        static_cast<int>(ring.size()), [&](int j) { return ring[j]; }, IsFlatBezier,
        [&](tagFIGURE& fig, int) { out.push_back(fig); });
    if (out.size() > 1)
        out.front().p0 = out.back().p3;
    return nKept > 1;
}

// The boxes are those CFigureArray::GetOutRect unites for the copy
// GetNoPointRing makes: a Bezier's listed box is the one that tells it
// flat.
CDRect GetNoPointRingBox(const CRingArray& rings, int nRing, const CDRect* pFigureBoxes)
{
    const auto isFlat = [&](const tagFIGURE& fig, int j) {
        const CDRect& box = pFigureBoxes[j];
        return fig.nType == FIGURE_BEZIER && (box.Width() < GEO_EPS || box.Height() < GEO_EPS);
    };
    CDRect box;
    int nKept = 0;
    KeepFigures(
        rings.GetRingFigureNumber(nRing), [&](int j) { return rings.GetFigure(nRing, j); }, isFlat,
        [&](tagFIGURE& fig, int j) {
            // A line's box, made from a flat Bezier or not, is its ends'.
            const CDRect figBox = fig.nType == FIGURE_LINE ? GetOutRect(fig) : pFigureBoxes[j];
            if (nKept++ == 0)
                box = figBox;
            else
                box.UnionRect(CDRect(box), figBox);
        });
    return box;
}

// Each copied ring is closed exactly on itself; rings left with one figure
// or none are not copied.
int CRingArray::NoPointAdd(CRingArray& source)
{
    // Asked of every ring each run of a relation or overlap removal passes
    // on: the list is the thread's, kept from one call to the next.
    CScratchLease<CFigureArray> lease;
    CFigureArray& figures = *lease;
    for (int i = 0; i < source.GetRingNumbers(); ++i) {
        const int nKept = source.GetNoPointRing(figures, i);
        const int nLast = figures.GetSizes() - 1;
        if (nLast > 0)
            figures.ElementAt(0).p0 = figures.GetAt(nLast).p3;
        if (nKept > 1)
            AddNewRing(figures);
    }
    return GetRingNumbers();
}
