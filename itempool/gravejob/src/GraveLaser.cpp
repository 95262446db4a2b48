// Laser paths of the engraving manager: parallel lines through the hatch
// engine, the fill of one colour in its hatch style, and the page sweep.
#include <itempool/GraveManager.h>

#include "GravePathAppend.h"

#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/GraveRingArray.h>

#include <classlib/Wnd.h>
#include <geomath/GeoConst.h>
#include <rastview/Dib.h>

#include <cstring>

namespace gravelaser {

// Builds laser paths by feeding rings to a hatch engine and appending its lines to a record's
// points, path counts and region numbers. PrepareLaserPartFill fills an existing record with
// contours, one hatch or a crossed hatch, turning the rings and then the lines to reach the hatch
// angle. PrepareLaserSwapData makes a new record for a whole page and hands it to the manager.
// Both get their lines from GetLaser2DResult, which adds to the lists and does not clear them.
const int LASER_ADD_BAR = 2;
const int HATCH_KIND_CONTOUR = 1;
const int HATCH_KIND_CROSS = 3;
const double HATCH_OFFSET_MIN = 0.00001;

void AddRingsToEngine(CWnd* pWnd, CGraveRingArray& engine, CRingArray& rings)
{
    const int n = rings.GetRingNumbers();
    int nLastPercent = 0;
    CFigureArray figures;
    for (int i = 0; i < n; ++i) {
        rings.GetRing(figures, i);
        engine.AddNewRing(figures);
        // Messages go out only when the whole percentage changes: with 200 rings that is every
        // second ring. An empty set never enters the loop, so n is not zero in the division.
        const int nPercent = 100 * i / n;
        if (nPercent != nLastPercent && pWnd != nullptr) {
            pWnd->SendMessage(WM_DIBPROGRESS, LASER_ADD_BAR, nPercent);
            nLastPercent = nPercent;
        }
    }
    if (pWnd != nullptr)
        pWnd->SendMessage(WM_DIBPROGRESS, LASER_ADD_BAR, 0);
}

// Each array grows at most once.
void AppendLaserPaths(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers,
                      const CDPointArray& flat, const CWordArray& marks)
{
    AppendGravePoints(points, flat, 0.0);
    pathCounts.SetSize(pathCounts.GetSize(), marks.GetSize() + 2);
    pathCounts.Append(marks);
    // The path counts must already be appended here, since their new size sets the room asked for.
    // The region list then gains one entry of 1 for each new path, which keeps the two lists in
    // step.
    regionNumbers.SetSize(regionNumbers.GetSize(), pathCounts.GetSize() + 2);
    AppendGraveRegion(regionNumbers, marks.GetSize(), 1);
}

// Starts at nFrom so that points from earlier fills stay where they are; z is not changed.
void TurnPointsFrom(CGravePointArray& points, INT_PTR nFrom, double dAngle)
{
    for (INT_PTR i = nFrom; i < points.GetSize(); ++i) {
        const CDPoint p = CDPoint(points[i].x, points[i].y).GetRotate(dAngle);
        points[i].x = p.x;
        points[i].y = p.y;
    }
}

} // namespace gravelaser

int CGraveManager::GetLaser2DResult(CWnd* pWnd, CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                                    CWordArray& regionNumbers, int nMode, int nPathKind, double dWidth,
                                    double dSpacing)
{
    using namespace gravelaser;
    if (!IsGraveStepValid(dSpacing))
        return 0;
    CGraveRingArray engine;
    engine.SetGraveStyle(nMode);
    AddRingsToEngine(pWnd, engine, rings);
    CDPointArray flat;
    CWordArray marks;
    if (nPathKind >= 2)
        engine.GetShortPathDrawLines(pWnd, flat, marks, dWidth, dSpacing, 1, nPathKind);
    else
        engine.GetDrawLines(pWnd, flat, marks, dWidth, dSpacing, 1, nPathKind);
    AppendLaserPaths(points, pathCounts, regionNumbers, flat, marks);
    return 1;
}

// Returns the number of paths now in the record, or -1 for an invalid spacing. Contours go into
// Rings and are not part of that number, so a contour fill of a fresh record returns 0.
int CGraveManager::PrepareLaserPartFill(CWnd* pWnd, tagGRAVEDATA* pData, CRingArray& rings,
                                        tagGRAVEKNIFESTYLE& style, tagCHATCHSTYLE& hatch)
{
    using namespace gravelaser;
    const double d = hatch.dCompensation > HATCH_OFFSET_MIN ? hatch.dCompensation : 0.0;
    const double s = hatch.dSpacing;
    if (hatch.nFillKind == HATCH_KIND_CONTOUR) {
        pData->nMode = 5;
        CRingArray contours;
        GetRingResult(pWnd, contours, rings, pData->RegionNumbers, d, s, 0);
        pData->Rings.Add(contours);
        return static_cast<int>(pData->PathCounts.GetSize());
    }
    if (!IsGraveStepValid(s))
        return -1;
    pData->nMode = 0;
    CRingArray turned;
    if (d > HATCH_OFFSET_MIN)
        GetBorderData(pWnd, turned, rings, d, 0, 0);
    else
        turned.Add(rings);
    const double a = hatch.dAngle * GEO_PI / 180;
    // The engine is given no angle, so the rings turn back by the angle and the finished lines
    // turn forward by it. For 30 degrees the rings turn by -30 and the lines by 30, which lays
    // them over the unturned shape.
    turned.Rotate(-a);
    const INT_PTR nFirst = pData->PathPoints.GetSize();
    GetLaser2DResult(pWnd, pData->PathPoints, pData->PathCounts, turned, pData->RegionNumbers, 0, style.thirdMode, d,
                     s);
    TurnPointsFrom(pData->PathPoints, nFirst, a);
    if (hatch.nFillKind == HATCH_KIND_CROSS) {
        // The second set of lines starts here. Turning from nFirst again would rotate the first
        // set twice.
        const INT_PTR nCrossing = pData->PathPoints.GetSize();
        GetLaser2DResult(pWnd, pData->PathPoints, pData->PathCounts, turned, pData->RegionNumbers, 1,
                         style.thirdMode, d, s);
        TurnPointsFrom(pData->PathPoints, nCrossing, a);
    }
    return static_cast<int>(pData->PathCounts.GetSize());
}

int CGraveManager::PrepareLaserSwapData(CWnd* pWnd, CRingArray& rings, int nEleID, tagGRAVEKNIFESTYLE& style,
                                        CDRect& rect)
{
    const double dSpacing = style.mainStep;
    const double dWidth = style.extraValue;
    if (!IsGraveStepValid(dSpacing))
        return 0;
    // For female 0 the page rectangle joins the caller's own rings as one more ring.
    if (style.female == 0)
        rings.Add(rect, nullptr);
    CRingArray work;
    if (style.toolCompensation)
        GetBorderData(pWnd, work, rings, dSpacing / 2 + dWidth, 0, 1);
    else
        work.Add(rings);
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    InitSetGraveData(pData, style, 0.0);
    tagGRAVEKNIFEPARA laserTool;
    memset(&laserTool, 0, sizeof(laserTool));
    pData->nKnife = AddKnife(laserTool);
    // The result needs no test, because the same spacing already passed the check at the top,
    // before the record was allocated.
    GetLaser2DResult(pWnd, pData->PathPoints, pData->PathCounts, work, pData->RegionNumbers, style.mainMode,
                     style.thirdMode, dWidth, dSpacing);
    AddAnGraveData(nEleID, pData);
    return 1;
}
