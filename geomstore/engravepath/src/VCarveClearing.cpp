// V-carving with the flat bottom cleared: where the region is wider than the
// tool reaches at its full depth, the floor left there is cleared by hatching
// or by contour-parallel rings before the V-carve paths are cut.
#include <geomstore/VCarve.h>

#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/LinePointArray.h>

#include "VCarveRun.h"

namespace {

// Clearing styles: 0 to 3 hatch directions, 5 contour-parallel rings.
const int VCARVE_CLEAR_CONTOURS = 5;

void AppendFloorPoints(CArray<C3DDPoint>& out, const CDPointArray& flat, double z)
{
    for (INT_PTR i = 0; i < flat.GetSize(); ++i)
        out.Add(C3DDPoint(flat[i].x, flat[i].y, z));
}

// The part of the floor the clearing tool may reach: the floor moved in by
// the tool's half width, with a second band a margin further in.
void VCarveClearingArea(CRingArray& area, CRingArray& floor, CWnd* pProgressWnd, double dWidth, double dMargin)
{
    if (dWidth > 0)
        GetBorderData(pProgressWnd, area, floor, 2 * dWidth, 0, 1);
    else
        area.Add(floor);
    if (dMargin <= 0)
        return;
    CRingArray band;
    GetBorderData(pProgressWnd, band, floor, 2 * dWidth + dMargin, 0, 1);
    area.Add(band);
}

void HatchFloor(CArray<C3DDPoint>& out, CWordArray& marks, CRingArray& area, int nStyle, double dSpacing,
                double dContour, double dJoinLength, double z)
{
    CGraveRingArray hatch;
    hatch.SetGraveStyle(nStyle);
    CFigureArray figures;
    for (int r = 0; r < area.GetRingNumbers(); ++r) {
        area.GetRing(figures, r);
        hatch.AddNewRing(figures);
    }
    CDPointArray flat;
    hatch.GetContinueDrawLines(flat, marks, dContour, dSpacing < 1e-5 ? 0.1 : dSpacing, 1, 1, dJoinLength);
    AppendFloorPoints(out, flat, z);
}

void ContourFloor(CArray<C3DDPoint>& out, CWordArray& marks, CRingArray& area, CWnd* pProgressWnd, double dSpacing,
                  double dContour, double z)
{
    CRingArray contours;
    CWordArray regionNumbers;
    regionNumbers.SetSize(0, 1023);
    GetRingResult(pProgressWnd, contours, area, regionNumbers, dContour, dSpacing, 1);
    CFigureArray figures;
    CDPointArray flat;
    for (int r = 0; r < contours.GetRingNumbers(); ++r) {
        contours.GetRing(figures, r);
        flat.RemoveAll();
        flat.SetSize(0, 1023);
        GetLinePointArray(flat, figures, 0.0254, 1);
        const INT_PTR start = out.GetSize();
        AppendFloorPoints(out, flat, z);
        EndGravePath(out, marks, start);
    }
}

void AppendPaths(CArray<C3DDPoint>& points, CWordArray& marks, const CArray<C3DDPoint>& addPoints,
                 const CWordArray& addMarks)
{
    for (INT_PTR i = 0; i < addPoints.GetSize(); ++i)
        points.Add(addPoints[i]);
    for (INT_PTR i = 0; i < addMarks.GetSize(); ++i)
        marks.Add(addMarks[i]);
}

// The V-carve paths of a region after the paths that clear their floor,
// all held to the tool's reach together: the V tool clears the floor at the
// depth the carving reached.
class CClearedVCarveGuard : public CVCarveGuard {
public:
    CClearedVCarveGuard(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& floor,
                        CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts, const tagVCARVETOOL& tool)
        : CVCarveGuard(pProgressWnd, points, marks, floor, surfacePara, surfacePts, tool)
    {
    }

    int nStyle = -1;
    double dSpacing = 0;
    double dContour = 0;
    double dMargin = 0;
    double dJoinLength = 0;

private:
    void Carve(CRingArray& polygons) override
    {
        CArray<C3DDPoint> carved;
        CWordArray carvedMarks;
        carved.SetSize(0, 1024);
        carvedMarks.SetSize(0, 32);
        m_dResult = CarveVCarve(carved, carvedMarks, polygons, m_Floor);
        CArray<C3DDPoint> clearing;
        CWordArray clearingMarks;
        CRingArray area;
        VCarveClearingArea(area, m_Floor, m_pProgressWnd, m_Tool.dWidth, dMargin);
        if (area.GetRingNumbers() > 0) {
            if (nStyle >= 0 && nStyle <= 3)
                HatchFloor(clearing, clearingMarks, area, nStyle, dSpacing, dContour, dJoinLength, m_dResult);
            else if (nStyle == VCARVE_CLEAR_CONTOURS)
                ContourFloor(clearing, clearingMarks, area, m_pProgressWnd, dSpacing, dContour, m_dResult);
        }
        AppendPaths(m_Points, m_Marks, clearing, clearingMarks);
        AppendPaths(m_Points, m_Marks, carved, carvedMarks);
    }
};

} // namespace

double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                   CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                   CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth, int nStyle,
                   double dSpacing, double, double dContour, double dMargin, double dFourth,
                   double dJoinLength)
{
    const tagVCARVETOOL tool = {dAngle, dOffset, dWidth, dFourth};
    CRingArray floor;
    CClearedVCarveGuard guard(pProgressWnd, points, marks, floor, surfacePara, surfacePts, tool);
    guard.nStyle = nStyle;
    guard.dSpacing = dSpacing;
    guard.dContour = dContour;
    guard.dMargin = dMargin;
    guard.dJoinLength = dJoinLength;
    guard.SetRegion(rings, region);
    guard.Run(VCARVE_ATTEMPTS);
    if (floor.GetRingNumbers() > 0)
        bottomRings.Add(floor);
    return guard.Result();
}

