/*
 * Measures, hit-tests, snaps, moves, stretches, recolours and copies graphs that a CGraphSet
 * already holds. A graph record owns its rings and points by index to a rectangle, an attribute
 * and, for a stroked graph, a companion graph that holds the stroke outline; texts laid along the
 * graph are found through FittedTexts. Edits such as MoveEle and StretchEle therefore change the
 * rings first, then the stored rectangle and the cache, then the companion and the fitted texts,
 * so that all of them keep agreeing. New graphs made here become elements of the item pool through
 * RegisterAdded or CopyEleToDest.
 */
#include <itempool/GraphSet.h>

#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/TextOverlap.h>

#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <cmath>

namespace graphsetops {

// A graph without rings is never hit.
const double kNoDistance = 10000.0;

// Together with PieceOf this maps the two layouts of one curve piece: ptStart, ptInner1, ptInner2,
// ptEnd become p0, p1, p2, p3. The inner points keep their order, so a piece turned into a figure
// and back has the same points, type and direction.
tagFIGURE FigureOf(const tagBASEELEMENT& piece)
{
    tagFIGURE figure;
    figure.nType = static_cast<short>(piece.nType);
    figure.p0 = piece.ptStart;
    figure.p1 = piece.ptInner1;
    figure.p2 = piece.ptInner2;
    figure.p3 = piece.ptEnd;
    figure.nDirect = piece.nDirect;
    return figure;
}

tagBASEELEMENT PieceOf(const tagFIGURE& figure)
{
    tagBASEELEMENT piece = {};
    piece.nType = figure.nType;
    piece.ptStart = figure.p0;
    piece.ptEnd = figure.p3;
    piece.ptInner1 = figure.p1;
    piece.ptInner2 = figure.p2;
    piece.nDirect = figure.nDirect;
    return piece;
}

// One axis of a point snaps to a candidate's coordinate when it is strictly
// within the tolerance and has not been placed yet.
void TrySnap(CDPoint& p, const CDPoint& candidate, double dTolerance, int& nDone)
{
    // The first candidate that fits keeps the axis, even if a later one is nearer. With tolerance
    // 5 and p.x = 10, candidates at 13 and then 11 leave p.x at 13, because the bit in nDone shuts
    // out the second. The axes are tested apart, so x and y may come from different candidates.
    if (!(nDone & SNAPPED_X) && std::fabs(p.x - candidate.x) < dTolerance) {
        p.x = candidate.x;
        nDone |= SNAPPED_X;
    }
    if (!(nDone & SNAPPED_Y) && std::fabs(p.y - candidate.y) < dTolerance) {
        p.y = candidate.y;
        nDone |= SNAPPED_Y;
    }
}

// A Bezier does not count as a curve here: when this is true SnapToFigure takes p1 for the centre
// and GetPureEle converts the figure to Beziers, and neither applies to a piece that is a Bezier
// already.
bool IsCurve(const tagFIGURE& figure)
{
    return figure.nType == FIGURE_ELLIPSE || figure.nType == FIGURE_ARC;
}

} // namespace graphsetops

CDRect CGraphSet::GetEleRectOut(int nIndex)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    // This is a copy, so the unions below widen only the result and leave the stored rectangle of
    // the path as it was.
    CDRect rect = m_RectCollect[graph.nRect];
    if (graph.nCompanion >= 0)
        rect |= m_RectCollect[m_GraphCollect[graph.nCompanion].nRect];
    // Texts laid along the graph stand beside its path.
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            rect |= pTexts->GetEleRealRectOut(static_cast<int>(texts[i]));
    }
    return rect;
}

int CGraphSet::IsPointOnIt(CDPoint point, double dTolerance, int nIndex)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    // A companion is not hit by itself; a hit has to come from the graph it belongs to.
    if (graph.nFlags == GRAPHFLAG_COMPANION)
        return 0;
    // The cheap rectangle test spares the walk over all figures for points that lie elsewhere.
    if (!m_RectCollect[graph.nRect].PtInRect(point))
        return 0;
    int piece = 0;
    // The comparison is strict: a point at exactly dTolerance misses, and so does any point when
    // dTolerance is 0.
    return GetMinGraphPtDist(point, nIndex, piece) < dTolerance ? 1 : 0;
}

// Without rings nPiece is left as the caller set it, so it needs a value before the call, as
// IsPointOnIt gives it.
double CGraphSet::GetMinGraphPtDist(CDPoint p, int nIndex, int& nPiece)
{
    const CRingArray* pRings = m_GraphCollect[nIndex].pRings;
    if (pRings == nullptr || pRings->GetRingNumbers() == 0)
        return graphsetops::kNoDistance;
    return pRings->GetMinGraphPtDist(p, nPiece);
}

// A type outside the four listed gives the same large distance as a graph without rings, so it
// stays out of reach of any tolerance up to 10000.
double CGraphSet::GetDistPtEle(CDPoint& p, tagBASEELEMENT& piece)
{
    tagFIGURE figure = graphsetops::FigureOf(piece);
    switch (figure.nType) {
    case FIGURE_LINE:
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
    case FIGURE_BEZIER:
        return GetDistToFigure(p, figure);
    default:
        return graphsetops::kNoDistance;
    }
}

// The order of the tests is the order of preference: ends, middle, centre, then the ends of the
// axes. An axis placed by an earlier test is not moved by a later one. nDone carries over from
// call to call, so the caller must clear it before the first figure.
int CGraphSet::SnapToFigure(CDPoint& p, const tagFIGURE& figure, double dTolerance, DWORD dwModes, int& nDone)
{
    if (dwModes & SNAP_ENDS) {
        graphsetops::TrySnap(p, figure.p0, dTolerance, nDone);
        graphsetops::TrySnap(p, figure.p3, dTolerance, nDone);
    }
    // The middle is taken from a copy, so the caller's const figure cannot change.
    tagFIGURE copy = figure;
    if (dwModes & SNAP_MIDDLES)
        graphsetops::TrySnap(p, GetMiddlePoint(copy), dTolerance, nDone);
    if (!graphsetops::IsCurve(figure))
        return nDone;
    if (dwModes & SNAP_CENTRES)
        graphsetops::TrySnap(p, figure.p1, dTolerance, nDone);
    if (dwModes & SNAP_AXES) {
        const tagELLIPSEOF e = EllipseOf(figure);
        CDPoint ends[4];
        GetEllipseBorderPoint(ends, e.centre, e.ra, e.rb, e.theta);
        for (const CDPoint& end : ends)
            graphsetops::TrySnap(p, end, dTolerance, nDone);
    }
    return nDone;
}

// Figures are tried ring by ring in stored order, and both loops stop once nDone is 3, when there
// is nothing left to place. Graphs of the two excluded kinds, or without rings, return nDone as it
// came in, so hints found earlier on other graphs are kept.
int CGraphSet::GetNearHintPoint(CDPoint& p, int nIndex, double dTolerance, DWORD dwModes, int& nDone)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.nKind == GRAPH_RINGS || graph.nKind == GRAPH_OLDFORMAT16 || graph.pRings == nullptr)
        return nDone;
    const CRingArray& rings = *graph.pRings;
    for (int r = 0; r < rings.GetRingNumbers() && nDone != 3; ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r) && nDone != 3; ++f)
            SnapToFigure(p, rings.GetFigure(r, f), dTolerance, dwModes, nDone);
    }
    return nDone;
}

// Rings are added to what the array already holds, so one array can gather several graphs.
// GetGraphFigure instead empties its output first and gives only ring 0.
void CGraphSet::GetGraphRing(CRingArray& rings, int nIndex)
{
    CRingArray* pRings = m_GraphCollect[nIndex].pRings;
    if (pRings != nullptr)
        rings.Add(*pRings);
}

void CGraphSet::GetGraphFigure(CFigureArray& figures, int nIndex, double)
{
    figures.RemoveAll();
    const CRingArray* pRings = m_GraphCollect[nIndex].pRings;
    if (pRings != nullptr && pRings->GetRingNumbers() > 0)
        pRings->GetRing(figures, 0);
}

// Ellipses and arcs are appended as Beziers, while lines and Beziers go in unchanged. The result
// then holds no ellipse or arc, which is what the pure ring methods build on. Nothing is cleared
// here, so calls for the pieces of one ring add up to that ring.
void CGraphSet::GetPureEle(CFigureArray& figures, tagBASEELEMENT piece)
{
    const tagFIGURE figure = graphsetops::FigureOf(piece);
    if (graphsetops::IsCurve(figure))
        AppendEllipseAsBeziers(figures, figure);
    else
        figures.Add(figure);
}

// Only a full ellipse is rebuilt from its centre, radii and angle; an arc stays a single arc
// figure, unlike in GetPureEle. The figures are appended to the array.
void CGraphSet::GetEle(CFigureArray& figures, tagBASEELEMENT piece)
{
    if (piece.nType != FIGURE_ELLIPSE) {
        figures.Add(graphsetops::FigureOf(piece));
        return;
    }
    CDPoint centre;
    double rx = 0.0, ry = 0.0, angle = 0.0;
    GetEllipseParas(piece, centre, rx, ry, angle);
    GetEllipseFigure(figures, centre, rx, ry, angle);
}

void CGraphSet::GetEle(tagFIGURE& figure, tagBASEELEMENT piece)
{
    figure = graphsetops::FigureOf(piece);
}

// The output is emptied even when the graph has no rings, so figures of an earlier ring cannot be
// taken for this one. nRing must be a valid ring number, as it is not checked here.
void CGraphSet::GetPureRingFigure(CFigureArray& figures, int nIndex, int nRing)
{
    figures.RemoveAll();
    const CRingArray* pRings = m_GraphCollect[nIndex].pRings;
    if (pRings == nullptr)
        return;
    for (int f = 0; f < pRings->GetRingFigureNumber(nRing); ++f)
        GetPureEle(figures, graphsetops::PieceOf(pRings->GetFigure(nRing, f)));
}

// Ring value 0 stands for the graph's own colour, but only while the rings hold at most one
// distinct value. With colour 5, rings 0, 0 come out as 5, 5, whereas rings 0, 2 come out as 0, 2.
// The rings are appended to the caller's array.
void CGraphSet::GetPureGraphRing(CRingArray& rings, int nIndex)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr)
        return;
    CWordArray values;
    const bool oneValue = graph.pRings->GetAttrTypeArray(values) <= 1;
    const int colour = m_AttrCollect[graph.nAttribute].nColorIndex;
    CFigureArray figures;
    for (int r = 0; r < graph.pRings->GetRingNumbers(); ++r) {
        GetPureRingFigure(figures, nIndex, r);
        // A ring without figures is skipped, so ring numbers in the output can differ from r. That
        // is why the attribute goes to the last ring added and not to ring r.
        if (figures.GetSizes() == 0)
            continue;
        rings.AddNewRing(figures);
        const int attr = graph.pRings->GetRingAttr(r);
        rings.SetRingAttr(rings.GetRingNumbers() - 1, oneValue && attr == 0 ? colour : attr);
    }
}

// Gives the outline that is seen, by precedence: the fitted texts if there are any, in which case
// the path itself is left out, then the companion with its stroke, and otherwise the graph's own
// rings. The recursion goes to the companion so that the same choice is made for it.
void CGraphSet::GetRealPureGraphRing(CRingArray& rings, int nIndex)
{
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->GetRealPureGraphRing(rings, static_cast<int>(texts[i]));
        return;
    }
    const int companion = m_GraphCollect[nIndex].nCompanion;
    if (companion >= 0)
        GetRealPureGraphRing(rings, companion);
    else
        GetPureGraphRing(rings, nIndex);
}

// The leading :: here and in the two methods below picks the free function; without it the name
// would find the class's own members first and hide the one that takes a figure.
void CGraphSet::GetBezierParas(tagBASEELEMENT& piece, CDPoint* pPoints)
{
    ::GetBezierParas(graphsetops::FigureOf(piece), pPoints);
}

void CGraphSet::GetBezierParas(tagBASEELEMENT& piece, CArray<CDPoint, CDPoint>& points)
{
    ::GetBezierParas(graphsetops::FigureOf(piece), points);
}

void CGraphSet::GetEllipseParas(tagBASEELEMENT& piece, CDPoint& centre, double& rx, double& ry, double& dAngle)
{
    tagFIGURE figure = graphsetops::FigureOf(piece);
    ::GetEllipseParas(figure, centre, rx, ry, dAngle);
}

void CGraphSet::MoveEle(int nIndex, CDPoint offset)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr)
        return;
    CDRect& rect = m_RectCollect[graph.nRect];
    if (graph.nFlags == GRAPHFLAG_CUTLINE) {
        // A cut line moves only across its own direction; its rectangle follows the line.
        graph.pRings->MoveGraph(offset.x, offset.y, 1);
        rect = graph.pRings->GetOutRect();
        rect.NormalizeRect();
    } else {
        graph.pRings->MoveGraph(offset.x, offset.y, 0);
        // A plain shift changes neither width nor height, so the stored rectangle is shifted too
        // and need not be measured again from the rings.
        rect.OffsetRect(offset.x, offset.y);
    }
    ReleaseCache(graph);
    // The companion has its own rings and rectangle, so the stroke would stay behind without this
    // call. A move leaves its shape valid, so it is moved and not remade as after a stretch.
    if (graph.nCompanion >= 0)
        MoveEle(graph.nCompanion, offset);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->MoveEle(static_cast<int>(texts[i]), offset);
    }
}

// The outline of a stroked graph is made again from its line width, as
// reading the document makes it: the old outline stretched along would
// stretch the stroke, which the width the file keeps does not. When memory
// runs out the old outline stays.
void CGraphSet::RemakeCompanion(int nIndex)
{
    // The record is copied by value because MakeRingCompanion may add a graph to the same
    // collection, after which a reference into it might no longer be valid.
    const tagGRAPH graph = m_GraphCollect[nIndex];
    if (graph.nCompanion < 0)
        return;
    const tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    int flags = graph.nFlags;
    const int made = MakeRingCompanion(graph.nPage, *graph.pRings, attr, graph.nFlags, flags);
    // The new outline is made before the old one is removed, so a failure here still leaves the
    // graph with a companion.
    if (made < 0)
        return;
    RemoveParentGraph(graph.nCompanion);
    m_GraphCollect[nIndex].nCompanion = made;
    m_ParentRelation.AddAnKey(made, nIndex);
}

// A cut line is left alone, its texts included. The rectangle is measured again from the rings and
// normalized, because a negative scale mirrors the graph and would otherwise swap its edges.
void CGraphSet::StretchEle(int nIndex, CDPoint base, double sx, double sy)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr || graph.nFlags == GRAPHFLAG_CUTLINE)
        return;
    graph.pRings->Stretch(base, sx, sy);
    CDRect& rect = m_RectCollect[graph.nRect];
    rect = graph.pRings->GetOutRect();
    rect.NormalizeRect();
    ReleaseCache(graph);
    RemakeCompanion(nIndex);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->StretchEle(static_cast<int>(texts[i]), base, sx, sy);
    }
}

// An axis along which the source rectangle has no extent (a horizontal or
// vertical line) keeps its scale instead of dividing by zero.
void CGraphSet::StretchEle(int nIndex, CDRect& from, CDRect& to, int nMode)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr || graph.nFlags == GRAPHFLAG_CUTLINE)
        return;
    const double fromWidth = from.right - from.left;
    const double fromHeight = from.bottom - from.top;
    // For a horizontal line from (0,0) to (10,0) and a target from (5,5) to (25,5), sx is 20 / 10
    // = 2 and sy stays 1. The rings are stretched about the source corner (0,0) and then shifted
    // by (5,5), which puts the line on the target.
    const double sx = std::fabs(fromWidth) < GEO_EPS ? 1.0 : (to.right - to.left) / fromWidth;
    const double sy = std::fabs(fromHeight) < GEO_EPS ? 1.0 : (to.bottom - to.top) / fromHeight;
    const CDPoint fromCorner(from.left, from.top);
    graph.pRings->Stretch(fromCorner, sx, sy);
    graph.pRings->MoveGraph(to.left - from.left, to.top - from.top, 0);
    CDRect& rect = m_RectCollect[graph.nRect];
    // The stored rectangle is taken from the target, not measured from the rings. It is normalized
    // because a target dragged past the opposite edge has its edges swapped.
    rect = to;
    rect.NormalizeRect();
    ReleaseCache(graph);
    RemakeCompanion(nIndex);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->StretchEle(static_cast<int>(texts[i]), from, to, 1);
    }
}

int CGraphSet::Trans2DimSelected(int nIndex, CMatric* pMatrix)
{
    const tagGRAPH graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr || graph.nFlags == GRAPHFLAG_CUTLINE)
        return nIndex;
    CRingArray rings;
    // The rings are taken in pure form, so the transformation meets lines and Beziers only, with
    // no ellipse or arc whose centre and radii would have to survive it. The result replaces the
    // graph's content under the same index.
    GetPureGraphRing(rings, nIndex);
    rings.Change2Dimision(pMatrix);
    CDRect rect = rings.GetOutRect();
    tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    ChangeRingArray(graph.nPage, nIndex, rings, rect, &attr, graph.nFlags);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->Trans2DimSelected(static_cast<int>(texts[i]), pMatrix);
    }
    return nIndex;
}

int CGraphSet::HasOneAttrValue(CRingArray& rings, CWordArray& values)
{
    return rings.GetAttrTypeArray(values) <= 1 ? 1 : 0;
}

// When the rings hold at most one value they are set back to 0, so that GetPureGraphRing gives
// them the graph's new colour. A graph filled in parts has several values and keeps them.
void CGraphSet::ChangeSelColorIndex(int nIndex, int nColorIndex)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    CWordArray values;
    if (graph.pRings != nullptr && HasOneAttrValue(*graph.pRings, values))
        graph.pRings->SetInitRingAttr(0);
    tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    if (attr.nColorIndex == nColorIndex)
        return;
    attr.nColorIndex = nColorIndex;
    // The changed copy is handed in as an attribute and the graph takes the index that comes back;
    // the stored record is not edited in place.
    graph.nAttribute = AddEleAttribute(&attr);
    ReleaseCache(graph);
    if (graph.nCompanion >= 0)
        ChangeSelColorIndex(graph.nCompanion, nColorIndex);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->ChangeSelColorIndex(static_cast<int>(texts[i]), nColorIndex);
    }
}

// Colours the ring at p. If the rings all hold 0, they are first given the graph's colour
// outright, since 0 stops standing for that colour as soon as a second value appears. With colour
// 5 and a ring painted 2, the others must read 5 and not 0. The return value tells whether a ring
// was set.
int CGraphSet::ChangeElePartFill(int nIndex, CDPoint p, int nColorIndex)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings == nullptr)
        return 0;
    CWordArray values;
    const int count = graph.pRings->GetAttrTypeArray(values);
    if (count == 0)
        graph.pRings->ChangeBaseAttrType(0);
    else if (count == 1 && values[0] == 0)
        graph.pRings->ChangeBaseAttrType(m_AttrCollect[graph.nAttribute].nColorIndex);
    const int done = graph.pRings->SetRingAttr(nColorIndex, p);
    if (done)
        ReleaseCache(graph);
    return done;
}

int CGraphSet::NeedCancelPartFill(int nIndex)
{
    if (!IsGraph(nIndex) || m_GraphCollect[nIndex].pRings == nullptr)
        return 0;
    CWordArray values;
    return m_GraphCollect[nIndex].pRings->GetAttrTypeArray(values) > 1 ? 1 : 0;
}

// With all rings at 0 there is one value again, so the whole graph shows the colour of its
// attribute. Returns 0 and changes nothing unless the rings hold more than one value.
int CGraphSet::CancelPartFill(int nIndex)
{
    if (!NeedCancelPartFill(nIndex))
        return 0;
    tagGRAPH& graph = m_GraphCollect[nIndex];
    graph.pRings->SetInitRingAttr(0);
    ReleaseCache(graph);
    return 1;
}

// Carrying a text turns the path into a guide, whatever flag it had before. RemoveAnGraphWordRel
// takes away only the pair and leaves the flag, so a caller that wants the path plain again must
// set it, as DelTextIntersect does.
void CGraphSet::AddAnGraphWordRel(int nIndex, int nTextIndex)
{
    m_GraphCollect[nIndex].nFlags = GRAPHFLAG_GUIDE;
    m_WordRelation.AddAnKey(nIndex, nTextIndex);
}

void CGraphSet::RemoveAnGraphWordRel(int nIndex, int nTextIndex)
{
    m_WordRelation.RemoveAnKey(nIndex, nTextIndex);
}

// The texts are listed before the old key goes, because removing it drops the pairs they are found
// by. Each text is also told its new graph, so both directions of the link agree. The flag of nTo
// is not touched here.
int CGraphSet::ChangeRelWord(int nFrom, int nTo)
{
    CDWordArray texts;
    FittedTexts(nFrom, texts);
    m_WordRelation.RemoveAnKey(nFrom);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        m_WordRelation.AddAnKey(nTo, static_cast<int>(texts[i]));
        TextSetOfOwner()->ChangeRelTextGraph(static_cast<int>(texts[i]), nTo);
    }
    return nFrom;
}

int CGraphSet::AddSelTextIDArray(int nIndex, CWordArray& textIndexes)
{
    CDWordArray texts;
    const int count = FittedTexts(nIndex, texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        textIndexes.Add(static_cast<WORD>(texts[i]));
    return count;
}

// With fitted texts the work is done on the texts, which are then removed, and the path they lay
// on stays as a plain graph. The list is a copy, so removing texts inside the loop does not
// disturb it.
void CGraphSet::DelTextIntersect(int nIndex)
{
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) == 0) {
        DelGraphIntersect(nIndex);
        return;
    }
    CTextSet* pTexts = TextSetOfOwner();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        pTexts->DelTextIntersect(static_cast<int>(texts[i]));
        pTexts->RemoveEle(static_cast<int>(texts[i]));
    }
    m_WordRelation.RemoveAnKey(nIndex);
    m_GraphCollect[nIndex].nFlags = GRAPHFLAG_PLAIN;
}

// Registers a graph made here as a new element and records it as added. A
// graph the element set refuses is dropped again; none made (memory ran out)
// registers nothing.
int CGraphSet::RegisterAdded(int nIndex, int nPage)
{
    if (nIndex < 0)
        return -1;
    // Two numberings meet here: nIndex counts graphs in this set, id counts elements in the pool.
    // Undo and the caller get the id, while dropping a refused graph needs the graph index.
    const int id = m_pItemPool->AddAnEle(m_pItemPool->GetGraphSetIndex(), nIndex, nPage);
    if (id < 0) {
        RemoveEle(nIndex);
        return -1;
    }
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddUndo(UNDO_ADDED, 0, id, nPage);
    return id;
}

// Works on the outline that is seen, so a companion or fitted texts stand in for the path. The
// result becomes a new graph and the one at nIndex is not removed here. Returns the element id, or
// -1.
int CGraphSet::DelGraphIntersect(int nIndex)
{
    const tagGRAPH graph = m_GraphCollect[nIndex];
    CRingArray visible;
    GetRealPureGraphRing(visible, nIndex);
    CRingArray clean;
    DelTextInsect(clean, visible);
    CDRect rect = clean.GetOutRect();
    tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    return RegisterAdded(AddRingArray(graph.nPage, clean, rect, &attr, graph.nFlags), graph.nPage);
}

int CGraphSet::ChangeGraph(CRingArray& rings, int nIndex, int nColorIndex)
{
    const tagGRAPH graph = m_GraphCollect[nIndex];
    tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    attr.nColorIndex = nColorIndex;
    // With no line width the new graph is just the given rings, without a stroke outline around
    // them.
    attr.dLineWidth = 0.0;
    CDRect rect = rings.GetOutRect();
    return RegisterAdded(AddRingArray(graph.nPage, rings, rect, &attr, graph.nFlags), graph.nPage);
}

// Puts nNew in the place of nOld. A new graph with a companion becomes a guide, since the
// companion shows the stroke. Otherwise it inherits the old flag, except that a guide becomes
// plain, or the graph would be left without anything visible.
int CGraphSet::ChangeAnGraphToNewGraph(int nOld, int nNew)
{
    const int oldFlags = m_GraphCollect[nOld].nFlags;
    tagGRAPH& fresh = m_GraphCollect[nNew];
    if (fresh.nCompanion >= 0)
        fresh.nFlags = GRAPHFLAG_GUIDE;
    else
        fresh.nFlags = oldFlags == GRAPHFLAG_GUIDE ? GRAPHFLAG_PLAIN : oldFlags;
    RemoveParentGraph(RemoveOnlyGraph(nOld));
    // This runs after nOld is removed, so it relies on RemoveOnlyGraph leaving the word relation
    // under that key in place.
    ChangeRelWord(nOld, nNew);
    // Texts that moved over make the new graph's path a guide, as on any graph carrying texts.
    CDWordArray texts;
    if (FittedTexts(nNew, texts) > 0)
        fresh.nFlags = GRAPHFLAG_GUIDE;
    return nNew;
}

// The texts fitted to the graph follow it into the copy, laid along it there.
void CGraphSet::CopyFittedTexts(CItemPool* pDest, int nIndex, int nCopy, int nPage)
{
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) == 0)
        return;
    CTextSet* pTexts = TextSetOfOwner();
    CGraphSet* pDestGraphs = pDest->GetGraphSet();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const int text = static_cast<int>(texts[i]);
        // Texts that are not curve blocks are left out of the copy. A text that cannot be copied
        // is skipped too, and the graph's copy stands without it.
        if (!pTexts->IsCurveBlock(text))
            continue;
        const int copied = pTexts->CopyEleToDest(pDest, text, nPage, nCopy, nIndex);
        if (copied >= 0)
            pDestGraphs->AddAnGraphWordRel(nCopy, copied);
    }
}

// The graph as it is in the destination set: its rings, rectangle, kind,
// flags and attribute, and a copy of its companion rather than one made
// again from the width (which may differ from the one the graph was drawn
// with). -1 when memory ran out.
int CGraphSet::CopyGraphTo(CGraphSet* pDest, int nIndex, int nPage)
{
    // The record, and the attribute and rectangle below, are copied because pDest may be this very
    // set, whose arrays grow while the values are still needed.
    const tagGRAPH graph = m_GraphCollect[nIndex];
    int companion = -1;
    if (graph.nCompanion >= 0) {
        companion = CopyGraphTo(pDest, graph.nCompanion, nPage);
        if (companion < 0)
            return -1;
    }
    tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    tagELEATTRIBUTE thin = attr;
    // Width 0 and a plain flag keep AddRingArray from making a companion of its own next to the
    // copied one. The true kind, flags and attribute are put in afterwards.
    thin.dLineWidth = 0.0;
    CDRect rect = m_RectCollect[graph.nRect];
    const int copy = pDest->AddRingArray(nPage, *graph.pRings, rect, &thin, GRAPHFLAG_PLAIN);
    if (copy < 0) {
        if (companion >= 0)
            pDest->RemoveEle(companion);
        return -1;
    }
    tagGRAPH& made = pDest->m_GraphCollect[copy];
    made.nKind = graph.nKind;
    made.nFlags = graph.nFlags;
    made.nCount = graph.nCount;
    made.nAttribute = pDest->AddEleAttribute(&attr);
    made.nCompanion = companion;
    if (companion >= 0)
        pDest->m_ParentRelation.AddAnKey(companion, copy);
    return copy;
}

int CGraphSet::TakeShapeOf(int nIndex, CGraphSet* pFrom, int nFrom)
{
    tagGRAPH& target = m_GraphCollect[nIndex];
    const int copy = pFrom->CopyGraphTo(this, nFrom, target.nPage);
    if (copy < 0)
        return 0;
    RemoveParentGraph(target.nCompanion);
    tagGRAPH& taken = m_GraphCollect[nIndex];
    delete taken.pRings;
    ReleaseCache(taken);
    m_RectCollect.RemoveAt(taken.nRect);
    tagGRAPH& made = m_GraphCollect[copy];
    const int page = taken.nPage;
    // The whole record is taken over, then index and page are put back. If nIndex is 4 and the
    // copy is 9, graph 4 now has the rings, rectangle and companion of 9 but is still graph 4, so
    // whatever refers to it by index remains valid.
    taken = made;
    taken.nIndex = nIndex;
    taken.nPage = page;
    if (made.nCompanion >= 0) {
        // The companion was recorded under the copy's index and must now name nIndex as its
        // parent.
        m_ParentRelation.RemoveAnKey(made.nCompanion, copy);
        m_ParentRelation.AddAnKey(made.nCompanion, nIndex);
    }
    // Both records point to the same rings at this moment. Clearing the pointer leaves nIndex as
    // the single owner before the copy's record is removed.
    made.pRings = nullptr;
    made.nIndex = -1;
    m_PageRelation.RemoveAnKey(made.nPage, copy);
    m_GraphCollect.RemoveAt(copy);
    // The texts were laid along the shape the graph had a moment ago.
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->RelayCurveOnPath(static_cast<int>(texts[i]));
    }
    return 1;
}

// Returns the element id in the destination pool, not the graph index, or -1. With nAsElement set
// the copy is entered on page nPage, otherwise as a single element without a page. A copy the pool
// refuses is removed again.
int CGraphSet::CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nAsElement)
{
    CGraphSet* pDestGraphs = pDest->GetGraphSet();
    const int copy = CopyGraphTo(pDestGraphs, nIndex, nPage);
    if (copy < 0)
        return -1;
    CopyFittedTexts(pDest, nIndex, copy, nPage);
    const int setIndex = pDest->GetGraphSetIndex();
    const int id = nAsElement ? pDest->AddAnEle(setIndex, copy, nPage) : pDest->AddAnSingleEle(setIndex, copy);
    if (id < 0)
        pDestGraphs->RemoveEle(copy);
    return id;
}
