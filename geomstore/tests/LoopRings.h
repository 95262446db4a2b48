#pragma once
// Rings that cross themselves in a small loop, as brush-style faces and
// traced outlines have them: a square with a loop of a given area made one
// of four ways; and whether polygons still cross.
#include <geomath/DPoint.h>

#include <cmath>
#include <vector>

namespace looprings {

enum LoopKind { HOOK_AT_VERTEX, BOWTIE_IN_EDGE, TWISTED_CORNER, WRAPPED_TWICE };

const char* const LOOP_NAMES[] = {"hook at a vertex", "bow-tie in an edge", "twisted corner", "loop wrapped twice"};

// A square counter-clockwise (y up) from (x0, y0) with a loop of the given
// area of the kind: the first three stand out of the square and run the
// other way round (the winding is 1 in them), the last runs inside it the
// same way round (the winding is 2 in it). Area 0 gives the square alone.
inline std::vector<CDPoint> SquareWithLoop(double x0, double y0, double side, LoopKind kind, double area)
{
    const double x1 = x0 + side, y1 = y0 + side, xm = x0 + side / 2;
    if (area <= 0)
        return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    const double tri = std::sqrt(2 * area), sq = std::sqrt(area);
    switch (kind) {
    case HOOK_AT_VERTEX:
        return {CDPoint(x0, y0), CDPoint(x1 + tri, y0), CDPoint(x1, y0 - tri), CDPoint(x1, y1), CDPoint(x0, y1)};
    case BOWTIE_IN_EDGE:
        return {CDPoint(x0, y0), CDPoint(xm + sq, y0), CDPoint(xm + sq, y0 - sq), CDPoint(xm, y0 - sq),
                CDPoint(xm, y0 + sq), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    case TWISTED_CORNER:
        return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1 + tri), CDPoint(x1 + tri, y1), CDPoint(x0, y1)};
    default:
        return {CDPoint(x0, y0), CDPoint(xm + sq, y0), CDPoint(xm + sq, y0 + sq), CDPoint(xm, y0 + sq),
                CDPoint(xm, y0 - sq), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    }
}

inline std::vector<CDPoint> Reversed(std::vector<CDPoint> points)
{
    return std::vector<CDPoint>(points.rbegin(), points.rend());
}

// Whether two sides of the polygons cross at a point inside both.
inline bool AnySidesCross(const std::vector<std::vector<CDPoint>>& set)
{
    const auto orient = [](const CDPoint& a, const CDPoint& b, const CDPoint& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    std::vector<std::pair<CDPoint, CDPoint>> sides;
    for (const std::vector<CDPoint>& p : set)
        for (size_t i = 0; i < p.size(); ++i)
            sides.push_back({p[i], p[(i + 1) % p.size()]});
    for (size_t i = 0; i < sides.size(); ++i) {
        for (size_t j = i + 1; j < sides.size(); ++j) {
            const CDPoint &a = sides[i].first, &b = sides[i].second, &c = sides[j].first, &d = sides[j].second;
            const double scale = 1e-12;
            if (orient(a, b, c) * orient(a, b, d) < -scale && orient(c, d, a) * orient(c, d, b) < -scale)
                return true;
        }
    }
    return false;
}

} // namespace looprings
