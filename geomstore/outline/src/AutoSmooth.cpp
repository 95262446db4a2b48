// Automatic smoothing of path corners.
#include <geomstore/AutoSmooth.h>

#include "FigureCut.h"

#include <geomstore/FigureSplit.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/LinePointArray.h>

#include <classlib/Array.h>
#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <cmath>
#include <vector>

namespace autosmooth {

const double MIN_SMOOTH_LENGTH = 0.001;
// Half the angle in radians per degree, with the system's pi.
const double HALF_ANGLE_PER_DEGREE = 0.00872664625;
// Corners flatter than 170 degrees are left alone.
const double FLATTEST_HALF_ANGLE = 1.4835298625;
const double CORNER_FLAT_TOL = 0.0254;
// Bounds the corner's distance to the chord between the leg ends, and the leg length used once
// that bound is passed.
const double LEG_PER_TOLERANCE = 2.0;

bool IsSmoothable(const tagFIGURE& fig)
{
    return fig.nType == FIGURE_LINE || fig.nType == FIGURE_BEZIER;
}

CDPoint Unit(const CDPoint& v)
{
    const double len = v.GetLength();
    return len >= GEO_EPS ? v / len : v;
}

void Flatten(CArray<CDPoint, CDPoint>& pts, const tagFIGURE& fig)
{
    CFigureArray one;
    one.Add(fig);
    GetLinePointArray(pts, one, CORNER_FLAT_TOL, 1);
}

// The point a leg of the fillet reaches on the incoming figure: a third of a
// line back from the corner, or the last flattening point before it.
CDPoint IncomingLegPoint(const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE)
        return (fig.p0 + fig.p3 * 2) / 3;
    CArray<CDPoint, CDPoint> pts;
    Flatten(pts, fig);
    // Starts before the last point, the corner itself, and skips repeats of it so that the leg has
    // a direction; failing that, the figure's far end serves.
    for (INT_PTR k = pts.GetSize() - 2; k >= 0; --k) {
        if (pts[k] != fig.p3)
            return pts[k];
    }
    return fig.p0;
}

// Mirror of IncomingLegPoint: the corner is p0 here, so the search runs forwards.
CDPoint OutgoingLegPoint(const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE)
        return (fig.p3 + fig.p0 * 2) / 3;
    CArray<CDPoint, CDPoint> pts;
    Flatten(pts, fig);
    for (INT_PTR k = 1; k < pts.GetSize(); ++k) {
        if (pts[k] != fig.p0)
            return pts[k];
    }
    return fig.p3;
}

CDPoint Scaled(const CDPoint& v, double length)
{
    const double len = v.GetLength();
    return len >= GEO_EPS ? v * (length / len) : v;
}

bool IsClosed(CFigureArray& path)
{
    const int n = path.GetSizes();
    return n > 0 && path.GetAt(0).p0 == path.GetAt(n - 1).p3;
}

// The path without pieces shorter than 0.00001, each gap closed at its middle.
std::vector<tagFIGURE> GetWorkPath(CFigureArray& path, bool bClosed)
{
    std::vector<tagFIGURE> work;
    for (int i = 0; i < path.GetSizes(); ++i) {
        const tagFIGURE fig = path.GetAt(i);
        if ((fig.p3 - fig.p0).GetLength() > GEO_EPS)
            work.push_back(fig);
    }
    const size_t n = work.size();
    // SmoothCorner takes the corner from the incoming figure alone and measures the outgoing leg
    // from it too, so both ends must agree. An end at x = 10 and a start at 10.02 both become
    // 10.01.
    for (size_t i = 0; i + 1 < n; ++i) {
        const CDPoint mid = (work[i].p3 + work[i + 1].p0) / 2;
        work[i].p3 = mid;
        work[i + 1].p0 = mid;
    }
    if (bClosed && n > 1) {
        const CDPoint mid = (work[n - 1].p3 + work[0].p0) / 2;
        work[n - 1].p3 = mid;
        work[0].p0 = mid;
    }
    return work;
}

} // namespace autosmooth

int CanSmoothCorner(const tagFIGURE& incoming, const tagFIGURE& outgoing, double angle, double minLength)
{
    using namespace autosmooth;
    if (!IsSmoothable(incoming) || !IsSmoothable(outgoing))
        return 0;
    if ((incoming.p0 - incoming.p3).GetLength() < minLength || (outgoing.p3 - outgoing.p0).GetLength() < minLength)
        return 0;
    // A Bezier's direction at the corner runs to its neighbouring control point; one lying on the
    // corner gives no direction and fails the length test below.
    const CDPoint u = (incoming.nType == FIGURE_LINE ? incoming.p0 : incoming.p2) - incoming.p3;
    const CDPoint v = (outgoing.nType == FIGURE_LINE ? outgoing.p3 : outgoing.p1) - outgoing.p0;
    if (u.GetLength() < minLength || v.GetLength() < minLength)
        return 0;
    CDPoint foot;
    const double q = GetDistPtToDefineLine(CDPoint(0, 0), Unit(u), Unit(v), foot);
    // For unit vectors the distance q is the cosine of half the angle between them, so a larger q
    // means a sharper corner. With angle 60 the upper bound is 0.866: a 90 degree corner (0.707)
    // is smoothed, a 45 degree one (0.924) stays.
    return q >= std::cos(FLATTEST_HALF_ANGLE) && q < std::cos(angle * HALF_ANGLE_PER_DEGREE) ? 1 : 0;
}

void SmoothCorner(tagFIGURE& fillet, tagFIGURE& incoming, tagFIGURE& outgoing, double tolerance, double)
{
    using namespace autosmooth;
    const CDPoint corner = incoming.p3;
    CDPoint h = IncomingLegPoint(incoming) - corner;
    CDPoint k = OutgoingLegPoint(outgoing) - corner;
    double leg = std::min(h.GetLength(), k.GetLength());
    h = Scaled(h, leg);
    k = Scaled(k, leg);
    CDPoint foot;
    // The curve's middle lies half as far from the corner as the chord does, so a chord within two
    // tolerances keeps it within one. At tolerance 0.1, right-angled legs of 3 have their chord
    // 2.12 away and are cut to 0.2.
    if (GetDistPtToDefineLine(CDPoint(0, 0), h, k, foot) > LEG_PER_TOLERANCE * tolerance) {
        leg = LEG_PER_TOLERANCE * tolerance;
        h = Scaled(h, leg);
        k = Scaled(k, leg);
    }
    // With the corner as middle control point the curve starts and ends along the legs, without a
    // kink.
    const CDPoint quadratic[3] = {corner + h, corner, corner + k};
    CDPoint ctrl[4];
    GetSpline3Points(ctrl, quadratic);
    fillet = MakeBezierFigure(ctrl[0], ctrl[1], ctrl[2], ctrl[3]);
    incoming = CutFigureEndAt(incoming, fillet.p0);
    outgoing = CutFigureStartAt(outgoing, fillet.p3);
}

int AutoSmoothFigArray(CFigureArray& result, CFigureArray& path, double angle, double tolerance)
{
    using namespace autosmooth;
    const bool bClosed = IsClosed(path);
    std::vector<tagFIGURE> work = GetWorkPath(path, bClosed);
    if (work.empty())
        return 1;
    const int nFirst = result.GetSizes();
    tagFIGURE prev = work[0];
    for (size_t i = 1; i < work.size(); ++i) {
        tagFIGURE next = work[i];
        if (CanSmoothCorner(prev, next, angle, MIN_SMOOTH_LENGTH)) {
            tagFIGURE fillet;
            SmoothCorner(fillet, prev, next, tolerance, MIN_SMOOTH_LENGTH);
            result.Add(prev);
            result.Add(fillet);
        } else {
            result.Add(prev);
        }
        // The next figure, perhaps already trimmed at its start, is appended only after its end is
        // treated. A line of 9 gives up at most 3 at its start, then at most a third of the rest,
        // so its two fillets cannot overlap.
        prev = next;
    }
    // The first figure is already in result, after whatever the caller had there, so it is read
    // back from nFirst, trimmed at its start and stored again. A path of one figure fails the size
    // test and is appended as it is.
    if (bClosed && result.GetSizes() > nFirst && CanSmoothCorner(prev, result.GetAt(nFirst), angle, MIN_SMOOTH_LENGTH)) {
        tagFIGURE fillet;
        tagFIGURE first = result.GetAt(nFirst);
        SmoothCorner(fillet, prev, first, tolerance, MIN_SMOOTH_LENGTH);
        result.Add(prev);
        result.Add(fillet);
        result.SetAt(first, nFirst);
        return 1;
    }
    result.Add(prev);
    return 1;
}
