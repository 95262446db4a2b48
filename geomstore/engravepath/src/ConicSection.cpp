// Conic sections of the tool cones, and the plane, line and cone helpers of the V-carve engine.
#include <geomstore/ConicSection.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// A point of the apex frame (u along the plane's horizontal normal (a, b), v
// along its level lines, w the depth below the apex) in page coordinates.
C3DDPoint ConicFrameToPage(double a, double b, const C3DDPoint& apex, double u, double v, double w)
{
    // The v axis is (-b, a), the normal turned a quarter, so lengths hold only while (a, b) has
    // length 1; GetConicOfPlaneAndCone scales the plane before it gets here.
    return C3DDPoint(apex.x + a * u - b * v, apex.y + b * u + a * v, apex.z + w);
}

// A line a x + b y = c in the page. The sign of SideOf tells its two sides apart; the depth of the
// point plays no part.
struct tagCONICSIDELINE {
    double a;
    double b;
    double c;

    double SideOf(const C3DDPoint& p) const { return a * p.x + b * p.y - c; }
};

tagCONICSIDELINE ConicSideLine(const C3DDPoint& p, const C3DDPoint& q)
{
    tagCONICSIDELINE line;
    GetLineEquation(CDPoint(p.x, p.y), CDPoint(q.x, q.y), line.a, line.b, line.c);
    return line;
}

// Takes the side p lies on, or q's when p sits on the line itself, as an end at a vertex does.
// With both ends on the line the value is near 0.
double ReferenceSide(const tagCONICSIDELINE& line, const C3DDPoint& p, const C3DDPoint& q)
{
    const double s = line.SideOf(p);
    return std::fabs(s) < GEO_EPS ? line.SideOf(q) : s;
}

void AddExtreme(CArray<C3DDPoint>& extremes, double a, double b, double c, double d, const C3DDPoint& apex,
                double u, double v)
{
    // The depth comes from the plane u + c w + d = 0, so c must not be 0 here.
    extremes.Add(ConicFrameToPage(a, b, apex, u, v, -(u + d) / c));
}

// Puts the plane u + c w + d = 0 into the cone u² + v² = k² w² and reads off centre and half axes.
// With c = 2, k = 1, d = -3 the centre is u = -1, w = 2 and the half axes are 2 and 1.73; the
// vertex is u = -3, w = 3, where the cone's radius is 3 too. Needs |c| and |k| to differ and c not
// to be 0.
void SetEllipseOrHyperbola(CArray<C3DDPoint>& extremes, tagCONICPARA& conic, double a, double b, double c, double d,
                           double k, const C3DDPoint& apex)
{
    const double d2 = c * c - k * k;
    const double uc = d * k * k / d2;
    const double wc = -c * d / d2;
    const double halfA = std::fabs(c * d * k / d2);
    const double halfB = std::fabs(d * k) / std::sqrt(std::fabs(d2));
    conic.ptCentre = ConicFrameToPage(a, b, apex, uc, 0.0, wc);
    conic.ptVertex = ConicFrameToPage(a, b, apex, d * k / (c - k), 0.0, -d / (c - k));
    const double aa = halfA * halfA;
    const double bb = halfB * halfB;
    if (std::fabs(c) > std::fabs(k)) {
        conic.nType = CONIC_ELLIPSE;
        conic.ptCoVertex = ConicFrameToPage(a, b, apex, uc, d * k / std::sqrt(d2), wc);
        // Half the ellipse's extent along page x, and w2 the same along y. The first two points
        // added are the largest and smallest x, the other two the smallest and largest y.
        const double w = std::sqrt(a * a * aa + b * b * bb);
        const double w2 = std::sqrt(b * b * aa + a * a * bb);
        AddExtreme(extremes, a, b, c, d, apex, uc + a * aa / w, -b * bb / w);
        AddExtreme(extremes, a, b, c, d, apex, uc - a * aa / w, b * bb / w);
        AddExtreme(extremes, a, b, c, d, apex, uc - b * aa / w2, -a * bb / w2);
        AddExtreme(extremes, a, b, c, d, apex, uc + b * aa / w2, a * bb / w2);
        return;
    }
    conic.nType = CONIC_HYPERBOLA;
    conic.ptCoVertex = ConicFrameToPage(a, b, apex, uc, d * k / std::sqrt(k * k - c * c), wc);
    // A hyperbola turns back in x only under this condition, which also keeps the root below real
    // and above 0. The four sign pairs all lie on the curve; SplitConicPiece picks by quarter. The
    // y case below works alike, so there are at most eight points.
    if (halfB * std::fabs(b) < halfA * std::fabs(a)) {
        const double wx = std::sqrt(a * a * aa - b * b * bb);
        AddExtreme(extremes, a, b, c, d, apex, uc + a * aa / wx, b * bb / wx);
        AddExtreme(extremes, a, b, c, d, apex, uc + a * aa / wx, -b * bb / wx);
        AddExtreme(extremes, a, b, c, d, apex, uc - a * aa / wx, b * bb / wx);
        AddExtreme(extremes, a, b, c, d, apex, uc - a * aa / wx, -b * bb / wx);
    }
    if (halfB * std::fabs(a) < halfA * std::fabs(b)) {
        const double wy = std::sqrt(b * b * aa - a * a * bb);
        AddExtreme(extremes, a, b, c, d, apex, uc + b * aa / wy, a * bb / wy);
        AddExtreme(extremes, a, b, c, d, apex, uc + b * aa / wy, -a * bb / wy);
        AddExtreme(extremes, a, b, c, d, apex, uc - b * aa / wy, a * bb / wy);
        AddExtreme(extremes, a, b, c, d, apex, uc - b * aa / wy, -a * bb / wy);
    }
}

// A level plane cuts a circle about the axis; it is described as an ellipse
// whose axes run along x and y, so that its quarters are told apart the same way.
void SetLevelCircle(tagCONICPARA& conic, double c, double d, double k, const C3DDPoint& apex)
{
    // With c = 1, d = -5 and k = 0.5 the plane lies 5 below the apex and the radius is 2.5.
    const double w0 = -d / c;
    const double r = std::fabs(k * w0);
    conic.nType = CONIC_ELLIPSE;
    conic.ptCentre = C3DDPoint(apex.x, apex.y, apex.z + w0);
    conic.ptVertex = C3DDPoint(apex.x + r, apex.y, apex.z + w0);
    conic.ptCoVertex = C3DDPoint(apex.x, apex.y + r, apex.z + w0);
}

} // namespace

// Compares how far the plane runs sideways per unit of depth, t, with the cone's k. For k = 1 a
// normal (3, 4, 10) gives t = 2, an ellipse; (3, 4, 5) gives 1, a parabola; (3, 4, 2.5) gives 0.5,
// a hyperbola. The level plane is answered first because the later tests divide by e.
int GetCurveInterType(C3DSurface& plane, C3DSurface& cone, double k)
{
    const double* p = plane.dPara;
    const C3DDPoint& q = cone.ptCentre;
    const double e = std::sqrt(std::fabs(p[0] * p[0] + p[1] * p[1]));
    if (e < GEO_EPS)
        return CONIC_ELLIPSE;
    // The plane's value at the apex over e is the level distance from the apex to the plane.
    if (std::fabs((p[0] * q.x + p[1] * q.y + p[2] * q.z + p[3]) / e) < GEO_EPS)
        return CONIC_APEX_PLANE;
    const double t = std::fabs(p[2] / e);
    if (t < GEO_EPS)
        return CONIC_HYPERBOLA;
    if (std::fabs(t - std::fabs(k)) < GEO_EPS)
        return CONIC_PARABOLA;
    return t > std::fabs(k) ? CONIC_ELLIPSE : CONIC_HYPERBOLA;
}

// The plane is a x + b y + c z + d = 0 with coordinates measured from the apex, not from the page
// origin: d is the plane's value at the apex. The extremes are the points where the curve turns
// back in page x or y, used by SplitConicPiece.
void GetConicOfPlaneAndCone(CArray<C3DDPoint>& extremes, tagCONICPARA& conic, double a, double b, double c,
                            double d, double k, const C3DDPoint& apex)
{
    extremes.RemoveAll();
    extremes.SetSize(0, 8);
    const double h = std::sqrt(std::fabs(a * a + b * b));
    if (h < GEO_EPS) {
        conic.dA = a;
        conic.dB = b;
        conic.dC = c;
        conic.dD = d;
        conic.dSlope = k;
        SetLevelCircle(conic, c, d, k, apex);
        return;
    }
    // Dividing all four values leaves the plane where it is and gives (a, b) length 1: (3, 4, 10,
    // -15) becomes (0.6, 0.8, 2, -3). The conic keeps the scaled values.
    if (std::fabs(h - 1.0) > GEO_EPS) {
        a /= h;
        b /= h;
        c /= h;
        d /= h;
    }
    conic.dA = a;
    conic.dB = b;
    conic.dC = c;
    conic.dD = d;
    conic.dSlope = k;
    // An upright plane shows as a straight line in the page, so there are no extremes to add, and
    // AddExtreme could not divide by c.
    if (std::fabs(c) < GEO_EPS) {
        conic.nType = CONIC_HYPERBOLA;
        conic.ptCentre = ConicFrameToPage(a, b, apex, -d, 0.0, 0.0);
        conic.ptVertex = ConicFrameToPage(a, b, apex, -d, 0.0, d / k);
        conic.ptCoVertex = ConicFrameToPage(a, b, apex, -d, d, 0.0);
        return;
    }
    if (std::fabs(d) < GEO_EPS) {
        // Only the type and the plane are set; the points of the conic stay as they were.
        conic.nType = CONIC_APEX_PLANE;
        return;
    }
    if (std::fabs(std::fabs(c) - std::fabs(k)) < GEO_EPS) {
        conic.nType = CONIC_PARABOLA;
        // A parabola has no centre, so ptCentre holds its vertex, and ptAxisPoint a second point
        // that fixes the axis for SplitConicPiece.
        conic.ptCentre = ConicFrameToPage(a, b, apex, -d / 2, 0.0, -d / (2 * c));
        conic.ptAxisPoint = ConicFrameToPage(a, b, apex, d / 2, 0.0, -3 * d / (2 * c));
        // Along v the curve has one turning point in x, at v = b d / a, and none when a is 0; the
        // next test does the same for y.
        if (std::fabs(a) > GEO_EPS)
            AddExtreme(extremes, a, b, c, d, apex, b * b * d / (2 * a * a) - d / 2, b * d / a);
        if (std::fabs(b) > GEO_EPS)
            AddExtreme(extremes, a, b, c, d, apex, a * a * d / (2 * b * b) - d / 2, -a * d / b);
        return;
    }
    SetEllipseOrHyperbola(extremes, conic, a, b, c, d, k, apex);
}

// Cuts the piece from p1 to p2 at the extremes on it and appends the parts as point pairs, smaller
// z first. The piece must lie within one quarter of an ellipse or hyperbola, or on one side of a
// parabola's axis: there z changes one way only, so order by z is order along the curve.
void SplitConicPiece(CArray<C3DDPoint>& out, C3DDPoint p1, C3DDPoint p2, CArray<C3DDPoint>& extremes,
                     tagCONICPARA& conic)
{
    if (p1.z > p2.z) {
        const C3DDPoint t = p1;
        p1 = p2;
        p2 = t;
    }
    // Two ends and the at most eight extremes of GetConicOfPlaneAndCone fit; the loop below stops
    // at 16 for longer lists.
    C3DDPoint list[16];
    int n = 0;
    list[n++] = p1;
    list[n++] = p2;
    const bool twoLines = conic.nType == CONIC_ELLIPSE || conic.nType == CONIC_HYPERBOLA;
    if (conic.nType == CONIC_PARABOLA || twoLines) {
        const tagCONICSIDELINE l1 =
            ConicSideLine(conic.ptCentre, conic.nType == CONIC_PARABOLA ? conic.ptAxisPoint : conic.ptVertex);
        const tagCONICSIDELINE l2 = ConicSideLine(conic.ptCentre, conic.ptCoVertex);
        const double s1 = ReferenceSide(l1, p1, p2);
        const double s2 = ReferenceSide(l2, p1, p2);
        for (INT_PTR i = 0; i < extremes.GetSize() && n < 16; ++i) {
            const C3DDPoint& e = extremes[i];
            // Drops extremes beyond the ends or level with one; a level piece takes none.
            if (e.z < p1.z + GEO_EPS || e.z > p2.z - GEO_EPS)
                continue;
            if (l1.SideOf(e) * s1 <= GEO_EPS)
                continue;
            if (twoLines && l2.SideOf(e) * s2 <= GEO_EPS)
                continue;
            list[n++] = e;
        }
    }
    // The first of equal points stays, so the ends outlast an extreme equal to them. Equal ends
    // leave one point, and nothing is appended.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n;) {
            if (list[j] == list[i]) {
                for (int m = j; m + 1 < n; ++m)
                    list[m] = list[m + 1];
                --n;
            } else {
                ++j;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (list[i].z > list[j].z) {
                const C3DDPoint t = list[i];
                list[i] = list[j];
                list[j] = t;
            }
        }
    }
    // Ends at z 1 and 4 with an extreme at 2 give the pairs 1-2 and 2-4.
    for (int i = 0; i + 1 < n; ++i) {
        out.Add(list[i]);
        out.Add(list[i + 1]);
    }
}

namespace {

// Squares that differ by more than this part of either are told apart by
// their own order: the rounding of a square, a sum and a root comes to a few
// parts in 1e16, so the roots compare the same way.
const double SQUARES_APART = 1e-9;

// Whether r > Hypot(x, y), decided on the squares unless they come too near
// each other (or leave the range where they keep their precision), where the
// root is taken: the same answer as the root's, without a root on the way.
bool ExceedsHypot(double r, double x, double y)
{
    const double s = x * x + y * y;
    const double r2 = r * r;
    // A negative r goes to the root, since its square would lose the sign: -6 against (3, 4) would
    // pass as 36 > 25.
    if (r >= 0 && s > 1e-280 && s < 1e280 && r2 < 1e280) {
        if (r2 > s * (1 + SQUARES_APART))
            return true;
        if (r2 < s * (1 - SQUARES_APART))
            return false;
    }
    return r > Hypot(x, y);
}

// Whether d.GetLength() >= len, decided on the squares the same way.
bool NoShorterThan(const C3DDPoint& d, double len)
{
    // The squares drop the sign of len, so it must not be negative.
    const double s = d.x * d.x + d.y * d.y + d.z * d.z;
    const double l2 = len * len;
    if (s > l2 * (1 + SQUARES_APART))
        return true;
    if (s < l2 * (1 - SQUARES_APART))
        return false;
    return std::sqrt(s) >= len;
}

} // namespace

// Both halves of the cone count, above and below the apex, and a point on the surface is outside:
// at slope 1, depth 5 and offset (3, 4) the answer is 0.
int IsPtInsideCone(const C3DDPoint& p, C3DDPoint apex, double slope)
{
    return ExceedsHypot(std::fabs(apex.z - p.z) * slope, p.x - apex.x, p.y - apex.y) ? 1 : 0;
}

// Halves the segment, keeping a on the side it started on. The ends must lie on different sides;
// if the whole segment is on one side the result runs to b. A length of 10 takes 20 halvings to
// fall below 1e-5.
C3DDPoint FindConeCrossing(C3DDPoint a, C3DDPoint b, C3DDPoint apex, double slope)
{
    const int inA = IsPtInsideCone(a, apex, slope);
    // Halving stops once the ends no longer move (far from the origin 1e-5 may
    // lie below the spacing of neighbouring doubles).
    for (int i = 0; i < 200 && NoShorterThan(b - a, GEO_EPS); ++i) {
        const C3DDPoint m = (a + b) * 0.5;
        if (IsPtInsideCone(m, apex, slope) != inA)
            b = m;
        else
            a = m;
    }
    return (a + b) * 0.5;
}

// The shared stretch of two segments taken to lie on one line, which is not checked. Only the
// coordinate along a's longer extent is compared. For a from 0 to 10 and b from 15 to 5, b is
// turned and the result is 5 to 10. On 0, start may already have been written.
int GetLineComm(CDPoint& start, CDPoint& end, CDPoint a0, CDPoint a1, CDPoint b0, CDPoint b1)
{
    const bool alongX = std::fabs(a0.x - a1.x) >= std::fabs(a0.y - a1.y);
    auto coord = [alongX](const CDPoint& p) { return alongX ? p.x : p.y; };
    if ((coord(b1) - coord(b0)) * (coord(a1) - coord(a0)) < GEO_EPS) {
        const CDPoint t = b0;
        b0 = b1;
        b1 = t;
    }
    const double ca0 = coord(a0), ca1 = coord(a1), cb0 = coord(b0), cb1 = coord(b1);
    if ((ca1 - cb0) * (cb0 - ca0) > -GEO_EPS)
        start = b0;
    else if ((ca0 - cb0) * (cb1 - ca0) > -GEO_EPS)
        start = a0;
    else
        return 0;
    if ((ca1 - cb1) * (cb1 - ca0) > -GEO_EPS)
        end = b1;
    else if ((ca1 - cb0) * (cb1 - ca1) > -GEO_EPS)
        end = a1;
    else
        return 0;
    // Segments that merely touch end up with equal points and count as having nothing in common.
    return start != end ? 1 : 0;
}

// Finds two points on the line common to both planes; direction is their difference, not a unit
// vector. z1 and z2 serve only a line that changes depth and must differ, or direction is zero;
// the box serves only level lines.
int GetPlateIntersectLine(C3DDPoint& point, C3DDPoint& direction, double planeA[4], double planeB[4], double z1,
                          double z2, CDRect box)
{
    const double aA = planeA[0], bA = planeA[1], cA = planeA[2], dA = planeA[3];
    const double aB = planeB[0], bB = planeB[1], cB = planeB[2], dB = planeB[3];
    C3DDPoint p[2];
    const double det = aA * bB - bA * aB;
    if (std::fabs(det) >= GEO_EPS) {
        const double depths[2] = {z1, z2};
        for (int i = 0; i < 2; ++i) {
            const double hA = cA * depths[i] + dA;
            const double hB = cB * depths[i] + dB;
            p[i] = C3DDPoint(-(hA * bB - hB * bA) / det, (hA * aB - hB * aA) / det, depths[i]);
        }
    } else if (std::fabs(aA * cB - aB * cA) >= GEO_EPS) {
        // The horizontal normals are parallel, so the line has one depth. Planes (1, 0, 1, -5) and
        // (0, 0, 1, -2) give z = 2 and x = 3, taken at the box's top and bottom, or 1 apart when
        // the box has no height.
        const double z = (aB * dA - aA * dB) / (aA * cB - aB * cA);
        const double ys[2] = {box.top, std::fabs(box.bottom - box.top) < GEO_EPS ? box.top + 1 : box.bottom};
        for (int i = 0; i < 2; ++i) {
            double x = 0.0;
            if (std::fabs(aA) > GEO_EPS)
                x = -(z * cA + ys[i] * bA + dA) / aA;
            else if (std::fabs(aB) > GEO_EPS)
                x = -(z * cB + ys[i] * bB + dB) / aB;
            p[i] = C3DDPoint(x, ys[i], z);
        }
    } else if (std::fabs(bA * cB - bB * cA) >= GEO_EPS) {
        // Reached when the x terms cannot fix the depth: the y terms do, and the points are taken
        // at the box's left and right.
        const double z = (bB * dA - bA * dB) / (bA * cB - bB * cA);
        const double xs[2] = {box.left, std::fabs(box.right - box.left) < GEO_EPS ? box.left + 1 : box.right};
        for (int i = 0; i < 2; ++i) {
            double y = 0.0;
            if (std::fabs(bA) > GEO_EPS)
                y = -(z * cA + xs[i] * aA + dA) / bA;
            else if (std::fabs(bB) > GEO_EPS)
                y = -(z * cB + xs[i] * aB + dB) / bB;
            p[i] = C3DDPoint(xs[i], y, z);
        }
    } else {
        // Parallel or coinciding planes have no single common line; point and direction stay
        // untouched.
        return 0;
    }
    point = p[0];
    direction = p[1] - p[0];
    return 1;
}
