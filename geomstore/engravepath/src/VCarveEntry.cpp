// The 3D V-carve entry points: one region of an outline into V-carve paths.
#include <geomstore/VCarve.h>

#include "VCarveRun.h"

#include <geomstore/BorderRing.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/GraveCalc3D.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/RingNesting.h>
#include <geomstore/SimpleRegion.h>

#include <geomath/GeoConst.h>

#include <cmath>
#include <vector>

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

// A polygon ring with the material on its left: counter-clockwise (y up)
// for an outer ring, clockwise for a hole.
void AddOrientedRing(CRingArray& out, CArray<CDPoint, CDPoint>& points, bool bOuter)
{
    const double area = SignedArea(points);
    if ((bOuter && area < 0) || (!bOuter && area > 0))
        ReversePoints(points);
    out.AddNewRing(points);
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
        AddOrientedRing(out, points, i == 0);
    }
}

// The rings as polygons, each running the way it was drawn.
void FlattenAsDrawn(CRingArray& out, CRingArray& rings, CWordArray& indices)
{
    CArray<CDPoint, CDPoint> points;
    CFigureArray figures;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        rings.GetRing(figures, indices[i]);
        points.RemoveAll();
        GetLinePointArray(points, figures, VCarveFlatTolerance(figures.GetOutRect()), 1);
        out.AddNewRing(points);
    }
}

// Each ring turned by its nesting: rings of even depth bound material, those
// of odd depth are holes.
void OrientByNesting(CRingArray& polygons)
{
    CWordArray depths;
    std::vector<int> parents(polygons.GetRingNumbers() + 1, -1);
    GetPropInOut(polygons, depths, parents.data());
    CRingArray oriented;
    CFigureArray figures;
    for (int r = 0; r < polygons.GetRingNumbers(); ++r) {
        polygons.GetRing(figures, r);
        if (figures.GetAdvDirection() != (depths[r] % 2 == 0 ? 1 : 0))
            ReverseFigureArray(figures);
        oriented.AddNewRing(figures);
    }
    polygons.RemoveAll();
    polygons.Add(oriented);
}

void SimplifyPolygons(CRingArray& polygons)
{
    if (MakeRegionSimple(polygons, GRAVE_PATH_PRECISION) != 0)
        OrientByNesting(polygons);
}

// The region less every part of it narrower than the path precision: shrunk
// and grown again by half the precision. Where two rings merged, a corner of
// one may stand a hair past the other's side, and the engine's surfaces
// around such a sliver can run the tool far past the law; the opened region
// lies within the region, so its paths keep the region's law too.
void OpenPolygons(CRingArray& opened, CRingArray& polygons)
{
    CRingArray shrunk;
    GetBorderData(nullptr, shrunk, polygons, GRAVE_PATH_PRECISION / 2, 0, 1);
    ChangeGraphBold(opened, shrunk, GRAVE_PATH_PRECISION / 2, 0, 0, 1);
    FlattenRingSet(opened, VCarveFlatTolerance(opened.GetOutRect()), 1);
    OrientByNesting(opened);
}

bool HoldsRing(const CWordArray& region, int r)
{
    for (INT_PTR i = 0; i < region.GetSize(); ++i) {
        if (region[i] == r)
            return true;
    }
    return false;
}

// The rings whose boxes meet the region's, grown by a margin: a ring winds
// round no point outside its box, so these decide the fill over the region's
// box, and no side of another ring is nearer a point of the region than its
// own outline. Returns whether a ring not of the region meets the region's
// box itself.
bool NearRings(CWordArray& nearby, CRingArray& rings, const CWordArray& region, CDRect box)
{
    const double margin = 1.0;
    box.NormalizeRect();
    CDRect grown = box;
    grown.InflateRect(margin, margin);
    CFigureArray figures;
    bool bOtherMeets = false;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        CDRect ringBox = figures.GetOutRect();
        ringBox.NormalizeRect();
        CDRect common;
        if (common.IntersectRect(ringBox, grown))
            nearby.Add(static_cast<WORD>(r));
        if (!bOtherMeets && common.IntersectRect(ringBox, box))
            bOtherMeets = !HoldsRing(region, r);
    }
    return bOtherMeets;
}

template <class ARRAY>
void TruncateTo(ARRAY& array, INT_PTR n)
{
    if (array.GetSize() > n)
        array.SetSize(n);
}

} // namespace

CVCarveGuard::CVCarveGuard(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& floor,
                           CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts,
                           const tagVCARVETOOL& tool)
    : CToolPathGuard("V-carve"), m_pProgressWnd(pProgressWnd), m_Points(points), m_Marks(marks), m_Floor(floor),
      m_SurfacePara(surfacePara), m_SurfacePts(surfacePts), m_Tool(tool), m_nPoints(points.GetSize()),
      m_nMarks(marks.GetSize()), m_nSurfaces(surfacePara.GetSize()), m_nSurfacePts(surfacePts.GetSize())
{
}

void CVCarveGuard::SetRegion(CRingArray& rings, CWordArray& region)
{
    m_Polygons.RemoveAll();
    FlattenRegion(m_Polygons, rings, region);
    CWordArray nearby;
    const bool bOtherMeets = NearRings(nearby, rings, region, m_Polygons.GetOutRect());
    m_Judged.RemoveAll();
    // Where no other ring's box meets the region's, the set's fill over the
    // region's box is that of the region's own rings, which the set rule
    // reads as much material as their nesting does or more; outside the box
    // other rings only add material. A path the region keeps the set keeps
    // too.
    if (bOtherMeets)
        FlattenAsDrawn(m_Judged, rings, nearby);
}

double CVCarveGuard::CarveVCarve(CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& polygons,
                                 CRingArray& floor)
{
    C3DGraveCalc engine;
    engine.SetCalcPara(m_pProgressWnd, m_Tool.dAngle, m_Tool.dOffset, m_Tool.dWidth, m_Tool.dFourth);
    engine.AddRings(polygons);
    engine.Calculate(m_SurfacePara, m_SurfacePts);
    const INT_PTR first = points.GetSize();
    engine.GetResultPoints(points, marks);
    const double shift = m_Tool.dWidth / std::tan(m_Tool.dAngle * 0.0174532925);
    for (INT_PTR i = first; i < points.GetSize(); ++i)
        points[i].z -= shift;
    floor.RemoveAll();
    floor.Add(engine.m_BottomRings);
    return engine.GetMaxZ() - shift;
}

void CVCarveGuard::Carve(CRingArray& polygons)
{
    m_dResult = CarveVCarve(m_Points, m_Marks, polygons, m_Floor);
}

void CVCarveGuard::Make(int nAttempt)
{
    if (nAttempt == 1)
        SimplifyPolygons(m_Polygons);
    if (nAttempt < 2) {
        Carve(m_Polygons);
        return;
    }
    CRingArray opened;
    OpenPolygons(opened, m_Polygons);
    Carve(opened);
}

void CVCarveGuard::Unmake()
{
    TruncateTo(m_Points, m_nPoints);
    TruncateTo(m_Marks, m_nMarks);
    TruncateTo(m_SurfacePara, m_nSurfaces);
    TruncateTo(m_SurfacePts, m_nSurfacePts);
    m_Floor.RemoveAll();
    m_dResult = -m_Tool.dWidth / std::tan(m_Tool.dAngle * 0.0174532925);
}

// The depth law: a pointed tool whose tip is z deep cuts z tan(angle) from
// its axis. The width the engine keeps its paths in by is the allowance of
// the tool's tip, which is not held against them: it takes up the steps in
// which the engine traces ridges whose depth curves.
bool CVCarveGuard::Keeps(int nAttempt, tagREACHBREACH& breach)
{
    const double slope = std::tan(m_Tool.dAngle * 0.0174532925);
    const tagTOOLREACH reach = {0.0, slope};
    const double deepest = std::max(m_Tool.dOffset, 0.0) * slope;
    CToolReachCheck region(m_Polygons, 0, GEO_EPS, std::min(deepest, 1.0), GRAVE_PATH_PRECISION);
    if (!region.Keeps(nAttempt, m_Points, m_Marks, m_nPoints, m_nMarks, reach, breach))
        return false;
    if (m_Judged.GetRingNumbers() == 0)
        return true;
    CToolReachCheck drawn(m_Judged, 0, GEO_EPS, std::min(deepest, 1.0), GRAVE_PATH_PRECISION);
    return drawn.Keeps(nAttempt, m_Points, m_Marks, m_nPoints, m_nMarks, reach, breach);
}

CDRect CVCarveGuard::PieceBox()
{
    CDRect box = m_Polygons.GetOutRect();
    box.NormalizeRect();
    return box;
}

double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                   CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                   CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth, double dFourth)
{
    const tagVCARVETOOL tool = {dAngle, dOffset, dWidth, dFourth};
    const INT_PTR nFirstPoint = points.GetSize();
    const INT_PTR nFirstMark = marks.GetSize();
    CVCarveGuard guard(pProgressWnd, points, marks, bottomRings, surfacePara, surfacePts, tool);
    guard.SetRegion(rings, region);
    guard.Run(VCARVE_ATTEMPTS);
    // The tool as it cuts, its tip's allowance too, clears the element's
    // region up to where it reaches at its deepest.
    const double slope = std::tan(dAngle * 0.0174532925);
    const tagTOOLREACH cut = {dWidth, slope};
    CToolPathInput::NoteCuts(points, marks, nFirstPoint, nFirstMark, cut, std::max(dOffset, 0.0) * slope + dWidth);
    return guard.Result();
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
