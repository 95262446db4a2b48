#include "RayContainment.h"

#include <geomstore/Containment.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingArray.h>

#include <geomath/BezierPiece.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>
#include <geomath/SplineSplineIntersect.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const double kRayEps = 1e-5;

// A share of a piece's parameter at either end within which the ray test
// may find a crossing of slope too small for it to count.
const double kOnceEnd = 0.01;

int GetIntPointofHorzLine(double* xs, double y, CDPoint p0, CDPoint p3)
{
    CDPoint lo = p0;
    CDPoint hi = p3;
    if (lo.y > hi.y)
        std::swap(lo, hi);
    if (CountLineRayCrossings(y, lo, hi) == 0)
        return 0;
    // A ray that passes just below the lower end meets the line there, as it
    // meets a curve: carried on along a nearly level line, the crossing would
    // land far beyond the end, on the other side of points near the end.
    const double t = std::max(0.0, (y - lo.y) / (hi.y - lo.y));
    xs[0] = lo.x + (hi.x - lo.x) * t;
    return 1;
}

bool IsNearPieceEnd(double x, double y, const CDPoint& end, double r)
{
    if (std::fabs(y - end.y) < kRayEps && std::fabs(x - end.x) < r / 2)
        return true;
    return std::fabs(x - end.x) < kRayEps && std::fabs(y - end.y) < r / 2;
}

// A ray that touches an ellipse meets it where its two sides, or the two
// pieces ending there, turn back: crossing nothing, it counts no crossing
// for the piece that holds the touch. At the end of a piece the touch is a
// vertex on the ray, and counts once for each piece that leaves it upwards,
// as a line's lower end does: with the piece after it both count, or none,
// where the ring turns back there, and one where it goes on across. A piece
// whose end lies a hair from the touch counts as ending at it, so that the
// pieces on both sides of a joint near the extreme agree.
int TouchAtPieceEnds(double* xs, double touchX, double y, bool bAbove, const CDPoint& start, const CDPoint& end,
                     double r)
{
    if (!bAbove)
        return 0;
    int n = 0;
    for (const CDPoint* e : {&start, &end}) {
        if (IsNearPieceEnd(touchX, y, *e, r))
            xs[n++] = e->x;
    }
    return n;
}

int GetIntPointofCircleArc(double* xs, double y, CDPoint centre, double r, CDPoint start, CDPoint end, int flag)
{
    const double d = std::fabs(y - centre.y);
    if (d > r + kRayEps)
        return 0;
    if (std::fabs(d - r) < kRayEps)
        return TouchAtPieceEnds(xs, centre.x, y, centre.y > y, start, end, r);
    const double g = std::sqrt(std::fabs(r * r - d * d));
    const double candidates[2] = {centre.x - g, centre.x + g};
    int n = 0;
    for (double x : candidates) {
        CDPoint p(x, y);
        if (IsRealInterPointOfEllipseLine(p, centre, r, r, 0.0, start, end, flag))
            xs[n++] = p.x;
    }
    return n;
}

// The ray only touches the ellipse where its normal is vertical on the page.
bool IsEllipseTouch(const CDPoint& p, const CDPoint& centre, double a, double b, double angle)
{
    const CDPoint local = (p - centre).GetRotate(-angle);
    const CDPoint normal = CDPoint(local.x * b * b, local.y * a * a).GetRotate(angle);
    const double len = Hypot(normal.x, normal.y);
    if (len < 1e-12)
        return true;
    return std::fabs(normal.x / len) <= kRayEps;
}

int GetIntPointofEllipseArc(double* xs, double y, CDPoint centre, double a, double b, double angle, CDPoint start,
                            CDPoint end, int flag)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> hits;
    CDPoint a0(centre.x, y);
    CDPoint a1(centre.x + a, y);
    GetPointsofLineEllipseIntersect(hits, a0, a1, centre, a, b, angle);
    int n = 0;
    for (int i = 0; i < hits.GetSize(); ++i) {
        CDPoint p = hits[i].pt;
        if (IsEllipseTouch(p, centre, a, b, angle))
            return TouchAtPieceEnds(xs, p.x, y, centre.y > y, start, end, a);
        const bool seen = std::any_of(xs, xs + n, [&](double x) { return std::fabs(x - p.x) < kRayEps; });
        if (seen || !IsRealInterPointOfEllipseLine(p, centre, a, b, angle, start, end, flag))
            continue;
        xs[n++] = p.x;
    }
    return n;
}

int GetIntPointofEllipseFigure(double* xs, double y, tagFIGURE& fig)
{
    CDPoint centre;
    double a = 0.0;
    double b = 0.0;
    double angle = 0.0;
    GetEllipseParas(fig, centre, a, b, angle);
    if (std::fabs(a - b) < kRayEps)
        return GetIntPointofCircleArc(xs, y, centre, a, fig.p0, fig.p3, fig.nDirect);
    return GetIntPointofEllipseArc(xs, y, centre, a, b, angle, fig.p0, fig.p3, fig.nDirect);
}

} // namespace

int GetFigureRayCrossings(double* xs, double y, tagFIGURE fig)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        return GetIntPointofHorzLine(xs, y, fig.p0, fig.p3);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        return GetIntPointofEllipseFigure(xs, y, fig);
    case FIGURE_BEZIER: {
        CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        return GetIntPointofLineSpline(xs, y, ctrl);
    }
    default:
        return 0;
    }
}

bool IsAlmostHorizontalFigure(const tagFIGURE& fig)
{
    const double dy = std::fabs(fig.p3.y - fig.p0.y);
    return dy < 4e-5 && dy < std::fabs(fig.p3.x - fig.p0.x);
}

tagFIGURE TurnFigureQuarter(const tagFIGURE& fig)
{
    tagFIGURE turned = fig;
    turned.p0 = CDPoint(-fig.p0.y, fig.p0.x);
    turned.p1 = CDPoint(-fig.p1.y, fig.p1.x);
    turned.p2 = CDPoint(-fig.p2.y, fig.p2.x);
    turned.p3 = CDPoint(-fig.p3.y, fig.p3.x);
    return turned;
}

namespace {

// The rings of the source turned a quarter turn about the origin.
void AddTurnedQuarter(CRingArray& out, const CRingArray& source)
{
    CFigureArray ring;
    for (int i = 0; i < source.GetRingNumbers(); ++i) {
        source.GetRing(ring, i);
        out.AddNewRing(ring);
    }
    out.Rotate(1.570796325);
}

// Every figure of the set, for the ring set's own members; the turned set is
// made when first asked for.
class CWholeSetRays {
public:
    explicit CWholeSetRays(const CRingArray& rings) : m_Rings(rings) {}

    CDRect Box() const { return m_Rings.GetOutRect(); }

    template <class VISIT>
    void ForEachCrossing(double y, VISIT visit) const
    {
        double xs[RAY_FIGURE_CROSSINGS];
        const int total = m_Rings.m_FigureArray.GetSizes();
        for (int i = 0; i < total; ++i) {
            const int n = GetFigureRayCrossings(xs, y, m_Rings.m_FigureArray.GetAt(i));
            for (int k = 0; k < n; ++k)
                if (!visit(xs[k]))
                    return;
        }
    }

    template <class VISIT, class COUNT>
    void ForEachCrossingNear(const CDPoint& pt, double, VISIT visit, COUNT) const
    {
        ForEachCrossing(pt.y, visit);
    }

    CWholeSetRays& Turned()
    {
        if (!m_pTurned) {
            m_pTurnedRings.reset(new CRingArray);
            AddTurnedQuarter(*m_pTurnedRings, m_Rings);
            m_pTurned.reset(new CWholeSetRays(*m_pTurnedRings));
        }
        return *m_pTurned;
    }

private:
    const CRingArray& m_Rings;
    std::unique_ptr<CRingArray> m_pTurnedRings;
    std::unique_ptr<CWholeSetRays> m_pTurned;
};

} // namespace

void PrepareRayPiece(RayBezierPiece& piece)
{
    CDPoint* ctrl = piece.ctrl;
    piece.onceLow = 1;
    piece.onceHigh = 0;
    piece.flat = std::fabs(ctrl[3].y - ctrl[0].y) < kRayEps;
    if (piece.flat)
        return;
    if (ctrl[0].y > ctrl[3].y) {
        std::swap(ctrl[0], ctrl[3]);
        std::swap(ctrl[1], ctrl[2]);
    }
    GetSplinePara(piece.poly, ctrl);
}

int CountLineRayCrossings(double y, const CDPoint& p0, const CDPoint& p3)
{
    const double lo = std::min(p0.y, p3.y);
    const double hi = std::max(p0.y, p3.y);
    return lo - kRayEps > y || y > hi - kRayEps || std::fabs(lo - hi) < kRayEps ? 0 : 1;
}

// The slope of a rising piece is a quadratic in the parameter: its least
// value over a stretch is at an end or at its turn. Within the heights the
// piece reaches at kOnceEnd from its ends the one crossing lies where the
// slope keeps above the level tolerance.
void SetRayPieceOnce(RayBezierPiece& piece)
{
    piece.onceLow = 1;
    piece.onceHigh = 0;
    if (piece.flat)
        return;
    const CDPoint* poly = piece.poly;
    const auto slope = [&](double t) { return (3 * poly[0].y * t + 2 * poly[1].y) * t + poly[2].y; };
    const auto least = [&](double t0, double t1) {
        double m = std::min(slope(t0), slope(t1));
        if (poly[0].y != 0) {
            const double turn = -poly[1].y / (3 * poly[0].y);
            if (turn > t0 && turn < t1)
                m = std::min(m, slope(turn));
        }
        return m;
    };
    if (least(0.0, 1.0) < 0 || least(kOnceEnd, 1 - kOnceEnd) < 2 * kRayEps)
        return;
    const auto height = [&](double t) { return ((poly[0].y * t + poly[1].y) * t + poly[2].y) * t + poly[3].y; };
    piece.onceLow = height(kOnceEnd);
    piece.onceHigh = height(1 - kOnceEnd);
}

int CountRayPieceCrossings(double y, const RayBezierPiece& piece)
{
    if (piece.flat)
        return 0;
    if (std::fabs(piece.ctrl[0].y - y) < kRayEps)
        return 1;
    if (y < piece.ctrl[0].y - kRayEps || y > piece.ctrl[3].y - kRayEps)
        return 0;
    if (y >= piece.onceLow && y <= piece.onceHigh)
        return 1;
    double xs[3];
    return GetRayPieceCrossings(xs, y, piece);
}

int GetRayPieceCrossings(double* xs, double y, const RayBezierPiece& piece)
{
    if (piece.flat)
        return 0;
    const CDPoint* ctrl = piece.ctrl;
    const CDPoint* poly = piece.poly;
    if (std::fabs(ctrl[0].y - y) < kRayEps) {
        xs[0] = ctrl[0].x;
        return 1;
    }
    if (y < ctrl[0].y - kRayEps || y > ctrl[3].y - kRayEps)
        return 0;
    double roots[3];
    const int count = GetRealAnswerOfThreeTimeEquation(poly[0].y, poly[1].y, poly[2].y, poly[3].y - y, roots);
    double taken[3];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        if (t < -kRayEps || t > 1.00001)
            continue;
        // A double root reported twice is still one crossing.
        if (std::any_of(taken, taken + n, [t](double u) { return std::fabs(u - t) < 1e-9; }))
            continue;
        const double dy = (3 * poly[0].y * t + 2 * poly[1].y) * t + poly[2].y;
        if (t > kRayEps && t < 1 - kRayEps && std::fabs(dy) < kRayEps)
            continue;
        taken[n] = t;
        xs[n++] = ((poly[0].x * t + poly[1].x) * t + poly[2].x) * t + poly[3].x;
    }
    return n;
}

int GetIntPointofRealLineSpline(double* xs, double y, CDPoint* ctrl)
{
    RayBezierPiece piece;
    std::copy(ctrl, ctrl + 4, piece.ctrl);
    PrepareRayPiece(piece);
    std::copy(piece.ctrl, piece.ctrl + 4, ctrl);
    return GetRayPieceCrossings(xs, y, piece);
}

int GetBezierRayPieces(RayBezierPiece* pieces, CDPoint* ctrl)
{
    double params[RAY_BEZIER_PIECES + 1];
    const int count = SortAndAddEnds(params, GetSplineSpecPoint(params, ctrl));
    for (int i = 0; i + 1 < count; ++i) {
        GetSplitSpline(pieces[i].ctrl, ctrl, params[i], params[i + 1]);
        PrepareRayPiece(pieces[i]);
    }
    return count > 1 ? count - 1 : 0;
}

int GetIntPointofLineSpline(double* xs, double y, CDPoint* ctrl)
{
    RayBezierPiece pieces[RAY_BEZIER_PIECES];
    const int count = GetBezierRayPieces(pieces, ctrl);
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += GetRayPieceCrossings(xs + n, y, pieces[i]);
    return n;
}

int CRingArray::IsPointInIt(CDPoint pt) const
{
    CWholeSetRays rays(*this);
    return RayPointInSet(rays, pt);
}

int CRingArray::IsPointInIt(CDPoint pt, int& ambiguous) const
{
    CWholeSetRays rays(*this);
    return RayPointInSet(rays, pt, ambiguous);
}

// A figure along the ray would meet it edge-on: such a figure is asked a
// quarter turn later, where it stands upright.
int CRingArray::IsfigInIt(const tagFIGURE& fig) const
{
    CWholeSetRays rays(*this);
    return RayFigureInSet(rays, fig);
}

int CRingArray::IsfigArrayInIt(const CFigureArray& figs) const
{
    for (int i = 1; i < figs.GetSizes(); ++i) {
        const int r = IsfigInIt(figs.GetAt(i));
        if (r != 0)
            return r;
    }
    return 0;
}

void CRingArray::GetOutRing(CRingArray& out) const
{
    const int n = GetRingNumbers();
    std::vector<CDRect> boxes(n);
    std::vector<char> taken(n, 0);
    CFigureArray ring;
    for (int i = 0; i < n; ++i) {
        GetRing(ring, i);
        boxes[i] = ring.GetOutRect();
        // A ring without figures has nothing to add or test.
        taken[i] = ring.GetSizes() == 0;
    }
    for (int i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        bool contained = false;
        for (int j = 0; j < n && !contained; ++j) {
            CDRect common;
            contained = j != i && GetRingFigureNumber(j) > 0 && common.IntersectRect(boxes[i], boxes[j]) &&
                        common == boxes[i];
        }
        if (contained)
            continue;
        GetRing(ring, i);
        out.AddNewRing(ring);
        taken[i] = 1;
    }
    // The rest is tested from the largest box down, so that a ring that
    // holds another is in out before that one is tested: a ring listed
    // before the ring round it (the counter of a dot lying in the box of a
    // stroke) would otherwise be taken for an outer ring.
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        if (!taken[i])
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&boxes](int a, int b) {
        return std::fabs(boxes[a].Width() * boxes[a].Height()) > std::fabs(boxes[b].Width() * boxes[b].Height());
    });
    for (int i : order) {
        if (out.IsfigInIt(GetFigure(i, 0)) == 1)
            continue;
        GetRing(ring, i);
        out.AddNewRing(ring);
    }
}
