// Bold and spacing of whole ring sets.
#include <geomstore/GraphSpace.h>

#include "NearUnion.h"
#include "OffsetBounds.h"
#include "SpacingScale.h"

#include <geomstore/BorderRing.h>
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/OutlineSimplify.h>
#include <geomstore/OutlineSpacing.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace graphspace {

const double WORK_SIZE = 50.0;
const double SMALL_SET_SIZE = 10.0;
const double BOLD_FRAME_FACTOR = 4.0;
// The side codes of spacing on both sides and outwards.
const int SIDE_BOTH = 0;
const int SIDE_OUTWARDS = 2;

double LargerSide(const CRingArray& rings)
{
    const CDRect box = rings.GetOutRect();
    return std::max(std::fabs(box.Width()), std::fabs(box.Height()));
}

CDPoint CentreOf(const CDRect& box)
{
    return CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

void CopyRings(CRingArray& out, const CRingArray& in)
{
    CFigureArray ring;
    for (int i = 0; i < in.GetRingNumbers(); ++i) {
        in.GetRing(ring, i);
        out.AddNewRing(ring);
    }
}

void Simplify(CRingArray& rings)
{
    CRingArray simple;
    GetNearQuickRingArray(simple, rings);
    rings.RemoveAll();
    rings.Add(simple);
}

bool BoxesMeet(const CRingArray& a, const CRingArray& b)
{
    CDRect common;
    return common.IntersectRect(a.GetQuickOutRect(), b.GetQuickOutRect()) != 0;
}

// The union of a and b into out; sets that cannot meet are only put together.
void Unite(CCalcPolyRelation& relation, CRingArray& out, CRingArray& a, CRingArray& b)
{
    CRingArray united;
    if (a.GetRingNumbers() == 0 || b.GetRingNumbers() == 0 || !BoxesMeet(a, b)) {
        united.Add(a);
        united.Add(b);
    } else {
        nearunion::UniteNearRings(relation, united, a, b);
    }
    out.RemoveAll();
    GetNearQuickRingArray(out, united);
}

void GraphBold(CRingArray& result, CRingArray& rings, double distance, int nKind, int nSpare, int nCornerMode)
{
    const double side = LargerSide(rings);
    if (side < GEO_EPS)
        return;
    if (distance < side || nKind == 1) {
        ChangeGraphBold1(result, rings, distance, nKind, nSpare, nCornerMode);
        return;
    }
    // Each step grows the shapes by no more than their size, which grows
    // with them: steps of the first size alone would take hundreds for a
    // speck grown by millimetres, and each step's fitting and simplification
    // would add up to a hundredth of a millimetre or more.
    CRingArray work;
    work.Add(rings);
    double remaining = distance;
    double size = side;
    while (remaining >= GEO_EPS) {
        const double step = remaining > size ? size : remaining;
        remaining = remaining > size ? remaining - size : 0.0;
        result.RemoveAll();
        ChangeGraphBold1(result, work, step, nKind, nSpare, nCornerMode);
        if (result.GetRingNumbers() == 0)
            return;
        work.RemoveAll();
        work.Add(result);
        size = LargerSide(work);
    }
}

} // namespace graphspace

// Bold and outer outlines are grows of the regions, the outer outline with
// its holes filled, and a hollow outline is the band of both sides of their
// outlines: each is held against its bounds and checked point by point.
void ChangeGraphBold(CRingArray& result, CRingArray& rings, double distance, int nKind, int nSpare, int nCornerMode)
{
    const offsetbounds::COffsetRun run;
    const int nFirst = result.GetRingNumbers();
    graphspace::GraphBold(result, rings, distance, nKind, nSpare, nCornerMode);
    if (distance < GEO_EPS)
        return;
    offsetcheck::tagOFFSETSPEC spec;
    spec.nKind = nKind == 1 ? offsetcheck::CHECK_BAND : offsetcheck::CHECK_GROW;
    spec.dDistance = distance * 0.5;
    spec.nCornerMode = nCornerMode;
    spec.bHolesFilled = nKind == 2;
    const int nOperation = nKind == 1 ? BOUNDS_BAND : BOUNDS_GROW;
    offsetbounds::GuardOffset(nKind == 1 ? "band" : "grow", nOperation, result, nFirst, rings, spec,
                              [&](CRingArray& out, CRingArray& region) {
                                  graphspace::GraphBold(out, region, distance, nKind, nSpare, nCornerMode);
                              });
}

void ChangeGraphBold1(CRingArray& result, CRingArray& rings, double distance, int nKind, int, int nCornerMode)
{
    using namespace graphspace;
    if (distance < GEO_EPS)
        return;
    if (!rings.IsClose()) {
        ChangeGraphSpace(result, rings, distance, 0, nCornerMode);
        return;
    }
    // The shapes become holes of one large region; shrinking that region
    // grows the shapes and shrinks their holes.
    CDRect frame = rings.GetOutRect();
    frame.NormalizeRect();
    frame.InflateRect(BOLD_FRAME_FACTOR * distance, BOLD_FRAME_FACTOR * distance);
    CRingArray framed;
    framed.Add(rings);
    framed.Add(frame, nullptr);
    CRingArray grown;
    GetBorderData(nullptr, grown, framed, distance, 1, nCornerMode);
    if (nKind == 0) {
        result.RemoveAll();
        result.Add(grown);
        return;
    }
    if (nKind == 2) {
        grown.GetOutRing(result);
        return;
    }
    CRingArray shrunk;
    GetBorderData(nullptr, shrunk, rings, distance, 0, nCornerMode);
    result.Add(shrunk);
    result.Add(grown);
}

namespace graphspace {

void GraphSpace(CRingArray& result, CRingArray& rings, double distance, int nSide, int nCornerMode)
{
    const CDRect box = rings.GetOutRect();
    const double side = LargerSide(rings);
    if (side < GEO_EPS) {
        result.RemoveAll();
        return;
    }
    CRingArray work;
    CopyRings(work, rings);
    // The set is worked at one size, unless that would make the offset too
    // small beside the tolerances that the union of the spaced rings works to.
    const double normal = side > SMALL_SET_SIZE && side < WORK_SIZE ? 1.0 : WORK_SIZE / side;
    const double scale = std::max(normal, GetSpacingWorkScale(distance * 0.5));
    if (scale == 1.0) {
        ChangeRingsSpace(result, work, distance, nSide, nCornerMode);
        return;
    }
    const CDPoint centre = CentreOf(box);
    work.Stretch(centre, scale, scale);
    ChangeRingsSpace(result, work, distance * scale, nSide, nCornerMode);
    result.Stretch(centre, 1 / scale, 1 / scale);
}

} // namespace graphspace

// Every ring spaced outwards grows its disc, which holds the region's part
// of it: the union is a grow of the region with its holes filled. Spaced on
// both sides, the rings give the band of both sides of their outline. Spaced
// inwards, each ring's disc shrinks on its own and is checked so, as
// ChangeFigSpace checks the inner side of a path.
void ChangeGraphSpace(CRingArray& result, CRingArray& rings, double distance, int nSide, int nCornerMode)
{
    const bool bBand = nSide == graphspace::SIDE_BOTH;
    if ((nSide != graphspace::SIDE_OUTWARDS && !bBand) || distance < GEO_EPS) {
        graphspace::GraphSpace(result, rings, distance, nSide, nCornerMode);
        return;
    }
    const offsetbounds::COffsetRun run;
    graphspace::GraphSpace(result, rings, distance, nSide, nCornerMode);
    offsetcheck::tagOFFSETSPEC spec;
    spec.nKind = bBand ? offsetcheck::CHECK_BAND : offsetcheck::CHECK_GROW;
    spec.dDistance = distance * 0.5;
    spec.nCornerMode = nCornerMode;
    spec.bHolesFilled = !bBand;
    offsetbounds::GuardOffset(bBand ? "band" : "grow", bBand ? BOUNDS_BAND : BOUNDS_GROW, result, 0, rings, spec,
                              [&](CRingArray& out, CRingArray& region) {
                                  graphspace::GraphSpace(out, region, distance, nSide, nCornerMode);
                              });
}

// Mitred spacing joins a curve to its neighbours round, as only the path's
// own straight sides meet in mitres; the simplification straightens nearly
// straight curves, whose chords would then be mitred with their neighbours
// past any mitre of the outline. It spaces the rings as they came, each
// without its degenerate figures; round joins take the simplified rings.
void ChangeRingsSpace(CRingArray& result, CRingArray& work, double distance, int nSide, int nCornerMode)
{
    using namespace graphspace;
    CRingArray simple;
    GetNearQuickRingArray(simple, work);
    CRingArray given;
    CFigureArray ring;
    if (nCornerMode == 0) {
        for (int i = 0; i < work.GetRingNumbers(); ++i) {
            work.GetNoPointRing(ring, i);
            if (ring.GetSizes() > 0)
                given.AddNewRing(ring);
        }
    }
    work.RemoveAll();
    work.Add(simple);
    CRingArray& spacedRings = nCornerMode == 0 ? given : simple;
    const CDPoint centre = CentreOf(simple.GetOutRect());
    spacedRings.ChangeCor(CDPoint(-centre.x, -centre.y), 1, 1.0, 1.0);
    result.RemoveAll();
    const int n = spacedRings.GetRingNumbers();
    std::unique_ptr<CRingArray[]> spaced(new CRingArray[n > 0 ? n : 1]);
    for (int i = 0; i < n; ++i) {
        spacedRings.GetRing(ring, i);
        ChangeFigSpace(spaced[i], ring, distance, nSide, nCornerMode);
    }
    GetRingArrayCombine(result, spaced.get(), n);
    result.ChangeCor(centre, 1, 1.0, 1.0);
}

void GetRingArrayCombine(CRingArray& result, CRingArray* sets, int nCount)
{
    using namespace graphspace;
    for (int i = 0; i < nCount; ++i)
        Simplify(sets[i]);
    CCalcPolyRelation relation;
    int n = nCount;
    while (n > 1) {
        for (int i = 0; i + 1 < n; i += 2)
            Unite(relation, sets[i / 2], sets[i], sets[i + 1]);
        if (n % 2) {
            sets[n / 2].RemoveAll();
            sets[n / 2].Add(sets[n - 1]);
            n = n / 2 + 1;
        } else {
            n = n / 2;
        }
    }
    result.RemoveAll();
    if (n == 1)
        result.Add(sets[0]);
}
