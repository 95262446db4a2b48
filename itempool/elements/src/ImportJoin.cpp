#include <itempool/ImportFiles.h>

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace importjoin {

// Points closer than this in both coordinates are equal, so a point's equals
// lie in its own grid cell or in one of the eight around it.
const double kCell = 0.00001;

struct CellKey {
    double cx, cy;

    bool operator<(const CellKey& other) const { return cx < other.cx || (cx == other.cx && cy < other.cy); }
    bool operator==(const CellKey& other) const { return cx == other.cx && cy == other.cy; }
};

bool IsFinite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

CellKey CellOf(const CDPoint& p)
{
    return {std::floor(p.x / kCell), std::floor(p.y / kCell)};
}

bool IsClosed(CRingArray& rings, int nRing)
{
    const int count = rings.GetRingFigureNumber(nRing);
    return count > 0 && rings.GetFigure(nRing, 0).p0 == rings.GetFigure(nRing, count - 1).p3;
}

// One end of an open ring, filed under the grid cell of its point.
struct RingEnd {
    CellKey cell;
    int nRing;
    bool bStart;
    CDPoint point;
};

bool FiledBefore(const RingEnd& a, const RingEnd& b)
{
    if (a.cell < b.cell)
        return true;
    if (b.cell < a.cell)
        return false;
    return a.nRing < b.nRing || (a.nRing == b.nRing && a.bStart && !b.bStart);
}

// The ends of the open rings by grid cell, each cell's ends in ring order,
// so the chain's next ring is the lowest one still free among the ends equal
// to the chain's end.
class EndIndex {
public:
    EndIndex(CRingArray& in, const std::vector<char>& taken) : m_taken(taken)
    {
        for (int r = 0; r < in.GetRingNumbers(); ++r) {
            const int count = in.GetRingFigureNumber(r);
            if (count == 0 || IsClosed(in, r))
                continue;
            const CDPoint start = in.GetFigure(r, 0).p0, end = in.GetFigure(r, count - 1).p3;
            // A point beyond the doubles equals nothing and would upset the order of the cells.
            if (IsFinite(start))
                m_ends.push_back({CellOf(start), r, true, start});
            if (IsFinite(end))
                m_ends.push_back({CellOf(end), r, false, end});
        }
        std::sort(m_ends.begin(), m_ends.end(), FiledBefore);
        m_head.resize(m_ends.size());
        for (size_t i = 0; i < m_ends.size(); ++i)
            m_head[i] = i;
    }

    // The lowest free ring with an end equal to the point, and whether that
    // end is its start; -1 when there is none.
    int Find(const CDPoint& point, bool& bStart)
    {
        if (!IsFinite(point))
            return -1;
        const CellKey home = CellOf(point);
        int best = -1;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                FindInCell({home.cx + dx, home.cy + dy}, point, best, bStart);
        }
        return best;
    }

private:
    void FindInCell(const CellKey& cell, const CDPoint& point, int& best, bool& bStart)
    {
        const RingEnd probe = {cell, -1, true, point};
        auto first = std::lower_bound(m_ends.begin(), m_ends.end(), probe, FiledBefore);
        if (first == m_ends.end() || !(first->cell == cell))
            return;
        const size_t from = static_cast<size_t>(first - m_ends.begin());
        // Taken ends at the front of a cell are passed for good.
        size_t at = m_head[from];
        while (at < m_ends.size() && m_ends[at].cell == cell && m_taken[m_ends[at].nRing])
            ++at;
        m_head[from] = at;
        for (; at < m_ends.size() && m_ends[at].cell == cell; ++at) {
            const RingEnd& end = m_ends[at];
            if (best >= 0 && end.nRing > best)
                return;
            if (m_taken[end.nRing] || !(end.point == point))
                continue;
            if (best < 0 || end.nRing < best || (end.nRing == best && end.bStart)) {
                best = end.nRing;
                bStart = end.bStart;
            }
            return;
        }
    }

    const std::vector<char>& m_taken;
    std::vector<RingEnd> m_ends;
    // Per cell, kept at the cell's first end: where its free ends begin.
    std::vector<size_t> m_head;
};

void Append(CFigureArray& chain, CRingArray& in, int nRing, bool bForward)
{
    const int count = in.GetRingFigureNumber(nRing);
    for (int k = 0; k < count; ++k) {
        tagFIGURE figure = in.GetFigure(nRing, bForward ? k : count - 1 - k);
        if (!bForward)
            ReverseFig(figure);
        chain.Add(figure);
    }
}

} // namespace importjoin

// Each chain takes, again and again, the lowest later ring that goes on
// from its end; the closed rings up to the last one it looked at come out
// before it, in their order.
void JoinImportedPaths(CRingArray& out, CRingArray& in)
{
    using namespace importjoin;
    const int count = in.GetRingNumbers();
    std::vector<char> taken(static_cast<size_t>(count), 0);
    std::vector<int> closed;
    for (int r = 0; r < count; ++r) {
        if (IsClosed(in, r))
            closed.push_back(r);
    }
    EndIndex ends(in, taken);
    size_t nextClosed = 0;
    CFigureArray chain, ring;
    for (int i = 0; i < count; ++i) {
        if (taken[i] || in.GetRingFigureNumber(i) == 0)
            continue;
        taken[i] = 1;
        chain.RemoveAll();
        Append(chain, in, i, true);
        const CDPoint start = chain.GetAt(0).p0;
        CDPoint end = chain.GetAt(chain.GetSizes() - 1).p3;
        int reach = i;
        while (!(start == end)) {
            bool bStart = true;
            const int j = ends.Find(end, bStart);
            if (j < 0) {
                reach = count;
                break;
            }
            reach = std::max(reach, j);
            taken[j] = 1;
            Append(chain, in, j, bStart);
            end = chain.GetAt(chain.GetSizes() - 1).p3;
        }
        for (; nextClosed < closed.size() && closed[nextClosed] < reach; ++nextClosed) {
            const int c = closed[nextClosed];
            if (taken[c])
                continue;
            taken[c] = 1;
            ring.RemoveAll();
            Append(ring, in, c, true);
            out.AddNewRing(ring);
        }
        out.AddNewRing(chain);
    }
}
