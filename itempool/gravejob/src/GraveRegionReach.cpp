// A region's hatching, contour-parallel and flat-bottom paths held to their
// tool's reach before the records keep them.
#include <itempool/GraveManager.h>

#include <geomstore/LinePointArray.h>
#include <geomstore/SimpleRegion.h>
#include <geomstore/ToolReach.h>

#include <algorithm>

namespace graveregionreach {

const int REACH_KIND_ENGRAVE = 1;
const int REACH_MODE_CONTOURS = 5;
const int REACH_MODE_VCARVE = 6;
const int REACH_MODE_MILL_LINES = 18;
const int REACH_MODE_MILL_CONTOURS = 21;
// Paths that break the reach are made again once, from the region made simple.
const int REACH_ATTEMPTS = 1;
// The region is flattened this finely to be made simple, and to be measured.
const double REACH_FLAT_TOL = GRAVE_PATH_PRECISION / 10;

bool IsHatchMode(int nMode) { return nMode >= 0 && nMode <= 3; }

// How far from its path a record's tool cuts, and against what: the region,
// or the floor of the V-carve it clears. Unchecked paths keep to rules of
// their own (drill holes, outlines, lasers) or are held by the V-carve
// engines themselves.
struct tagRECORDREACH {
    bool bChecked = false;
    bool bFloor = false;
    double dReach = 0;
};

// The paths of the first record: a hatch or a milling pass keeps its tool
// inside the region where the tool is compensated (it moves the outlines in
// by half the tool's width, and half the spacing more), else its centre;
// contour-parallel rings keep the tool inside.
tagRECORDREACH FirstReach(CGraveManager& manager, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& knife)
{
    tagRECORDREACH reach;
    const int nMain = style.mainMode;
    if (IsHatchMode(nMain) && style.kind == REACH_KIND_ENGRAVE) {
        reach.bChecked = true;
        reach.dReach = style.toolCompensation && !style.inlay ? manager.GetSuitableAddDist(knife, style) / 2 : 0.0;
    } else if (nMain == REACH_MODE_CONTOURS || nMain == REACH_MODE_MILL_LINES || nMain == REACH_MODE_MILL_CONTOURS) {
        tagGRAVEKNIFESTYLE engraving = style;
        engraving.kind = REACH_KIND_ENGRAVE;
        const bool bInlayLines = nMain == REACH_MODE_MILL_LINES && style.inlay;
        reach.bChecked = nMain == REACH_MODE_CONTOURS ? style.kind == REACH_KIND_ENGRAVE : knife.nID >= 0;
        reach.dReach = bInlayLines ? 0.0 : manager.GetSuitableAddDist(knife, engraving) / 2;
    }
    return reach;
}

// The paths of the second record: hatching after hatching or an outline, as
// the first; the clearing of a V-carve's floor keeps the tool on the floor.
tagRECORDREACH SecondReach(CGraveManager& manager, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& knife)
{
    tagRECORDREACH reach;
    const int nSecond = style.secondMode;
    if (style.kind != REACH_KIND_ENGRAVE)
        return reach;
    const double radius = manager.GetSuitableAddDist(knife, style) / 2;
    if ((IsHatchMode(style.mainMode) || style.mainMode == 4) && IsHatchMode(nSecond)) {
        reach.bChecked = true;
        reach.dReach = style.toolCompensation && !style.inlay ? radius : 0.0;
    } else if (style.mainMode == REACH_MODE_VCARVE && (IsHatchMode(nSecond) || nSecond == REACH_MODE_CONTOURS)) {
        reach.bChecked = true;
        reach.bFloor = !style.inlay;
        reach.dReach = style.inlay ? 0.0 : radius;
    }
    return reach;
}

// Where a record's lists stood before a region's paths were made.
struct tagRECORDMARK {
    INT_PTR points = 0;
    INT_PTR counts = 0;
    INT_PTR regions = 0;
    int rings = 0;
    INT_PTR depths = 0;
    INT_PTR surfaces = 0;
    INT_PTR second = 0;
};

tagRECORDMARK MarkRecord(const tagGRAVEDATA* pData)
{
    tagRECORDMARK mark;
    if (pData == nullptr)
        return mark;
    mark.points = pData->PathPoints.GetSize();
    mark.counts = pData->PathCounts.GetSize();
    mark.regions = pData->RegionNumbers.GetSize();
    mark.rings = pData->Rings.GetRingNumbers();
    mark.depths = pData->RingDepths.GetSize();
    mark.surfaces = pData->Surfaces.GetSize();
    mark.second = pData->SecondPoints.GetSize();
    return mark;
}

template <class ARRAY>
void TruncateTo(ARRAY& array, INT_PTR n)
{
    if (array.GetSize() > n)
        array.SetSize(n);
}

void TruncateRecord(tagGRAVEDATA* pData, const tagRECORDMARK& mark)
{
    if (pData == nullptr)
        return;
    TruncateTo(pData->PathPoints, mark.points);
    TruncateTo(pData->PathCounts, mark.counts);
    TruncateTo(pData->RegionNumbers, mark.regions);
    TruncateTo(pData->RingDepths, mark.depths);
    TruncateTo(pData->Surfaces, mark.surfaces);
    TruncateTo(pData->SecondPoints, mark.second);
    if (pData->Rings.GetRingNumbers() > mark.rings) {
        CRingArray kept;
        CFigureArray figures;
        for (int r = 0; r < mark.rings; ++r) {
            pData->Rings.GetRing(figures, r);
            kept.AddNewRing(figures);
            kept.SetRingAttr(r, pData->Rings.GetRingAttr(r));
        }
        pData->Rings.RemoveAll();
        pData->Rings.Add(kept);
    }
}

// The record's new paths, and its new rings as closed paths cut below the
// surface, as the check reads them.
void NewPaths(CArray<C3DDPoint>& points, CWordArray& marks, const tagGRAVEDATA* pData, const tagRECORDMARK& mark)
{
    for (INT_PTR i = mark.points; i < pData->PathPoints.GetSize(); ++i)
        points.Add(pData->PathPoints[i]);
    for (INT_PTR i = mark.counts; i < pData->PathCounts.GetSize(); ++i)
        marks.Add(pData->PathCounts[i]);
    CFigureArray figures;
    CArray<CDPoint, CDPoint> flat;
    for (int r = mark.rings; r < pData->Rings.GetRingNumbers(); ++r) {
        pData->Rings.GetRing(figures, r);
        flat.RemoveAll();
        GetLinePointArray(flat, figures, REACH_FLAT_TOL, 0);
        for (INT_PTR i = 0; i < flat.GetSize(); ++i)
            points.Add(C3DDPoint(flat[i].x, flat[i].y, 1.0));
        marks.Add(static_cast<WORD>(flat.GetSize()));
    }
}

bool KeepsReach(int nAttempt, const tagGRAVEDATA* pData, const tagRECORDMARK& mark, const tagRECORDREACH& reach,
                CRingArray& region, CRingArray& floor, tagREACHBREACH& breach)
{
    if (pData == nullptr || !reach.bChecked)
        return true;
    CArray<C3DDPoint> points;
    CWordArray marks;
    NewPaths(points, marks, pData, mark);
    if (marks.GetSize() == 0)
        return true;
    const tagTOOLREACH tool = {reach.dReach, 0.0};
    CToolReachCheck check(reach.bFloor ? floor : region, 0, REACH_FLAT_TOL, reach.dReach, GRAVE_PATH_PRECISION);
    return check.Keeps(nAttempt, points, marks, 0, 0, tool, breach);
}

// The region flattened and made simple, for its paths to be made again.
void SimplifyRegion(CRingArray& rings)
{
    FlattenRingSet(rings, REACH_FLAT_TOL, 0);
    MakeRegionSimple(rings, GRAVE_PATH_PRECISION);
}

} // namespace graveregionreach

void CGraveManager::PrepareLastGraveData(CWnd* pWnd, CRingArray& rings, int& nRegion, tagGRAVEKNIFESTYLE& style,
                                         tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife,
                                         tagGRAVEDATA* pFirst, tagGRAVEDATA* pSecond, double dExtraDepth)
{
    using namespace graveregionreach;

    class CRegionGuard : public CToolPathGuard {
    public:
        CRegionGuard(CGraveManager& manager, CWnd* pWnd, CRingArray& rings, int& nRegion,
                     tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife,
                     tagGRAVEDATA* pFirst, tagGRAVEDATA* pSecond, double dExtraDepth)
            : CToolPathGuard("engraving paths"), m_Manager(manager), m_pWnd(pWnd), m_Rings(rings),
              m_nRegion(nRegion), m_Style(style), m_FirstKnife(firstKnife), m_SecondKnife(secondKnife),
              m_pFirst(pFirst), m_pSecond(pSecond), m_dExtraDepth(dExtraDepth), m_First(MarkRecord(pFirst)),
              m_Second(MarkRecord(pSecond))
        {
        }

    private:
        void Make(int nAttempt) override
        {
            if (nAttempt > 0)
                SimplifyRegion(m_Rings);
            m_Floor.RemoveAll();
            m_Manager.MakeRegionPaths(m_pWnd, m_Rings, m_nRegion, m_Style, m_FirstKnife, m_SecondKnife, m_pFirst,
                                      m_pSecond, m_dExtraDepth, &m_Floor);
        }
        void Unmake() override
        {
            TruncateRecord(m_pFirst, m_First);
            TruncateRecord(m_pSecond, m_Second);
        }
        // The style as the paths were made with it: some modes switch the
        // compensation on.
        bool Keeps(int nAttempt, tagREACHBREACH& breach) override
        {
            const tagRECORDREACH first = FirstReach(m_Manager, m_Style, m_FirstKnife);
            const tagRECORDREACH second = SecondReach(m_Manager, m_Style, m_SecondKnife);
            return KeepsReach(nAttempt, m_pFirst, m_First, first, m_Rings, m_Floor, breach) &&
                   KeepsReach(nAttempt, m_pSecond, m_Second, second, m_Rings, m_Floor, breach);
        }
        CDRect PieceBox() override
        {
            CDRect box = m_Rings.GetOutRect();
            box.NormalizeRect();
            return box;
        }

        CGraveManager& m_Manager;
        CWnd* m_pWnd;
        CRingArray& m_Rings;
        int& m_nRegion;
        tagGRAVEKNIFESTYLE& m_Style;
        tagGRAVEKNIFEPARA& m_FirstKnife;
        tagGRAVEKNIFEPARA& m_SecondKnife;
        tagGRAVEDATA* m_pFirst;
        tagGRAVEDATA* m_pSecond;
        double m_dExtraDepth;
        tagRECORDMARK m_First;
        tagRECORDMARK m_Second;
        CRingArray m_Floor;
    };

    if (pFirst == nullptr)
        return;
    CRegionGuard guard(*this, pWnd, rings, nRegion, style, firstKnife, secondKnife, pFirst, pSecond, dExtraDepth);
    guard.Run(REACH_ATTEMPTS);
}
