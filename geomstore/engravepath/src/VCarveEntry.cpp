// The 3D V-carve entry points: one region of an outline into V-carve paths.
#include <geomstore/VCarve.h>

#include <geomstore/GraveCalc3D.h>
#include <geomstore/LinePointArray.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

// Flattening tolerance of a ring: 0.01 mm, finer for rings narrower than 1 mm
// or lower than a hundredth of it, never below the kernel's resolution.
double VCarveFlatTolerance(const CDRect& box)
{
    double t = 0.01;
    const double w = std::fabs(box.Width());
    const double h = std::fabs(box.Height());
    if (w < 1.0)
        t = w * 0.001;
    if (100 * t > h)
        t = h * 0.001;
    return t < GEO_EPS ? GEO_EPS : t;
}

double SignedArea(const CArray<CDPoint, CDPoint>& points)
{
    double twice = 0;
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i)
        twice += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    return twice / 2;
}

void ReversePoints(CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 0, j = points.GetSize() - 1; i < j; ++i, --j) {
        const CDPoint t = points[i];
        points[i] = points[j];
        points[j] = t;
    }
}

// The region's rings as polygons, the outer ring counter-clockwise (y up) and
// the holes clockwise, so that the material lies left of every ring. The sense
// is read from the polygon itself: a whole ellipse is flattened the same way
// round whatever its record says.
void FlattenRegion(CRingArray& out, CRingArray& rings, CWordArray& region)
{
    CArray<CDPoint, CDPoint> points;
    for (INT_PTR i = 0; i < region.GetSize(); ++i) {
        CFigureArray figures;
        rings.GetRing(figures, region[i]);
        points.RemoveAll();
        points.SetSize(0, 1024);
        GetLinePointArray(points, figures, VCarveFlatTolerance(figures.GetOutRect()), 1);
        const double area = SignedArea(points);
        if ((i == 0 && area < 0) || (i > 0 && area > 0))
            ReversePoints(points);
        out.AddNewRing(points);
    }
}

} // namespace

double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                   CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                   CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth, double dFourth)
{
    CRingArray polygons;
    FlattenRegion(polygons, rings, region);
    C3DGraveCalc engine;
    engine.SetCalcPara(pProgressWnd, dAngle, dOffset, dWidth, dFourth);
    engine.AddRings(polygons);
    engine.Calculate(surfacePara, surfacePts);
    const INT_PTR first = points.GetSize();
    engine.GetResultPoints(points, marks);
    const double shift = dWidth / std::tan(dAngle * 0.0174532925);
    for (INT_PTR i = first; i < points.GetSize(); ++i)
        points[i].z -= shift;
    bottomRings.RemoveAll();
    bottomRings.Add(engine.m_BottomRings);
    return engine.GetMaxZ() - shift;
}

double Get3DEdgeResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                       CWordArray& region, CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts,
                       double dAngle, double dOffset, double dWidth, double dFourth, int skipFirst)
{
    CArray<C3DDPoint> localPoints;
    CWordArray localMarks;
    CRingArray localBottom;
    localPoints.SetSize(0, 1024);
    localMarks.SetSize(0, 32);
    const double result = Get3DResult(pProgressWnd, localPoints, localMarks, rings, region, localBottom, surfacePara,
                                      surfacePts, dAngle, dOffset, dWidth, dFourth);
    if (skipFirst && localMarks.GetSize() == 0)
        return result;
    const INT_PTR firstPoint = skipFirst ? localMarks[0] : 0;
    for (INT_PTR i = firstPoint; i < localPoints.GetSize(); ++i)
        points.Add(localPoints[i]);
    for (INT_PTR i = skipFirst ? 1 : 0; i < localMarks.GetSize(); ++i)
        marks.Add(localMarks[i]);
    return result;
}
