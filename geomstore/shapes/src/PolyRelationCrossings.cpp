// Preparing a relation run: the centred work sets and the crossing search.
#include "FigureDistance.h"
#include "FigureGrid.h"
#include "PolyRelationIndex.h"
#include <geomstore/ResultJudge.h>
#include "RelationRays.h"
#include "RelationEdges.h"
#include "RingFoldLoops.h"
#include "RingRetrace.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>

#include <cstring>
#include <vector>

namespace {

// Figure boxes in the grids are widened by this, more than any change the
// crossing search makes to a figure can move them; it is the containment
// index's own margin, so that the index takes the grids over.
const double kCrossingGridMargin = CRingRayIndex::kGridMargin;
// A point this close to a figure lies on it.
const double kCrossingOnRingTol = 1e-5;

void ZeroCounts(CDWordArray& counts, int nSize)
{
    counts.RemoveAll();
    counts.SetSize(nSize, 16);
    for (int i = 0; i < nSize; ++i)
        counts[i] = 0;
}

// The figures of one work set with their boxes, and a grid over them.
struct SetFigures {
    std::vector<tagFIGUREREF> refs;
    std::vector<CDRect> boxes;
    CFigureGrid grid;
    // Per figure, whether the search rewrote it.
    std::vector<char> rewritten;
    bool bGrid = false;
    // The revision of the set's figures the boxes and grid were left at;
    // bBoxes is false when they are not the set's.
    unsigned long long nRevision = 0;
    bool bBoxes = false;

    void BuildGrid()
    {
        grid.Build(boxes, kCrossingGridMargin);
        bGrid = true;
    }
};

// The crossing search's tables, kept with the run's tables: the containment
// indices of the classification take over the figures' boxes and grids.
struct CrossingSearch {
    SetFigures figures[2];
    std::vector<CDRect> innerRingBoxes;
    std::vector<int> nearby;
};

} // namespace

struct CRelationWork {
    CRingArray ringA;
    CRingArray ringB;
    CRingInsectCollect insects;
    CArray<tagEDGEINFO, tagEDGEINFO> edges;
    CDWordArray insectNumA;
    CDWordArray insectNumB;
    CDWordArray crossingNode;
    CrossingSearch search;
};

// Emptied as a new run's tables are, keeping their room.
static CRelationWork* BorrowRelationWork()
{
    CRelationWork* work = CScratchPool<CRelationWork>::Take();
    work->ringA.RemoveAll();
    work->ringB.RemoveAll();
    work->insects.SetRingNumbers(0, 0);
    work->edges.RemoveAll();
    work->insectNumA.RemoveAll();
    work->insectNumB.RemoveAll();
    work->crossingNode.RemoveAll();
    for (SetFigures& set : work->search.figures)
        set.bBoxes = false;
    return work;
}

CCalcPolyRelation::CCalcPolyRelation()
    : m_pWork(BorrowRelationWork()), m_RingA(m_pWork->ringA), m_RingB(m_pWork->ringB), m_Insects(m_pWork->insects),
      m_EdgeInfo(m_pWork->edges), m_InsectNumA(m_pWork->insectNumA), m_InsectNumB(m_pWork->insectNumB),
      m_CrossingNode(m_pWork->crossingNode), m_nWholeRingsA(-1), m_nMeasured(0), m_bCheckResults(1), m_nMapped(0), m_nCloseStatus(1)
{
}

CCalcPolyRelation::CCalcPolyRelation(CRingArray& A, CRingArray& B) : CCalcPolyRelation()
{
    m_RingA.Add(A);
    m_RingB.Add(B);
}

CCalcPolyRelation::~CCalcPolyRelation() = default;

void CCalcPolyRelation::SetCloseStatus(int nStatus)
{
    m_nCloseStatus = nStatus;
}

void CCalcPolyRelation::SetResultCheck(int bCheck)
{
    m_bCheckResults = bCheck;
}

// Stretches where a ring of a set runs back along itself are taken out; in
// a run on part of a larger set, a ring of A that comes apart keeps its key
// for each of its rings.
static void CancelRetracedRings(CCalcPolyRelation& rel)
{
    if (!HasRetracedStretches(rel.m_RingA) && !HasRetracedStretches(rel.m_RingB))
        return;
    CScratchLease<std::vector<int>> lease;
    std::vector<int>& sources = *lease;
    if (CancelRetracedStretches(rel.m_RingA, &sources) > 0 && rel.m_nWholeRingsA >= 0) {
        CDWordArray keys;
        keys.Copy(rel.m_PartKeysA);
        rel.m_PartKeysA.RemoveAll();
        for (int source : sources)
            rel.m_PartKeysA.Add(keys[source]);
    }
    CancelRetracedStretches(rel.m_RingB);
}

// Moves the work sets onto the centre and empties the tables of a run.
static void StartRelationRun(CCalcPolyRelation& rel, const CDPoint& centre)
{
    rel.m_CenterOffset = centre;
    const CDPoint toOrigin(-centre.x, -centre.y);
    rel.m_RingA.ChangeCor(toOrigin, 1, 1.0, 1.0);
    rel.m_RingB.ChangeCor(toOrigin, 1, 1.0, 1.0);
    if (rel.m_nCloseStatus == 1) {
        CancelRetracedRings(rel);
        TrimHairlineFoldLoops(rel.m_RingA);
        TrimHairlineFoldLoops(rel.m_RingB);
    }

    rel.m_RingMapA.RemoveAll();
    rel.m_RingMapA.SetSize(0, 256);
    rel.m_RingMapB.RemoveAll();
    rel.m_RingMapB.SetSize(0, 256);
    rel.m_Insects.RemoveAll();
    rel.m_Insects.SetRingNumbers(rel.m_RingA.GetRingNumbers(), rel.m_RingB.GetRingNumbers());
    MeasureRelationRings(rel);

    rel.m_EdgeInfo.RemoveAll();
    rel.m_EdgeInfo.SetSize(0, 2048);
    rel.m_CrossingNode.RemoveAll();
    rel.m_nMeasured = 0;
    rel.m_pRays.reset();
    rel.m_pJudge.reset();
    rel.m_nMapped = 0;
}

// Writes the figure back where the search changed it, and notes that its
// listed box may no longer hold.
static void StoreSearchedFigure(CRingArray& rings, int nRing, int nFigure, const tagFIGURE& fig,
                                std::vector<char>& rewritten, int nId)
{
    const tagFIGURE stored = rings.GetFigure(nRing, nFigure);
    if (std::memcmp(&stored, &fig, sizeof fig) == 0)
        return;
    rings.SetFigure(nRing, nFigure, fig);
    rewritten[nId] = 1;
}

static void ClearWorkSets(CCalcPolyRelation& rel)
{
    rel.m_RingA.RemoveAll();
    rel.m_RingB.RemoveAll();
    rel.m_MapRingA.RemoveAll();
    rel.m_MapRingB.RemoveAll();
    rel.m_PartKeysA.RemoveAll();
}

// The work copies are moved, not the caller's sets, so the caller's
// coordinates come back bit for bit.
void CCalcPolyRelation::SetInitPolygon(CRingArray& A, CRingArray& B)
{
    ClearWorkSets(*this);
    m_nWholeRingsA = -1;
    CDRect box;
    box.UnionRect(A.GetOutRect(), B.GetOutRect());
    if (m_nCloseStatus == 1) {
        m_RingA.NoPointAdd(A);
        m_RingB.NoPointAdd(B);
    } else {
        m_RingA.Add(A);
        m_RingB.Add(B);
    }
    StartRelationRun(*this, CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
}

// The part's rings are cleaned one at a time, so that a ring the cleaning
// drops takes its key with it.
void CCalcPolyRelation::SetInitPart(CRingArray& part, CRingArray& B, const CDPoint& centre, const CDWordArray& keys,
                                    int nWholeRings)
{
    ClearWorkSets(*this);
    m_nCloseStatus = 1;
    m_nWholeRingsA = nWholeRings;
    CFigureArray figs;
    CRingArray single;
    for (int r = 0; r < part.GetRingNumbers(); ++r) {
        part.GetRing(figs, r);
        single.RemoveAll();
        single.AddNewRing(figs);
        const int nBefore = m_RingA.GetRingNumbers();
        m_RingA.NoPointAdd(single);
        if (m_RingA.GetRingNumbers() > nBefore)
            m_PartKeysA.Add(keys[r]);
    }
    m_RingB.NoPointAdd(B);
    StartRelationRun(*this, centre);
}

void CCalcPolyRelation::PrepareData()
{
    CalcIntersection();
    SetEdgeAttr();
}

// The figure pairs whose boxes meet, asked in the order of the rings and
// figures of the outer set and then of the inner set; the grid over the
// inner set only narrows the search. The boxes of the outer figures are
// kept for the search that follows. Returns the number of records added.
static int SearchFigurePairs(CCalcPolyRelation& rel, bool outerIsA, CrossingSearch& search)
{
    SetFigures& outerFigures = search.figures[outerIsA ? RELATION_SIDE_A : RELATION_SIDE_B];
    SetFigures& innerFigures = search.figures[outerIsA ? RELATION_SIDE_B : RELATION_SIDE_A];
    CRingArray& outer = outerIsA ? rel.m_RingA : rel.m_RingB;
    CRingArray& inner = outerIsA ? rel.m_RingB : rel.m_RingA;
    const int nInner = inner.GetRingNumbers();
    ListRingFigures(inner, innerFigures.refs, innerFigures.boxes);
    std::vector<CDRect>& innerRingBoxes = search.innerRingBoxes;
    innerRingBoxes.resize(nInner);
    for (int r = 0, first = 0; r < nInner; first += inner.GetRingFigureNumber(r), ++r)
        innerRingBoxes[r] = GetNoPointRingBox(inner, r, innerFigures.boxes.data() + first);
    innerFigures.BuildGrid();
    // A figure the search rewrote may have another box than the one listed.
    std::vector<char>& rewritten = innerFigures.rewritten;
    rewritten.assign(innerFigures.refs.size(), 0);
    outerFigures.refs.clear();
    outerFigures.boxes.clear();
    outerFigures.refs.reserve(outer.m_FigureArray.GetSizes());
    outerFigures.boxes.reserve(outer.m_FigureArray.GetSizes());
    outerFigures.rewritten.clear();
    outerFigures.bGrid = false;
    std::vector<int>& nearby = search.nearby;

    int total = 0;
    for (int ro = 0; ro < outer.GetRingNumbers(); ++ro) {
        for (int fo = 0; fo < outer.GetRingFigureNumber(ro); ++fo) {
            tagFIGURE outerFig = outer.GetFigure(ro, fo);
            const CDRect outerBox = GetOutRect(outerFig);
            const int outerId = static_cast<int>(outerFigures.refs.size());
            outerFigures.refs.push_back(tagFIGUREREF{ro, fo});
            outerFigures.boxes.push_back(outerBox);
            outerFigures.rewritten.push_back(0);
            innerFigures.grid.Query(outerBox, nearby);
            for (int id : nearby) {
                const int ri = innerFigures.refs[id].nRing;
                const int fi = innerFigures.refs[id].nFigure;
                CDRect meet;
                if (!meet.IntersectRect(outerBox, innerRingBoxes[ri]))
                    continue;
                tagFIGURE innerFig = inner.GetFigure(ri, fi);
                if (!meet.IntersectRect(outerBox, rewritten[id] ? GetOutRect(innerFig) : innerFigures.boxes[id]))
                    continue;
                const int ringA = outerIsA ? ro : ri;
                const int ringB = outerIsA ? ri : ro;
                tagRINGINSECT tmpl{};
                tmpl.nRing[RELATION_SIDE_A] = ringA;
                tmpl.nRing[RELATION_SIDE_B] = ringB;
                tmpl.nFigure[RELATION_SIDE_A] = outerIsA ? fo : fi;
                tmpl.nFigure[RELATION_SIDE_B] = outerIsA ? fi : fo;
                tmpl.nFigureNum[RELATION_SIDE_A] = rel.m_RingA.GetRingFigureNumber(ringA);
                tmpl.nFigureNum[RELATION_SIDE_B] = rel.m_RingB.GetRingFigureNumber(ringB);
                tagFIGURE& figA = outerIsA ? outerFig : innerFig;
                tagFIGURE& figB = outerIsA ? innerFig : outerFig;
                const int added = rel.m_Insects.AddInsectPoints(figA, figB, tmpl);
                if (added <= 0)
                    continue;
                StoreSearchedFigure(outer, ro, fo, outerFig, outerFigures.rewritten, outerId);
                StoreSearchedFigure(inner, ri, fi, innerFig, rewritten, id);
                rel.m_InsectNumA[ringA] = rel.m_InsectNumA[ringA] + added;
                rel.m_InsectNumB[ringB] = rel.m_InsectNumB[ringB] + added;
                total += added;
            }
        }
    }
    return total;
}

// Where rings of one set touch each other at a crossing with the other set,
// every ring through that point gets a crossing record there too, so that
// each ring is cut wherever the rings around it change. Returns the number
// of records added.
static int AddCrossingsOnTouchingRings(CCalcPolyRelation& rel, CrossingSearch& search)
{
    CRingArray* sets[2] = {&rel.m_RingA, &rel.m_RingB};
    CDWordArray* counts[2] = {&rel.m_InsectNumA, &rel.m_InsectNumB};
    SetFigures* figures = search.figures;
    std::vector<int>& nearby = search.nearby;
    int total = 0;
    const int count = rel.m_Insects.GetSizes();
    for (int i = 1; i < count; ++i) {
        for (int side = 0; side < 2; ++side) {
            const tagRINGINSECT rec = rel.m_Insects.GetAt(i);
            const double tol = kCrossingOnRingTol;
            figures[side].grid.Query(CDRect(rec.pt.x - tol, rec.pt.y - tol, rec.pt.x + tol, rec.pt.y + tol), nearby);
            int lastRing = rec.nRing[side];
            for (int id : nearby) {
                const tagFIGUREREF& ref = figures[side].refs[id];
                if (ref.nRing == rec.nRing[side] || ref.nRing == lastRing)
                    continue;
                tagFIGURE fig = sets[side]->GetFigure(ref.nRing, ref.nFigure);
                CDPoint pt = rec.pt;
                if (GetDistToFigureExact(pt, fig) >= tol)
                    continue;
                lastRing = ref.nRing;
                tagRINGINSECT added = rec;
                if (!AddCrossingOnRing(rel.m_Insects, added, side, ref.nRing, ref.nFigure,
                                       sets[side]->GetRingFigureNumber(ref.nRing), fig))
                    continue;
                for (int s = 0; s < 2; ++s)
                    (*counts[s])[added.nRing[s]] = (*counts[s])[added.nRing[s]] + 1;
                ++total;
            }
        }
    }
    return total;
}

// The listed boxes of the figures the search rewrote are measured again,
// and the set's revision noted: the containment index takes the boxes, and
// the grid where the boxes it was built from all still hold.
static void KeepSearchedBoxes(SetFigures& set, const CRingArray& rings)
{
    for (size_t id = 0; id < set.rewritten.size(); ++id) {
        if (!set.rewritten[id])
            continue;
        tagFIGURE fig = rings.GetFigure(set.refs[id].nRing, set.refs[id].nFigure);
        set.boxes[id] = GetOutRect(fig);
        set.bGrid = false;
    }
    set.nRevision = rings.m_FigureArray.GetRevision();
    set.bBoxes = true;
}

CRelationRays& MakeRelationRays(CCalcPolyRelation& rel)
{
    rel.m_pRays.reset(CScratchPool<CRelationRays>::Take());
    CRingArray* sets[2] = {&rel.m_RingA, &rel.m_RingB};
    for (int side = 0; side < 2; ++side) {
        SetFigures& set = rel.m_pWork->search.figures[side];
        CRingRayIndex& index = rel.m_pRays->Of(side);
        if (!set.bBoxes || set.nRevision != sets[side]->m_FigureArray.GetRevision()) {
            index.Assign(*sets[side]);
            continue;
        }
        index.Assign(*sets[side], set.boxes, set.bGrid ? &set.grid : nullptr);
        set.bBoxes = false;
        set.bGrid = false;
    }
    return *rel.m_pRays;
}

int CCalcPolyRelation::CalcIntersection()
{
    const int nA = m_RingA.GetRingNumbers();
    const int nB = m_RingB.GetRingNumbers();
    ZeroCounts(m_InsectNumA, nA);
    ZeroCounts(m_InsectNumB, nB);

    // A part of a larger set is searched in the order the larger set is.
    const bool outerIsA = (m_nWholeRingsA >= 0 ? m_nWholeRingsA : nA) < nB;
    CrossingSearch& search = m_pWork->search;
    int total = SearchFigurePairs(*this, outerIsA, search);

    if (m_nCloseStatus == 1) {
        search.figures[outerIsA ? RELATION_SIDE_A : RELATION_SIDE_B].BuildGrid();
        total += AddCrossingsOnTouchingRings(*this, search);
    }
    KeepSearchedBoxes(search.figures[RELATION_SIDE_A], m_RingA);
    KeepSearchedBoxes(search.figures[RELATION_SIDE_B], m_RingB);
    if (m_nCloseStatus == 1)
        return total;
    // Every ring of A is a path, also one that ends where it began, as a
    // stroke drawn out and back along itself does: its ends are the ends of
    // its pieces.
    for (int r = 0; r < nA; ++r) {
        const int n = m_RingA.GetRingFigureNumber(r);
        if (n == 0)
            continue;
        CDPoint start = m_RingA.GetFigure(r, 0).p0;
        CDPoint end = m_RingA.GetFigure(r, n - 1).p3;
        m_Insects.AddStartEndPoint(start, end, RELATION_SIDE_A, r, n);
    }
    return total;
}
