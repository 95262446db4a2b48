// A brush stroke's outline often turns back at a sharp tip and crosses its
// own way in before the tip: a loop a hair wide. Where both sets of a
// boolean hold such a ring a hair apart, the crossings of the four sides
// round the loop fall far apart along the loop and the sides between them
// can be decided only against each other; without the loop the tip is a
// plain corner, and the region the loop held is thinner than any sliver the
// relation keeps apart anyway.
#include "FigureDistance.h"
#include "FigureTurn.h"
#include "RingFoldLoops.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

namespace ringfoldloops {

struct FoldPoints;

// The loop's sides keep this close to each other: the relation's
// coincidence width.
const double kHairWidth = 2e-3;
// Longer loops are kept: their area might show.
const double kMaxLoopSide = 0.05;
// Parameters this close to a figure's end are the common node.
const double kEndParaTol = 1e-6;

bool IsCurve(const tagFIGURE& fig)
{
    return fig.nType != FIGURE_LINE;
}

// Every quarter point of one side within the hair width of the other.
bool SideKeepsNear(const tagFIGURE& side, const tagFIGURE& other)
{
    for (double f : {0.25, 0.5, 0.75}) {
        tagFIGURE part = side;
        if (!GetPartFig(part, 0, f))
            return false;
        if (GetDistToFigureExact(part.p3, other) >= kHairWidth)
            return false;
    }
    return true;
}

// The loop's sides: the first figure from its crossing on, the second up to
// it.
bool IsHairlineLoop(const tagFIGURE& first, double tFirst, const tagFIGURE& second, double tSecond)
{
    tagFIGURE in = first;
    tagFIGURE out = second;
    if (!GetPartFig(in, tFirst, 1) || !GetPartFig(out, 0, tSecond))
        return false;
    if (GetLineLength(in) > kMaxLoopSide || GetLineLength(out) > kMaxLoopSide)
        return false;
    return SideKeepsNear(in, out) && SideKeepsNear(out, in);
}

// The kernel may leave the figures it is given rewritten: it gets copies.
void CrossingPoints(tagFIGURE first, tagFIGURE second, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out)
{
    GetFigureInsectPoints(first, second, out);
}

// The crossing of the two figures farthest back from their common node that
// closes a hairline loop; false when there is none.
bool FindFoldCrossing(const tagFIGURE& first, const tagFIGURE& second, CDPoint& at, double& tFirst,
                      double& tSecond)
{
    // Asked at every sharp node of every ring a relation or an overlap
    // removal works on: the list keeps its room from one node to the next.
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points =
        ThreadObject<CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>, FoldPoints>();
    points.RemoveAll();
    CrossingPoints(first, second, points);
    tagFIGURE a = first;
    tagFIGURE b = second;
    bool found = false;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        CDPoint pt = points[i].pt;
        const double ta = GetFigurePara(a, pt);
        const double tb = GetFigurePara(b, pt);
        if (ta <= kEndParaTol || ta >= 1 - kEndParaTol || tb <= kEndParaTol || tb >= 1 - kEndParaTol)
            continue;
        if ((found && ta >= tFirst) || !IsHairlineLoop(first, ta, second, tb))
            continue;
        found = true;
        at = pt;
        tFirst = ta;
        tSecond = tb;
    }
    return found;
}

// The two figures that meet at a node, each left as it was unless the loop
// there is cut off. Asked at every node of every ring that overlap removal
// passes on, run after run: the sure answer that two Beziers go on spares
// most smooth joins the cutting of their end pieces.
bool TrimAtNode(tagFIGURE& first, tagFIGURE& second)
{
    if (!IsCurve(first) || !IsCurve(second) || first.p3 != second.p0 || BeziersSurelyGoOn(first, second) ||
        !FiguresTurnBack(first, second))
        return false;
    CDPoint at;
    double tFirst = 1;
    double tSecond = 0;
    if (!FindFoldCrossing(first, second, at, tFirst, tSecond))
        return false;
    tagFIGURE cutFirst = first;
    tagFIGURE cutSecond = second;
    if (!GetPartFig(cutFirst, 0, tFirst) || !GetPartFig(cutSecond, tSecond, 1))
        return false;
    cutFirst.p3 = at;
    cutSecond.p0 = at;
    first = cutFirst;
    second = cutSecond;
    return true;
}

bool TrimAtNode(CRingArray& rings, int nRing, int nFirst, int nSecond)
{
    tagFIGURE first = rings.GetFigure(nRing, nFirst);
    tagFIGURE second = rings.GetFigure(nRing, nSecond);
    if (!TrimAtNode(first, second))
        return false;
    rings.SetFigure(nRing, nFirst, first);
    rings.SetFigure(nRing, nSecond, second);
    return true;
}

} // namespace ringfoldloops

int TrimHairlineFoldLoops(CRingArray& rings)
{
    int trimmed = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const int n = rings.GetRingFigureNumber(r);
        if (n < 3)
            continue;
        for (int f = 0; f < n; ++f)
            trimmed += ringfoldloops::TrimAtNode(rings, r, f, (f + 1) % n) ? 1 : 0;
    }
    return trimmed;
}

int TrimHairlineFoldLoops(std::vector<tagFIGURE>& ring)
{
    const int n = static_cast<int>(ring.size());
    if (n < 3)
        return 0;
    int trimmed = 0;
    for (int f = 0; f < n; ++f)
        trimmed += ringfoldloops::TrimAtNode(ring[f], ring[(f + 1) % n]) ? 1 : 0;
    return trimmed;
}
