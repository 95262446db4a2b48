// Bounding boxes and whole-set transforms of the ring container. Each works
// figure by figure and writes the figure back in place, so the ring structure
// (starts, counts, attributes) stays as it was.
#include <geomstore/RingArray.h>

#include "FigureEllipse.h"
#include "FigureTransform.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>

#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <algorithm>
#include <cmath>

namespace {

// The callback gets a local copy by reference, and that copy is stored back even when the callback
// left it alone. Both counts are read before their loops start, so a callback must not add or
// remove rings or figures.
template <class FN>
void ForEachFigure(CRingArray& rings, FN fn)
{
    const int nRings = rings.GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        const int nFigures = rings.GetRingFigureNumber(i);
        for (int j = 0; j < nFigures; ++j) {
            tagFIGURE fig = rings.GetFigure(i, j);
            fn(fig);
            rings.SetFigure(i, j, fig);
        }
    }
}

template <class BOXFN>
CDRect UniteBoxes(const CRingArray& rings, BOXFN box)
{
    // With no figures at all, the caller gets this default-constructed rectangle.
    CDRect result;
    bool first = true;
    const int nRings = rings.GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        const int nFigures = rings.GetRingFigureNumber(i);
        for (int j = 0; j < nFigures; ++j) {
            tagFIGURE fig = rings.GetFigure(i, j);
            const CDRect r = box(fig);
            // The first box replaces the default rectangle instead of being united with it;
            // otherwise the default's own coordinates could widen the result.
            if (first)
                result = r;
            else
                result |= r;
            first = false;
        }
    }
    return result;
}

// Control points are mapped like end points, which is exact for lines and Beziers under an affine
// map.
template <class MAP>
void MapAllPoints(tagFIGURE& fig, MAP map)
{
    fig.p0 = map(fig.p0);
    fig.p1 = map(fig.p1);
    fig.p2 = map(fig.p2);
    fig.p3 = map(fig.p3);
}

// The matrix of an affine point map, from the images of the origin and the unit points
// (row vectors: x' = m00 x + m10 y + m20, y' = m01 x + m11 y + m21).
template <class MAP>
CMatric MatricOf(MAP map)
{
    // The origin's image is subtracted from the other two, so the translation sits only in row 2
    // and is not counted twice. For the shear x + 0.5 y, o is (0, 0), ex is (1, 0) and ey is (0.5,
    // 1), giving m10 = 0.5. A map that is not affine would be misread, since only three points are
    // sampled.
    const CDPoint o = map(CDPoint(0.0, 0.0));
    const CDPoint ex = map(CDPoint(1.0, 0.0)) - o;
    const CDPoint ey = map(CDPoint(0.0, 1.0)) - o;
    CMatric m;
    m.SetData(0, 0, ex.x);
    m.SetData(0, 1, ex.y);
    m.SetData(1, 0, ey.x);
    m.SetData(1, 1, ey.y);
    m.SetData(2, 0, o.x);
    m.SetData(2, 1, o.y);
    return m;
}

template <class MAP>
void MapConic(tagFIGURE& fig, MAP map)
{
    TransformEllipseFigure(fig, MatricOf(map));
}

// Moves every point of every figure by an affine map; ellipses and arcs are
// carried to their true images.
template <class MAP>
void MapEveryPoint(CRingArray& rings, MAP map)
{
    ForEachFigure(rings, [&](tagFIGURE& fig) {
        if (IsConic(fig))
            MapConic(fig, map);
        else
            MapAllPoints(fig, map);
    });
}

} // namespace

CDRect CRingArray::GetOutRect() const
{
    // The leading :: is needed: inside a member function the plain name would find the member
    // taking no arguments, not the per-figure function.
    return UniteBoxes(*this, [](tagFIGURE& fig) { return ::GetOutRect(fig); });
}

CDRect CRingArray::GetQuickOutRect() const
{
    return UniteBoxes(*this, [](tagFIGURE& fig) { return ::GetQuickOutRect(fig); });
}

void CRingArray::MoveGraph(double dx, double dy, int nMode)
{
    // The move is skipped only when both parts are negligible; a purely horizontal or vertical one
    // still goes through.
    if (std::fabs(dx) < GEO_EPS && std::fabs(dy) < GEO_EPS)
        return;
    const CDPoint offset(dx, dy);
    if (nMode == 0) {
        const auto move = [&offset](const CDPoint& p) { return p + offset; };
        ForEachFigure(*this, [&](tagFIGURE& fig) { MapAllPoints(fig, move); });
        return;
    }
    // Grid lines: vertical ones follow a horizontal move, horizontal ones a vertical move.
    ForEachFigure(*this, [&](tagFIGURE& fig) {
        // The comparison is exact, and the vertical case is tried first, so a figure whose ends
        // coincide follows dx only. With dx = 5 and dy = 2, a line from (10, 0) to (10, 100) moves
        // to x = 15 and keeps its y values. Slanted figures stay put.
        if (fig.p0.x == fig.p3.x) {
            fig.p0.x += dx;
            fig.p3.x += dx;
        } else if (fig.p0.y == fig.p3.y) {
            fig.p0.y += dy;
            fig.p3.y += dy;
        }
    });
}

// Returns 0 when both factors are within GEO_EPS of 1 and nothing was touched, otherwise 1.
int CRingArray::Stretch(const CDPoint& origin, double sx, double sy)
{
    if (std::fabs(sx - 1.0) < GEO_EPS && std::fabs(sy - 1.0) < GEO_EPS)
        return 0;
    CDPoint base = origin;
    ForEachFigure(*this, [&](tagFIGURE& fig) { fig = ::Stretch(fig, base, sx, sy); });
    return 1;
}

void CRingArray::Slop(double dAngle)
{
    if (std::fabs(dAngle) < GEO_EPS)
        return;
    // Points shift sideways in proportion to their height, so those on y = 0 stay fixed. At 45
    // degrees t is 1, and (2, 3) goes to (5, 3).
    const double t = std::tan(dAngle);
    MapEveryPoint(*this, [t](const CDPoint& p) { return CDPoint(p.x + t * p.y, p.y); });
}

void CRingArray::Rotate(double dAngle)
{
    if (std::fabs(dAngle) < GEO_EPS)
        return;
    const auto turn = [dAngle](const CDPoint& p) { return p.GetRotate(dAngle); };
    // All four points are turned whatever the figure type; conics do not take the matrix route
    // here.
    ForEachFigure(*this, [&](tagFIGURE& fig) { MapAllPoints(fig, turn); });
}

void CRingArray::Change2Dimision(CMatric* pMatrix)
{
    if (!pMatrix)
        return;
    const CMatric& m = *pMatrix;
    const auto map = [&m](const CDPoint& p) { return p * m; };
    ForEachFigure(*this, [&](tagFIGURE& fig) {
        switch (fig.nType) {
        case FIGURE_LINE:
            // Only the ends of a line are mapped; p1 and p2 keep their old values.
            fig.p0 = map(fig.p0);
            fig.p3 = map(fig.p3);
            break;
        case FIGURE_BEZIER:
            MapAllPoints(fig, map);
            break;
        case FIGURE_ELLIPSE:
        case FIGURE_ARC:
            MapConic(fig, map);
            break;
        default:
            break;
        }
    });
}

void CRingArray::ChangeCor(CDPoint reference, int nMode, double sx, double sy)
{
    // Mode 0 adds a quarter turn to the scaling, and sx still scales the old x although it now
    // feeds y. With reference (100, 50) and both factors 2, (3, 4) becomes (92, 56) in mode 0 and
    // (106, 58) otherwise.
    if (nMode == 0)
        MapEveryPoint(*this, [&](const CDPoint& p) { return CDPoint(reference.x - sy * p.y, reference.y + sx * p.x); });
    else
        MapEveryPoint(*this, [&](const CDPoint& p) { return CDPoint(reference.x + sx * p.x, reference.y + sy * p.y); });
}

int CRingArray::RegularPage(const CDRect& page)
{
    ForEachFigure(*this, [&](tagFIGURE& fig) {
        if (fig.nType != FIGURE_LINE)
            return;
        const double x = fig.p0.x;
        const double y = fig.p0.y;
        // A nearly vertical line is straightened onto the x of p0 and then spans the page from top
        // to bottom, whichever way it ran before. Slanted lines are left as they are.
        if (std::fabs(x - fig.p3.x) < GEO_EPS) {
            fig.p0 = CDPoint(x, page.top);
            fig.p3 = CDPoint(x, page.bottom);
        } else if (std::fabs(y - fig.p3.y) < GEO_EPS) {
            fig.p0 = CDPoint(page.left, y);
            fig.p3 = CDPoint(page.right, y);
        }
    });
    return 1;
}
