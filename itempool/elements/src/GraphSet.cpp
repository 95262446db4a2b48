/*
 * Stores drawn shapes as indexed records, each tied to a shared attribute, a bounding rectangle
 * and a ring set held by raw pointer. The shape builders work out an extent and, for a stroked
 * line, a boundary outline; the outline becomes a separate companion graph and the shape itself
 * turns into a guide. Relations keyed by page, companion and graph index lead from one record to
 * another, and removal follows them to take companions and fitted texts along. Ring sets must be
 * deleted before the records or page lists that lead to them are dropped.
 */
#include <itempool/GraphSet.h>

#include "ItemPoolRes.h"

#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/StrokeOutline.h>

#include <classlib/MessageBox.h>
#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <cmath>
#include <new>

namespace graphset {

tagELEATTRIBUTE AttrOrZero(const tagELEATTRIBUTE* pAttr)
{
    // Working on a copy lets a null attribute and an explicit all-zero one take the same path in
    // the callers.
    tagELEATTRIBUTE attr = {};
    if (pAttr != nullptr)
        attr = *pAttr;
    return attr;
}

bool IsStroked(double dWidth)
{
    // Zero, negative and tiny widths up to GEO_EPS all count as no stroke, so such a shape gets no
    // companion.
    return dWidth > GEO_EPS;
}

// A companion that memory could not hold, unlike a graph that needs none.
const int kNoMemory = -2;

void ReportAllocFailure()
{
    AfxMessageBox(IDS_POOL_ALLOC_FAIL, MB_OK);
}

} // namespace graphset

CGraphSet::CGraphSet(CItemPool* pOwner)
    : CBaseSet(pOwner), m_pBatchDC(nullptr), m_pBatchOutput(nullptr), m_BatchColour(0), m_bBatchPending(0)
{
    // Until BeginBatch sets the batch pointers, no real device matches them, so Batches stays
    // false and drawing goes out at once.
    m_ParentRelation.Initialize(128);
    m_OldIDRelation.Initialize(128);
    m_WordRelation.Initialize(128);
}

CGraphSet::~CGraphSet()
{
    // The records hold their ring sets by raw pointer, so these are deleted here, while the page
    // relation used to find them still exists.
    ClearRingArray();
}

int CGraphSet::GetSetType()
{
    return SETTYPE_GRAPH;
}

int CGraphSet::IsGraph(int nIndex)
{
    // RemoveOnlyGraph writes -1 into the index of a record it takes out, so a slot counts as a
    // graph just when its stored index equals its position.
    if (nIndex < 0 || nIndex >= m_GraphCollect.GetSizes())
        return 0;
    return m_GraphCollect[nIndex].nIndex == nIndex ? 1 : 0;
}

// The record with its rectangle and an empty ring set; false when memory ran
// out, with nothing kept.
bool CGraphSet::FillRecord(tagGRAPH& graph, int nIndex, int nPage, int nKind, CDRect& rect, int nAttr,
                           int nCompanion, int nFlags, int nCount)
{
    // Resetting the whole record first leaves no cache flag or pointer from an earlier use. The
    // attribute is tested before a rectangle is taken, so that this early failure has nothing to
    // give back.
    graph = tagGRAPH();
    graph.nIndex = nIndex;
    graph.nCompanion = nCompanion;
    graph.nKind = nKind;
    graph.nPage = nPage;
    graph.nCount = nCount;
    graph.nAttribute = nAttr;
    graph.nFlags = nFlags;
    if (nAttr < 0)
        return false;
    graph.nRect = m_RectCollect.Add(rect);
    if (graph.nRect < 0)
        return false;
    graph.pRings = new (std::nothrow) CRingArray;
    if (graph.pRings != nullptr)
        return true;
    graphset::ReportAllocFailure();
    // The rectangle is the one thing taken by now that belongs to this record alone. The attribute
    // may be shared with other graphs and is left in its collection.
    m_RectCollect.RemoveAt(graph.nRect);
    return false;
}

void CGraphSet::ReleaseRecord(tagGRAPH& graph)
{
    // Undoes FillRecord for a record that did not get into the collection. It touches neither page
    // list nor companion, so a caller that made a companion has to remove it itself.
    delete graph.pRings;
    graph.pRings = nullptr;
    m_RectCollect.RemoveAt(graph.nRect);
}

// Common steps of the shape builders: the record with its attribute, rings to
// be filled by the caller, the page pair and the companion pair. -1 when
// memory ran out.
int CGraphSet::NewGraph(int nPage, int nKind, CDRect& rect, tagELEATTRIBUTE* pAttr, int nCompanion, int nFlags)
{
    // The index is asked for before the record is added and then written into it, so nothing may
    // be added to m_GraphCollect between here and Add.
    const int index = m_GraphCollect.GetNewPos();
    tagGRAPH graph;
    if (!FillRecord(graph, index, nPage, nKind, rect, AddEleAttribute(pAttr), nCompanion, nFlags, 1))
        return -1;
    // After a successful Add the stored record owns the ring set, and the local copy must not
    // release it. On failure the local copy is still the owner.
    if (m_GraphCollect.Add(graph) < 0) {
        ReleaseRecord(graph);
        return -1;
    }
    m_PageRelation.AddAnKey(nPage, index);
    // The key is the companion and the value its owner, which lets RemoveParentGraph find the
    // owner when the companion goes.
    if (nCompanion >= 0)
        m_ParentRelation.AddAnKey(nCompanion, index);
    return index;
}

// Fills the rings of a graph just made (none when nIndex is -1). A graph
// whose ring memory could not hold is taken out again (with its companion):
// -1.
template <class FILL>
int CGraphSet::KeepIfBuilt(int nIndex, FILL fill)
{
    if (nIndex < 0)
        return -1;
    // The pointer is fetched from the stored record, since the builder's local record is gone by
    // now. An empty ring set after the fill is taken as the sign of failure.
    CRingArray* pRings = m_GraphCollect[nIndex].pRings;
    fill(*pRings);
    if (pRings->GetRingNumbers() > 0)
        return nIndex;
    RemoveEle(nIndex);
    return -1;
}

int CGraphSet::FinishShape(int nPage, int nKind, CDRect& rect, tagELEATTRIBUTE* pAttr, CRingArray& companionOutline)
{
    const tagELEATTRIBUTE attr = graphset::AttrOrZero(pAttr);
    int companion = -1;
    // A shape with width 0, or one whose outline came out empty, skips this block and is stored as
    // GRAPHFLAG_PLAIN. With width 2 and a filled outline, the outline is stored as the companion
    // and the shape below gets GRAPHFLAG_GUIDE.
    if (graphset::IsStroked(attr.dLineWidth) && companionOutline.GetRingNumbers() > 0) {
        CDRect outer = companionOutline.GetOutRect();
        // The attribute passed on still carries the line width; the companion flag is what stops
        // MakeRingCompanion from making a further companion for this one.
        companion = AddRingArray(nPage, companionOutline, outer, pAttr, GRAPHFLAG_COMPANION);
        if (companion < 0)
            return -1;
    }
    const int index = NewGraph(nPage, nKind, rect, pAttr, companion, companion >= 0 ? GRAPHFLAG_GUIDE : GRAPHFLAG_PLAIN);
    // The companion was stored first, because the shape's record needs its index, so it has to be
    // taken out again when the shape fails.
    if (index < 0 && companion >= 0)
        RemoveEle(companion);
    return index;
}

int CGraphSet::AddLine(int nPage, CDPoint& start, CDPoint& end, tagELEATTRIBUTE* pAttr)
{
    CDRect rect(start, end);
    // The end points may come in either order, so the rectangle is normalized before it is stored.
    // It spans the path itself; the companion stores the extent of its own outline.
    rect.NormalizeRect();
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryLine(outline, start, end, pAttr);
    const int index = FinishShape(nPage, GRAPH_LINE, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddLine(start, end); });
}

int CGraphSet::AddCutLine(int nPage, CDPoint& start, CDPoint& end, tagELEATTRIBUTE* pAttr)
{
    CDRect rect(start, end);
    rect.NormalizeRect();
    // Going straight to NewGraph bypasses the outline step, so a cut line has no companion
    // whatever width its attribute carries.
    const int index = NewGraph(nPage, GRAPH_LINE, rect, pAttr, -1, GRAPHFLAG_CUTLINE);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddLine(start, end); });
}

int CGraphSet::AddPolyline(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    CDRect rect = GetPolylineExtent(points);
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryPolyline(outline, points, pAttr);
    const int index = FinishShape(nPage, GRAPH_POLYLINE, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddPolyline(points); });
}

int CGraphSet::AddRectangle(int nPage, CDPoint& a, CDPoint& b, double dSlant, tagELEATTRIBUTE* pAttr)
{
    CDRect rect = GetRectExtent(a, b, dSlant);
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryRectangle(outline, a, b, dSlant, pAttr);
    const int index = FinishShape(nPage, GRAPH_RECTANGLE, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddRectangle(a, b, dSlant); });
}

int CGraphSet::AddRdRect(int nPage, CDPoint& a, CDPoint& b, double dRadius, double dSlant, tagELEATTRIBUTE* pAttr,
                         int nRounding)
{
    CDRect rect = GetRectExtent(a, b, dSlant);
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryRdRect(outline, a, b, dRadius, dSlant, pAttr, nRounding);
    // The same geometry call serves both kinds: a nonzero nRounding is stored as GRAPH_ROUNDRECT
    // and zero as GRAPH_INVROUNDRECT.
    const int kind = nRounding != 0 ? GRAPH_ROUNDRECT : GRAPH_INVROUNDRECT;
    const int index = FinishShape(nPage, kind, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddRdRect(a, b, dRadius, dSlant, nRounding); });
}

int CGraphSet::AddEllipse(int nPage, CDPoint& centre, double rx, double ry, double dAngle, tagELEATTRIBUTE* pAttr)
{
    CDRect rect = GetEllipseExtent(centre, rx, ry, dAngle);
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryEllipse(outline, centre, rx, ry, dAngle, pAttr);
    const int index = FinishShape(nPage, GRAPH_ELLIPSE, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddEllipse(centre, rx, ry, dAngle); });
}

int CGraphSet::AddArc(int nPage, CDPoint& centre, double rx, double ry, double dAngle, CDPoint& start, CDPoint& end,
                      int nArcKind, int nDirect, tagELEATTRIBUTE* pAttr)
{
    // With nDirect equal to 0 the two ends are swapped, so that GetArcExtent can be called with
    // one fixed direction argument in both cases.
    CDRect rect = nDirect != 0 ? GetArcExtent(centre, rx, ry, dAngle, start, end, 0)
                               : GetArcExtent(centre, rx, ry, dAngle, end, start, 0);
    CRingArray shape;
    // The rings are built ahead of the record because the kinds other than GRAPH_ARC derive their
    // outline from them, offset by half the width: a width of 3 gives an offset of 1.5. The same
    // rings are later copied into the record.
    shape.AddArc(nArcKind, centre, rx, ry, dAngle, start, end, nDirect);
    CRingArray outline;
    const double width = GetEleAttrLineWidth(pAttr);
    if (graphset::IsStroked(width) && nArcKind == GRAPH_ARC)
        GetBoundaryArc(outline, centre, rx, ry, dAngle, start, end, nArcKind, nDirect, pAttr);
    else if (graphset::IsStroked(width))
        GetRingArrayOffset(outline, shape, width / 2);
    const int index = FinishShape(nPage, nArcKind, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.Add(shape); });
}

int CGraphSet::AddQuickArc(CDRect& rect, int nChoice, int nPage)
{
    CDPoint centre;
    double radius = 0.0;
    CDPoint start;
    CDPoint end;
    const int direct = GetQuickArcPara(rect, nChoice, centre, radius, start, end);
    // An all-zero attribute has no line width, so a quick arc is stored without a companion.
    tagELEATTRIBUTE none = {};
    return AddArc(nPage, centre, radius, radius, 0.0, start, end, GRAPH_ARC, direct, &none);
}

int CGraphSet::AddPolygon(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    CDRect rect = GetPolylineExtent(points);
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryPolygon(outline, points, pAttr);
    const int index = FinishShape(nPage, GRAPH_POLYGON, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddPolygon(points); });
}

// Regular polygons and stars store the vertex extent grown by the full line
// width, so that their stroke stays inside the stored rectangle.
int CGraphSet::AddVertexShape(int nPage, int nKind, CArray<CDPoint, CDPoint>& vertices, tagELEATTRIBUTE* pAttr,
                              CRingArray& outline)
{
    CDRect rect = GetPolylineExtent(vertices);
    const double width = GetEleAttrLineWidth(pAttr);
    if (graphset::IsStroked(width))
        rect.InflateRect(width, width);
    const int index = FinishShape(nPage, nKind, rect, pAttr, outline);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.AddPolygon(vertices); });
}

int CGraphSet::AddRegularPolygon(int nPage, CDPoint& centre, CDPoint& firstVertex, int nSides,
                                 tagELEATTRIBUTE* pAttr)
{
    CArray<CDPoint, CDPoint> vertices;
    // The first vertex is added here and again, up to rounding, by the last turn of the loop,
    // which closes the path. With nSides 4 each turn is about 1.5708 radians and the array ends
    // with 5 points.
    vertices.Add(firstVertex);
    CDPoint v = firstVertex - centre;
    for (int i = 0; i < nSides; ++i) {
        v = v.GetRotate(6.2831853 / nSides);
        vertices.Add(centre + v);
    }
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryRegularPolygon(outline, centre, firstVertex, nSides, pAttr);
    return AddVertexShape(nPage, GRAPH_REGULARPOLYGON, vertices, pAttr, outline);
}

int CGraphSet::AddStar(int nPage, CDPoint& centre, CDPoint& firstVertex, int nPoints, tagELEATTRIBUTE* pAttr,
                       double dInnerRadius)
{
    CArray<CDPoint, CDPoint> vertices;
    vertices.Add(firstVertex);
    CDPoint v = firstVertex - centre;
    const double outer = v.GetLength();
    // The scale turns the outer vector into the inner one: an outer length of 10 and an inner
    // radius of 4 give 0.4. A first vertex lying on the centre would make this a division by zero,
    // so the radius is then used as it is.
    const double innerScale = outer < GEO_EPS ? dInnerRadius : dInnerRadius / outer;
    for (int i = 0; i < nPoints; ++i) {
        v = v.GetRotate(3.14159265 / nPoints);
        // Only the stored point is scaled, while v keeps its full length for the next outer
        // vertex. Five points mean half-steps of about 0.6283 radians and 11 vertices, the last
        // meeting the first.
        vertices.Add(centre + v * innerScale);
        v = v.GetRotate(3.14159265 / nPoints);
        vertices.Add(centre + v);
    }
    CRingArray outline;
    if (graphset::IsStroked(GetEleAttrLineWidth(pAttr)))
        GetBoundaryStar(outline, centre, firstVertex, nPoints, pAttr, dInnerRadius);
    return AddVertexShape(nPage, GRAPH_STAR, vertices, pAttr, outline);
}

int CGraphSet::AddBezier(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    if (points.GetSize() == 0)
        return -1;
    // The width is cleared in the caller's own structure, not in a copy, so the caller sees the
    // change after the call. The curve is then stored with width 0 and without a companion.
    if (pAttr != nullptr && graphset::IsStroked(pAttr->dLineWidth))
        pAttr->dLineWidth = 0.0;
    CRingArray rings;
    rings.AddBezier(points);
    CDRect rect = rings.GetOutRect();
    const int index = NewGraph(nPage, GRAPH_BEZIER, rect, pAttr, -1, GRAPHFLAG_PLAIN);
    return KeepIfBuilt(index, [&](CRingArray& built) { built.Add(rings); });
}

// A companion of a ring set holds the rings offset by half the line width,
// with the owner's colour and no width of its own; a companion never gets one.
// kNoMemory when memory ran out.
int CGraphSet::MakeRingCompanion(int nPage, CRingArray& rings, const tagELEATTRIBUTE& attr, int nFlags,
                                 int& nNewFlags)
{
    // The caller's flags stand unless an outline is really made. When no offset can be built, the
    // result is -1 and the graph stays as plain as it was asked for.
    nNewFlags = nFlags;
    if (!graphset::IsStroked(attr.dLineWidth) || nFlags == GRAPHFLAG_COMPANION)
        return -1;
    CRingArray outline;
    if (!GetRingArrayOffset(outline, rings, attr.dLineWidth / 2))
        return -1;
    tagELEATTRIBUTE companion = {attr.nColorIndex, attr.nSecondWord, 0.0};
    CDRect outer = outline.GetOutRect();
    nNewFlags = GRAPHFLAG_GUIDE;
    // This call comes back through MakeRingRecord to this method. The companion flag ends the
    // recursion at the second level.
    const int index = AddRingArray(nPage, outline, outer, &companion, GRAPHFLAG_COMPANION);
    return index >= 0 ? index : graphset::kNoMemory;
}

// A ring-set record holding a copy of the rings, with its companion made
// first; the record takes index nIndex, or the next free one when nIndex is
// -1. False when memory ran out, with nothing kept.
bool CGraphSet::MakeRingRecord(tagGRAPH& graph, int nIndex, int nPage, CRingArray& rings, CDRect& rect,
                               tagELEATTRIBUTE* pAttr, int nFlags)
{
    tagELEATTRIBUTE attr = graphset::AttrOrZero(pAttr);
    int flags = nFlags;
    const int companion = MakeRingCompanion(nPage, rings, attr, nFlags, flags);
    if (companion == graphset::kNoMemory)
        return false;
    // The free position is asked for only after the companion is stored, since the companion has
    // taken a position of its own. Asked earlier, both would claim the same index.
    const int index = nIndex >= 0 ? nIndex : m_GraphCollect.GetNewPos();
    if (FillRecord(graph, index, nPage, GRAPH_RINGS, rect, AddEleAttribute(&attr), companion, flags,
                   rings.GetRingNumbers())) {
        graph.pRings->Add(rings);
        // The ring count tells whether the whole copy fitted: 5 rings given and 4 held means that
        // memory ran out, and the partial record is released.
        if (graph.pRings->GetRingNumbers() == rings.GetRingNumbers())
            return true;
        ReleaseRecord(graph);
    }
    if (companion >= 0)
        RemoveEle(companion);
    return false;
}

int CGraphSet::AddRingArray(int nPage, CRingArray& rings, CDRect& rect, tagELEATTRIBUTE* pAttr, int nFlags)
{
    tagGRAPH graph;
    if (!MakeRingRecord(graph, -1, nPage, rings, rect, pAttr, nFlags))
        return -1;
    if (m_GraphCollect.Add(graph) < 0) {
        ReleaseRecord(graph);
        // ReleaseRecord does not touch the companion, which is already a stored graph and so has
        // to go through RemoveEle.
        if (graph.nCompanion >= 0)
            RemoveEle(graph.nCompanion);
        return -1;
    }
    m_PageRelation.AddAnKey(nPage, graph.nIndex);
    return graph.nIndex;
}

// The new record is made before the old one goes, so that a graph memory
// cannot hold anew stays as it was (-1).
int CGraphSet::ChangeRingArray(int nPage, int nIndex, CRingArray& rings, CDRect& rect, tagELEATTRIBUTE* pAttr,
                               int nFlags)
{
    tagGRAPH fresh;
    if (!MakeRingRecord(fresh, nIndex, nPage, rings, rect, pAttr, nFlags))
        return -1;
    // The reference is taken after MakeRingRecord, because that call may add a companion to the
    // same collection.
    tagGRAPH& old = m_GraphCollect[nIndex];
    delete old.pRings;
    old.pRings = nullptr;
    ReleaseCache(old);
    m_RectCollect.RemoveAt(old.nRect);
    m_PageRelation.RemoveAnKey(old.nPage, nIndex);
    // The companion's key goes with it, so that no stale pair can later name
    // a graph that reuses the companion's index.
    RemoveParentGraph(old.nCompanion);
    // The slot is overwritten in place, so the graph keeps its index and the texts fitted to that
    // index stay attached. The page key is renewed because nPage may differ from the old page.
    m_GraphCollect[nIndex] = fresh;
    m_PageRelation.AddAnKey(nPage, nIndex);
    return nIndex;
}

int CGraphSet::AddSepareteRing(int nPage, CWordArray& ids, CRingArray& rings, tagELEATTRIBUTE* pAttr, int nFlags)
{
    // The list is emptied first, so the result counts the graphs of this call alone. Each ring
    // becomes a graph with its own rectangle, while equal attributes still share one stored entry.
    ids.RemoveAll();
    CFigureArray figures;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        CRingArray one;
        rings.GetRing(figures, i);
        one.AddNewRing(figures);
        CDRect rect = one.GetOutRect();
        ids.Add(static_cast<WORD>(AddRingArray(nPage, one, rect, pAttr, nFlags)));
    }
    return static_cast<int>(ids.GetSize());
}

int CGraphSet::GetSameEleAttribute(tagELEATTRIBUTE& attr)
{
    for (int i = 0; i < m_AttrCollect.GetSizes(); ++i) {
        const tagELEATTRIBUTE& stored = m_AttrCollect[i];
        // Colour and second word must match exactly, but widths are compared within GEO_EPS, so
        // rounding in a width does not produce a new entry.
        if (stored.nColorIndex == attr.nColorIndex && stored.nSecondWord == attr.nSecondWord &&
            std::fabs(stored.dLineWidth - attr.dLineWidth) < GEO_EPS)
            return i;
    }
    return -1;
}

// A null attribute stands for the all-zero one, which is stored like any other.
int CGraphSet::AddEleAttribute(tagELEATTRIBUTE* pAttr)
{
    tagELEATTRIBUTE attr = graphset::AttrOrZero(pAttr);
    const int same = GetSameEleAttribute(attr);
    // Graphs with equal attributes share one index. A stored attribute must therefore not be
    // changed or removed on behalf of a single graph.
    return same >= 0 ? same : m_AttrCollect.Add(attr);
}

tagELEATTRIBUTE CGraphSet::GetEleAttr(int nIndex)
{
    // A negative index yields the all-zero attribute; any other index must name a stored graph, as
    // it is not checked further.
    if (nIndex < 0)
        return tagELEATTRIBUTE();
    return m_AttrCollect[m_GraphCollect[nIndex].nAttribute];
}

double CGraphSet::GetEleAttrLineWidth(tagELEATTRIBUTE* pAttr)
{
    return pAttr != nullptr ? pAttr->dLineWidth : 0.0;
}

int CGraphSet::RemoveEle(int nIndex)
{
    // The graph goes first and hands back its companion's index, or -1, which RemoveParentGraph
    // ignores. The companion comes through this method too, so texts fitted to it are removed as
    // well.
    RemoveParentGraph(RemoveOnlyGraph(nIndex));
    RemoveRelWord(nIndex);
    return nIndex;
}

int CGraphSet::RemoveOnlyGraph(int nIndex)
{
    if (nIndex < 0)
        return -1;
    tagGRAPH& graph = m_GraphCollect[nIndex];
    delete graph.pRings;
    graph.pRings = nullptr;
    ReleaseCache(graph);
    // The companion's index is saved before the record is taken out, because the caller still
    // needs it to remove that graph.
    const int companion = graph.nCompanion;
    graph.nIndex = -1;
    m_GraphCollect.RemoveAt(nIndex);
    m_RectCollect.RemoveAt(graph.nRect);
    m_PageRelation.RemoveAnKey(graph.nPage, nIndex);
    return companion;
}

int CGraphSet::RemoveParentGraph(int nCompanion)
{
    if (nCompanion < 0)
        return -1;
    CDWordArray owners;
    m_ParentRelation.GetRelativeKeys(nCompanion, owners);
    // Each owner is cut loose from the companion before it goes, so that no record keeps an index
    // that a later graph may reuse.
    for (INT_PTR i = 0; i < owners.GetSize(); ++i)
        m_GraphCollect[static_cast<int>(owners[i])].nCompanion = -1;
    RemoveEle(nCompanion);
    m_ParentRelation.RemoveAnKey(nCompanion);
    return nCompanion;
}

int CGraphSet::FittedTexts(int nIndex, CDWordArray& texts)
{
    texts.RemoveAll();
    return m_WordRelation.GetRelativeKeys(nIndex, texts);
}

CTextSet* CGraphSet::TextSetOfOwner()
{
    return m_pItemPool->GetTextSet();
}

int CGraphSet::RemoveRelWord(int nIndex)
{
    CDWordArray texts;
    // The text indices are collected into a local array first, so the loop does not walk the
    // relation while texts are being removed.
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->RemoveEle(static_cast<int>(texts[i]));
    }
    m_WordRelation.RemoveAnKey(nIndex);
    return nIndex;
}

void CGraphSet::SetGraphType(int nIndex, int nOldType)
{
    int kind = nOldType;
    // Old types 5 to 9 move up by one, so 7 becomes 8, and 10 to 14 all become
    // GRAPH_REGULARPOLYGON. Types below 5 or above 16 keep their number.
    if (nOldType >= 5 && nOldType <= 9)
        kind = nOldType + 1;
    else if (nOldType >= 10 && nOldType <= 14)
        kind = GRAPH_REGULARPOLYGON;
    else if (nOldType == 15)
        kind = GRAPH_RINGS;
    else if (nOldType == 16)
        kind = GRAPH_OLDFORMAT16;
    m_GraphCollect[nIndex].nKind = kind;
}

void CGraphSet::SetIndexRelID(int nOldID, int nIndex)
{
    m_OldIDRelation.AddAnKey(nOldID, nIndex);
}

int CGraphSet::GetIndexRelID(int nOldID)
{
    const int pos = m_OldIDRelation.GetFirstKeyPos(nOldID);
    // Position 0 means that the old id has no entry. If an id was added more than once, the first
    // index found is the answer.
    return pos != 0 ? m_OldIDRelation.GetNextKey(pos) : -1;
}

void CGraphSet::ClearRingArray()
{
    const int highest = m_PageRelation.GetMaxKeyID();
    for (int page = 0; page <= highest; ++page) {
        for (int pos = m_PageRelation.GetFirstKeyPos(page); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
            tagGRAPH& graph = m_GraphCollect[m_PageRelation.GetNextKey(pos)];
            // The records stay in the collection with a null pointer, so a second call, such as
            // the destructor's after ClearMyself, deletes nothing twice.
            delete graph.pRings;
            graph.pRings = nullptr;
        }
    }
}

void CGraphSet::ClearMyself()
{
    // The ring sets go first, while the records and page lists still lead to them; after RemoveAll
    // their pointers would be lost.
    ClearRingArray();
    m_GraphCollect.RemoveAll();
    m_AttrCollect.RemoveAll();
    CBaseSet::ClearMyself();
    m_ParentRelation.Initialize(128);
    m_OldIDRelation.Initialize(128);
    m_WordRelation.Initialize(128);
    m_BitmapBuff.ClearAllBmp();
    // Kept drawings are looked up by graph index, and the indices start afresh after clearing, so
    // an old drawing could otherwise be met under a new graph's index.
    ForgetKeptDrawings();
}

void CGraphSet::ReleaseCache(tagGRAPH& graph)
{
    // The key 1 is the same value as kCacheKey, under which StartCaching marked these cells as
    // taken. An uncached graph has no cells to give back.
    if (graph.bCached)
        m_BitmapBuff.RemoveBuffBmp(1, CRect(graph.nCacheLeft, graph.nCacheTop, graph.nCacheRight, graph.nCacheBottom));
    graph.bCached = 0;
}
