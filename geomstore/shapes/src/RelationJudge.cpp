#include "RelationJudge.h"

#include "RelationEdges.h"
#include "RelationRays.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>

namespace {

// Sets of up to this many figures get a line through every figure and every
// ring; larger ones through this many edges of the run, those no side test
// decided first, and as many rings.
const int kEveryFigure = 64;
const size_t kEdgeLines = 32;
const size_t kRingLines = 16;
// Shares of the sets' joint box where the lines across it run: off the
// middle, where symmetric outlines put their nodes.
const double kAcross[] = {0.2137, 0.5071, 0.7913};
// Of the spans of a line drawn through a figure, an edge or a ring, the two
// nearest the place it was drawn through are judged, the two sides of what
// it was drawn for; of a line across the sets, this many, nearest its
// middle.
const size_t kSpansBeside = 2;
const size_t kSpansAcross = 12;
// Of the result's rings, this many are judged by a point deep inside.
const size_t kResultRings = 8;
// A span is judged where it is this wide: its middle is then as far from
// its ends as the points judged beside an outline are from it.
const double kSpanWidths = 5.0;

bool InRegion(int nCode, int nInside)
{
    return nCode == 0 ? nInside != 0 : nInside == nCode;
}

} // namespace

void CProbeLines::ClearLines()
{
    m_Lines.clear();
    m_Anchors.clear();
    m_nAcross = 0;
}

// A line across the figure where it passes: level where the figure runs
// more up than across, upright elsewhere.
void CProbeLines::AddLine(const CDPoint& at, const CDPoint& dir)
{
    if (!(dir.GetLength() > 0))
        return;
    const bool upright = std::fabs(dir.x) > std::fabs(dir.y);
    m_Lines.push_back(tagPROBELINE{upright ? at.x : at.y, upright});
    m_Anchors.push_back(upright ? at.y : at.x);
}

void CProbeLines::DrawAcross(const CDRect& box)
{
    const CDPoint mid((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (double share : kAcross) {
        AddLine(CDPoint(mid.x, box.top + (box.bottom - box.top) * share), CDPoint(0, 1));
        AddLine(CDPoint(box.left + (box.right - box.left) * share, mid.y), CDPoint(1, 0));
    }
    m_nAcross = m_Lines.size();
}

// A figure that a line drawn already crosses away from its ends needs no
// line of its own.
void CProbeLines::DrawThroughFigures(const CLineCrossings& set)
{
    for (int f = 0; f < set.Count(); ++f) {
        if (IsCrossed(set.Box(f)))
            continue;
        CDPoint mid;
        CDPoint dir;
        set.Middle(f, mid, dir);
        AddLine(mid, dir);
    }
}

// A line within the middle half of the box's extent across it.
bool CProbeLines::IsCrossed(const CDRect& box) const
{
    for (const tagPROBELINE& line : m_Lines) {
        const double lo = line.bUpright ? box.left : box.top;
        const double hi = line.bUpright ? box.right : box.bottom;
        if (line.dAt > lo + (hi - lo) / 4 && line.dAt < hi - (hi - lo) / 4)
            return true;
    }
    return false;
}

template <class JUDGE>
void CProbeLines::JudgeNearestSpans(size_t i, double dWidth, JUDGE judge)
{
    m_ByAnchor.clear();
    for (size_t k = 0; k < m_Spans.size(); ++k) {
        if (m_Spans[k].dTo - m_Spans[k].dFrom >= 2 * kSpanWidths * dWidth)
            m_ByAnchor.push_back(std::make_pair(std::fabs((m_Spans[k].dFrom + m_Spans[k].dTo) / 2 - m_Anchors[i]), k));
    }
    const size_t count = std::min(m_ByAnchor.size(), i < m_nAcross ? kSpansAcross : kSpansBeside);
    std::partial_sort(m_ByAnchor.begin(), m_ByAnchor.begin() + count, m_ByAnchor.end());
    const tagPROBELINE& line = m_Lines[i];
    for (size_t j = 0; j < count; ++j) {
        const tagLINESPAN& span = m_Spans[m_ByAnchor[j].second];
        const double along = (span.dFrom + span.dTo) / 2;
        judge(line.bUpright ? CDPoint(line.dAt, along) : CDPoint(along, line.dAt), span.nInside);
    }
}

void CRelationJudge::Reset(CCalcPolyRelation& rel, double dWidth)
{
    m_pRays = rel.m_pRays.get();
    m_Offset = rel.m_CenterOffset;
    m_dWidth = dWidth;
    ClearLines();
    CDRect box = m_pRays->a.Box();
    box.UnionRect(box, m_pRays->b.Box());
    box.NormalizeRect();
    DrawAcross(box);
    m_SetA.Assign(rel.m_RingA);
    m_SetB.Assign(rel.m_RingB);
    const int figures = m_SetA.Count() + m_SetB.Count();
    // Lines through every figure pass through the inside of every ring.
    if (figures <= kEveryFigure) {
        DrawThroughFigures(m_SetA);
        DrawThroughFigures(m_SetB);
    } else {
        DrawThroughEdges(rel);
        DrawThroughRings(kRingLines);
    }
    m_SetA.Cross(m_Lines, m_CrossA);
    m_SetB.Cross(m_Lines, m_CrossB);
    // The results are in the caller's coordinates.
    m_MovedLines = m_Lines;
    for (tagPROBELINE& line : m_MovedLines)
        line.dAt += line.bUpright ? m_Offset.x : m_Offset.y;
}

// The edges no side test decided come first: their codes were settled
// beside outlines that touch or run along each other, where a fault is
// likeliest; then edges spread over the table.
void CRelationJudge::DrawThroughEdges(CCalcPolyRelation& rel)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    m_Chosen.clear();
    for (int i = 0; i < n && m_Chosen.size() < kEdgeLines / 2; ++i)
        if (rel.m_EdgeInfo[i].nUndecided == 1)
            m_Chosen.push_back(i);
    const size_t spread = kEdgeLines - m_Chosen.size();
    for (size_t k = 0; k < spread && n > 0; ++k)
        m_Chosen.push_back(static_cast<int>((2 * k + 1) * n / (2 * spread)));
    for (int i : m_Chosen) {
        m_Piece.RemoveAll();
        AppendEdgeCuts(rel, rel.m_EdgeInfo[i], m_Piece);
        if (m_Piece.GetSizes() == 0)
            continue;
        CDPoint mid;
        CDPoint dir;
        GetFigureMiddle(m_Piece.GetAt(m_Piece.GetSizes() / 2), mid, dir);
        AddLine(mid, dir);
    }
}

void CRelationJudge::DrawThroughRings(size_t nMost)
{
    m_Inside.clear();
    const size_t all = static_cast<size_t>(-1);
    m_SetA.SampleInside(kSpanWidths * m_dWidth, m_Inside, all);
    m_SetB.SampleInside(kSpanWidths * m_dWidth, m_Inside, all);
    const size_t n = m_Inside.size();
    const size_t take = std::min(n, nMost);
    for (size_t k = 0; k < take; ++k)
        AddLine(m_Inside[(2 * k + 1) * n / (2 * take)].pt, CDPoint(0, 1));
}

// Besides the spans of the lines, a point deep inside each of the first
// rings of the result, told in A and B one by one: a ring the result gains
// away from every line is found there.
int CRelationJudge::CountWrong(int nCode, const CRingArray& result, int nFirst, CDPoint& wrong, int& judged)
{
    m_Result.Assign(result, nFirst);
    m_Deep.clear();
    m_Result.SampleInside(2 * kSpanWidths * m_dWidth, m_Deep, kResultRings);
    m_LinesR = m_MovedLines;
    for (const tagSAMPLEPOINT& s : m_Deep)
        m_LinesR.push_back(tagPROBELINE{s.pt.y, false});
    m_Result.Cross(m_LinesR, m_CrossR);
    int count = 0;
    judged = 0;
    CFuzzyPointLocator inA(m_pRays->a, m_dWidth);
    CFuzzyPointLocator inB(m_pRays->b, m_dWidth);
    // A point within the width of an outline of A or B tells nothing; only
    // a point that disagrees is asked whether it lies so.
    const auto judge = [&](const CDPoint& pt, int nInside) {
        ++judged;
        if (InRegion(nCode, nInside & 3) == ((nInside & 4) != 0) || inA.IsNear(pt) || inB.IsNear(pt))
            return;
        if (count++ == 0)
            wrong = pt + m_Offset;
    };
    const size_t deepFrom = JudgeSpans(judge);
    for (size_t k = 0; k < m_Deep.size(); ++k) {
        const CDPoint pt = m_Deep[k].pt - m_Offset;
        const int a = inA.Locate(pt);
        const int b = inB.Locate(pt);
        if (a == POINT_ON_OUTLINE || b == POINT_ON_OUTLINE)
            continue;
        int right = 0;
        for (size_t c = deepFrom; c < m_CrossR.size(); ++c)
            right += m_CrossR[c].nLine == static_cast<int>(m_MovedLines.size() + k) && m_CrossR[c].dAt > m_Deep[k].pt.x;
        judge(pt, (a == POINT_INSIDE ? 1 : 0) + (b == POINT_INSIDE ? 2 : 0) + (right % 2 ? 4 : 0));
    }
    return count;
}

// The spans of the probe lines, each judged by judge(point, bits inside);
// returns where the result's crossings of the lines beyond them start.
template <class JUDGE>
size_t CRelationJudge::JudgeSpans(JUDGE judge)
{
    size_t end = 0;
    while (end < m_CrossR.size() && m_CrossR[end].nLine < static_cast<int>(m_Lines.size()))
        ++end;
    for (size_t c = 0; c < end; ++c)
        m_CrossR[c].dAt -= m_Lines[m_CrossR[c].nLine].bUpright ? m_Offset.y : m_Offset.x;
    const std::vector<tagLINECROSSING>* const sets[] = {&m_CrossA, &m_CrossB, &m_CrossR};
    size_t cursors[] = {0, 0, 0};
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        GetLineSpans(static_cast<int>(i), sets, 3, cursors, m_Spans);
        JudgeNearestSpans(i, m_dWidth, judge);
    }
    return end;
}

namespace {

// Of a merge's result, this many rings are judged by a point deep inside.
const size_t kMergeResultRings = 64;

} // namespace

// Greedily by their left sides: each set takes the first class that no set
// whose box meets its box holds yet. Letters on a line meet only their
// neighbours, so a few classes serve a page.
void CMergeJudge::DrawClasses(const std::vector<int>& groupStart)
{
    const int groups = static_cast<int>(groupStart.size()) - 1;
    m_GroupBoxes.assign(groups, CDRect());
    m_GroupOf.assign(m_Sets.RingCount(), 0);
    for (int g = 0; g < groups; ++g) {
        for (int r = groupStart[g]; r < groupStart[g + 1]; ++r) {
            m_GroupOf[r] = g;
            const CDRect box = m_Sets.RingBox(r);
            if (r == groupStart[g])
                m_GroupBoxes[g] = box;
            else
                m_GroupBoxes[g] |= box;
        }
        m_GroupBoxes[g].InflateRect(m_dWidth, m_dWidth);
    }
    std::vector<int> order(groups);
    for (int g = 0; g < groups; ++g)
        order[g] = g;
    const std::vector<CDRect>& boxes = m_GroupBoxes;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].left < boxes[b].left; });
    m_Overlaps.clear();
    std::vector<int> classOf(groups, 0);
    std::vector<int> open;
    std::vector<char> used;
    m_nClasses = 0;
    for (int g : order) {
        open.erase(std::remove_if(open.begin(), open.end(), [&](int h) { return boxes[h].right < boxes[g].left; }),
                   open.end());
        used.assign(m_nClasses + 1, 0);
        for (int h : open) {
            if (boxes[h].top > boxes[g].bottom || boxes[g].top > boxes[h].bottom)
                continue;
            used[classOf[h]] = 1;
            CDRect meet;
            meet.IntersectRect(boxes[g], boxes[h]);
            m_Overlaps.push_back(Overlap{g, h, meet});
        }
        classOf[g] = static_cast<int>(std::find(used.begin(), used.end(), 0) - used.begin());
        m_nClasses = std::max(m_nClasses, classOf[g] + 1);
        open.push_back(g);
    }
    m_ClassOf.resize(m_GroupOf.size());
    for (size_t r = 0; r < m_GroupOf.size(); ++r)
        m_ClassOf[r] = classOf[m_GroupOf[r]];
}

// The window of the last line drawn: the box's stretch along it.
void CMergeJudge::AddWindow(const CDRect& box)
{
    const bool upright = m_Lines.back().bUpright;
    m_Windows.push_back(Window{upright ? box.top : box.left, upright ? box.bottom : box.right});
}

// Through the middle figure of every ring (of a small set through every
// figure), and through a point deep inside each ring, its counter or its
// stroke, each judged across its set's box.
void CMergeJudge::DrawThroughRings(const CRingArray& sets, bool bEveryFigure)
{
    for (int r = 0; r < sets.GetRingNumbers(); ++r) {
        const int n = sets.GetRingFigureNumber(r);
        const int first = bEveryFigure ? 0 : n / 2;
        const int end = bEveryFigure ? n : std::min(n, first + 1);
        for (int f = first; f < end; ++f) {
            const size_t before = m_Lines.size();
            CDPoint mid;
            CDPoint dir;
            GetFigureMiddle(sets.GetFigure(r, f), mid, dir);
            AddLine(mid, dir);
            if (m_Lines.size() > before)
                AddWindow(m_GroupBoxes[m_GroupOf[r]]);
        }
    }
    m_Inside.clear();
    m_Sets.SampleInside(kSpanWidths * m_dWidth, m_Inside, static_cast<size_t>(-1));
    for (const tagSAMPLEPOINT& s : m_Inside) {
        AddLine(s.pt, CDPoint(0, 1));
        AddWindow(m_GroupBoxes[m_GroupOf[s.nRing]]);
    }
}

// Where two sets' boxes meet, their outlines are merged: a line through
// every figure of either that reaches the stretch both boxes cover, judged
// across that stretch.
void CMergeJudge::DrawThroughOverlaps(const CRingArray& sets, const std::vector<int>& groupStart)
{
    std::vector<int> firstFigure(1, 0);
    for (int r = 0; r < sets.GetRingNumbers(); ++r)
        firstFigure.push_back(firstFigure.back() + sets.GetRingFigureNumber(r));
    for (const Overlap& o : m_Overlaps) {
        for (int g : {o.a, o.b}) {
            for (int f = firstFigure[groupStart[g]]; f < firstFigure[groupStart[g + 1]]; ++f) {
                CDRect meet;
                if (!meet.IntersectRect(m_Sets.Box(f), o.box))
                    continue;
                const size_t before = m_Lines.size();
                CDPoint mid;
                CDPoint dir;
                m_Sets.Middle(f, mid, dir);
                AddLine(mid, dir);
                if (m_Lines.size() > before)
                    AddWindow(o.box);
            }
        }
    }
}

void CMergeJudge::Reset(const CRingArray& sets, const std::vector<int>& groupStart, double dWidth)
{
    m_dWidth = dWidth;
    ClearLines();
    m_Windows.clear();
    m_pSets = &sets;
    m_Sets.Assign(sets);
    m_bNear = false;
    DrawClasses(groupStart);
    m_Boxes.resize(m_Sets.RingCount());
    for (int r = 0; r < m_Sets.RingCount(); ++r)
        m_Boxes[r] = m_Sets.RingBox(r);
    m_SetsGrid.Build(m_Boxes, m_dWidth);
    CDRect box = sets.GetOutRect();
    box.NormalizeRect();
    box.InflateRect(m_dWidth, m_dWidth);
    DrawAcross(box);
    for (size_t i = 0; i < m_Lines.size(); ++i)
        m_Windows.push_back(Window{m_Lines[i].bUpright ? box.top : box.left,
                                   m_Lines[i].bUpright ? box.bottom : box.right});
    DrawThroughRings(sets, m_Sets.Count() <= kEveryFigure);
    DrawThroughOverlaps(sets, groupStart);
    m_EventStart.assign(1, 0);
    m_SetEvents.clear();
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        CrossWindow(m_Sets, m_SetsGrid, m_ClassOf, i, m_SetEvents);
        m_EventStart.push_back(static_cast<int>(m_SetEvents.size()));
    }
}

void CMergeJudge::CrossWindow(const CLineCrossings& set, CFigureGrid& grid, const std::vector<int>& tags, size_t i,
                              std::vector<std::pair<double, int>>& out)
{
    const tagPROBELINE& line = m_Lines[i];
    const Window& w = m_Windows[i];
    const CDRect stretch = line.bUpright ? CDRect(line.dAt, w.lo, line.dAt, w.hi) : CDRect(w.lo, line.dAt, w.hi, line.dAt);
    grid.Query(stretch, m_Found);
    for (int r : m_Found) {
        m_At.clear();
        set.CrossRing(r, line, m_At);
        for (double at : m_At)
            out.push_back(std::make_pair(at, tags[r]));
    }
}

bool CMergeJudge::IsNearSets(const CDPoint& pt)
{
    if (!m_bNear) {
        m_Near.Assign(*m_pSets);
        m_bNear = true;
    }
    return m_Near.IsNearRing(pt, m_dWidth);
}

// The spans of line i within its window, between the crossings of the sets
// (each tagged with its class) and of the result (tagged nClasses), every
// span wide enough judged at its middle.
void CMergeJudge::JudgeWindow(size_t i, int nClasses, int& count, int& judged, CDPoint& wrong)
{
    m_Events.insert(m_Events.end(), m_SetEvents.begin() + m_EventStart[i], m_SetEvents.begin() + m_EventStart[i + 1]);
    std::sort(m_Events.begin(), m_Events.end());
    m_Odd.assign(nClasses + 1, 0);
    const Window& w = m_Windows[i];
    const tagPROBELINE& line = m_Lines[i];
    int odd = 0;
    for (size_t e = 0; e < m_Events.size(); ++e) {
        if (e > 0) {
            const double from = std::max(m_Events[e - 1].first, w.lo);
            const double to = std::min(m_Events[e].first, w.hi);
            const bool inUnion = odd > 0;
            if (to - from >= 2 * kSpanWidths * m_dWidth && inUnion != (m_Odd[nClasses] != 0)) {
                const double along = (from + to) / 2;
                const CDPoint pt = line.bUpright ? CDPoint(line.dAt, along) : CDPoint(along, line.dAt);
                if (!IsNearSets(pt) && count++ == 0)
                    wrong = pt;
            }
            judged += to - from >= 2 * kSpanWidths * m_dWidth ? 1 : 0;
        }
        const int c = m_Events[e].second;
        m_Odd[c] ^= 1;
        if (c < nClasses)
            odd += m_Odd[c] ? 1 : -1;
    }
}

int CMergeJudge::CountWrong(const CRingArray& result, int nFirst, CDPoint& wrong, int& judged)
{
    const size_t nBase = m_Lines.size();
    m_Result.Assign(result, nFirst);
    m_Boxes.resize(m_Result.RingCount());
    for (int r = 0; r < m_Result.RingCount(); ++r)
        m_Boxes[r] = m_Result.RingBox(r);
    m_ResultGrid.Build(m_Boxes, m_dWidth);
    m_ResultTags.assign(m_Result.RingCount(), m_nClasses);
    m_Deep.clear();
    m_Result.SampleInside(2 * kSpanWidths * m_dWidth, m_Deep, kMergeResultRings);
    for (const tagSAMPLEPOINT& s : m_Deep) {
        AddLine(s.pt, CDPoint(0, 1));
        CDRect box = m_Boxes[s.nRing - nFirst];
        box.InflateRect(m_dWidth, m_dWidth);
        AddWindow(box);
        CrossWindow(m_Sets, m_SetsGrid, m_ClassOf, m_Lines.size() - 1, m_SetEvents);
        m_EventStart.push_back(static_cast<int>(m_SetEvents.size()));
    }
    int count = 0;
    judged = 0;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        m_Events.clear();
        CrossWindow(m_Result, m_ResultGrid, m_ResultTags, i, m_Events);
        JudgeWindow(i, m_nClasses, count, judged, wrong);
    }
    m_Lines.resize(nBase);
    m_Anchors.resize(nBase);
    m_Windows.resize(nBase);
    m_EventStart.resize(nBase + 1);
    m_SetEvents.resize(m_EventStart.back());
    return count;
}
