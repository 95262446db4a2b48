// Boolean results of a relation run: the edges that carry the wanted region
// code are walked into closed rings, or cut out as open pieces, and moved
// back to the caller's coordinates.
#include "PolyRelationIndex.h"
#include "RelationEdges.h"

#include <geomstore/CalcPolyRelation.h>

#include <vector>

namespace {

// The edge bounds the region of the code: it lies on one side only. An edge
// with the same code on both sides, where stretches of both sets coincide and
// cancel, bounds nothing.
bool HasCode(const tagEDGEINFO& e, int nCode)
{
    return (e.nCode1 == nCode) != (e.nCode2 == nCode);
}

// Only the rings from nFirst on are moved: rings the caller already had in
// the set keep their coordinates.
void MoveRingsFrom(CRingArray& rings, int nFirst, const CDPoint& offset)
{
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        CFigureArray figs;
        rings.GetRing(figs, r);
        figs.MoveGraph(offset.x, offset.y);
        for (int f = 0; f < figs.GetSizes(); ++f)
            rings.SetFigure(r, f, figs.GetAt(f));
    }
}

// Figures whose ends miss the next figure's start by more than the point
// tolerance meet at the middle, the last figure with the first included.
void CloseGaps(CFigureArray& figs)
{
    const int n = figs.GetSizes();
    for (int i = 0; i < n; ++i) {
        tagFIGURE& a = figs.ElementAt(i);
        tagFIGURE& b = figs.ElementAt((i + 1) % n);
        if (a.p3 == b.p0)
            continue;
        const CDPoint mid((a.p3.x + b.p0.x) * 0.5, (a.p3.y + b.p0.y) * 0.5);
        a.p3 = mid;
        b.p0 = mid;
    }
}

// One step of a walk: the edge's table index, the crossing where the walk
// enters it and the direction (1 along the edge, 0 against it).
struct WalkSteps {
    CDWordArray edges;
    CDWordArray crossings;
    CDWordArray dirs;

    WalkSteps()
    {
        edges.SetSize(0, 1024);
        crossings.SetSize(0, 1024);
        dirs.SetSize(0, 1024);
    }
    void Push(int nEdge, int nCrossing, int nDir)
    {
        edges.Add(static_cast<DWORD>(nEdge));
        crossings.Add(static_cast<DWORD>(nCrossing));
        dirs.Add(static_cast<DWORD>(nDir));
    }
    int Size() const { return IndexCount(edges); }
    void Truncate(int nSize)
    {
        edges.SetSize(nSize, 1024);
        crossings.SetSize(nSize, 1024);
        dirs.SetSize(nSize, 1024);
    }
    int LastStepEntering(const CCalcPolyRelation& rel, int nNode) const
    {
        for (int k = Size() - 1; k >= 0; --k)
            if (CrossingNode(rel, IndexAt(crossings, k)) == nNode)
                return k;
        return -1;
    }
};

enum ExtendResult { EXTEND_PUSHED, EXTEND_AT_START, EXTEND_STUCK };

} // namespace

// The listed edges of one result and which of them are used.
struct WalkState {
    CDWordArray& edges;
    std::vector<char> used;
};

// An edge whose piece is its whole ring, or nothing at all, joins no walk.
static bool IsWholeRing(CCalcPolyRelation& rel, const tagEDGEINFO& e)
{
    return GetEdgePieceKind(rel, e) == EDGE_PIECE_WHOLE;
}

static bool IsEmptyPiece(CCalcPolyRelation& rel, const tagEDGEINFO& e)
{
    return GetEdgePieceKind(rel, e) == EDGE_PIECE_EMPTY;
}

static void EmitWholeRing(CCalcPolyRelation& rel, CRingArray& out, const tagEDGEINFO& e)
{
    CFigureArray figs;
    AppendEdgePiece(rel, e, 1, figs);
    if (figs.GetSizes() >= 2)
        out.AddNewRing(figs);
}

// Appends the pieces of the walk's steps from nFrom on, each taken from the
// crossing where the walk enters it to the one where it leaves.
static void AppendWalkPieces(CCalcPolyRelation& rel, CFigureArray& figs, CDWordArray& edges, CDWordArray& dirs,
                             int nFrom)
{
    for (int i = nFrom; i < IndexCount(edges); ++i)
        AppendEdgePiece(rel, rel.m_EdgeInfo[IndexAt(edges, i)], IndexAt(dirs, i), figs);
}

// The entry crossings are implied by the edges and directions.
void CCalcPolyRelation::GetCloseFigArray(CFigureArray& figs, CDWordArray& edges, CDWordArray&, CDWordArray& dirs,
                                         int nFrom)
{
    AppendWalkPieces(*this, figs, edges, dirs, nFrom);
    if (figs.GetSizes() > 0)
        CloseGaps(figs);
}

void CCalcPolyRelation::GetUnCloseFigArray(CFigureArray& figs, CDWordArray& edges, CDWordArray&, CDWordArray& dirs)
{
    AppendWalkPieces(*this, figs, edges, dirs, 0);
}

// Takes the first listed edge not yet used that meets the current node,
// emitting whole rings met on the way. Back at the walk's start, the first
// edge that does not continue the walk ends the scan so that the walk closes.
static ExtendResult ExtendWalk(CCalcPolyRelation& rel, CRingArray& out, WalkState& state, WalkSteps& walk, int& c,
                               int s)
{
    for (int j = 0; j < IndexCount(state.edges); ++j) {
        const int index = IndexAt(state.edges, j);
        const tagEDGEINFO e = rel.m_EdgeInfo[index];
        if (!state.used[j] && IsWholeRing(rel, e)) {
            state.used[j] = 1;
            EmitWholeRing(rel, out, e);
            continue;
        }
        if (!state.used[j] && CrossingNode(rel, e.nStart) == c) {
            state.used[j] = 1;
            walk.Push(index, e.nStart, 1);
            c = CrossingNode(rel, e.nEnd);
            return EXTEND_PUSHED;
        }
        if (!state.used[j] && CrossingNode(rel, e.nEnd) == c) {
            state.used[j] = 1;
            walk.Push(index, e.nEnd, 0);
            c = CrossingNode(rel, e.nStart);
            return EXTEND_PUSHED;
        }
        if (c == s)
            return EXTEND_AT_START;
    }
    return EXTEND_STUCK;
}

// Every step marks an edge used or cuts at least one step off the walk, so
// the walk ends on any input. A walk that cannot be closed is dropped.
static void WalkFrom(CCalcPolyRelation& rel, CRingArray& out, WalkState& state, int nFirst)
{
    const tagEDGEINFO first = rel.m_EdgeInfo[IndexAt(state.edges, nFirst)];
    WalkSteps walk;
    walk.Push(IndexAt(state.edges, nFirst), first.nStart, 1);
    int c = CrossingNode(rel, first.nEnd);
    const int s = CrossingNode(rel, first.nStart);
    for (;;) {
        if (ExtendWalk(rel, out, state, walk, c, s) == EXTEND_STUCK)
            return;
        const int k = walk.LastStepEntering(rel, c);
        if (k < 0)
            continue;
        CFigureArray figs;
        rel.GetCloseFigArray(figs, walk.edges, walk.crossings, walk.dirs, k);
        if (figs.GetSizes() >= 2)
            out.AddNewRing(figs);
        walk.Truncate(k);
        if (walk.Size() == 0)
            return;
    }
}

// Crossing records at one point are one node of the walks, so a walk passes
// from the edges of one ring pair to those of another meeting there. Edges
// whose piece is empty are left out.
int CCalcPolyRelation::GetRealResult(CRingArray& out, CDWordArray& edges)
{
    const int n = IndexCount(edges);
    if (n == 0)
        return 0;
    const int nFirstNew = out.GetRingNumbers();
    WalkState state{edges, std::vector<char>(n, 0)};
    for (int i = 0; i < n; ++i)
        state.used[i] = IsEmptyPiece(*this, m_EdgeInfo[IndexAt(edges, i)]) ? 1 : 0;

    for (int i = 0; i < n; ++i) {
        if (state.used[i])
            continue;
        state.used[i] = 1;
        const tagEDGEINFO e = m_EdgeInfo[IndexAt(edges, i)];
        if (IsWholeRing(*this, e))
            EmitWholeRing(*this, out, e);
        else
            WalkFrom(*this, out, state, i);
    }
    MoveRingsFrom(out, nFirstNew, m_CenterOffset);
    return out.GetRingNumbers();
}

// The table indices of the edges that carry the code on either side.
static void ListEdgesWithCode(const CCalcPolyRelation& rel, int nCode, bool bWholeRings, CDWordArray& list)
{
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO& e = rel.m_EdgeInfo[i];
        const bool wholeRing = e.nStart == -1 && e.nEnd == -1;
        if (HasCode(e, nCode) || (bWholeRings && wholeRing))
            list.Add(static_cast<DWORD>(i));
    }
}

int CCalcPolyRelation::GetIntersectRing(CRingArray& out)
{
    CDWordArray list;
    ListEdgesWithCode(*this, 3, false, list);
    return GetRealResult(out, list);
}

int CCalcPolyRelation::GetCombineRing(CRingArray& out)
{
    out.RemoveAll();
    CDWordArray list;
    ListEdgesWithCode(*this, 0, false, list);
    return GetRealResult(out, list);
}

int CCalcPolyRelation::GetDiffRingAB(CRingArray& out)
{
    CDWordArray list;
    ListEdgesWithCode(*this, 1, false, list);
    return GetRealResult(out, list);
}

int CCalcPolyRelation::GetDiffRingBA(CRingArray& out)
{
    CDWordArray list;
    ListEdgesWithCode(*this, 2, false, list);
    return GetRealResult(out, list);
}

int CCalcPolyRelation::GetDelInsectRing(CRingArray& out)
{
    CDWordArray list;
    ListEdgesWithCode(*this, 0, true, list);
    return GetRealResult(out, list);
}

int CCalcPolyRelation::GetUncloseClipRing(CRingArray& out, int nFlag)
{
    const int nCode = nFlag == 0 ? 2 : 1;
    const int nFirstNew = out.GetRingNumbers();
    for (int r = 0; r < m_RingA.GetRingNumbers(); ++r) {
        CDWordArray list;
        for (int i = 0; i < static_cast<int>(m_EdgeInfo.GetSize()); ++i) {
            const tagEDGEINFO& e = m_EdgeInfo[i];
            if (e.nRing == r && HasCode(e, nCode))
                list.Add(static_cast<DWORD>(i));
        }
        GetUncloseRealResult(out, list);
    }
    MoveRingsFrom(out, nFirstNew, m_CenterOffset);
    return 1;
}

// Each listed edge is a path of its own; the pieces of one path are not
// joined. The edge that closes an open path's chain is empty and skipped.
int CCalcPolyRelation::GetUncloseRealResult(CRingArray& out, CDWordArray& edges)
{
    for (int i = 0; i < IndexCount(edges); ++i) {
        CFigureArray figs;
        AppendEdgePiece(*this, m_EdgeInfo[IndexAt(edges, i)], 1, figs);
        if (figs.GetSizes() >= 1)
            out.AddNewRing(figs);
    }
    return out.GetRingNumbers();
}
