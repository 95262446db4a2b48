// Offset points of Bezier pieces, the two fits of an offset Bezier and the
// size measure that decides how far a piece may be offset in one go.
#include <geomstore/BezierOffset.h>

#include <classlib/Array.h>
#include <classlib/ThreadScratch.h>
#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bezieroffset {

// Margin that keeps a straight piece always acceptable.
const double STRAIGHT_MARGIN = 0.0001;
const double QUICK_FIT_FLAT_TOL = 0.001;
// Deep enough for any piece at the quick fit's tolerance; caps degenerate input.
const int QUICK_FIT_MAX_DEPTH = 14;
const double SAMPLE_STEP = 0.0625;
const int KEPT_FIT_ROOM = 18;
const double SINGULAR_HANDLE = 0.5;
const double VANISHED_HANDLE_SHARE = 1e-6;

CDPoint QuarterTurn(const CDPoint& v)
{
    return CDPoint(-v.y, v.x);
}

double Dot(const CDPoint& a, const CDPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

// The point moved by the distance along the normal, however short the
// normal is: a piece cut small for a tight bend has derivatives of its own
// size, and its offset lies the whole distance away all the same. Only a
// normal of no length leaves the point where it is.
CDPoint OffsetEnd(const CDPoint& end, const CDPoint& normal, double distance)
{
    const double len = normal.GetLength();
    if (len == 0.0)
        return end;
    return end + normal * (distance / len);
}

// The handle by which a piece leaves its end: towards the first of its
// other control points that lies apart from it. A handle under this share
// of the piece's span has vanished: the curve turns within it, and the
// direction of a handle so short is rounding.
CDPoint LeavingHandle(const CDPoint& end, const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const CDPoint toward[3] = {a - end, b - end, c - end};
    const double span = std::max({toward[0].GetLength(), toward[1].GetLength(), toward[2].GetLength()});
    for (const CDPoint& d : toward) {
        if (d.GetLength() > VANISHED_HANDLE_SHARE * span)
            return d;
    }
    return CDPoint(0, 0);
}

// The unit direction in which a piece leaves its end.
CDPoint LeavingDirection(const CDPoint& end, const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const CDPoint d = LeavingHandle(end, a, b, c);
    const double len = d.GetLength();
    return len > 0.0 ? d / len : d;
}

// The normals at the piece's start and end, of unit length (none for a
// piece that is one point).
CDPoint StartNormal(const CDPoint* piece)
{
    return QuarterTurn(LeavingDirection(piece[0], piece[1], piece[2], piece[3]));
}

CDPoint EndNormal(const CDPoint* piece)
{
    return QuarterTurn(LeavingDirection(piece[3], piece[2], piece[1], piece[0])) * -1.0;
}

// Parameters of the flattening points of the piece: halving until the inner
// control points lie within the tolerance of the chord.
void CollectFlatParameters(const CDPoint* piece, double t0, double t1, int depth, std::vector<double>& out)
{
    CDPoint chordFoot;
    const double d1 = GetDistPtToDefineLine(piece[1], piece[0], piece[3], chordFoot);
    const double d2 = GetDistPtToDefineLine(piece[2], piece[0], piece[3], chordFoot);
    if (depth >= QUICK_FIT_MAX_DEPTH || (d1 <= QUICK_FIT_FLAT_TOL && d2 <= QUICK_FIT_FLAT_TOL)) {
        out.push_back(t1);
        return;
    }
    CDPoint first[4];
    CDPoint second[4];
    CDPoint whole[4] = {piece[0], piece[1], piece[2], piece[3]};
    GetFirstPartSpline(whole, 0.5, first);
    GetSecondPartSpline(whole, 0.5, second);
    const double mid = (t0 + t1) / 2;
    CollectFlatParameters(first, t0, mid, depth + 1, out);
    CollectFlatParameters(second, mid, t1, depth + 1, out);
}

struct tagCHORDFRAME {
    CDPoint origin;
    double angle;
    double length;
};

// A point in the frame whose x axis runs along the chord from its start.
CDPoint ToChord(const tagCHORDFRAME& frame, const CDPoint& p)
{
    return (p - frame.origin).GetRotate(-frame.angle);
}

CDPoint FromChord(const tagCHORDFRAME& frame, const CDPoint& p)
{
    return p.GetRotate(frame.angle) + frame.origin;
}

// The cubic 0 at both chord ends, w(u) = c1 (u - u^3) + c2 (u^2 - u^3),
// fitted to the samples (u, w) by least squares; false when singular.
bool FitChordCubic(const std::vector<CDPoint>& samples, double* c)
{
    double m[2][2] = {{0, 0}, {0, 0}};
    c[0] = 0;
    c[1] = 0;
    for (const CDPoint& s : samples) {
        const double u = s.x;
        const double f1 = u - u * u * u;
        const double f2 = u * u - u * u * u;
        m[0][0] += f1 * f1;
        m[0][1] += f1 * f2;
        m[1][1] += f2 * f2;
        c[0] += f1 * s.y;
        c[1] += f2 * s.y;
    }
    m[1][0] = m[0][1];
    return GetAnswerofTwoElements(m, c) != 0;
}

double ChordCubicAt(const double* c, double u)
{
    return c[0] * (u - u * u * u) + c[1] * (u * u - u * u * u);
}

// The Bezier ordinates of the chord cubic, from its power coefficients.
void ChordCubicOrdinates(const double* c, double* y)
{
    double rows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    y[0] = -c[0] - c[1];
    y[1] = c[1];
    y[2] = c[0];
    y[3] = 0.0;
    GetAnswerofFourElements(rows, y);
}

// A plain selection sort of the points by one coordinate.
void SortPointsBy(CDPoint* pts, int n, bool ascending, double CDPoint::*coord)
{
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (ascending ? pts[j].*coord < pts[best].*coord : pts[j].*coord > pts[best].*coord)
                best = j;
        }
        std::swap(pts[i], pts[best]);
    }
}

void SortPointsByX(CDPoint* pts, int n, bool ascending)
{
    SortPointsBy(pts, n, ascending, &CDPoint::x);
}

void SortPointsByY(CDPoint* pts, int n, bool ascending)
{
    SortPointsBy(pts, n, ascending, &CDPoint::y);
}

bool InShrunkBox(const CDPoint& p, const CDPoint& b, const CDPoint& c)
{
    return p.x >= std::min(b.x, c.x) + GEO_EPS && p.x <= std::max(b.x, c.x) - GEO_EPS &&
           p.y >= std::min(b.y, c.y) + GEO_EPS && p.y <= std::max(b.y, c.y) - GEO_EPS;
}

// B, the exact offset samples inside the box of B and C, C; the dropped mark
// tells whether any sample fell outside.
int CollectKeptSamples(CDPoint* pts, CDPoint* in, double d, const CDPoint& b, const CDPoint& c, bool& bDropped)
{
    CDPoint q[4];
    GetSplineCtrlPoints(q, in);
    int m = 0;
    pts[m++] = b;
    bDropped = false;
    for (int k = 1; k * SAMPLE_STEP < GEO_CUT_END; ++k) {
        const double t = k * SAMPLE_STEP;
        const CDPoint sample = OffsetEnd(GetSplinePoint(q, t), QuarterTurn(GetSplineRate(q, t)), d);
        if (InShrunkBox(sample, b, c))
            pts[m++] = sample;
        else
            bDropped = true;
    }
    pts[m++] = c;
    return m;
}

void SortAlongBox(CDPoint* pts, int m, const CDPoint& b, const CDPoint& c)
{
    if (std::fabs(c.y - b.y) >= std::fabs(c.x - b.x))
        SortPointsByY(pts, m, b.y < c.y);
    else
        SortPointsByX(pts, m, b.x < c.x);
}

// Divides the equation by the length of its two coefficients.
void NormaliseRow(double& a, double& b, double& rhs)
{
    const double len = std::sqrt(a * a + b * b);
    if (len <= GEO_EPS)
        return;
    a /= len;
    b /= len;
    rhs /= len;
}

} // namespace bezieroffset

CDPoint GetSplineOffset(CDPoint* piece, double t, double distance)
{
    using namespace bezieroffset;
    if (t <= 0.0)
        return OffsetEnd(piece[0], StartNormal(piece), distance);
    if (t >= 1.0)
        return OffsetEnd(piece[3], EndNormal(piece), distance);
    const double s = 1 - t;
    const CDPoint a = piece[0] * s + piece[1] * t;
    const CDPoint b = piece[1] * s + piece[2] * t;
    const CDPoint c = piece[2] * s + piece[3] * t;
    const CDPoint ab = a * s + b * t;
    const CDPoint bc = b * s + c * t;
    return OffsetEnd(ab * s + bc * t, QuarterTurn(bc - ab), distance);
}

double GetBezierOffset(CDPoint* in, CDPoint* out, double distance)
{
    using namespace bezieroffset;
    const CDPoint start = OffsetEnd(in[0], StartNormal(in), distance);
    const CDPoint end = OffsetEnd(in[3], EndNormal(in), distance);
    const CDPoint o0 = start - in[0];
    const CDPoint o3 = end - in[3];
    out[0] = start;
    out[1] = in[1] + (o0 * 2 + o3) / 3;
    out[2] = in[2] + (o0 + o3 * 2) / 3;
    out[3] = end;
    const tagCHORDFRAME frame = {start, (end - start).GetAngle(), (end - start).GetLength()};
    if (frame.length < GEO_EPS)
        return 0.0;
    // Every piece of every offset is fitted here: the lists live as long as
    // the thread.
    VX_THREAD_SCRATCH(params, std::vector<double>);
    VX_THREAD_SCRATCH(samples, std::vector<CDPoint>);
    params.clear();
    CollectFlatParameters(in, 0.0, 1.0, 0, params);
    samples.clear();
    for (double t : params) {
        if (t < GEO_EPS || t > 1 - GEO_EPS)
            continue;
        CDPoint local = ToChord(frame, GetSplineOffset(in, t, distance));
        local.x /= frame.length;
        samples.push_back(local);
    }
    double c[2];
    if (!FitChordCubic(samples, c))
        return 0.0;
    double deviation = 0.0;
    for (const CDPoint& s : samples)
        deviation = std::max(deviation, std::fabs(ChordCubicAt(c, s.x) - s.y));
    double y[4];
    ChordCubicOrdinates(c, y);
    for (int k = 0; k < 4; ++k)
        out[k] = FromChord(frame, CDPoint(frame.length * k / 3, y[k]));
    return deviation;
}

int GetBezierOffset(CDPoint* out, CDPoint* in, double width, int side)
{
    using namespace bezieroffset;
    const double d = side ? width / 2 : -width / 2;
    GetBezierOffset(in, out, d);
    if (out[0] == out[3])
        return 0;
    VX_THREAD_SCRATCH(crossing, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>);
    crossing.RemoveAll();
    CDPoint p0 = in[0], q0 = out[0], p1 = in[1], q1 = out[1];
    GetPointsofLineLineIntersect(crossing, p0, q0, p1, q1);
    for (INT_PTR k = 0; k < crossing.GetSize(); ++k) {
        if ((crossing[k].flag & 3) == 3)
            return 0;
    }
    const CDPoint b = out[0];
    const CDPoint c = out[3];
    // The fit keeps the directions the curve leaves its ends in; a handle
    // that has vanished has none of its own and would leave the fit no
    // handle to fit at that end.
    const CDPoint t0 = LeavingHandle(in[0], in[1], in[2], in[3]);
    const CDPoint t1 = LeavingHandle(in[3], in[2], in[1], in[0]);
    CDPoint pts[KEPT_FIT_ROOM];
    bool bDropped = false;
    const int m = CollectKeptSamples(pts, in, d, b, c, bDropped);
    SortAlongBox(pts, m, b, c);
    double chord[KEPT_FIT_ROOM];
    chord[0] = 0.0;
    for (int k = 1; k < m; ++k)
        chord[k] = chord[k - 1] + (pts[k] - pts[k - 1]).GetLength();
    double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
    for (int k = 1; k < m - 1; ++k) {
        const double t = bDropped ? chord[k] / chord[m - 1] : k * SAMPLE_STEP;
        const double s = 1 - t;
        const CDPoint a1 = t0 * (3 * t * s * s);
        const CDPoint a2 = t1 * (3 * t * t * s);
        const CDPoint r = b * (s * s * (1 + 2 * t)) + c * (t * t * (3 - 2 * t)) - pts[k];
        c11 += Dot(a1, a1);
        c12 += Dot(a1, a2);
        c22 += Dot(a2, a2);
        x1 += Dot(a1, r);
        x2 += Dot(a2, r);
    }
    double r1a = c11, r1b = c12, r1 = -x1;
    double r2a = c12, r2b = c22, r2 = -x2;
    NormaliseRow(r1a, r1b, r1);
    NormaliseRow(r2a, r2b, r2);
    const double det = r1a * r2b - r1b * r2a;
    double alpha = SINGULAR_HANDLE;
    double beta = SINGULAR_HANDLE;
    int result = 0;
    if (std::fabs(det) >= GEO_EPS) {
        alpha = (r1 * r2b - r1b * r2) / det;
        beta = (r1a * r2 - r1 * r2a) / det;
        result = alpha > 0 && beta > 0 ? 1 : 0;
    }
    out[1] = b + t0 * alpha;
    out[2] = c + t1 * beta;
    return result;
}

double GetOffsetSize(CDPoint* piece, double distance)
{
    using namespace bezieroffset;
    if (SplineIsLine(piece))
        return 2 * std::fabs(distance) + STRAIGHT_MARGIN;
    CDPoint start = piece[0];
    CDPoint startNormal = piece[0] + QuarterTurn(piece[1] - piece[0]);
    CDPoint end = piece[3];
    CDPoint endNormal = piece[3] + QuarterTurn(piece[3] - piece[2]);
    VX_THREAD_SCRATCH(crossings, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>);
    crossings.RemoveAll();
    if (GetPointsofLineLineIntersect(crossings, start, startNormal, end, endNormal) != 1)
        return 2 * std::fabs(distance);
    const CDPoint centre = crossings[0].pt;
    const double fromStart = (start - centre).GetLength();
    const double fromEnd = (end - centre).GetLength();
    return fromStart < fromEnd ? fromStart : fromEnd;
}
