#pragma once
// Exact answers on the integer grid of the robust overlay. Every coordinate
// lies within 2^40 of the origin, so differences fit 42 bits, the products
// of two differences 84 bits and the products of three 126: each answer
// below is worked out in 128-bit integers without rounding.
#include <algorithm>
#include <cmath>

typedef long long SnapInt;
typedef __int128 SnapWide;

// The largest distance of a grid point from the origin.
const SnapInt SNAP_GRID_LIMIT = SnapInt(1) << 40;

struct tagSNAPPT {
    SnapInt x;
    SnapInt y;
};

inline bool operator==(const tagSNAPPT& a, const tagSNAPPT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const tagSNAPPT& a, const tagSNAPPT& b) { return !(a == b); }
// By x, then y: the first point of a set in this order lies on its outer
// boundary, with nothing to its left.
inline bool operator<(const tagSNAPPT& a, const tagSNAPPT& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Twice the signed area of the triangle o, a, b: positive when b lies to the
// left of the line from o through a (y up).
inline SnapWide Cross(const tagSNAPPT& o, const tagSNAPPT& a, const tagSNAPPT& b)
{
    return SnapWide(a.x - o.x) * (b.y - o.y) - SnapWide(a.y - o.y) * (b.x - o.x);
}

inline SnapWide Dot(const tagSNAPPT& o, const tagSNAPPT& a, const tagSNAPPT& b)
{
    return SnapWide(a.x - o.x) * (b.x - o.x) + SnapWide(a.y - o.y) * (b.y - o.y);
}

inline int SignOf(SnapWide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The sign of Cross(o, a, b). The differences are whole numbers below 2^53,
// which doubles hold exactly; the two products and their difference are
// each rounded by at most half a unit in the last place, so a difference
// farther from nil than three such units of the products' size has the
// sign of the exact one, which is worked out only where it is not.
inline int CrossSign(const tagSNAPPT& o, const tagSNAPPT& a, const tagSNAPPT& b)
{
    const double l = static_cast<double>(a.x - o.x) * static_cast<double>(b.y - o.y);
    const double r = static_cast<double>(a.y - o.y) * static_cast<double>(b.x - o.x);
    const double d = l - r;
    const double bound = (std::fabs(l) + std::fabs(r)) * 4.5e-16;
    if (d > bound)
        return 1;
    if (d < -bound)
        return -1;
    return SignOf(Cross(o, a, b));
}

// n / d rounded to the nearest integer, halves away from minus infinity.
inline SnapInt RoundDiv(SnapWide n, SnapWide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const SnapWide t = 2 * n + d;
    const SnapWide q = t / (2 * d);
    return static_cast<SnapInt>(t % (2 * d) < 0 ? q - 1 : q);
}

// Whether the segments ab and cd cross at a point inside both, and that
// point rounded to the grid. Segments that only touch, or overlap along a
// line, do not cross: the points they share are ends of one of them.
inline bool CrossingPoint(const tagSNAPPT& a, const tagSNAPPT& b, const tagSNAPPT& c, const tagSNAPPT& d,
                          tagSNAPPT& out)
{
    const int sa = CrossSign(c, d, a);
    const int sb = CrossSign(c, d, b);
    if (sa == 0 || sb == 0 || sa == sb)
        return false;
    const int sc = CrossSign(a, b, c);
    const int sd = CrossSign(a, b, d);
    if (sc == 0 || sd == 0 || sc == sd)
        return false;
    const SnapWide da = Cross(c, d, a);
    const SnapWide den = da - Cross(c, d, b);
    out.x = a.x + RoundDiv(SnapWide(b.x - a.x) * da, den);
    out.y = a.y + RoundDiv(SnapWide(b.y - a.y) * da, den);
    return true;
}

// Whether the segment ab meets the cell of the grid point h: the square of
// side 1 about h holding its left and lower sides and neither of the others,
// so that every point of the plane lies in one cell. Worked in doubled
// coordinates, where the cell's sides fall on odd values and the segment's
// ends on even ones: the segment meets the closed square unless one of the
// square's sides or the segment's line parts them, and of the square's
// corners only the lower left belongs to the cell.
inline bool MeetsCell(const tagSNAPPT& a, const tagSNAPPT& b, const tagSNAPPT& h)
{
    const SnapInt lo = 2 * h.x - 1;
    const SnapInt hi = 2 * h.x + 1;
    const SnapInt bottom = 2 * h.y - 1;
    const SnapInt top = 2 * h.y + 1;
    const tagSNAPPT p = {2 * a.x, 2 * a.y};
    const tagSNAPPT q = {2 * b.x, 2 * b.y};
    if (std::max(p.x, q.x) < lo || std::min(p.x, q.x) > hi || std::max(p.y, q.y) < bottom || std::min(p.y, q.y) > top)
        return false;
    const tagSNAPPT corners[4] = {{lo, bottom}, {hi, bottom}, {hi, top}, {lo, top}};
    int nPos = 0;
    int nNeg = 0;
    int zero = -1;
    for (int k = 0; k < 4; ++k) {
        const int s = CrossSign(p, q, corners[k]);
        nPos += s > 0;
        nNeg += s < 0;
        if (s == 0)
            zero = k;
    }
    if (nPos == 4 || nNeg == 4)
        return false;
    // The line touches the square at one corner only: the segment meets the
    // cell there when that corner is its own.
    if (nPos + nNeg == 3 && (nPos == 3 || nNeg == 3))
        return zero == 0;
    return true;
}

// Directions by their angle anticlockwise from +x, in [0, 360) degrees.
inline bool AngleBefore(const tagSNAPPT& d1, const tagSNAPPT& d2)
{
    const bool low1 = d1.y < 0 || (d1.y == 0 && d1.x < 0);
    const bool low2 = d2.y < 0 || (d2.y == 0 && d2.x < 0);
    if (low1 != low2)
        return low2;
    const tagSNAPPT o = {0, 0};
    return CrossSign(o, d1, d2) > 0;
}

// Whether d lies less far anticlockwise from base than e does, angles taken
// in [0, 360) degrees from base.
inline bool TurnsLess(const tagSNAPPT& base, const tagSNAPPT& d, const tagSNAPPT& e)
{
    const tagSNAPPT o = {0, 0};
    const auto half = [&](const tagSNAPPT& v) {
        const int c = CrossSign(o, base, v);
        return c < 0 || (c == 0 && Dot(o, base, v) < 0) ? 1 : 0;
    };
    const int hd = half(d);
    const int he = half(e);
    if (hd != he)
        return hd < he;
    return CrossSign(o, d, e) > 0;
}

// Whether the directions d and e point the same way.
inline bool SameWay(const tagSNAPPT& d, const tagSNAPPT& e)
{
    const tagSNAPPT o = {0, 0};
    return CrossSign(o, d, e) == 0 && Dot(o, d, e) > 0;
}
