// Engraving of one element: its rings prepared, the records made for the
// style's two tools, the regions machined in reading order, and the records
// oriented and filed.
#include <itempool/GraveLead.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>
#include <itempool/SortRegion.h>

#include <geomstore/BorderRing.h>
#include <geomstore/RingNesting.h>
#include <geomstore/SimpleRegion.h>
#include <geomstore/ToolReach.h>

#include <classlib/Wnd.h>

#include <optional>
#include <vector>

namespace graveprepare {

// Turns an element's outlines into filed machining records. PrepareGraveData copies the rings,
// simplifies, frames or offsets them as the mode asks, and allocates one record for each tool the
// style uses. It then cuts the set into regions by nesting and lets PrepareLastGraveData fill both
// records, region by region or in one call. FillLaserColours runs before that and takes the rings
// with a colour fill of their own out of the set. The small predicates at the top decide which
// modes get records, regions and reach reports, so a new mode has to be entered in each one that
// applies.
const int PREP_MODE_VCARVE = 6;
const int PREP_MODE_PLAIN = 7;
const int PREP_MODE_DRILL_POINT = 14;
const int PREP_MODE_OUTER = 8;
const int PREP_MODE_DRILL_CONTOUR = 15;
const int PREP_MODE_DRILL_AREA = 16;
const int PREP_MODE_LASER_NARROW = 25;
const int PREP_KIND_ENGRAVE = 1;
const int PREP_KIND_LASER = 2;
const UINT PREP_PROGRESS_MESSAGE = 0x590;

// Tells whether the second tool gets a record beside the first, by the pair of modes. For example
// main mode 6 accepts second modes 0 to 3 and 5, while main mode 8 accepts only 25.
bool HasSecondRecord(int nMain, int nSecond, const tagGRAVEKNIFEPARA& second)
{
    if (nMain >= 0 && nMain <= 3)
        return (nSecond >= 0 && nSecond <= 4);
    switch (nMain) {
    case 4:
        return (nSecond >= 0 && nSecond <= 4) || nSecond == PREP_MODE_LASER_NARROW;
    case PREP_MODE_VCARVE:
        return nSecond >= 0 && nSecond <= 5 && nSecond != 4;
    case PREP_MODE_OUTER:
        return nSecond == PREP_MODE_LASER_NARROW;
    default:
        // Modes 18 to 23 also need a second knife that exists; a negative nID means none was
        // chosen.
        return nMain >= 18 && nMain <= 23 && nSecond >= 0 && second.nID >= 0;
    }
}

// Modes 0 to 9 and 14 to 16 get a record whatever the knife; 18 to 23 need a knife with a
// non-negative nID. For other modes PrepareGraveData makes no record at all, since the second
// depends on the first.
bool HasFirstRecord(int nMain, const tagGRAVEKNIFEPARA& first)
{
    if (nMain >= 0 && nMain <= 9)
        return true;
    if (nMain >= 14 && nMain <= 16)
        return true;
    return nMain >= 18 && nMain <= 23 && first.nID >= 0;
}

// The modes that work on the region the rings bound, rather than on the
// outlines themselves or their box.
bool WorksOnRegion(int nMain)
{
    return nMain != PREP_MODE_PLAIN && nMain != PREP_MODE_DRILL_POINT && nMain != PREP_MODE_DRILL_CONTOUR;
}

// Decides between one PrepareLastGraveData call per region and a single call for the whole set.
// Mode 8 goes by region only for the laser; mode 4 does so for both kinds.
bool PerRegion(int nKind, int nMain)
{
    if (nKind == PREP_KIND_LASER)
        return nMain == PREP_MODE_OUTER || nMain == 4;
    return nMain != PREP_MODE_OUTER && nMain != PREP_MODE_DRILL_AREA;
}

// The rectangle of the whole set and each ring's own.
CDRect RingRect(CRingArray& rings, int i)
{
    CFigureArray figures;
    rings.GetRing(figures, i);
    return figures.GetOutRect();
}

// Appends ring i with its attribute, which has to be set separately on the ring just added.
// FillLaserColours looks hatch styles up by that attribute, so a copy without it would lose its
// colour.
void AddRingOf(CRingArray& out, CRingArray& rings, int i)
{
    CFigureArray figures;
    rings.GetRing(figures, i);
    out.AddNewRing(figures);
    out.SetRingAttr(out.GetRingNumbers() - 1, rings.GetRingAttr(i));
}

// The modes whose tools clear the material of the region, not follow its
// outlines or drill it.
bool ClearsRegion(int nMain)
{
    // Only these modes can have a region reported as unreached; in the others a region without
    // paths passes silently.
    return (nMain >= 0 && nMain <= 3) || nMain == 5 || nMain == PREP_MODE_VCARVE || nMain == 18 || nMain == 21;
}

// How many paths and rings the records hold.
INT_PTR PathCount(const tagGRAVEDATA* pData)
{
    // A null record counts as zero, so callers can add up both tools without testing the second.
    return pData == nullptr ? 0 : pData->PathCounts.GetSize() + pData->Rings.GetRingNumbers();
}

int HatchFills(CItemPool* pPool, int nColour)
{
    // Without an item pool no colour counts as filled, so FillLaserColours keeps the rings for the
    // ordinary run.
    return pPool != nullptr && pPool->GetHatchStyle(nColour).bEnabled != 0;
}

} // namespace graveprepare

// Allocates a record for one tool, with its own mode and knife number. Nothing here deletes it:
// the caller has to pass it on to AddAnGraveData.
tagGRAVEDATA* CGraveManager::NewPreparedRecord(tagGRAVEKNIFESTYLE& style, int nMode, tagGRAVEKNIFEPARA& knife,
                                               double dExtraDepth)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    InitSetGraveData(pData, style, dExtraDepth);
    pData->nMode = static_cast<short>(nMode);
    pData->nKnife = AddKnife(knife);
    return pData;
}

// Files one part-fill record for each colour whose hatch is enabled, then reduces rings to what
// those fills do not cover. Rings from index nBase on were added around the element and stay in
// the set.
void CGraveManager::FillLaserColours(CWnd* pWnd, CRingArray& rings, int nBase, int nEleID,
                                     tagGRAVEKNIFESTYLE& style, double dExtraDepth)
{
    using namespace graveprepare;
    CWordArray colours;
    rings.GetAttrTypeArray(colours);
    const int nColours = static_cast<int>(colours.GetSize());
    for (int k = 0; k < nColours; ++k) {
        tagCHATCHSTYLE hatch = m_pItemPool != nullptr ? m_pItemPool->GetHatchStyle(colours[k]) : tagCHATCHSTYLE();
        CRingArray part;
        // The last argument marks the place in the sequence: three colours pass 0, 1, 2, and two
        // pass 0, 2. The call comes before the hatch test, so colours without a fill take their
        // place in the sequence too.
        rings.GetAttrAllRing(part, colours[k], 0, k == 0 ? 0 : (k == nColours - 1 ? 2 : 1));
        if (!hatch.bEnabled)
            continue;
        tagGRAVEKNIFEPARA laserTool = tagGRAVEKNIFEPARA();
        tagGRAVEDATA* pData = NewPreparedRecord(style, style.mainMode, laserTool, dExtraDepth);
        pData->nPartFill = 1;
        PrepareLaserPartFill(pWnd, pData, part, style, hatch);
        AddAnGraveData(nEleID, pData);
    }
    const int n = rings.GetRingNumbers();
    CWordArray depths;
    // The spare entry keeps data() a valid pointer even when there are no rings.
    std::vector<int> parents(n + 1, -1);
    GetPropInOut(rings, depths, parents.data());
    CRingArray kept;
    for (int i = 0; i < n; ++i) {
        // A ring at even depth bounds material of its own colour; one at odd depth is a hole and
        // belongs to its parent's colour. With a filled red ring at depth 0 and a hole at depth 1,
        // both are dropped, because the red part already covers them. A hole directly inside an
        // added frame stays.
        bool bKeep = i >= nBase;
        if (!bKeep && depths[i] % 2 == 0)
            bKeep = !HatchFills(m_pItemPool, rings.GetRingAttr(i));
        else if (!bKeep)
            bKeep = parents[i] < 0 || parents[i] >= nBase || !HatchFills(m_pItemPool, rings.GetRingAttr(parents[i]));
        if (bKeep)
            AddRingOf(kept, rings, i);
    }
    // The set is replaced only after the loop, because depths and parents refer to the old ring
    // indices.
    rings.RemoveAll();
    rings.Add(kept);
}

// Returns 0 when a mode that needs closed outlines gets open ones, and 1 otherwise, even when the
// modes call for no record. With bReplace the element's earlier records are dropped, but only
// after the closed check, so a refused element keeps them.
int CGraveManager::PrepareGraveData(CWnd* pWnd, CRingArray& rings, int nEleID, tagGRAVEKNIFESTYLE& style,
                                    tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, int nDirection,
                                    double dExtraDepth, int bReplace)
{
    using namespace graveprepare;
    // The steps below simplify, frame and offset this copy, not the caller's set.
    CRingArray work;
    CFigureArray figures;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        if (rings.GetNoPointRing(figures, i) < 1)
            continue;
        work.AddNewRing(figures);
        work.SetRingAttr(work.GetRingNumbers() - 1, rings.GetRingAttr(i));
    }
    const int nMain = style.mainMode;
    const CDRect bounds = work.GetOutRect();
    double w = 0.0;
    if (style.kind == PREP_KIND_ENGRAVE)
        w = GetSuitableAddDist(firstKnife, style);
    else if (style.kind == PREP_KIND_LASER)
        w = style.extraValue;
    if (nMain != PREP_MODE_PLAIN && nMain != PREP_MODE_DRILL_CONTOUR && !work.IsClose())
        return 0;
    // The paths of a region cut in the element's own fill are held to the
    // fill of its rings as drawn; a frame, an inlay's offsets or a laser's
    // parts by colour cut another region, held to the region made.
    CWordArray colours;
    work.GetAttrTypeArray(colours);
    const bool bFramed = (style.female == 0 && nMain != PREP_MODE_PLAIN && nMain != PREP_MODE_OUTER) ||
                         (nMain == PREP_MODE_OUTER && style.toolCompensation);
    const bool bByColour = style.keepRegionAttributes && style.kind == PREP_KIND_LASER && colours.GetSize() > 1;
    // Has to be built before MakeRegionSimple rewrites work, so that it holds the outlines as
    // drawn. It stays empty for the other cases, and the uncut check near the end is then skipped.
    std::optional<CToolPathInput> input;
    if (WorksOnRegion(nMain) && !bFramed && !style.inlay && !bByColour)
        input.emplace(work);
    if (WorksOnRegion(nMain))
        MakeRegionSimple(work, GRAVE_PATH_PRECISION);
    // Counted after simplifying and before a frame is added, so that a frame added next gets index
    // nBase.
    const int nBase = work.GetRingNumbers();
    // The frame becomes the outermost ring and the outlines move one level down, which makes the
    // material around them the region. Bounds from 0 to 100 with left and right margins of 5 give
    // a frame from -5 to 105.
    if (style.female == 0 && nMain != PREP_MODE_PLAIN && nMain != PREP_MODE_OUTER) {
        CDRect frame(bounds.left - style.borderMargins.left, bounds.top - style.borderMargins.top,
                     bounds.right + style.borderMargins.right, bounds.bottom + style.borderMargins.bottom);
        work.Add(frame, nullptr);
    }
    if (nMain == PREP_MODE_OUTER && style.toolCompensation) {
        // With w = 1.5 and a corner distance of 0.5 the frame lies 8 out when the second mode is
        // 25, otherwise 6.
        const double m = style.secondMode == PREP_MODE_LASER_NARROW ? 4 * (w + style.cornerDistance) : 4 * w;
        CDRect frame = bounds;
        frame.InflateRect(m, m);
        work.Add(frame, nullptr);
    }
    if (style.inlay) {
        // The copy with zero depth gives the tool's distance at the surface, while w is its
        // distance at the working depth.
        tagGRAVEKNIFESTYLE flat = style;
        flat.depth = 0.0;
        const double d0 = GetSuitableAddDist(firstKnife, flat) + style.inlayGap;
        CDRect frame = work.GetOutRect();
        frame.InflateRect(8 * w, 8 * w);
        // GetBorderData writes into work, so the rings it reads are copied to source first,
        // together with the frame.
        CRingArray source;
        source.Add(work);
        source.Add(frame, nullptr);
        GetBorderData(pWnd, work, source, w, 1, 1);
        // The second pass offsets the first result with the opposite sign and is left out when the
        // distance is practically zero.
        if (d0 > 1e-5 || d0 < -1e-5) {
            source.RemoveAll();
            source.Add(work);
            source.Add(frame, nullptr);
            GetBorderData(pWnd, work, source, -d0, 1, 1);
        }
    }
    // Has to come before FillLaserColours, which already files new records under this element.
    if (bReplace)
        RemoveGraveData(nEleID);
    // Read again, because simplifying, framing or offsetting may have changed the rings since the
    // first count.
    work.GetAttrTypeArray(colours);
    if (style.keepRegionAttributes && style.kind == PREP_KIND_LASER && colours.GetSize() > 1)
        FillLaserColours(pWnd, work, nBase, nEleID, style, dExtraDepth);

    tagGRAVEDATA* pFirst = HasFirstRecord(nMain, firstKnife)
                               ? NewPreparedRecord(style, nMain, firstKnife, dExtraDepth)
                               : nullptr;
    tagGRAVEDATA* pSecond = pFirst != nullptr && HasSecondRecord(nMain, style.secondMode, secondKnife)
                                ? NewPreparedRecord(style, style.secondMode, secondKnife, dExtraDepth)
                                : nullptr;
    if (pFirst == nullptr && pSecond == nullptr)
        return 1;
    // Outlines are followed as they are, without nesting: the rings are put in order by distance
    // and all get region number 1, one number per ring.
    if (nMain == PREP_MODE_PLAIN) {
        SortbyNearDist(work);
        pFirst->Rings.Add(work);
        for (int i = 0; i < pFirst->Rings.GetRingNumbers(); ++i)
            pFirst->RegionNumbers.Add(1);
        AddAnGraveData(nEleID, pFirst);
        return 1;
    }

    const int n = work.GetRingNumbers();
    CWordArray depths;
    std::vector<int> parents(n + 1, -1);
    // Modes 15 and 16 skip the nesting, so each parent stays -1 and every ring becomes a region
    // root.
    if (nMain != PREP_MODE_DRILL_CONTOUR && nMain != PREP_MODE_DRILL_AREA)
        GetPropInOut(work, depths, parents.data());
    CWordArray regions;
    std::vector<CDRect> rects;
    for (int i = 0; i < n; ++i) {
        if (parents[i] < 0) {
            regions.Add(static_cast<WORD>(i));
            rects.push_back(RingRect(work, i));
        }
    }
    // regions and rects run in parallel, one rectangle per root ring.
    if (!rects.empty())
        SortRegion(regions, rects.data());
    // Lifts each parent to the outermost ring, so an island inside a hole joins the region around
    // it. Parents {-1, 0, 1} become {-1, 0, 0}. The roots were collected above and keep -1.
    for (bool bChanged = true; bChanged;) {
        bChanged = false;
        for (int i = 0; i < n; ++i) {
            const int p = parents[i];
            if (p >= 0 && parents[p] >= 0) {
                parents[i] = parents[p];
                bChanged = true;
            }
        }
    }

    // What the regions leave out is noted under the element.
    CLeftOutPieces leftOut;
    int nRegion = 0;
    if (PerRegion(style.kind, nMain)) {
        const int nRegions = static_cast<int>(regions.GetSize());
        for (int r = 0; r < nRegions; ++r) {
            // Progress is the share of regions already finished: four regions report 0, 25, 50 and
            // 75.
            if (pWnd != nullptr)
                pWnd->SendMessage(PREP_PROGRESS_MESSAGE, 0, 100 * r / nRegions);
            ++nRegion;
            CRingArray region;
            // The root ring goes in first; the report below takes its point from ring 0.
            AddRingOf(region, work, regions[r]);
            for (int i = 0; i < n; ++i) {
                if (parents[i] == regions[r])
                    AddRingOf(region, work, i);
            }
            // Both totals are taken before the call, so that growth afterwards shows whether this
            // region got a path or a left-out note.
            const INT_PTR nPaths = PathCount(pFirst) + PathCount(pSecond);
            const int nLeftOut = leftOut.GetCount();
            PrepareLastGraveData(pWnd, region, nRegion, style, firstKnife, secondKnife, pFirst, pSecond, dExtraDepth);
            // A region that got no path and was not left out is one the
            // tool does not reach anywhere.
            if (ClearsRegion(nMain) && PathCount(pFirst) + PathCount(pSecond) == nPaths &&
                leftOut.GetCount() == nLeftOut && IsCarvable(region)) {
                CDRect box = region.GetOutRect();
                box.NormalizeRect();
                AddUnreachedPart({nEleID, box, region.GetFigure(0, 0).p0});
            }
        }
    } else {
        ++nRegion;
        PrepareLastGraveData(pWnd, work, nRegion, style, firstKnife, secondKnife, pFirst, pSecond, dExtraDepth);
    }
    for (int i = 0; i < leftOut.GetCount(); ++i)
        AddLeftOutPart({nEleID, leftOut.Get(i).box, leftOut.Get(i).at});
    // Material of the element's fill that no V-carve path reaches.
    CDPoint uncut;
    // bounds was measured before a frame was added, so the box reported is the element's own.
    if (input && input->TellUncut("V-carve", uncut) > 0)
        AddUnreachedPart({nEleID, bounds, uncut});

    // In V-carving the second record holds the clearing of the floors, and it is filed ahead of
    // the V-bit's.
    tagGRAVEDATA* pFiled[2] = {pFirst, pSecond};
    if (nMain == PREP_MODE_VCARVE) {
        pFiled[0] = pSecond;
        pFiled[1] = pFirst;
    }
    for (tagGRAVEDATA* pData : pFiled) {
        if (pData != nullptr)
            OrientGravePaths(pData, nDirection);
    }
    for (tagGRAVEDATA* pData : pFiled) {
        if (pData != nullptr)
            AddAnGraveData(nEleID, pData);
    }
    return 1;
}
