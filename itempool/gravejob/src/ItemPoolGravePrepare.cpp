// The element set's engraving preparation: which elements' outlines go to the
// engraving manager, gathered how, and filed under which element.
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/LinePointArray.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace itempoolgraveprepare
{

const int PREP_PLATE_HATCH_ROWS = 11;
const int PREP_PLATE_HATCH_COLUMNS = 12;
const int PREP_PLATE_CUT_OUT = 13;
const int PREP_SPLIT_MODE = 10;
const int PREP_LASER_KIND = 2;
const double PREP_PLATE_MARGIN = 20.0;
// Outlines are flattened to a thousandth of an inch for the split path.
const double PREP_SPLIT_TOLERANCE = 0.0254;

// The page's elements in the order they were registered on it.
void PageElements(CItemPool& pool, int nPage, CWordArray& ids)
{
    CDWordArray keys;
    pool.m_PageRelation.GetRelativeKeys(nPage, keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        ids.Add(static_cast<WORD>(keys[i]));
}

// An element counts as a picture when the pool has an image set for it.
bool IsPicture(CItemPool& pool, int nID)
{
    return pool.GetRelImageSet(nID) != nullptr;
}

// The list is optional: callers that don't want to know which elements failed pass null.
void NoteUnprepared(CWordArray* pUnprepared, int nID)
{
    if (pUnprepared != nullptr)
        pUnprepared->Add(static_cast<WORD>(nID));
}

// AddNewRing takes just the figures, so the ring's attribute is copied afterwards onto the ring
// that is now last in out.
void AddRingOf(CRingArray& out, CRingArray& rings, int i)
{
    CFigureArray figures;
    rings.GetRing(figures, i);
    out.AddNewRing(figures);
    out.SetRingAttr(out.GetRingNumbers() - 1, rings.GetRingAttr(i));
}

// The ring needs at least one figure, since the last one is read at n - 1. Callers leave out empty
// rings first.
bool IsRingClosed(CRingArray& rings, int i)
{
    const int n = rings.GetRingFigureNumber(i);
    return rings.GetFigure(i, n - 1).p3 == rings.GetFigure(i, 0).p0;
}

// An element lies inside the outline when its rectangle lies within the
// outline's and its first figure lies inside the outline's rings.
bool IsInsideOutline(CItemPool& pool, int nID, CRingArray& outline, const CDRect& outlineRect)
{
    CDRect rect = pool.GetEleRectOut(nID);
    rect.NormalizeRect();
    CDRect meet;
    // The common part equals the element's own rectangle exactly when that rectangle lies wholly
    // within the outline's. This cheap test spares most distant elements the fetching of their
    // rings.
    if (!meet.IntersectRect(rect, outlineRect) || !meet.EqualRect(rect))
        return false;
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    if (rings.GetRingNumbers() == 0 || rings.GetRingFigureNumber(0) == 0)
        return false;
    // The first figure stands for the whole element; the others are not tested.
    return outline.IsfigInIt(rings.GetFigure(0, 0)) == 1;
}

// The page border's rings split between the rings to engrave and the plate:
// a border on material of its own size is the plate, and its inner rings
// are engraved; otherwise the border is engraved like any element.
void SplitPlateRings(CRingArray& border, CRingArray& all, CRingArray& plate, bool bMaterialDiffers, int nSunken)
{
    // Ring 0 is taken as the outer edge and the rest as inner rings. When the material is of
    // another size, plate stays empty.
    const int n = border.GetRingNumbers();
    if (bMaterialDiffers || n == 0) {
        all.Add(border);
        return;
    }
    for (int i = 1; i < n; ++i)
        AddRingOf(all, border, i);
    CFigureArray outer;
    if (border.GetNoPointRing(outer, 0) < 1)
        return;
    plate.AddNewRing(outer);
    // The outer edge is engraved as well as kept for the plate when it stands alone and nSunken is
    // 0, or when it has inner rings and nSunken is 1. A lone edge with nSunken 1 goes to the plate
    // alone.
    if ((n == 1 && nSunken == 0) || (n > 1 && nSunken == 1))
        all.AddNewRing(outer);
}

// Appends the outline of the raw material to the plate, passing over rings that have no figures
// left once their points are taken out.
void AddMaterialRings(CRingArray& plate, tagBORDERPARA para)
{
    CRingArray material;
    GetMaterialRing(material, para);
    CFigureArray figures;
    for (int i = 0; i < material.GetRingNumbers(); ++i) {
        if (material.GetNoPointRing(figures, i) > 0)
            plate.AddNewPureRing(figures);
    }
}

// Puts the style into the plate mode it names; returns whether the plate
// rings rather than all rings are engraved.
bool ApplyPlateMode(tagGRAVEKNIFESTYLE& style, int& nDirection, double& dExtraDepth)
{
    // Set for the modes handled by default too, so a caller that needs the old value must read it
    // before this call.
    style.female = 1;
    switch (style.mainMode) {
    case PREP_PLATE_HATCH_ROWS:
    case PREP_PLATE_HATCH_COLUMNS:
        // Mode 11 becomes hatch mode 0 and mode 12 becomes hatch mode 1. Direction and extra depth
        // are reset through the references, so the caller has to pass them on after this call.
        style.mainMode = style.mainMode == PREP_PLATE_HATCH_ROWS ? 0 : 1;
        style.toolCompensation = 0;
        nDirection = 0;
        dExtraDepth = 0.0;
        return true;
    case PREP_PLATE_CUT_OUT:
        // Cutting out leaves the direction and the extra depth as they were, and puts female back
        // to 0.
        style.borderMargins = CDRect(PREP_PLATE_MARGIN, PREP_PLATE_MARGIN, PREP_PLATE_MARGIN, PREP_PLATE_MARGIN);
        style.toolCompensation = 1;
        style.mainMode = 8;
        style.secondMode = -1;
        style.female = 0;
        return true;
    default:
        return false;
    }
}

// The tool runs out along the open run from the nearest point of the path
// and back to where it left the path.
void SpliceOpenPath(CArray<CDPoint, CDPoint>& path, CFigureArray& run)
{
    CArray<CDPoint, CDPoint> points;
    GetLinePointArray(points, run, PREP_SPLIT_TOLERANCE, 0);
    const INT_PTR m = points.GetSize();
    if (m == 0)
        return;
    // With no closed rings there is no path to join, so the tool sets out from the origin.
    if (path.GetSize() == 0)
        path.Add(CDPoint(0, 0));
    // Finds the path point nearest to the run's first point. The second search goes on with the
    // same best, so the run is turned round just when its last point is strictly nearer to the
    // path.
    INT_PTR k = 0;
    double best = (path[0] - points[0]).GetLength();
    for (INT_PTR i = 1; i < path.GetSize(); ++i) {
        const double d = (path[i] - points[0]).GetLength();
        if (d < best) {
            best = d;
            k = i;
        }
    }
    bool bReversed = false;
    for (INT_PTR i = 0; i < path.GetSize(); ++i) {
        const double d = (path[i] - points[m - 1]).GetLength();
        if (d < best) {
            best = d;
            k = i;
            bReversed = true;
        }
    }
    // Out along the run, back again and home to path[k], which makes 2m + 1 points. A run from
    // (10,1) to (10,5) joined to the path (0,0), (10,0) gives (0,0), (10,0), (10,1), (10,5),
    // (10,5), (10,1), (10,0). Because the detour ends where it began, the rest of the path goes on
    // unchanged.
    CArray<CDPoint, CDPoint> detour;
    detour.SetSize(0, 2 * m + 1);
    for (INT_PTR i = 0; i < m; ++i)
        detour.Add(points[bReversed ? m - 1 - i : i]);
    for (INT_PTR i = 0; i < m; ++i)
        detour.Add(points[bReversed ? i : m - 1 - i]);
    detour.Add(path[k]);
    path.InsertAt(k + 1, &detour);
}

// Engraves the outline and the elements inside it as one set of rings, filed under the outline.
// The return value is the number of elements on the page, not of those found inside; a picture as
// outline gives 0.
int PrepareNestedGraveData(CItemPool& pool, CWnd* pWnd, int nOutline, tagGRAVEKNIFESTYLE& style,
                           tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, int nDirection,
                           CWordArray* pUnprepared)
{
    if (IsPicture(pool, nOutline))
        return 0;
    CRingArray outline;
    pool.GetRealPureGraphRing(outline, nOutline);
    CDRect outlineRect = pool.GetEleRectOut(nOutline);
    outlineRect.NormalizeRect();
    // The outline is kept apart from the growing set, so that elements are tested against the
    // outline alone and not against rings added before them.
    CRingArray rings;
    rings.Add(outline);
    CWordArray ids;
    PageElements(pool, pool.m_EleCollect[nOutline].nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        if (id == nOutline || IsPicture(pool, id) || !IsInsideOutline(pool, id, outline, outlineRect))
            continue;
        pool.GetRealPureGraphRing(rings, id);
    }
    style.female = 1;
    if (rings.GetRingNumbers() > 0 && pool.m_GraveManager.PrepareGraveData(pWnd, rings, nOutline, style, firstKnife,
                                                                           secondKnife, nDirection, 0.0, 1) == 0)
        NoteUnprepared(pUnprepared, nOutline);
    return static_cast<int>(ids.GetSize());
}

// An element without rings is left out without being noted; a result of 0 from the manager is
// noted.
void PrepareEleGraveData(CItemPool& pool, CWnd* pWnd, int nID, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                         tagGRAVEKNIFEPARA& secondKnife, int nDirection, CWordArray* pUnprepared)
{
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    if (rings.GetRingNumbers() == 0)
        return;
    if (pool.m_GraveManager.PrepareGraveData(pWnd, rings, nID, style, firstKnife, secondKnife, nDirection, 0.0, 1) == 0)
        NoteUnprepared(pUnprepared, nID);
}

// A picture is engraved as the lines of its black-and-white screen by a
// laser, else as the relief of its grey levels. Its old records go first,
// so that a picture that cannot be engraved is left without any.
void PreparePictureGraveData(CItemPool& pool, CWnd* pWnd, int nID, tagGRAVEKNIFESTYLE& style,
                             tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, CWordArray* pUnprepared)
{
    CGraveManager& manager = pool.m_GraveManager;
    manager.RemoveGraveData(nID);
    if (style.kind != PREP_LASER_KIND) {
        manager.PrepareImageMachineData(pWnd, nID, style, firstKnife, secondKnife);
    } else {
        // The screen stays with the picture set, which replaces it at the next screening, so it is
        // used here and not freed.
        HDIB hScreen = manager.ScreenPicture(nID, style);
        if (hScreen != nullptr)
            manager.PrepareImageGraveData(pWnd, hScreen, nID, style, firstKnife);
    }
    // Success is read from the records themselves. That works because the old ones were removed
    // above, so any record found now is new.
    if (!manager.IsGraveHasData(nID))
        NoteUnprepared(pUnprepared, nID);
}

} // namespace itempoolgraveprepare

int CItemPool::PrepareSelGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                                   tagGRAVEKNIFEPARA& secondKnife, int nDirection, int nNesting,
                                   CWordArray* pUnprepared)
{
    using namespace itempoolgraveprepare;
    m_GraveManager.ClearLeftOutParts();
    CWordArray ids;
    GetRealSelEleArray(ids);
    // Nesting 0 prepares the elements one by one, and 1 nests unless the style is already female.
    // Other values nest in either case.
    const bool bNesting = (nNesting == 1 && style.female != 1) || (nNesting != 0 && nNesting != 1);
    // The first selected element serves as the outline, and the rest of the selection is not
    // looked at. What lies inside is searched for on the whole page.
    if (bNesting)
        return ids.GetSize() > 0 ? PrepareNestedGraveData(*this, pWnd, ids[0], style, firstKnife, secondKnife,
                                                          nDirection, pUnprepared)
                                 : 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (IsPicture(*this, ids[i]))
            PreparePictureGraveData(*this, pWnd, ids[i], style, firstKnife, secondKnife, pUnprepared);
        else
            PrepareEleGraveData(*this, pWnd, ids[i], style, firstKnife, secondKnife, nDirection, pUnprepared);
    }
    return static_cast<int>(ids.GetSize());
}

// Starts from an empty manager, then files the records of each element under its own id. Preparing
// a selection, by contrast, does not call ClearAll.
int CItemPool::PrepareAllGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                                   tagGRAVEKNIFEPARA& secondKnife, int nDirection, int nPage, CWordArray* pUnprepared)
{
    m_GraveManager.ClearAll();
    m_GraveManager.ClearLeftOutParts();
    CWordArray ids;
    itempoolgraveprepare::PageElements(*this, nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        itempoolgraveprepare::PrepareEleGraveData(*this, pWnd, ids[i], style, firstKnife, secondKnife, nDirection,
                                                  pUnprepared);
    return static_cast<int>(ids.GetSize());
}

int CItemPool::PrepareChapterGraveData(CWnd* pWnd, int nBorderID, tagGRAVEKNIFESTYLE& style,
                                       tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, int nDirection,
                                       int nPage, double dExtraDepth, CWordArray* pUnprepared)
{
    using namespace itempoolgraveprepare;
    m_GraveManager.ClearAll();
    m_GraveManager.ClearLeftOutParts();
    CWordArray ids;
    PageElements(*this, nPage, ids);
    // Either side differing by GEO_EPS or more makes the material a different size from the
    // border. This decides below whether the border is engraved like the other elements or taken
    // as the plate.
    const bool bMaterialDiffers = std::fabs(m_BorderPara.dMaterialWidth - m_BorderPara.dWidth) >= GEO_EPS ||
                                  std::fabs(m_BorderPara.dMaterialHeight - m_BorderPara.dHeight) >= GEO_EPS;
    bool bBorderOnPage = false;
    // all gathers what is engraved in the ordinary modes, plate what the plate modes work on. A
    // ring can be in both.
    CRingArray all, plate;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        GetRealPureGraphRing(rings, ids[i]);
        if (ids[i] != nBorderID) {
            all.Add(rings);
            continue;
        }
        bBorderOnPage = true;
        SplitPlateRings(rings, all, plate, bMaterialDiffers, style.female);
    }
    // Every record is filed under the border: without it on the page the
    // plate would belong to no element and never be output.
    if (!bBorderOnPage) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            NoteUnprepared(pUnprepared, ids[i]);
        return static_cast<int>(ids.GetSize());
    }
    // Must come before ApplyPlateMode, which overwrites female. With a different material size the
    // border went to all and plate is still empty, so plate now holds the material's outline
    // alone.
    if (style.female == 0 && bMaterialDiffers) {
        AddMaterialRings(plate, m_BorderPara);
        all.Add(plate);
    }
    // Changes the caller's style as well as picking the rings. The direction and extra depth
    // handed to PrepareGraveData below are the ones it leaves behind.
    CRingArray& rings = ApplyPlateMode(style, nDirection, dExtraDepth) ? plate : all;
    if (rings.GetRingNumbers() > 0 && m_GraveManager.PrepareGraveData(pWnd, rings, nBorderID, style, firstKnife,
                                                                      secondKnife, nDirection, dExtraDepth, 1) == 0)
        NoteUnprepared(pUnprepared, nBorderID);
    return static_cast<int>(ids.GetSize());
}

// Merges the rings of the whole page into one job, filed under the page's first element. An empty
// page returns 0, with the old records already cleared.
int CItemPool::PrepareSwapAllGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, CDRect& rect, int nPage)
{
    m_GraveManager.ClearAll();
    CWordArray ids;
    itempoolgraveprepare::PageElements(*this, nPage, ids);
    if (ids.GetSize() == 0)
        return 0;
    CRingArray rings;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        GetRealPureGraphRing(rings, ids[i]);
    m_GraveManager.PrepareLaserSwapData(pWnd, rings, ids[0], style, rect);
    return static_cast<int>(ids.GetSize());
}

// Makes one continuous path for the page: the closed rings are joined first, then each open run is
// added as a detour. The result is a single record under the page's first element.
int CItemPool::PrepareLineSplitData(CWnd* pWnd, int nPage, CDPoint point)
{
    using namespace itempoolgraveprepare;
    m_GraveManager.ClearAll();
    CWordArray ids;
    PageElements(*this, nPage, ids);
    if (ids.GetSize() == 0)
        return 0;
    CRingArray closed, open;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        GetRealPureGraphRing(rings, ids[i]);
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            // Empty rings are dropped here because IsRingClosed reads the last figure.
            if (rings.GetRingFigureNumber(r) > 0)
                AddRingOf(IsRingClosed(rings, r) ? closed : open, rings, r);
        }
    }
    CArray<CDPoint, CDPoint> path;
    path.SetSize(0, 1024);
    GetLineSplitRingArray(pWnd, path, closed, point, PREP_SPLIT_TOLERANCE);
    CFigureArray run;
    // Runs are spliced one after another into the growing path, so a later run may branch off an
    // earlier run's detour.
    for (int r = 0; r < open.GetRingNumbers(); ++r) {
        open.GetRing(run, r);
        SpliceOpenPath(path, run);
    }
    if (path.GetSize() == 0)
        return static_cast<int>(ids.GetSize());

    // Style and knife start out with their fields zeroed, and just the mode and the kind are then
    // set.
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.mainMode = PREP_SPLIT_MODE;
    style.kind = 1;
    tagGRAVEKNIFEPARA knife = tagGRAVEKNIFEPARA();
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    m_GraveManager.InitSetGraveData(pData, style, 0.0);
    pData->nKnife = m_GraveManager.AddKnife(knife);
    pData->PathPoints.SetSize(0, path.GetSize() + 2);
    // The path lies at height 0 throughout.
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        pData->PathPoints.Add(C3DDPoint(path[i].x, path[i].y, 0.0));
    EndGravePath(pData->PathPoints, pData->PathCounts, 0);
    // Gives each path that EndGravePath has counted a region number, so that the two lists stay
    // the same length.
    for (INT_PTR i = 0; i < pData->PathCounts.GetSize(); ++i)
        pData->RegionNumbers.Add(1);
    // The manager takes over the record, so it is not deleted here.
    m_GraveManager.AddAnGraveData(ids[0], pData);
    return static_cast<int>(ids.GetSize());
}
