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

// The figures get(0 .. nCount) with the degenerate ones left out and those
// flat along an axis made lines, each handed to add; a ring of a single
// degenerate figure keeps it, so that it does not vanish.
template <class GET, class ADD>
int KeepFigures(int nCount, GET get, ADD add)
{
    tagFIGURE last;
    int nKept = 0;
    for (int j = 0; j < nCount; ++j) {
        tagFIGURE fig = get(j);
        const bool bDegenerate = IsDegenerate(fig);
        if (IsAxisFlatBezier(fig))
            fig.nType = FIGURE_LINE;
        last = fig;
        if (bDegenerate)
            continue;
        add(fig);
        ++nKept;
    }
    if (nKept == 0 && nCount == 1) {
        add(last);
        return 1;
    }
    return nKept;
}

} // namespace

int CRingArray::GetNoPointRing(CFigureArray& out, int nRing) const
{
    out.RemoveAll();
    return KeepFigures(
        GetRingFigureNumber(nRing), [&](int j) { return GetFigure(nRing, j); }, [&](tagFIGURE& fig) { out.Add(fig); });
}

bool GetNoPointFigures(const std::vector<tagFIGURE>& ring, std::vector<tagFIGURE>& out)
{
    out.clear();
    const int nKept = KeepFigures(
        static_cast<int>(ring.size()), [&](int j) { return ring[j]; }, [&](tagFIGURE& fig) { out.push_back(fig); });
    if (out.size() > 1)
        out.front().p0 = out.back().p3;
    return nKept > 1;
}

// The boxes are those CFigureArray::GetOutRect unites for the copy
// GetNoPointRing makes: a Bezier's listed box is the one that tells it
// flat.
CDRect GetNoPointRingBox(const CRingArray& rings, int nRing, const CDRect* pFigureBoxes)
{
    const int nCount = rings.GetRingFigureNumber(nRing);
    CDRect box;
    tagFIGURE last;
    CDRect lastBox;
    int nKept = 0;
    for (int j = 0; j < nCount; ++j) {
        tagFIGURE fig = rings.GetFigure(nRing, j);
        const bool bDegenerate = IsDegenerate(fig);
        CDRect figBox = pFigureBoxes[j];
        if (fig.nType == FIGURE_BEZIER && (figBox.Width() < GEO_EPS || figBox.Height() < GEO_EPS)) {
            fig.nType = FIGURE_LINE;
            figBox = GetOutRect(fig);
        }
        last = fig;
        lastBox = figBox;
        if (bDegenerate)
            continue;
        if (nKept++ == 0)
            box = figBox;
        else
            box.UnionRect(CDRect(box), figBox);
    }
    if (nKept == 0 && nCount == 1)
        return lastBox;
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
