#include <geomstore/TextOverlap.h>

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <cmath>
#include <vector>

namespace {

const double kSameWidth = 1e-5;

struct RingInfo {
    CDRect box;
    int nDirection;
    int nFigures;
};

// Larger width first; widths that agree within the tolerance go by height.
bool IsLargerBox(const CDRect& a, const CDRect& b)
{
    const double wa = a.Width();
    const double wb = b.Width();
    if (std::fabs(wa - wb) > kSameWidth)
        return wa > wb;
    return a.Height() > b.Height();
}

// Stable: rings equal in both keys keep their order.
std::vector<int> SortByBox(const std::vector<RingInfo>& info)
{
    std::vector<int> sorted;
    sorted.reserve(info.size());
    for (int i = 0; i < static_cast<int>(info.size()); ++i) {
        int pos = static_cast<int>(sorted.size());
        while (pos > 0 && IsLargerBox(info[i].box, info[sorted[pos - 1]].box))
            --pos;
        sorted.insert(sorted.begin() + pos, i);
    }
    return sorted;
}

bool IsBoxInside(const CDRect& inner, const CDRect& outer)
{
    CDRect meet;
    meet.IntersectRect(inner, outer);
    return meet == inner;
}

class CRingGrouper {
public:
    explicit CRingGrouper(CRingArray& rings) : m_Rings(rings)
    {
        const int n = rings.GetRingNumbers();
        m_Info.resize(n);
        for (int r = 0; r < n; ++r) {
            CFigureArray figs;
            rings.GetRing(figs, r);
            m_Info[r].box = figs.GetOutRect();
            m_Info[r].nDirection = figs.GetAdvDirection();
            m_Info[r].nFigures = figs.GetSizes();
        }
    }

    // groupStarts gets the position in order where each group begins.
    void Group(CDWordArray& order, std::vector<int>& groupStarts)
    {
        order.RemoveAll();
        order.SetSize(0, 8);
        const std::vector<int> sorted = SortByBox(m_Info);
        std::vector<char> placed(m_Info.size(), 0);
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int parent = sorted[i];
            if (placed[parent])
                continue;
            const std::vector<int> children = DirectChildren(sorted, i, placed);
            groupStarts.push_back(static_cast<int>(order.GetSize()));
            order.Add(static_cast<DWORD>(parent));
            placed[parent] = 1;
            AppendBySense(order, children, m_Info[parent].nDirection != 0, true);
            AppendBySense(order, children, m_Info[parent].nDirection != 0, false);
            for (int c : children)
                placed[c] = 1;
        }
    }

private:
    // Inside without crossing, judged from the figures after the first: the
    // first may be the one that touches the container.
    bool IsInside(int inner, int outer)
    {
        if (!IsBoxInside(m_Info[inner].box, m_Info[outer].box))
            return false;
        if (m_Info[inner].nFigures < 2)
            return false;
        CFigureArray innerFigs;
        CFigureArray outerFigs;
        m_Rings.GetRing(innerFigs, inner);
        m_Rings.GetRing(outerFigs, outer);
        if (IsRingCrossRing(innerFigs, outerFigs))
            return false;
        CRingArray container;
        container.AddNewRing(outerFigs);
        return container.IsfigArrayInIt(innerFigs) == 1;
    }

    std::vector<int> DirectChildren(const std::vector<int>& sorted, size_t at, const std::vector<char>& placed)
    {
        const int parent = sorted[at];
        std::vector<int> candidates;
        for (size_t j = at + 1; j < sorted.size(); ++j) {
            const int q = sorted[j];
            if (!placed[q] && IsInside(q, parent))
                candidates.push_back(q);
        }
        std::vector<char> dropped(candidates.size(), 0);
        for (size_t c = candidates.size(); c-- > 0;) {
            for (size_t d = c; d-- > 0;) {
                if (IsInside(candidates[c], candidates[d])) {
                    dropped[c] = 1;
                    break;
                }
            }
        }
        std::vector<int> children;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (!dropped[c])
                children.push_back(candidates[c]);
        }
        return children;
    }

    void AppendBySense(CDWordArray& order, const std::vector<int>& children, bool parentSense, bool opposite)
    {
        for (int c : children) {
            const bool sameSense = (m_Info[c].nDirection != 0) == parentSense;
            if (sameSense != opposite)
                order.Add(static_cast<DWORD>(c));
        }
    }

    CRingArray& m_Rings;
    std::vector<RingInfo> m_Info;
};

} // namespace

int IsRingCrossRing(CFigureArray& a, CFigureArray& b)
{
    for (int i = 0; i < a.GetSizes(); ++i) {
        tagFIGURE figA = a.GetAt(i);
        const CDRect boxA = GetOutRect(figA);
        for (int j = 0; j < b.GetSizes(); ++j) {
            tagFIGURE figB = b.GetAt(j);
            CDRect meet;
            if (!meet.IntersectRect(boxA, GetOutRect(figB)))
                continue;
            CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> points;
            GetFigureInsectPoints(figA, figB, points);
            for (int k = 0; k < static_cast<int>(points.GetSize()); ++k) {
                if ((points[k].flag & 3) == 3)
                    return 1;
            }
        }
    }
    return 0;
}

void GetPropSorts(CRingArray& rings, CDWordArray& order)
{
    CRingGrouper grouper(rings);
    std::vector<int> groupStarts;
    grouper.Group(order, groupStarts);
}

void GetPropSorts(CRingArray& rings, CWordArray& order)
{
    CDWordArray wide;
    GetPropSorts(rings, wide);
    order.RemoveAll();
    order.SetSize(0, 8);
    for (int i = 0; i < static_cast<int>(wide.GetSize()); ++i)
        order.Add(static_cast<WORD>(wide[i]));
}

// The closed rings of one group (an outer ring and its direct holes) as one
// work set; an open ring has no inside and is left out.
static void GetClosedGroup(CRingArray& work, CRingArray& in, const CDWordArray& order, int from, int to)
{
    work.RemoveAll();
    CFigureArray figs;
    for (int i = from; i < to; ++i) {
        CRingArray single;
        in.GetRing(figs, static_cast<int>(order[i]));
        single.AddNewRing(figs);
        if (single.IsClose())
            work.AddNewRing(figs);
    }
}

// Each letter is merged whole, with its counters: merged ring by ring, the
// outline of a letter would be cut back before its counters come, and a
// counter that a neighbour covers in part would reopen the neighbour's area.
int DelTextInsect(CRingArray& out, CRingArray& in)
{
    out.RemoveAll();
    CRingGrouper grouper(in);
    CDWordArray order;
    std::vector<int> groupStarts;
    grouper.Group(order, groupStarts);
    groupStarts.push_back(static_cast<int>(order.GetSize()));

    CCalcPolyRelation relation;
    for (size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        CRingArray work;
        GetClosedGroup(work, in, order, groupStarts[g], groupStarts[g + 1]);
        if (work.GetRingNumbers() == 0)
            continue;
        if (out.GetRingNumbers() == 0) {
            out.Add(work);
            continue;
        }
        relation.SetInitPolygon(out, work);
        relation.CalcIntersection();
        relation.SetEdgeAttr();
        CRingArray merged;
        relation.GetDelInsectRing(merged);
        out.RemoveAll();
        out.Add(merged);
    }
    return 1;
}
