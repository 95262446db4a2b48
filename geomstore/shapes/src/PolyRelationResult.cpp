// Boolean results of a relation run: the edges that carry the wanted region
// code are walked into closed rings, or cut out as open pieces, and moved
// back to the caller's coordinates.
#include "PolyRelationIndex.h"
#include "RelationEdges.h"
#include "SnapOverlay.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultJudge.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Only the rings from nFirst on are moved: rings the caller already had in
// the set keep their coordinates. Each figure moves in place.
void MoveRingsFrom(CRingArray& rings, int nFirst, const CDPoint& offset)
{
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            tagFIGURE fig = rings.GetFigure(r, f);
            MoveFigure(fig, offset);
            rings.SetFigure(r, f, fig);
        }
    }
}

// Figures whose end is not exactly the next figure's start meet at the
// middle, the last figure with the first included. Gaps within the point
// tolerance are closed too: the work rings drop figures shorter than that
// tolerance without moving their neighbours, and a ring handed back open
// by such a gap is open to every caller that compares its ends exactly.
void CloseGaps(CFigureArray& figs)
{
    const int n = figs.GetSizes();
    for (int i = 0; i < n; ++i) {
        tagFIGURE& a = figs.ElementAt(i);
        tagFIGURE& b = figs.ElementAt((i + 1) % n);
        if (a.p3.x == b.p0.x && a.p3.y == b.p0.y)
            continue;
        const CDPoint mid((a.p3.x + b.p0.x) * 0.5, (a.p3.y + b.p0.y) * 0.5);
        MoveFigureEnd(a, mid, false);
        MoveFigureEnd(b, mid, true);
    }
}

// One step of a walk: the edge's table index, the crossing where the walk
// enters it and the direction (1 along the edge, 0 against it).
struct WalkSteps {
    CDWordArray edges;
    CDWordArray crossings;
    CDWordArray dirs;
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
};

enum ExtendResult { EXTEND_PUSHED, EXTEND_AT_START, EXTEND_STUCK };

} // namespace

// The walker's tables, borrowed from the thread with the room they grew to
// in earlier walks.
struct CResultWalkTables {
    std::vector<char> used;
    std::vector<char> whole;
    std::vector<int> startNode;
    std::vector<int> endNode;
    std::vector<int> nodeStart;
    std::vector<int> nodeEdges;
    std::vector<int> nodeCursor;
    std::vector<int> fill;
    std::vector<int> wholePositions;
    std::vector<int> lastEntering;
    std::vector<int> prevEntering;
    std::vector<int> stepNode;
    WalkSteps walk;
    CFigureArray figs;
};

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

// Walks the listed edges of one result into rings. Crossing records at one
// node are one point of the walks, so a walk passes from the edges of one
// ring pair to those of another meeting there; edges whose piece is empty
// take no part, and whole rings are added as they stand.
//
// The walk takes, at the current node, the first listed edge not yet used
// that meets it, and adds the whole rings listed before that edge first: so
// the rings come out in the order a scan of the list from its start gives.
// Each node keeps its listed edges in list order, and each walk step the
// last earlier step that entered the same node, so that neither the scan
// nor the search for a closed loop reads the whole list again.
//
// In a run on part of a larger set the walker notes, for each ring it adds,
// how far a walk over the larger set's list would have passed by then: the
// larger set's whole rings left out of the part that lie before that point
// come before the ring.
class CResultWalker {
public:
    CResultWalker(CCalcPolyRelation& rel, CRingArray& out, CDWordArray& edges, CDWordArray* pPassed,
                  CResultWalkTables& tables);
    void Run();

private:
    int KeyOf(int nPos) const;
    void PassTo(int nPos);
    void AddRing(CFigureArray& figs);
    void EmitWholeRing(int nPos);
    void EmitWholeRingsBefore(int nPos);
    int FirstUnusedAt(int nNode);
    ExtendResult Extend(WalkSteps& walk, int& c, int s);
    void Push(WalkSteps& walk, int nPos, int nEntry, int nDir);
    void Truncate(WalkSteps& walk, int nSize);
    void WalkFrom(int nPos);

    CCalcPolyRelation& m_Rel;
    CRingArray& m_Out;
    CDWordArray& m_Edges;
    std::vector<char>& m_Used;
    std::vector<char>& m_Whole;
    std::vector<int>& m_StartNode;
    std::vector<int>& m_EndNode;
    // Listed positions per node, in list order, and how far each node's
    // list is known to be used up.
    std::vector<int>& m_NodeStart;
    std::vector<int>& m_NodeEdges;
    std::vector<int>& m_NodeCursor;
    std::vector<int>& m_WholePositions;
    size_t m_nWholeCursor = 0;
    // Per node the last step entering it; per step the one before it.
    std::vector<int>& m_LastEntering;
    std::vector<int>& m_PrevEntering;
    std::vector<int>& m_StepNode;
    WalkSteps& m_Walk;
    CFigureArray& m_Figs;
    CDWordArray* m_pPassed;
    int m_nPassed = 0;
};

CResultWalker::CResultWalker(CCalcPolyRelation& rel, CRingArray& out, CDWordArray& edges, CDWordArray* pPassed,
                             CResultWalkTables& tables)
    : m_Rel(rel), m_Out(out), m_Edges(edges), m_Used(tables.used), m_Whole(tables.whole),
      m_StartNode(tables.startNode), m_EndNode(tables.endNode), m_NodeStart(tables.nodeStart),
      m_NodeEdges(tables.nodeEdges), m_NodeCursor(tables.nodeCursor), m_WholePositions(tables.wholePositions),
      m_LastEntering(tables.lastEntering), m_PrevEntering(tables.prevEntering), m_StepNode(tables.stepNode),
      m_Walk(tables.walk), m_Figs(tables.figs), m_pPassed(pPassed)
{
    m_WholePositions.clear();
    m_PrevEntering.clear();
    m_StepNode.clear();
    const int n = IndexCount(edges);
    const int nodes = rel.m_Insects.GetSizes();
    m_Used.assign(n, 0);
    m_Whole.assign(n, 0);
    m_StartNode.assign(n, 0);
    m_EndNode.assign(n, 0);
    m_NodeStart.assign(nodes + 1, 0);
    for (int j = 0; j < n; ++j) {
        const tagEDGEINFO& e = rel.m_EdgeInfo[IndexAt(edges, j)];
        const EdgePieceKind kind = GetEdgePieceKind(rel, e);
        if (kind == EDGE_PIECE_EMPTY) {
            m_Used[j] = 1;
            continue;
        }
        if (kind == EDGE_PIECE_WHOLE) {
            m_Whole[j] = 1;
            m_WholePositions.push_back(j);
            continue;
        }
        m_StartNode[j] = CrossingNode(rel, e.nStart);
        m_EndNode[j] = CrossingNode(rel, e.nEnd);
        ++m_NodeStart[m_StartNode[j] + 1];
        if (m_EndNode[j] != m_StartNode[j])
            ++m_NodeStart[m_EndNode[j] + 1];
    }
    for (int v = 0; v < nodes; ++v)
        m_NodeStart[v + 1] += m_NodeStart[v];
    m_NodeEdges.assign(m_NodeStart[nodes], 0);
    m_NodeCursor.assign(m_NodeStart.begin(), m_NodeStart.end() - 1);
    std::vector<int>& fill = tables.fill;
    fill.assign(m_NodeCursor.begin(), m_NodeCursor.end());
    for (int j = 0; j < n; ++j) {
        if (m_Used[j] || m_Whole[j])
            continue;
        m_NodeEdges[fill[m_StartNode[j]]++] = j;
        if (m_EndNode[j] != m_StartNode[j])
            m_NodeEdges[fill[m_EndNode[j]]++] = j;
    }
    m_LastEntering.assign(nodes, -1);
}

// The larger set's index of the listed edge's ring; the edges of B, and the
// list's end, come after all of the larger set's rings.
// A run on whole sets is a part run whose keys are the ring indices.
int CResultWalker::KeyOf(int nPos) const
{
    const bool bPart = m_Rel.m_nWholeRingsA >= 0;
    const int nEnd = bPart ? m_Rel.m_nWholeRingsA : m_Rel.m_RingA.GetRingNumbers();
    if (nPos >= IndexCount(m_Edges))
        return nEnd;
    const tagEDGEINFO& e = m_Rel.m_EdgeInfo[IndexAt(m_Edges, nPos)];
    if (e.nSide != RELATION_SIDE_A)
        return nEnd;
    return bPart ? IndexAt(m_Rel.m_PartKeysA, e.nRing) : e.nRing;
}

void CResultWalker::PassTo(int nPos)
{
    if (m_pPassed != nullptr)
        m_nPassed = std::max(m_nPassed, KeyOf(nPos));
}

void CResultWalker::AddRing(CFigureArray& figs)
{
    m_Out.AddNewRing(figs);
    if (m_pPassed != nullptr)
        m_pPassed->Add(static_cast<DWORD>(m_nPassed));
}

void CResultWalker::EmitWholeRing(int nPos)
{
    m_Used[nPos] = 1;
    CFigureArray& figs = m_Figs;
    figs.RemoveAll();
    AppendEdgePiece(m_Rel, m_Rel.m_EdgeInfo[IndexAt(m_Edges, nPos)], 1, figs);
    if (figs.GetSizes() < 2)
        return;
    CloseGaps(figs);
    AddRing(figs);
}

void CResultWalker::EmitWholeRingsBefore(int nPos)
{
    for (; m_nWholeCursor < m_WholePositions.size() && m_WholePositions[m_nWholeCursor] < nPos; ++m_nWholeCursor) {
        if (m_Used[m_WholePositions[m_nWholeCursor]])
            continue;
        PassTo(m_WholePositions[m_nWholeCursor]);
        EmitWholeRing(m_WholePositions[m_nWholeCursor]);
    }
    PassTo(nPos);
}

int CResultWalker::FirstUnusedAt(int nNode)
{
    int& cursor = m_NodeCursor[nNode];
    while (cursor < m_NodeStart[nNode + 1] && m_Used[m_NodeEdges[cursor]])
        ++cursor;
    return cursor < m_NodeStart[nNode + 1] ? m_NodeEdges[cursor] : -1;
}

// Back at the walk's start the scan of the list would stop at its first
// entry, which is always used by then: the walk closes there.
ExtendResult CResultWalker::Extend(WalkSteps& walk, int& c, int s)
{
    if (c == s)
        return EXTEND_AT_START;
    const int pos = FirstUnusedAt(c);
    if (pos < 0) {
        EmitWholeRingsBefore(IndexCount(m_Edges));
        return EXTEND_STUCK;
    }
    EmitWholeRingsBefore(pos);
    const tagEDGEINFO& e = m_Rel.m_EdgeInfo[IndexAt(m_Edges, pos)];
    if (m_StartNode[pos] == c) {
        Push(walk, pos, e.nStart, 1);
        c = m_EndNode[pos];
    } else {
        Push(walk, pos, e.nEnd, 0);
        c = m_StartNode[pos];
    }
    return EXTEND_PUSHED;
}

void CResultWalker::Push(WalkSteps& walk, int nPos, int nEntry, int nDir)
{
    m_Used[nPos] = 1;
    const int node = CrossingNode(m_Rel, nEntry);
    m_PrevEntering.push_back(m_LastEntering[node]);
    m_StepNode.push_back(node);
    m_LastEntering[node] = walk.Size();
    walk.Push(IndexAt(m_Edges, nPos), nEntry, nDir);
}

void CResultWalker::Truncate(WalkSteps& walk, int nSize)
{
    for (int k = walk.Size() - 1; k >= nSize; --k)
        m_LastEntering[m_StepNode[k]] = m_PrevEntering[k];
    m_PrevEntering.resize(nSize);
    m_StepNode.resize(nSize);
    walk.Truncate(nSize);
}

// Every step marks an edge used or cuts at least one step off the walk, so
// the walk ends on any input. A walk that cannot be closed is dropped.
void CResultWalker::WalkFrom(int nPos)
{
    WalkSteps& walk = m_Walk;
    const tagEDGEINFO& first = m_Rel.m_EdgeInfo[IndexAt(m_Edges, nPos)];
    Push(walk, nPos, first.nStart, 1);
    int c = m_EndNode[nPos];
    const int s = m_StartNode[nPos];
    for (;;) {
        if (Extend(walk, c, s) == EXTEND_STUCK)
            break;
        const int k = m_LastEntering[c];
        if (k < 0)
            continue;
        CFigureArray& figs = m_Figs;
        figs.RemoveAll();
        m_Rel.GetCloseFigArray(figs, walk.edges, walk.crossings, walk.dirs, k);
        if (figs.GetSizes() >= 2)
            AddRing(figs);
        Truncate(walk, k);
        if (walk.Size() == 0)
            break;
    }
    Truncate(walk, 0);
}

void CResultWalker::Run()
{
    for (int i = 0; i < IndexCount(m_Edges); ++i) {
        PassTo(i);
        if (m_Used[i])
            continue;
        if (m_Whole[i]) {
            EmitWholeRing(i);
            continue;
        }
        m_Used[i] = 1;
        WalkFrom(i);
    }
}

static int WalkResult(CCalcPolyRelation& rel, CRingArray& out, CDWordArray& edges, CDWordArray* pPassed)
{
    if (IndexCount(edges) == 0)
        return 0;
    const int nFirstNew = out.GetRingNumbers();
    CScratchLease<CResultWalkTables> tables;
    CResultWalker(rel, out, edges, pPassed, *tables).Run();
    MoveRingsFrom(out, nFirstNew, rel.m_CenterOffset);
    return out.GetRingNumbers();
}

int CCalcPolyRelation::GetRealResult(CRingArray& out, CDWordArray& edges)
{
    return WalkResult(*this, out, edges, nullptr);
}

// The table indices of the edges that carry the code on either side. With
// bWholeRings, a ring that crosses nothing and whose side no test could
// tell is taken too: it is kept rather than lost. A ring that lies wholly
// inside the other set's region bounds no region of the union and is left
// out, as a counter covered by a neighbouring letter.
static void ListEdgesWithCode(const CCalcPolyRelation& rel, int nCode, bool bWholeRings, CDWordArray& list)
{
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO& e = rel.m_EdgeInfo[i];
        const bool wholeRing = e.nStart == -1 && e.nEnd == -1 && (e.nCode1 < 0 || e.nCode2 < 0);
        if (BoundsCode(e, nCode) || (bWholeRings && wholeRing))
            list.Add(static_cast<DWORD>(i));
    }
}

namespace {

// The coincidence width of a relation run: pieces that keep closer than
// this to each other all along are taken as one stretch.
const double kRelationWidth = 2e-3;
// The other set is moved this far (times the width) at these odd angles
// (degrees) to decide a broken result again; the result moves back by half.
const double kNudgeWidths[] = {0.7, 2.0, 4.0};
const double kNudgeAngles[] = {37.0, 161.0, 263.0};
const int kNudges = 3;
// A union is first built from a difference and the other set.
const int kUnionIdentities = 2;
// The robust way flattens the sets within this, a quarter of the width.
const double kRobustPrecision = kRelationWidth / 4;

void MoveBy(CRingArray& rings, const CDPoint& offset)
{
    rings.MoveGraph(offset.x, offset.y, 0);
}

const tagREGIONMEASURE& InputMeasure(CCalcPolyRelation& rel, int nSide)
{
    if (!rel.m_nMeasured) {
        for (int side = 0; side < 2; ++side) {
            tagREGIONMEASURE& m = rel.m_Measures[side];
            m = MeasureRegion(side == 0 ? rel.m_RingA : rel.m_RingB, 0, true, kRelationWidth);
            m.box.OffsetRect(rel.m_CenterOffset.x, rel.m_CenterOffset.y);
        }
        rel.m_nMeasured = 1;
    }
    return rel.m_Measures[nSide];
}

// Makes a closed result again when the one walked breaks its bounds.
class CRelationGuard : public CBoundsGuard {
public:
    CRelationGuard(CCalcPolyRelation& rel, const char* pszName, int nOperation, int nCode, bool bWhole, bool bPart)
        : CBoundsGuard(pszName, nOperation, kRelationWidth), m_Rel(rel), m_nOperation(nOperation), m_nCode(nCode),
          m_bWhole(bWhole), m_bPart(bPart)
    {
    }

    int Attempts() const { return Identities() + kNudges; }
    // The numbers before each ring of the attempt handed back (a part run).
    CDWordArray& Passed(int nAttempt) { return m_Passed[nAttempt]; }

protected:
    void Make(CRingArray& candidate, int nAttempt) override
    {
        if (nAttempt <= Identities()) {
            MakeFromDifference(candidate, nAttempt);
            return;
        }
        const int k = nAttempt - Identities() - 1;
        const double angle = kNudgeAngles[k] * std::acos(-1.0) / 180.0;
        const CDPoint move(kNudgeWidths[k] * kRelationWidth * std::cos(angle),
                           kNudgeWidths[k] * kRelationWidth * std::sin(angle));
        CRingArray a;
        a.Add(m_Rel.m_RingA);
        CRingArray b;
        b.Add(m_Rel.m_RingB);
        MoveBy(b, move);
        CCalcPolyRelation again;
        if (m_bPart)
            again.SetInitPart(a, b, CDPoint(0, 0), m_Rel.m_PartKeysA, m_Rel.m_nWholeRingsA);
        else
            again.SetInitPolygon(a, b);
        again.PrepareData();
        CDWordArray list;
        ListEdgesWithCode(again, m_nCode, m_bWhole, list);
        WalkResult(again, candidate, list, m_bPart ? &m_Passed[nAttempt] : nullptr);
        MoveBy(candidate, m_Rel.m_CenterOffset - CDPoint(move.x / 2, move.y / 2));
    }

    // The union keeping undecided rings bounds no region of its own, and is
    // held to its area alone; the four operations are judged by points
    // against the run's sets.
    bool PointsDecide() const override { return !m_bWhole; }

    void MeasureInputs() override
    {
        SetInputs(InputMeasure(m_Rel, 0), InputMeasure(m_Rel, 1), &m_Rel.m_RingA, &m_Rel.m_RingB);
    }

    double JudgeBreach(const CRingArray& candidate, int nFirst, std::string& figures) override
    {
        if (m_bWhole)
            return 0;
        return GetJudgedBreach(Judge().Judge(m_nCode, candidate, nFirst), kRelationWidth, figures);
    }

    // The sets combined the robust way, flattened within a fraction of the
    // width so that the result keeps to the sets' outlines within it.
    bool MakeRobust(CRingArray& candidate) override
    {
        if (m_bWhole || m_bPart)
            return false;
        const tagSNAPINPUT a = {&m_Rel.m_RingA, 0, SNAP_EVEN_ODD, nullptr};
        const tagSNAPINPUT b = {&m_Rel.m_RingB, 0, SNAP_EVEN_ODD, nullptr};
        if (SnapOverlay(m_nCode, a, &b, kRobustPrecision, candidate) < 0)
            return false;
        MoveBy(candidate, m_Rel.m_CenterOffset);
        return true;
    }

    // Both sets as they are: the user's shapes rather than nothing.
    void Keep(CRingArray& candidate) override
    {
        CDWordArray& passed = m_Passed[Attempts() + 1];
        for (int side = 0; side < 2; ++side) {
            CRingArray set;
            set.Add(side == 0 ? m_Rel.m_RingA : m_Rel.m_RingB);
            MoveBy(set, m_Rel.m_CenterOffset);
            candidate.Add(set);
            for (int r = 0; m_bPart && r < set.GetRingNumbers(); ++r)
                passed.Add(side == 0 ? m_Rel.m_PartKeysA[r] : static_cast<DWORD>(m_Rel.m_nWholeRingsA));
        }
    }

private:
    int Identities() const { return m_nCode == 0 && !m_bPart ? kUnionIdentities : 0; }

    // The run's judge, set up when its first result is judged.
    CResultJudge& Judge()
    {
        if (!m_Rel.m_pJudge) {
            m_Rel.m_pJudge.reset(CScratchPool<CResultJudge>::Take());
            m_Rel.m_pJudge->SetRelation(m_Rel.m_RingA, m_Rel.m_RingB, kRelationWidth, m_Rel.m_CenterOffset);
        }
        return *m_Rel.m_pJudge;
    }

    // A u B as (A - B) beside B, or as A beside (B - A): pieces that only
    // touch, whose even-odd region is the union.
    void MakeFromDifference(CRingArray& candidate, int nAttempt)
    {
        CDWordArray list;
        ListEdgesWithCode(m_Rel, nAttempt == 1 ? 1 : 2, false, list);
        WalkResult(m_Rel, candidate, list, nullptr);
        CRingArray set;
        set.Add(nAttempt == 1 ? m_Rel.m_RingB : m_Rel.m_RingA);
        MoveBy(set, m_Rel.m_CenterOffset);
        candidate.Add(set);
    }

    CCalcPolyRelation& m_Rel;
    int m_nOperation;
    int m_nCode;
    bool m_bWhole;
    bool m_bPart;
    CDWordArray m_Passed[kUnionIdentities + kNudges + 2];
};

// The result with the code walked into out and held against its bounds.
int CheckedResult(CCalcPolyRelation& rel, CRingArray& out, const char* pszName, int nOperation, int nCode,
                  bool bWhole, CDWordArray* pPassed)
{
    const int nFirst = out.GetRingNumbers();
    const int nFirstPassed = pPassed != nullptr ? IndexCount(*pPassed) : 0;
    CDWordArray list;
    ListEdgesWithCode(rel, nCode, bWhole, list);
    WalkResult(rel, out, list, pPassed);
    int chosen = 0;
    if (rel.m_nCloseStatus == 1 && rel.m_bCheckResults) {
        CRelationGuard guard(rel, pszName, nOperation, nCode, bWhole, pPassed != nullptr);
        chosen = guard.Check(out, nFirst, guard.Attempts());
        if (chosen > 0 && pPassed != nullptr) {
            pPassed->SetSize(nFirstPassed);
            pPassed->Append(guard.Passed(chosen));
        }
    }
    return IndexCount(list) == 0 && chosen == 0 ? 0 : out.GetRingNumbers();
}

} // namespace

int CCalcPolyRelation::GetIntersectRing(CRingArray& out)
{
    return CheckedResult(*this, out, "intersection", BOUNDS_INTERSECTION, 3, false, nullptr);
}

int CCalcPolyRelation::GetCombineRing(CRingArray& out)
{
    out.RemoveAll();
    return CheckedResult(*this, out, "union", BOUNDS_UNION, 0, false, nullptr);
}

int CCalcPolyRelation::GetDiffRingAB(CRingArray& out)
{
    return CheckedResult(*this, out, "difference A-B", BOUNDS_A_MINUS_B, 1, false, nullptr);
}

int CCalcPolyRelation::GetDiffRingBA(CRingArray& out)
{
    return CheckedResult(*this, out, "difference B-A", BOUNDS_B_MINUS_A, 2, false, nullptr);
}

int CCalcPolyRelation::GetDelInsectRing(CRingArray& out)
{
    return CheckedResult(*this, out, "union keeping undecided rings", BOUNDS_UNION, 0, true, nullptr);
}

int CCalcPolyRelation::GetDelInsectRing(CRingArray& out, CDWordArray& passedBefore)
{
    passedBefore.RemoveAll();
    return CheckedResult(*this, out, "union of a part", BOUNDS_UNION, 0, true, &passedBefore);
}

namespace {

// The pieces of the paths of A on the side of B's rings that the code
// names, from ring to ring of A.
void AppendClipPieces(CCalcPolyRelation& rel, int nCode, CRingArray& out)
{
    for (int r = 0; r < rel.m_RingA.GetRingNumbers(); ++r) {
        CDWordArray list;
        for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
            const tagEDGEINFO& e = rel.m_EdgeInfo[i];
            if (e.nRing == r && BoundsCode(e, nCode))
                list.Add(static_cast<DWORD>(i));
        }
        rel.GetUncloseRealResult(out, list);
    }
}

// An account of where the pieces went wrong.
std::string DescribeClip(const tagJUDGEMENT& j)
{
    char text[200];
    std::snprintf(text, sizeof text, "%.6f of the paths' length on the wrong side or lost, %d of %d pieces off their paths, "
                  "one at (%.6f, %.6f)", j.dWrongLength, j.nWrong, j.nJudged, j.firstWrong.x, j.firstWrong.y);
    return text;
}

// Replaces the pieces of out from nFirst on with the candidate's.
void ReplacePieces(CRingArray& out, int nFirst, CRingArray& candidate)
{
    CRingArray head;
    CFigureArray figs;
    for (int r = 0; r < nFirst; ++r) {
        out.GetRing(figs, r);
        head.AddNewRing(figs);
    }
    out.RemoveAll();
    out.Add(head);
    out.Add(candidate);
}

double ClipBreach(const tagJUDGEMENT& j)
{
    return j.dWrongLength + (j.nWrong > 0 ? kRelationWidth : 0.0);
}

// The pieces of the paths (in the caller's coordinates, from nFirst on) are
// judged against the paths and B; wrong ones are cut again with the rings
// of B moved a few coincidence widths, which moves only where the cuts
// fall, and last the robust way.
void CheckClipPieces(CCalcPolyRelation& rel, CRingArray& out, int nFirst, int nCode)
{
    const bool bInside = nCode == 2;
    CScratchLease<CResultJudge> judge;
    judge->SetClip(rel.m_RingA, rel.m_RingB, kRelationWidth, rel.m_CenterOffset);
    const tagJUDGEMENT first = judge->JudgeClip(out, nFirst, bInside);
    if (first.IsRight())
        return;
    double best = ClipBreach(first);
    int chosen = 0;
    for (int k = 0; k <= kNudges && best > 0; ++k) {
        CRingArray candidate;
        if (k < kNudges) {
            const double angle = kNudgeAngles[k] * std::acos(-1.0) / 180.0;
            const CDPoint move(kNudgeWidths[k] * kRelationWidth * std::cos(angle),
                               kNudgeWidths[k] * kRelationWidth * std::sin(angle));
            CRingArray b;
            b.Add(rel.m_RingB);
            MoveBy(b, move);
            CCalcPolyRelation again;
            again.SetCloseStatus(0);
            again.SetInitPolygon(rel.m_RingA, b);
            again.PrepareData();
            AppendClipPieces(again, nCode, candidate);
            MoveBy(candidate, again.m_CenterOffset + rel.m_CenterOffset);
        } else {
            const tagSNAPINPUT b = {&rel.m_RingB, 0, SNAP_EVEN_ODD, nullptr};
            if (SnapClipOpen(rel.m_RingA, 0, b, bInside, kRobustPrecision, candidate) < 0)
                continue;
            MoveBy(candidate, rel.m_CenterOffset);
        }
        const double breach = ClipBreach(judge->JudgeClip(candidate, 0, bInside));
        if (breach >= best)
            continue;
        best = breach;
        chosen = k + 1;
        ReplacePieces(out, nFirst, candidate);
    }
    char tail[128];
    std::snprintf(tail, sizeof tail, "; handed back attempt %d of %d%s, %s", chosen, kNudges + 1,
                  chosen == kNudges + 1 ? " (made the robust way)" : "",
                  best <= 0 ? "every piece right" : "still wrong");
    ReportBoundsBreach("open-path clip", (DescribeClip(first) + tail).c_str());
}

} // namespace

// The pieces are cut from the paths themselves, and held to the paths' parts
// on the side of B asked for before they are handed back.
int CCalcPolyRelation::GetUncloseClipRing(CRingArray& out, int nFlag)
{
    const int nCode = nFlag == 0 ? 2 : 1;
    const int nFirstNew = out.GetRingNumbers();
    AppendClipPieces(*this, nCode, out);
    MoveRingsFrom(out, nFirstNew, m_CenterOffset);
    if (m_bCheckResults)
        CheckClipPieces(*this, out, nFirstNew, nCode);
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
