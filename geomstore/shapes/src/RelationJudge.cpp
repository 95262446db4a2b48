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

void CRelationJudge::Reset(CCalcPolyRelation& rel, double dWidth)
{
    m_pRays = rel.m_pRays.get();
    m_Offset = rel.m_CenterOffset;
    m_dWidth = dWidth;
    m_Lines.clear();
    m_Anchors.clear();
    CDRect box = m_pRays->a.Box();
    box.UnionRect(box, m_pRays->b.Box());
    box.NormalizeRect();
    DrawAcross(box);
    m_nAcross = m_Lines.size();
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

// A line across the figure where it passes: level where the figure runs
// more up than across, upright elsewhere.
void CRelationJudge::AddLine(const CDPoint& at, const CDPoint& dir)
{
    if (!(dir.GetLength() > 0))
        return;
    const bool upright = std::fabs(dir.x) > std::fabs(dir.y);
    m_Lines.push_back(tagPROBELINE{upright ? at.x : at.y, upright});
    m_Anchors.push_back(upright ? at.y : at.x);
}

void CRelationJudge::DrawAcross(const CDRect& box)
{
    const CDPoint mid((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (double share : kAcross) {
        AddLine(CDPoint(mid.x, box.top + (box.bottom - box.top) * share), CDPoint(0, 1));
        AddLine(CDPoint(box.left + (box.right - box.left) * share, mid.y), CDPoint(1, 0));
    }
}

// A figure that a line drawn already crosses away from its ends needs no
// line of its own.
void CRelationJudge::DrawThroughFigures(const CLineCrossings& set)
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
bool CRelationJudge::IsCrossed(const CDRect& box) const
{
    for (const tagPROBELINE& line : m_Lines) {
        const double lo = line.bUpright ? box.left : box.top;
        const double hi = line.bUpright ? box.right : box.bottom;
        if (line.dAt > lo + (hi - lo) / 4 && line.dAt < hi - (hi - lo) / 4)
            return true;
    }
    return false;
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
        m_ByAnchor.clear();
        for (size_t k = 0; k < m_Spans.size(); ++k) {
            if (m_Spans[k].dTo - m_Spans[k].dFrom >= 2 * kSpanWidths * m_dWidth)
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
    return end;
}
