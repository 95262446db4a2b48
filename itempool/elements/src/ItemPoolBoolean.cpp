#include <itempool/ItemPool.h>

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureBuild.h>
#include <geomstore/RingArray.h>

#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <cmath>

// Welding, Boolean operations, trimming and knife cuts. An element without
// any outline (a picture) takes part in none of them: removing it would lose
// it and give nothing in its place. The undo records name the page each
// element is on, so that undo and redo bring it back where it was; the page
// argument of the commands is not needed for that.

namespace itempoolboolean {

enum { OUTLINE_NONE = 0, OUTLINE_CLOSED = 1, OUTLINE_OPEN = 2 };

// The element's pure rings and whether they are closed.
int OutlineOf(CItemPool& pool, int nID, CRingArray& rings)
{
    pool.GetRealPureGraphRing(rings, nID);
    if (rings.GetRingNumbers() == 0)
        return OUTLINE_NONE;
    return rings.IsClose() ? OUTLINE_CLOSED : OUTLINE_OPEN;
}

// Replaces result by its union with rings.
void UniteInto(CRingArray& result, CRingArray& rings)
{
    CCalcPolyRelation relation;
    relation.SetInitPolygon(result, rings);
    relation.PrepareData();
    CRingArray united;
    relation.GetCombineRing(united);
    result.RemoveAll();
    result.Add(united);
}

// Replaces result (A) by A op B: 0 intersection, 1 both differences, 2 A minus B.
void CombineInto(CRingArray& result, CRingArray& rings, int nMode)
{
    CCalcPolyRelation relation;
    relation.SetInitPolygon(result, rings);
    relation.PrepareData();
    CRingArray combined;
    if (nMode == 0) {
        relation.GetIntersectRing(combined);
    } else {
        relation.GetDiffRingAB(combined);
        if (nMode == 1)
            relation.GetDiffRingBA(combined);
    }
    result.RemoveAll();
    result.Add(combined);
}

// The caller's trimming ring or knife as rings of lines and Beziers only;
// 1 when that gives closed rings.
int ClosedPureRings(CRingArray& out, CRingArray& source)
{
    CFigureArray figures;
    for (int r = 0; r < source.GetRingNumbers(); ++r) {
        source.GetRing(figures, r);
        out.AddNewPureRing(figures);
    }
    return out.GetRingNumbers() > 0 && out.IsClose();
}

// The listed elements with an outline: those a knife cuts.
int CountOutlined(CItemPool& pool, const CWordArray& ids)
{
    int count = 0;
    CRingArray rings;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        rings.RemoveAll();
        if (OutlineOf(pool, ids[i], rings) != OUTLINE_NONE)
            ++count;
    }
    return count;
}

// The selection with groups expanded. A block a text flows on into is left
// out: it holds part of a chain that its first block's element owns, and
// taking it away alone would leave that chain naming a block that is gone.
void SelectionOwningChains(CItemPool& pool, CWordArray& ids)
{
    CWordArray selected;
    pool.GetRealSelEleArray(selected);
    ids.RemoveAll();
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        if (pool.ChainOwner(selected[i]) == selected[i])
            ids.Add(selected[i]);
    }
}

// The same, and the selection itself is emptied.
void TakeSelection(CItemPool& pool, CWordArray& ids)
{
    SelectionOwningChains(pool, ids);
    pool.ClearSelElements();
}

// The two pieces of a closed element cut by a closed knife: outside the
// knife, then inside it.
void CutClosed(CRingArray& first, CRingArray& second, CRingArray& knife, CRingArray& rings)
{
    CCalcPolyRelation relation;
    relation.SetInitPolygon(knife, rings);
    relation.PrepareData();
    relation.GetDiffRingBA(first);
    relation.GetIntersectRing(second);
}

// The two pieces of open paths cut by a closed knife: inside, then outside.
void CutOpen(CRingArray& first, CRingArray& second, CRingArray& knife, CRingArray& rings)
{
    CCalcPolyRelation relation;
    relation.SetCloseStatus(0);
    relation.SetInitPolygon(rings, knife);
    relation.PrepareData();
    // Flag 0 gives the pieces inside the rings, any other flag those outside.
    relation.GetUncloseClipRing(first, 0);
    relation.GetUncloseClipRing(second, 1);
}

// The two pieces of open paths on either side of the line through p1 and p2:
// the paths are turned so that the line runs along x, clipped to the bands
// above and below it and turned back.
void CutOpenByLine(CRingArray& first, CRingArray& second, CRingArray& rings, CDPoint& p1, CDPoint& p2)
{
    const double angle = (p2 - p1).GetAngle();
    // A turn within [0, 2pi) so that quarter turns are exact.
    const double back = angle > GEO_EPS ? 2.0 * std::acos(-1.0) - angle : 0.0;
    rings.Rotate(back);
    const double y = p1.GetRotate(back).y;
    const CDRect bounds = rings.GetOutRect();
    // A margin keeps the paths off the bands' other edges.
    CDRect above(bounds.left - 1.0, bounds.top - 1.0, bounds.right + 1.0, y);
    CDRect below(bounds.left - 1.0, y, bounds.right + 1.0, bounds.bottom + 1.0);
    rings.CutUnCloseRing(first, above);
    rings.CutUnCloseRing(second, below);
    first.Rotate(angle);
    second.Rotate(angle);
}

} // namespace itempoolboolean

void CItemPool::CombineSelEles(int)
{
    CWordArray ids;
    itempoolboolean::TakeSelection(*this, ids);
    if (ids.GetSize() == 0)
        return;
    const int resultPage = m_EleCollect[ids[ids.GetSize() - 1]].nPage;
    CRingArray result;
    int taken = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        if (itempoolboolean::OutlineOf(*this, ids[i], rings) != itempoolboolean::OUTLINE_CLOSED)
            continue;
        if (taken++ == 0)
            result.Add(rings);
        else
            itempoolboolean::UniteInto(result, rings);
        RecordRemoval(ids[i]);
    }
    if (taken > 0)
        AddResultGraph(result, resultPage, 0);
}

// Only the first two entries are combined, and only when both are closed;
// anything else leaves every element as it is.
void CItemPool::CombEles(int, int nMode)
{
    CWordArray ids;
    itempoolboolean::TakeSelection(*this, ids);
    if (ids.GetSize() < 2)
        return;
    CRingArray result;
    CRingArray second;
    if (itempoolboolean::OutlineOf(*this, ids[0], result) != itempoolboolean::OUTLINE_CLOSED ||
        itempoolboolean::OutlineOf(*this, ids[1], second) != itempoolboolean::OUTLINE_CLOSED)
        return;
    const int resultPage = m_EleCollect[ids[1]].nPage;
    itempoolboolean::CombineInto(result, second, nMode);
    RecordRemoval(ids[0]);
    RecordRemoval(ids[1]);
    AddResultGraph(result, resultPage, 0);
}

void CItemPool::SplitSlctEle(int, CRingArray& ring)
{
    CWordArray ids;
    itempoolboolean::TakeSelection(*this, ids);
    CRingArray trim;
    if (!itempoolboolean::ClosedPureRings(trim, ring))
        return;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        if (itempoolboolean::OutlineOf(*this, ids[i], rings) != itempoolboolean::OUTLINE_CLOSED)
            continue;
        CCalcPolyRelation relation;
        relation.SetInitPolygon(trim, rings);
        relation.PrepareData();
        CRingArray kept;
        relation.GetIntersectRing(kept);
        const int page = m_EleCollect[ids[i]].nPage;
        RecordRemoval(ids[i]);
        AddResultGraph(kept, page, 0);
    }
}

// The pieces are added (empty ones too) and the element is removed.
void CItemPool::ReplaceByPieces(int nID, CRingArray& first, CRingArray& second)
{
    const int page = m_EleCollect[nID].nPage;
    AddResultGraph(first, page, 0);
    AddResultGraph(second, page, 0);
    RecordRemoval(nID);
}

// Every selected element with an outline is cut into the two pieces that
// cut(first, second, rings, closed) makes of its rings.
template <class CUT>
void CItemPool::CutEachSelected(CUT cut)
{
    CWordArray ids;
    itempoolboolean::SelectionOwningChains(*this, ids);
    // Both pieces are in before their element goes: one id more than the
    // elements cut is taken at once. A cut that cannot be made whole is not begun.
    const int cutCount = itempoolboolean::CountOutlined(*this, ids);
    if (cutCount > 0 && !ReserveEleIDs(cutCount + 1))
        return;
    ClearSelElements();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        const int outline = itempoolboolean::OutlineOf(*this, ids[i], rings);
        if (outline == itempoolboolean::OUTLINE_NONE)
            continue;
        CRingArray first;
        CRingArray second;
        cut(first, second, rings, outline == itempoolboolean::OUTLINE_CLOSED);
        ReplaceByPieces(ids[i], first, second);
    }
}

int CItemPool::CutSelByRing(int, CRingArray& knife)
{
    CRingArray pure;
    if (!itempoolboolean::ClosedPureRings(pure, knife)) {
        ClearSelElements();
        return 1;
    }
    CutEachSelected([&](CRingArray& first, CRingArray& second, CRingArray& rings, bool closed) {
        if (closed)
            itempoolboolean::CutClosed(first, second, pure, rings);
        else
            itempoolboolean::CutOpen(first, second, pure, rings);
    });
    return 1;
}

int CItemPool::CutSelByLine(int, CDPoint& p1, CDPoint& p2)
{
    CutEachSelected([&](CRingArray& first, CRingArray& second, CRingArray& rings, bool closed) {
        if (!closed) {
            itempoolboolean::CutOpenByLine(first, second, rings, p1, p2);
            return;
        }
        CDRect bounds = rings.GetOutRect();
        CRingArray knife;
        GetSuitableBorder(knife, bounds, p1, p2);
        itempoolboolean::CutClosed(first, second, knife, rings);
    });
    return 1;
}

int CItemPool::CutSelByRect(int nPage, CDPoint& p1, CDPoint& p2, double dSlant)
{
    CFigureArray sides;
    GetSlantRect(sides, p1, p2, dSlant);
    CRingArray knife;
    knife.AddNewRing(sides);
    return CutSelByRing(nPage, knife);
}

int CItemPool::CutSelByEllipse(int nPage, CDPoint& centre, double rx, double ry, double dAngle)
{
    // The focus lies on the longer axis, which is the y axis when ry is the larger radius.
    const double quarterTurn = std::acos(0.0);
    const CDPoint focus = rx >= ry ? GetFocusPoint(centre, rx, ry, dAngle)
                                   : GetFocusPoint(centre, ry, rx, dAngle + quarterTurn);
    CDPoint start = centre + CDPoint(rx, 0.0).GetRotate(dAngle);
    CDPoint end = centre + CDPoint(-rx, 0.0).GetRotate(dAngle);
    CFigureArray halves;
    halves.Add(MakeArcFigure(start, centre, focus, end, 1));
    halves.Add(MakeArcFigure(end, centre, focus, start, 1));
    CRingArray knife;
    knife.AddNewRing(halves);
    return CutSelByRing(nPage, knife);
}
