// Contour-parallel fill of regions.
#include <geomstore/ContourFill.h>

#include <geomstore/BorderRing.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/OffsetContourJoin.h>
#include <geomstore/RingNesting.h>

#include <classlib/Wnd.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <rastview/Dib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace contourfill {

const double MIN_DISTANCE = 0.1;
const WPARAM REGION_BAR = 1;

// The contours of rings holding more than one figure; a lone figure is what
// is left of a contour that closed up on itself.
void KeepFullContours(CRingArray& out, const CRingArray& contours)
{
    CFigureArray ring;
    for (int i = 0; i < contours.GetRingNumbers(); ++i) {
        if (contours.GetRingFigureNumber(i) <= 1)
            continue;
        contours.GetRing(ring, i);
        out.AddNewRing(ring);
    }
}

// The precision the paths are cut to; a contour whose sides lie nearer
// together than twice that everywhere lies within it of one line between them.
const double PATH_PRECISION = 0.0254;
const double NO_WIDTH = 2 * PATH_PRECISION;
// How much of such a contour may be wider: its two ends.
const double NO_WIDTH_ENDS = 2 * NO_WIDTH;

// How far from the midpoint of the segment a to b the ray into the contour
// (the side where the area lies, by its sign) first meets another segment.
double WidthAcross(const CArray<CDPoint, CDPoint>& pts, INT_PTR a, double sign)
{
    const INT_PTR n = pts.GetSize();
    const CDPoint p = pts[a];
    const CDPoint q = pts[(a + 1) % n];
    const double len = (q - p).GetLength();
    if (len < GEO_EPS)
        return 0.0;
    const CDPoint mid = (p + q) * 0.5;
    const CDPoint in(-(q.y - p.y) / len * sign, (q.x - p.x) / len * sign);
    double nearest = 1e300;
    for (INT_PTR i = 0; i < n; ++i) {
        if (i == a)
            continue;
        const CDPoint u = pts[i];
        const CDPoint v = pts[(i + 1) % n];
        const CDPoint e = v - u;
        const double den = in.x * e.y - in.y * e.x;
        if (std::fabs(den) < 1e-12)
            continue;
        const CDPoint w = u - mid;
        const double t = (w.x * e.y - w.y * e.x) / den;
        const double s = (w.x * in.y - w.y * in.x) / den;
        if (t > 0 && s >= 0 && s <= 1)
            nearest = std::min(nearest, t);
    }
    return nearest;
}

// The contour flattened to the precision, without the repeat that closes it.
void FlattenContour(CArray<CDPoint, CDPoint>& pts, const CRingArray& rings, int r)
{
    CFigureArray ring;
    rings.GetRing(ring, r);
    pts.RemoveAll();
    GetLinePointArray(pts, ring, PATH_PRECISION / 10, 1);
    if (pts.GetSize() > 1 && pts[0] == pts[pts.GetSize() - 1])
        pts.SetSize(pts.GetSize() - 1);
}

// A contour of no width: cut as a ring, it would be cut out along one side
// and back along the other, the same line twice. Its area bounds its mean
// width; every stretch of it must be that thin but its ends, where the way
// across runs along it.
bool IsOfNoWidth(const CArray<CDPoint, CDPoint>& pts)
{
    const INT_PTR n = pts.GetSize();
    double twiceArea = 0;
    double perimeter = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const CDPoint& p = pts[i];
        const CDPoint& q = pts[(i + 1) % n];
        twiceArea += p.x * q.y - q.x * p.y;
        perimeter += (q - p).GetLength();
    }
    if (n < 3 || std::fabs(twiceArea) > NO_WIDTH * perimeter)
        return false;
    const double sign = twiceArea > 0 ? 1.0 : -1.0;
    double wide = 0;
    for (INT_PTR i = 0; i < n && wide <= NO_WIDTH_ENDS; ++i) {
        if (WidthAcross(pts, i, sign) > NO_WIDTH)
            wide += (pts[(i + 1) % n] - pts[i]).GetLength();
    }
    return wide <= NO_WIDTH_ENDS;
}

bool IsWithinReach(const CDPoint& p, const std::vector<std::vector<CDPoint>>& parents, double reach)
{
    CDPoint foot;
    for (const std::vector<CDPoint>& ring : parents) {
        for (size_t k = 0; k < ring.size(); ++k) {
            if (GetDistPtToDefineLine(p, ring[k], ring[(k + 1) % ring.size()], foot) <= reach)
                return true;
        }
    }
    return false;
}

// Whether every point of the contour, taken every precision along it, lies
// within reach of a parent contour.
bool LiesWithin(const CArray<CDPoint, CDPoint>& pts, const std::vector<std::vector<CDPoint>>& parents,
                double reach)
{
    const INT_PTR n = pts.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        const CDPoint a = pts[i];
        const CDPoint b = pts[(i + 1) % n];
        const int steps = static_cast<int>((b - a).GetLength() / PATH_PRECISION) + 1;
        for (int k = 0; k < steps; ++k) {
            if (!IsWithinReach(a + (b - a) * (static_cast<double>(k) / steps), parents, reach))
                return false;
        }
    }
    return true;
}

// Whether the polygon of the contour's figure ends is too wide for the
// contour to be of no width, its figures' bulges allowed for.
bool IsPlainlyWide(const CRingArray& contours, int r)
{
    const int n = contours.GetRingFigureNumber(r);
    double twiceArea = 0;
    double perimeter = 0;
    for (int i = 0; i < n; ++i) {
        const tagFIGURE fig = contours.GetFigure(r, i);
        twiceArea += fig.p0.x * fig.p3.y - fig.p3.x * fig.p0.y;
        perimeter += (fig.p3 - fig.p0).GetLength();
    }
    return std::fabs(twiceArea) > 4 * NO_WIDTH * perimeter;
}

// Leaves out the contours of no width that lie, as an offset should, the
// offset from their parents: the parents' pass clears them to within the
// precision. Where the offset strays from that, the contour stays.
void DropContoursOfNoWidth(CRingArray& contours, const CRingArray& parents, double offset)
{
    CRingArray kept;
    CFigureArray ring;
    CArray<CDPoint, CDPoint> pts;
    std::vector<std::vector<CDPoint>> parentPts;
    for (int i = 0; i < contours.GetRingNumbers(); ++i) {
        if (!IsPlainlyWide(contours, i)) {
            if (parentPts.empty()) {
                for (int r = 0; r < parents.GetRingNumbers(); ++r) {
                    FlattenContour(pts, parents, r);
                    parentPts.emplace_back(pts.GetData(), pts.GetData() + pts.GetSize());
                }
            }
            FlattenContour(pts, contours, i);
            if (IsOfNoWidth(pts) && LiesWithin(pts, parentPts, offset + PATH_PRECISION))
                continue;
        }
        contours.GetRing(ring, i);
        kept.AddNewPureRing(ring);
    }
    if (kept.GetRingNumbers() < contours.GetRingNumbers()) {
        contours.RemoveAll();
        contours.Add(kept);
    }
}

// Every pass moves each contour at least half the step inwards, so no region
// takes more passes than its larger side holds half steps.
int MaxPasses(const CRingArray& region, double step)
{
    const CDRect box = region.GetOutRect();
    const double side = std::max(std::fabs(box.Width()), std::fabs(box.Height()));
    return static_cast<int>(side / (step / 2)) + 2;
}

// The contours of one region as found, each a ring of its own; first and
// step are already at least the smallest distance.
void AddRegionContours(CWnd* pProgress, CRingArray& out, CRingArray& region, double first, double step,
                       int nCornerMode)
{
    CRingArray contours;
    GetBorderData(pProgress, contours, region, first, 0, nCornerMode);
    out.Add(contours);
    CRingArray current;
    KeepFullContours(current, contours);
    const int nMaxPasses = MaxPasses(region, step);
    for (int pass = 0; pass < nMaxPasses && current.GetRingNumbers() > 0; ++pass) {
        GetBorderData(pProgress, contours, current, step, 0, nCornerMode);
        DropContoursOfNoWidth(contours, current, step / 2);
        out.Add(contours);
        current.RemoveAll();
        KeepFullContours(current, contours);
    }
}

// Every region's contours, joined or each a ring of its own.
void AddContoursOfRegions(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray* pRegionNumbers,
                          double firstDistance, double stepDistance, int nCornerMode, bool bJoin)
{
    const int n = rings.GetRingNumbers();
    out.RemoveAll();
    int nRegion = 1;
    int nProcessed = 0;
    CFigureArray ring;
    CWordArray ringIndices;
    CDWordArray starts;
    const int nRegions = GetRingRegions(rings, ringIndices, starts);
    CWordArray members;
    for (int r = 0; r < nRegions; ++r) {
        GetRegionRings(members, ringIndices, starts, r);
        CRingArray region;
        for (INT_PTR i = 0; i < members.GetSize(); ++i) {
            rings.GetRing(ring, members[i]);
            region.AddNewPureRing(ring);
            ++nProcessed;
        }
        CRingArray contours;
        if (bJoin)
            GetOneRegionRingResult(pProgress, contours, region, firstDistance, stepDistance, nCornerMode);
        else
            GetSeparateRegionContours(pProgress, contours, region, firstDistance, stepDistance, nCornerMode);
        out.Add(contours);
        for (int k = 0; pRegionNumbers != nullptr && k < contours.GetRingNumbers(); ++k)
            pRegionNumbers->Add(static_cast<WORD>(nRegion));
        ++nRegion;
        if (pProgress != nullptr && pProgress->SendMessage(WM_DIBPROGRESS, REGION_BAR, nProcessed * 100 / n) == 0)
            return;
    }
}

} // namespace contourfill

void GetSeparateRegionContours(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                               double stepDistance, int nCornerMode)
{
    using namespace contourfill;
    AddRegionContours(pProgress, out, region, std::max(firstDistance, MIN_DISTANCE),
                      std::max(stepDistance, MIN_DISTANCE), nCornerMode);
}

void GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                            double stepDistance, int nCornerMode)
{
    using namespace contourfill;
    const double first = std::max(firstDistance, MIN_DISTANCE);
    CRingArray all;
    AddRegionContours(pProgress, all, region, first, std::max(stepDistance, MIN_DISTANCE), nCornerMode);
    ConnectOffsetRings(out, all, 2 * first);
}

void GetRingResult(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray& regionNumbers,
                   double firstDistance, double stepDistance, int nCornerMode)
{
    contourfill::AddContoursOfRegions(pProgress, out, rings, &regionNumbers, firstDistance, stepDistance,
                                      nCornerMode, true);
}

void GetSeparateContours(CWnd* pProgress, CRingArray& out, CRingArray& rings, double firstDistance,
                         double stepDistance, int nCornerMode)
{
    contourfill::AddContoursOfRegions(pProgress, out, rings, nullptr, firstDistance, stepDistance, nCornerMode,
                                      false);
}
