#include <itempool/ImportFiles.h>

#include "ImportJoin.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace importjoin {

// Points closer than this in both coordinates are equal (CDPoint's own test).
const double kEqual = 0.00001;
// The grid the ends are filed by: far coarser than equality, so that the
// points equal to one lie in its own cell nearly always and in two or four
// cells only near a cell's edge, yet finer than any two ends a drawing holds
// apart. The cells are centred on the multiples of their size: points of
// whole plotter units or round millimetres lie in the middle of one, not on
// the corner of four.
const double kCell = 0.001;

bool IsFinite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The rings of a ring set as the join reads paths.
class RingPaths {
public:
    explicit RingPaths(CRingArray& rings) : m_rings(rings) {}

    int Count() const { return m_rings.GetRingNumbers(); }
    int Figures(int nRing) const { return m_rings.GetRingFigureNumber(nRing); }
    CDPoint First(int nRing) const { return Figure(nRing, 0).p0; }
    CDPoint Last(int nRing) const { return Figure(nRing, Figures(nRing) - 1).p3; }
    void Append(CFigureArray& chain, int nRing, bool bForward) const
    {
        const int count = Figures(nRing);
        for (int k = 0; k < count; ++k) {
            tagFIGURE figure = Figure(nRing, bForward ? k : count - 1 - k);
            if (!bForward)
                ReverseFig(figure);
            chain.Add(figure);
        }
    }

private:
    // Read in place: a copy of each figure the join looks at would cost more than the look.
    const tagFIGURE& Figure(int nRing, int nFigure) const
    {
        return m_rings.m_FigureArray.ElementAt(static_cast<int>(m_rings.m_RingStart[nRing]) + nFigure);
    }

    CRingArray& m_rings;
};

template <class PATHS>
bool IsClosed(const PATHS& paths, int nPath)
{
    return paths.Figures(nPath) > 0 && paths.First(nPath) == paths.Last(nPath);
}

// Every bit stirred into every other, the high ones into the low ones that
// pick a bucket: a cell number is a whole number, and its double ends in a
// long run of zero bits that a product alone would leave in the low ones.
unsigned long long Mix(unsigned long long h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// The bits of a cell's two numbers, mixed; adding 0 makes a -0 cell the 0 cell it equals.
unsigned long long CellHash(double cx, double cy)
{
    cx += 0.0;
    cy += 0.0;
    unsigned long long x = 0, y = 0;
    std::memcpy(&x, &cx, sizeof x);
    std::memcpy(&y, &cy, sizeof y);
    return Mix(x ^ Mix(y));
}

// The cell of a coordinate.
double CellOf(double v)
{
    return std::floor(v / kCell + 0.5);
}

unsigned long long PointHash(const CDPoint& p)
{
    return CellHash(CellOf(p.x), CellOf(p.y));
}

// One end of an open ring: the ring, whether it is its start, the low bits
// of its cell's hash, which name its bucket and tell most ends of other
// cells in it without looking at their points, and whether points equal to
// it may lie in a neighbouring cell.
struct RingEnd {
    unsigned int nRing : 31;
    unsigned int bStart : 1;
    unsigned int nKey : 31;
    unsigned int bNearEdge : 1;
};

// The lists a join works in, kept from one import to the next.
struct JoinLists {
    std::vector<char> taken;
    std::vector<int> closed;
    std::vector<RingEnd> ends;
    // Per bucket, where its free ends begin in the list of ends.
    std::vector<unsigned int> heads;
    // Per ring, kAloneStart and kAloneEnd.
    std::vector<unsigned char> alone;
    CFigureArray chain;
    CFigureArray ring;
};

// Marks of an end that no end of another ring comes near.
const unsigned char kAloneStart = 1;
const unsigned char kAloneEnd = 2;
// A bucket of more ends than this is not searched for ends alone.
const unsigned int kAloneLook = 8;

// The ends of the open rings hashed into buckets by the cell of their point,
// each bucket's ends together in ring order (a ring's start before its end),
// so the chain's next ring is the lowest one still free among the ends equal
// to the chain's end. Filing an end and finding one take a time that does
// not grow with the number of rings, and the index holds less than three
// 32-bit words an end.
template <class PATHS>
class EndIndex {
public:
    EndIndex(const PATHS& in, JoinLists& lists)
        : m_in(in), m_taken(lists.taken), m_ends(lists.ends), m_heads(lists.heads), m_alone(lists.alone)
    {
        size_t nEnds = 0;
        ForEachEnd([&](int, bool, const CDPoint&) { ++nEnds; });
        size_t buckets = 1;
        while (buckets * 2 < nEnds)
            buckets *= 2;
        m_mask = buckets - 1;
        // Counted into their buckets, which then take their places in the
        // list; filed in ring order, each moves its bucket's place on, to
        // where the next bucket begins.
        m_heads.assign(buckets, 0);
        ForEachEnd([&](int, bool, const CDPoint& point) { ++m_heads[Key(PointHash(point)) & m_mask]; });
        unsigned int nAt = 0;
        for (unsigned int& head : m_heads) {
            const unsigned int nCount = head;
            head = nAt;
            nAt += nCount;
        }
        m_ends.resize(nEnds);
        ForEachEnd([&](int nRing, bool bStart, const CDPoint& point) {
            const unsigned int key = Key(PointHash(point));
            RingEnd& end = m_ends[m_heads[key & m_mask]++];
            end.nRing = static_cast<unsigned int>(nRing);
            end.bStart = bStart ? 1u : 0u;
            end.nKey = key;
            end.bNearEdge = IsNearEdge(point) ? 1u : 0u;
        });
        std::memmove(m_heads.data() + 1, m_heads.data(), (buckets - 1) * sizeof(unsigned int));
        m_heads[0] = 0;
        MarkAlone();
    }

    // True when the point is the ring's start or end as filed and no end of
    // another ring equals it: a chain that ends there goes on nowhere, and
    // the look is spared (in a drawing of separate strokes, every look).
    bool IsAlone(const CDPoint& point, int nRing, bool bStart) const
    {
        if (!(m_alone[static_cast<size_t>(nRing)] & (bStart ? kAloneStart : kAloneEnd)))
            return false;
        const CDPoint filed = bStart ? m_in.First(nRing) : m_in.Last(nRing);
        return filed.x == point.x && filed.y == point.y;
    }

    // The lowest free ring with an end equal to the point, and whether that
    // end is its start; -1 when there is none.
    int Find(const CDPoint& point, bool& bStart)
    {
        if (!IsFinite(point) || m_ends.empty())
            return -1;
        // The cells an equal point may lie in, with room for the rounding of the bounds.
        const double x0 = CellOf(point.x - 2 * kEqual), x1 = CellOf(point.x + 2 * kEqual);
        const double y0 = CellOf(point.y - 2 * kEqual), y1 = CellOf(point.y + 2 * kEqual);
        // The bounds lie less than a cell apart: one cell or its neighbour each way.
        int best = -1;
        FindInCell(CellHash(x0, y0), point, best, bStart);
        if (x1 != x0)
            FindInCell(CellHash(x1, y0), point, best, bStart);
        if (y1 != y0)
            FindInCell(CellHash(x0, y1), point, best, bStart);
        if (x1 != x0 && y1 != y0)
            FindInCell(CellHash(x1, y1), point, best, bStart);
        return best;
    }

private:
    // Calls f(ring, is start, point) for both ends of every open ring, in ring
    // order; a point beyond the doubles equals nothing and is left out.
    template <class F>
    void ForEachEnd(F f)
    {
        for (int r = 0; r < m_in.Count(); ++r) {
            if (m_in.Figures(r) == 0 || IsClosed(m_in, r))
                continue;
            const CDPoint start = m_in.First(r), end = m_in.Last(r);
            if (IsFinite(start))
                f(r, true, start);
            if (IsFinite(end))
                f(r, false, end);
        }
    }

    static unsigned int Key(unsigned long long h) { return static_cast<unsigned int>(h) & 0x7FFFFFFFu; }

    // Whether the end at the place is one of the bucket's.
    bool InBucket(size_t nAt, size_t nBucket) const
    {
        return nAt < m_ends.size() && (m_ends[nAt].nKey & m_mask) == nBucket;
    }

    // Points equal to it may lie in a neighbouring cell.
    static bool IsNearEdge(const CDPoint& p)
    {
        return CellOf(p.x - 2 * kEqual) != CellOf(p.x + 2 * kEqual) ||
               CellOf(p.y - 2 * kEqual) != CellOf(p.y + 2 * kEqual);
    }

    // An end away from its cell's edges whose bucket holds no other end of
    // its cell is alone: every point equal to it lies in that cell. Crowded
    // buckets are left unmarked, which only costs their ends a look.
    void MarkAlone()
    {
        m_alone.assign(static_cast<size_t>(m_in.Count()), 0);
        for (size_t first = 0, stop = 0; first < m_ends.size(); first = stop) {
            const size_t bucket = m_ends[first].nKey & m_mask;
            for (stop = first + 1; InBucket(stop, bucket); ++stop) {
            }
            if (stop - first > kAloneLook)
                continue;
            for (size_t at = first; at < stop; ++at) {
                const RingEnd& end = m_ends[at];
                if (!end.bNearEdge && !SharesCell(first, stop, at))
                    m_alone[end.nRing] |= end.bStart ? kAloneStart : kAloneEnd;
            }
        }
    }

    bool SharesCell(size_t nFirst, size_t nStop, size_t nAt) const
    {
        for (size_t at = nFirst; at < nStop; ++at) {
            if (at != nAt && m_ends[at].nKey == m_ends[nAt].nKey)
                return true;
        }
        return false;
    }

    CDPoint PointOf(const RingEnd& end) const
    {
        const int nRing = static_cast<int>(end.nRing);
        return end.bStart ? m_in.First(nRing) : m_in.Last(nRing);
    }

    void FindInCell(unsigned long long h, const CDPoint& point, int& best, bool& bStart)
    {
        const unsigned int key = Key(h);
        const size_t bucket = key & m_mask;
        // Taken ends at the front of a bucket are passed for good.
        unsigned int& head = m_heads[bucket];
        while (InBucket(head, bucket) && m_taken[m_ends[head].nRing])
            ++head;
        for (size_t at = head; InBucket(at, bucket); ++at) {
            const RingEnd& end = m_ends[at];
            const int nRing = static_cast<int>(end.nRing);
            if (best >= 0 && nRing > best)
                return;
            if (end.nKey != key || m_taken[nRing] || !(PointOf(end) == point))
                continue;
            if (best < 0 || nRing < best || (nRing == best && end.bStart)) {
                best = nRing;
                bStart = end.bStart != 0;
            }
            return;
        }
    }

    const PATHS& m_in;
    const std::vector<char>& m_taken;
    std::vector<RingEnd>& m_ends;
    std::vector<unsigned int>& m_heads;
    std::vector<unsigned char>& m_alone;
    size_t m_mask = 0;
};

// Each chain takes, again and again, the lowest later ring that goes on
// from its end; the closed rings up to the last one it looked at come out
// before it, in their order.
template <class PATHS>
void Join(CRingArray& out, const PATHS& in)
{
    const int count = in.Count();
    KeptLease<JoinLists> lease;
    JoinLists& lists = *lease;
    std::vector<char>& taken = lists.taken;
    taken.assign(static_cast<size_t>(count), 0);
    std::vector<int>& closed = lists.closed;
    closed.clear();
    for (int r = 0; r < count; ++r) {
        if (IsClosed(in, r))
            closed.push_back(r);
    }
    EndIndex<PATHS> ends(in, lists);
    size_t nextClosed = 0;
    CFigureArray& chain = lists.chain;
    CFigureArray& ring = lists.ring;
    for (int i = 0; i < count; ++i) {
        if (taken[i] || in.Figures(i) == 0)
            continue;
        taken[i] = 1;
        chain.RemoveAll();
        in.Append(chain, i, true);
        const CDPoint start = chain.GetAt(0).p0;
        CDPoint end = chain.GetAt(chain.GetSizes() - 1).p3;
        int reach = i;
        // The ring at the chain's end, and whether its start lies there.
        int nTail = i;
        bool bTailStart = false;
        while (!(start == end)) {
            bool bStart = true;
            const int j = ends.IsAlone(end, nTail, bTailStart) ? -1 : ends.Find(end, bStart);
            if (j < 0) {
                reach = count;
                break;
            }
            reach = std::max(reach, j);
            taken[j] = 1;
            in.Append(chain, j, bStart);
            end = chain.GetAt(chain.GetSizes() - 1).p3;
            nTail = j;
            bTailStart = !bStart;
        }
        for (; nextClosed < closed.size() && closed[nextClosed] < reach; ++nextClosed) {
            const int c = closed[nextClosed];
            if (taken[c])
                continue;
            taken[c] = 1;
            ring.RemoveAll();
            in.Append(ring, c, true);
            out.AddNewRing(ring);
        }
        out.AddNewRing(chain);
    }
}

void LinePaths::Append(CFigureArray& chain, int nPath, bool bForward) const
{
    const unsigned int first = Start(nPath), stop = m_ends[nPath];
    for (unsigned int k = first; k < stop; ++k) {
        const Line& line = m_lines[bForward ? k : first + stop - 1 - k];
        tagFIGURE figure = MakeLineFigure(line.from, line.to);
        if (!bForward)
            ReverseFig(figure);
        chain.Add(figure);
    }
}

void JoinLinePaths(CRingArray& out, const LinePaths& paths)
{
    Join(out, paths);
}

} // namespace importjoin

void JoinImportedPaths(CRingArray& out, CRingArray& in)
{
    importjoin::Join(out, importjoin::RingPaths(in));
}
