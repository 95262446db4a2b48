// The tool paths of one region of an element, by the style's main and
// second mode: which outlines each tool follows, how far they are offset,
// and which path function fills the records.
#include <itempool/GraveKnifeWidth.h>
#include <itempool/GraveManager.h>

#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/RingNesting.h>

#include <algorithm>
#include <vector>

namespace graveregionpaths {

// Computes the tool paths of one region and appends them to the records of the first and second
// tool. MakeRegionPaths derives each tool's centre distance and line spacing with GetToolStep, has
// CRegionWork offset the outlines, and passes them to the path function for the mode. Hatch modes
// 0 to 3 are handled first and return; the others go through the switch. For V-carving the first
// tool's result supplies both the floor and the depth for the second, so that order is fixed.
const int REGION_KIND_ENGRAVE = 1;
const int REGION_KIND_LASER = 2;
const int REGION_MODE_LASER_NARROW = 25;
const int REGION_NARROW_PATH_KIND = 3;
const double REGION_SHARP_TOLERANCE = 0.001;

// The -1 that stands for no second record falls outside the range.
bool IsHatchMode(int nMode) { return nMode >= 0 && nMode <= 3; }

// The rings the tool follows: the outlines offset by the distance (only the
// nested rings of each band when bInner is set) or, without an offset, a copy.
class CRegionWork {
public:
    // Keeps a reference to the rings, which therefore have to outlive this object.
    CRegionWork(CWnd* pWnd, CRingArray& rings, int nCorner) : m_pWnd(pWnd), m_Rings(rings), m_nCorner(nCorner) {}
    // Offsets from the original rings each time, not from the previous result. The returned
    // reference is the one set shared by all these methods, so the next call changes what an
    // earlier caller still holds.
    CRingArray& Border(double dDistance, int bInner)
    {
        GetBorderData(m_pWnd, m_Work, m_Rings, dDistance, bInner, m_nCorner);
        return m_Work;
    }
    CRingArray& Copy()
    {
        // Add appends, so the previous outlines have to go first.
        m_Work.RemoveAll();
        m_Work.Add(m_Rings);
        return m_Work;
    }
    CRingArray& BorderOrCopy(bool bBorder, double dDistance, int bInner)
    {
        return bBorder ? Border(dDistance, bInner) : Copy();
    }
    // The rings of the last Border or Copy call, for a second tool that works on what the first
    // one followed.
    CRingArray& Current() { return m_Work; }

private:
    CWnd* m_pWnd;
    CRingArray& m_Rings;
    int m_nCorner;
    CRingArray m_Work;
};

// The rings of the set in inside-out travel order into the record, with
// their nesting depths.
void AddNestedRings(tagGRAVEDATA* pData, CRingArray& rings, int n)
{
    CWordArray depths;
    std::vector<int> parents(rings.GetRingNumbers() + 1, -1);
    GetPropInOut(rings, depths, parents.data());
    SortRingIntoOut(pData->Rings, rings, pData->RegionNumbers, n, depths, parents.data());
    // Appended, so that the depths of several regions collect in one record.
    pData->RingDepths.Append(depths);
}

// The V-bit path along the edges of the rings, with the rings' nesting depths.
void AddEdgePaths(CGraveManager& manager, CWnd* pWnd, tagGRAVEDATA* pData, CRingArray& rings, int n,
                  tagGRAVEKNIFEPARA& knife, tagGRAVEKNIFESTYLE& style, int bSkipOuter)
{
    // The nesting is worked out only for the record's RingDepths; the edge path itself is made
    // from the rings.
    CWordArray depths;
    std::vector<int> parents(rings.GetRingNumbers() + 1, -1);
    GetPropInOut(rings, depths, parents.data());
    manager.Get3DEdgeResult(pWnd, pData->PathPoints, pData->PathCounts, rings, pData->RegionNumbers, n,
                            pData->Surfaces, pData->SecondPoints, knife, style.depth, style.cornerDistance,
                            bSkipOuter);
    pData->RingDepths.Append(depths);
}

// The contours that clear the floors of region n: the contour fill starts
// its output afresh and numbers the floors from 1, so it works on a set of
// its own, and the clearing takes the element's region number, which pairs
// it with the V-carve paths of the same region when the job is written.
void AddFloorContours(CWnd* pWnd, tagGRAVEDATA* pData, CRingArray& floors, int n, double dFirst, double dStep,
                      int nCorner)
{
    CRingArray contours;
    CWordArray floorNumbers;
    GetRingResult(pWnd, contours, floors, floorNumbers, dFirst, dStep, nCorner);
    pData->Rings.Add(contours);
    // One number per contour keeps RegionNumbers in step with Rings: five contours on the floors
    // of region 3 add five 3s.
    for (int i = 0; i < contours.GetRingNumbers(); ++i)
        pData->RegionNumbers.Add(static_cast<WORD>(n));
}

struct tagTOOLSTEP {
    double a;  // how far the tool's centre keeps from the outline
    double s;  // spacing of its parallel paths
};

// For engraving, mainStep is the overlap as a share of the bottom width: a width of 2 and a step
// of 0.4 give a spacing of 1.2. For the laser it is the spacing itself. Another kind gets zero for
// both values.
tagTOOLSTEP GetToolStep(CGraveManager& manager, tagGRAVEKNIFEPARA& knife, tagGRAVEKNIFESTYLE& style)
{
    tagTOOLSTEP step = {0.0, 0.0};
    if (style.kind == REGION_KIND_ENGRAVE) {
        step.a = manager.GetSuitableAddDist(knife, style);
        step.s = GetBottomWidth(knife, style.depth) * (1 - style.mainStep);
    } else if (style.kind == REGION_KIND_LASER) {
        step.a = style.extraValue;
        step.s = style.mainStep;
    }
    return step;
}

} // namespace graveregionpaths

// The records collect region after region. Both rings and style can come back changed: sharp
// corners flatten the rings in place, and some modes switch toolCompensation on. pFloor, when
// given, receives the V-carve floors.
void CGraveManager::MakeRegionPaths(CWnd* pWnd, CRingArray& rings, int& nRegion, tagGRAVEKNIFESTYLE& style,
                                    tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife,
                                    tagGRAVEDATA* pFirst, tagGRAVEDATA* pSecond, double dExtraDepth,
                                    CRingArray* pFloor)
{
    using namespace graveregionpaths;
    if (pFirst == nullptr)
        return;
    // 1 is the usual corner setting for the offset and contour functions; sharp corners use 0 on
    // rings flattened to polygons.
    int nCorner = 1;
    if (style.keepSharpCorners == 1) {
        // The polygons come without the rings' attributes, as they always have.
        FlattenRingSet(rings, REGION_SHARP_TOLERANCE, 1);
        rings.SetInitRingAttr(0);
        nCorner = 0;
    }
    const int n = nRegion;
    const int nMain = style.mainMode;
    // With -1 no test for a second mode succeeds, so a null pSecond is not touched in those
    // branches.
    const int nSecond = pSecond != nullptr ? style.secondMode : -1;
    const double d = style.depth;
    const double E = style.idleTravelLimit.length;
    // Taken before the branches below change style.toolCompensation, so it holds the setting as
    // passed in. The hatch branch reads the style itself because it may just have switched it on.
    const bool bComp = style.toolCompensation != 0;
    tagTOOLSTEP t1 = GetToolStep(*this, firstKnife, style);
    const tagTOOLSTEP t2 = GetToolStep(*this, secondKnife, style);
    CRegionWork work(pWnd, rings, nCorner);

    if (IsHatchMode(nMain)) {
        if (style.secondMode == 6)
            style.toolCompensation = 1;
        // Half a spacing is added to the tool's distance: a spacing of 1.2 and a distance of 1
        // give 1.6. PrepareGraveData has already offset an inlay's rings, so only the half spacing
        // is applied to them.
        CRingArray& o = style.inlay ? work.Border(t1.s / 2, 0)
                                    : work.BorderOrCopy(style.toolCompensation != 0, t1.s / 2 + t1.a, 0);
        if (style.kind == REGION_KIND_ENGRAVE) {
            pFirst->dTotalDepth = d + dExtraDepth;
            Get2DResult(pFirst->PathPoints, pFirst->PathCounts, o, pFirst->RegionNumbers, n, nMain, t1.a, t1.s,
                        d + dExtraDepth, E);
        } else {
            GetLaser2DResult(pWnd, pFirst->PathPoints, pFirst->PathCounts, o, pFirst->RegionNumbers, nMain,
                             style.thirdMode, t1.a, t1.s);
        }
        if (IsHatchMode(nSecond)) {
            // Overwrites the set o refers to, which is possible only because the first tool's
            // paths are finished.
            CRingArray& o2 = work.BorderOrCopy(style.toolCompensation != 0, t2.s / 2 + t2.a, 0);
            if (style.kind == REGION_KIND_ENGRAVE) {
                pSecond->dTotalDepth = d + dExtraDepth;
                Get2DResult(pSecond->PathPoints, pSecond->PathCounts, o2, pSecond->RegionNumbers, n, nSecond, t2.a,
                            t2.s, d + dExtraDepth, E);
            } else {
                GetLaser2DResult(pWnd, pSecond->PathPoints, pSecond->PathCounts, o2, pSecond->RegionNumbers,
                                 nSecond, style.thirdMode, t2.a, t2.s);
            }
        } else if (nSecond == 4) {
            AddNestedRings(pSecond, work.BorderOrCopy(style.toolCompensation != 0, t2.a, 0), n);
        }
        return;
    }

    switch (nMain) {
    case 4: {
        // With thirdMode 1 the V-bit follows the outlines themselves, so work then holds a plain
        // copy for the second tool.
        CRingArray& o = work.BorderOrCopy(bComp && style.thirdMode != 1, t1.a, 0);
        if (style.thirdMode == 1)
            AddEdgePaths(*this, pWnd, pFirst, rings, n, firstKnife, style, 0);
        else
            AddNestedRings(pFirst, o, n);
        if (nSecond == 4) {
            // Offsets again only when the two tools' distances differ by more than 1e-5; otherwise
            // the first tool's rings are used once more.
            if (t2.a - t1.a > 1e-5 || t1.a - t2.a > 1e-5)
                work.BorderOrCopy(bComp, t2.a, 0);
            AddNestedRings(pSecond, work.Current(), n);
        } else if (IsHatchMode(nSecond)) {
            CRingArray& o2 = style.inlay ? work.Border(t2.s / 2, 0) : work.BorderOrCopy(bComp, t2.s / 2 + t2.a, 0);
            Get2DResult(pSecond->PathPoints, pSecond->PathCounts, o2, pSecond->RegionNumbers, n, nSecond, t2.a, t2.s,
                        d + dExtraDepth, E);
        } else if (nSecond == REGION_MODE_LASER_NARROW) {
            GetLaser2DResult(pWnd, pSecond->PathPoints, pSecond->PathCounts, work.Current(), pSecond->RegionNumbers,
                             REGION_MODE_LASER_NARROW, REGION_NARROW_PATH_KIND, style.cornerDistance,
                             style.mainStep);
        }
        break;
    }
    case 8:
        // Both branches leave the outer ring out, one through bSkipOuter and the other through
        // bInner, so the tool does not follow the frame put around the element.
        if (style.thirdMode == 1)
            AddEdgePaths(*this, pWnd, pFirst, rings, n, firstKnife, style, 1);
        else
            AddNestedRings(pFirst, work.BorderOrCopy(bComp, t1.a, 1), n);
        if (nSecond == REGION_MODE_LASER_NARROW)
            GetLaser2DResult(pWnd, pSecond->PathPoints, pSecond->PathCounts, rings, pSecond->RegionNumbers,
                             REGION_MODE_LASER_NARROW, REGION_NARROW_PATH_KIND, style.cornerDistance,
                             style.mainStep);
        break;
    case 6: {
        // In V-carving the clearing tool's overlap comes from secondStep, not from mainStep as in
        // GetToolStep.
        const double r2 = style.secondStep;
        double c = 0.0;
        // With a width of 3, an overlap of 0.4 and distances of 1.5 and 0.5, c is 1.8 + 1.5 - 0.5
        // = 2.8. A negative result is raised to 0.
        if (IsHatchMode(nSecond) && bComp)
            c = std::max(0.0, GetBottomWidth(secondKnife, d) * (1 - r2) + t2.a - t1.a);
        CRingArray bottom;
        const INT_PTR nBefore = pFirst->PathPoints.GetSize();
        // Fills bottom with the floor outlines and returns the depth at which the second tool
        // clears them.
        const double zmax = Get3DResult(pWnd, pFirst->PathPoints, pFirst->PathCounts, rings, bottom,
                                        pFirst->RegionNumbers, n, pFirst->Surfaces, pFirst->SecondPoints,
                                        style.thirdMode, style.thirdStep, firstKnife, d, t1.a / 2, c,
                                        style.cornerDistance, style.keepSharpCorners, style.extraValue, E);
        // Only this region's points: the earlier regions have their extra depth already.
        for (INT_PTR i = nBefore; i < pFirst->PathPoints.GetSize(); ++i)
            pFirst->PathPoints[i].z += dExtraDepth;
        // Handed over before the exits below, so the caller gets the floor even when there is no
        // second record.
        if (pFloor != nullptr)
            pFloor->Add(bottom);
        // No floor means there is nothing for the second tool to clear.
        if (bottom.GetRingNumbers() == 0)
            break;
        const double s2 = GetBottomWidth(secondKnife, d) * (1 - r2);
        // The floor's outline is where the V walls start: a band of the
        // clearing tool's full width keeps its centre a radius inside, so
        // that its edge stays on the floor.
        const double X = t2.a;
        style.toolCompensation = 1;
        if (pSecond == nullptr)
            break;
        if (IsHatchMode(nSecond)) {
            // work is bound to the region's outlines, so the floor needs an offset object of its
            // own.
            CRegionWork floor(pWnd, bottom, nCorner);
            CRingArray& o = style.inlay ? work.Border(s2 / 2, 0) : floor.Border(X, 0);
            // Indexed by the second mode, which IsHatchMode has limited to 0 to 3; mode 2 hatches
            // at 45 degrees.
            static const double angles[4] = {0.0, 90.0, 45.0, 135.0};
            GetNew2DResult(pSecond->PathPoints, pSecond->PathCounts, o, pSecond->RegionNumbers, n, angles[nSecond], X,
                           s2, zmax + dExtraDepth, 1, E);
        } else if (nSecond == 5) {
            // The first contour already lies the band's half inside what it is given.
            CRingArray& o = style.inlay ? work.Border(s2 / 2, 0) : bottom;
            AddFloorContours(pWnd, pSecond, o, n, X, s2, nCorner);
        }
        break;
    }
    case 5: {
        // The contour fill starts its output set afresh, so the contours are made apart and then
        // added to those already in the record.
        CRingArray contours;
        GetRingResult(pWnd, contours, rings, pFirst->RegionNumbers, t1.a, t1.s, nCorner);
        pFirst->Rings.Add(contours);
        break;
    }
    case 9:
        GetSetHoleResult(pFirst->PathPoints, pFirst->PathCounts, work.BorderOrCopy(bComp, t1.s / 2 + t1.a, 0),
                         pFirst->RegionNumbers, n, style.mainStep, style.secondStep, d, style.cornerDistance,
                         style.thirdMode);
        break;
    case 14: {
        // One point in the middle of the region's box, whatever its shape: a box from 10 to 30 is
        // drilled at 20.
        const CDRect box = rings.GetOutRect();
        CDPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        GetDrillPoint(pFirst->PathPoints, pFirst->PathCounts, pFirst->RegionNumbers, n, centre, style.mainStep,
                      GetTopWidthByHeight(firstKnife, d), GetBottomWidth(firstKnife, d), d);
        break;
    }
    case 15: {
        CFigureArray figures;
        // Each ring is drilled along its own outline, and all of them carry the same region
        // number.
        for (int i = 0; i < rings.GetRingNumbers(); ++i) {
            rings.GetRing(figures, i);
            GetDrillContour(pFirst->PathPoints, pFirst->PathCounts, pFirst->RegionNumbers, nRegion, figures, style,
                            style.mainStep, GetTopWidthByHeight(firstKnife, d), GetBottomWidth(firstKnife, d), d);
        }
        break;
    }
    case 16:
        // Only an inlay's outlines are offset here, by mainStep; otherwise the drill grid gets
        // them unchanged.
        GetDrillMatrix(pFirst->PathPoints, pFirst->PathCounts, work.BorderOrCopy(style.inlay != 0, style.mainStep, 0),
                       pFirst->RegionNumbers, nRegion, style, GetTopWidthByHeight(firstKnife, d),
                       GetBottomWidth(firstKnife, d), d);
        break;
    case 18:
    case 21: {
        if (firstKnife.nID < 0)
            break;
        // GetToolStep goes by the kind, so a copy marked as engraving makes it use the knife's
        // width, and t1 is worked out again from that. The caller's style keeps its kind.
        tagGRAVEKNIFESTYLE engraving = style;
        engraving.kind = REGION_KIND_ENGRAVE;
        t1 = GetToolStep(*this, firstKnife, engraving);
        // The depth counts from startHeight: a start of 2 and a depth of 3 make 5 in total.
        pFirst->dTotalDepth = style.startHeight + d;
        if (nMain == 18) {
            // The offset is made here even when tool compensation is off.
            CRingArray& o = work.Border(style.inlay ? t1.s / 2 : t1.s / 2 + t1.a, 0);
            GetNew2DResult(pFirst->PathPoints, pFirst->PathCounts, o, pFirst->RegionNumbers, n, style.thirdStep, t1.a,
                           t1.s, style.startHeight + d, style.extraOption, E);
        } else {
            CRingArray contours;
            GetRingResult(pWnd, contours, rings, pFirst->RegionNumbers, t1.a, t1.s, nCorner);
            pFirst->Rings.Add(contours);
        }
        break;
    }
    // Modes without a case, such as 19 or 22, leave the records as they came.
    default:
        break;
    }
}
