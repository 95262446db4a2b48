/*
 * Spaces copies along a path of figures, giving for each copy a point and a direction. Both layout
 * functions work out their spacing from the path's total length, then step one cursor forward from
 * the path's start. The cursor carries over from copy to copy, so each advance is measured from
 * the previous copy and the order of placing matters. The results are appended to the caller's
 * arrays.
 */
#include <geomstore/PathPlace.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/RingArray.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

void EndOfFigure(tagFIGURE fig, CDPoint& point, CDPoint& direction)
{
    GetFigurePoint(fig, point, direction, GetLineLength(fig));
}

// Needs at least one figure; both callers return early on an empty path.
bool IsClosedPath(CFigureArray& path)
{
    const int n = path.GetSizes();
    return path.GetAt(n - 1).p3 == path.GetAt(0).p0;
}

// 1 + factor + ... + factor^(terms - 1).
double GrowthSum(double factor, int terms)
{
    double sum = 0.0;
    double term = 1.0;
    for (int i = 0; i < terms; ++i) {
        sum += term;
        term *= factor;
    }
    return sum;
}

// The object's width along the path once turned as the copies will be.
double ObjectWidth(CDRect& box, int follow, int angle)
{
    CRingArray outline;
    outline.Add(box, nullptr);
    if (follow == 1)
        outline.Rotate(angle * GEO_DEG_TO_RAD);
    return outline.GetOutRect().Width();
}

// While index is on the path, used and rest add up to the length of the figure it names.
struct PathCursor {
    int index;
    double used;
    double rest;
};

PathCursor StartCursor(CFigureArray& path)
{
    PathCursor cursor = {0, 0.0, GetLineLength(path.GetAt(0))};
    return cursor;
}

void PlaceCopy(CFigureArray& path, PathCursor& cursor, double advance, int follow, int angle,
               CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions)
{
    CDPoint point;
    CDPoint direction;
    GetWordCenterPos(path, point, direction, advance, cursor.index, cursor.used, cursor.rest);
    positions.Add(point);
    directions.Add(follow ? direction.GetRotate(angle * GEO_DEG_TO_RAD) : CDPoint(1.0, 0.0));
}

} // namespace

void GetWordCenterPos(CFigureArray& path, CDPoint& point, CDPoint& direction, double advance, int& index,
                      double& used, double& rest)
{
    const int n = path.GetSizes();
    if (n == 0)
        return;
    if (index >= n) {
        EndOfFigure(path.GetAt(n - 1), point, direction);
        return;
    }
    tagFIGURE fig = path.GetAt(index);
    while (rest <= advance) {
        const double beyond = advance - rest;
        // An advance ending on a joint stays at the end of the current figure, leaving rest near
        // zero, so the next positive advance moves on.
        if (std::fabs(beyond) < GEO_EPS)
            break;
        ++index;
        if (index >= n) {
            EndOfFigure(fig, point, direction);
            return;
        }
        fig = path.GetAt(index);
        used = 0.0;
        rest = GetLineLength(fig);
        advance = beyond;
    }
    GetFigurePoint(fig, point, direction, used + advance);
    rest -= advance;
    used += advance;
}

void GetPastebyLineParas(CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                         CArray<CDPoint, CDPoint>& directions, int count, int follow, int angle)
{
    if (count < 1 || path.GetSizes() == 0)
        return;
    // On a closed path the last step leads back to the first copy: length 30 with 3 copies gives
    // 0, 10, 20 closed, but 0, 15, 30 open.
    const int steps = IsClosedPath(path) ? count : count - 1;
    const double step = steps > 0 ? GetLineLength(path) / steps : 0.0;
    PathCursor cursor = StartCursor(path);
    for (int i = 0; i < count; ++i)
        PlaceCopy(path, cursor, i == 0 ? 0.0 : step, follow, angle, positions, directions);
}

void GetPastebyGLineParas(CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                          CArray<CDPoint, CDPoint>& directions, int count, int follow, int angle, CDRect& box,
                          double factor, int equal)
{
    if (count < 1 || path.GetSizes() == 0)
        return;
    const double width = ObjectWidth(box, follow, angle);
    // Half the first copy plus the full width of the others. On an open path of length 100, three
    // copies of width 10 at factor 1 take 25, so each gap is 37.5 and the centres fall at 0, 47.5
    // and 95.
    const double taken = width / 2.0 + width * (GrowthSum(factor, count) - 1.0);
    const int gaps = IsClosedPath(path) ? count : count - 1;
    double gap = 0.0;
    if (gaps > 0)
        gap = (GetLineLength(path) - taken) / (equal ? gaps : GrowthSum(factor, gaps));
    PathCursor cursor = StartCursor(path);
    double w = width;
    double half = 0.0;
    for (int i = 0; i < count; ++i) {
        const double advance = i == 0 ? 0.0 : gap + half + w / 2.0;
        PlaceCopy(path, cursor, advance, follow, angle, positions, directions);
        half = w / 2.0;
        w *= factor;
        // The first copy uses no gap, so growth starts only after the second.
        if (!equal && i > 0)
            gap *= factor;
    }
}
