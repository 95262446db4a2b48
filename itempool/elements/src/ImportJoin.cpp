#include <itempool/ImportFiles.h>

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
// apart.
const double kCell = 0.001;

bool IsFinite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsClosed(CRingArray& rings, int nRing)
{
    const int count = rings.GetRingFigureNumber(nRing);
    return count > 0 && rings.GetFigure(nRing, 0).p0 == rings.GetFigure(nRing, count - 1).p3;
}

// The bits of a cell's two numbers, mixed; adding 0 makes a -0 cell the 0 cell it equals.
unsigned long long CellHash(double cx, double cy)
{
    cx += 0.0;
    cy += 0.0;
    unsigned long long x = 0, y = 0;
    std::memcpy(&x, &cx, sizeof x);
    std::memcpy(&y, &cy, sizeof y);
    unsigned long long h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

unsigned long long PointHash(const CDPoint& p)
{
    return CellHash(std::floor(p.x / kCell), std::floor(p.y / kCell));
}

// One end of an open ring: the ring, whether it is its start, and the upper
// bits of its cell's hash, which tell most ends of other cells in its bucket
// without looking at their points.
struct RingEnd {
    unsigned int nRing : 31;
    unsigned int bStart : 1;
    unsigned int nTag;
};

// The ends of the open rings hashed into buckets by the cell of their point,
// each bucket's ends in ring order (a ring's start before its end), so the
// chain's next ring is the lowest one still free among the ends equal to the
// chain's end. Filing an end and finding one take a time that does not grow
// with the number of rings, and the index holds a few words a ring.
class EndIndex {
public:
    EndIndex(CRingArray& in, const std::vector<char>& taken) : m_in(in), m_taken(taken)
    {
        size_t nEnds = 0;
        ForEachEnd([&](int, bool, const CDPoint&) { ++nEnds; });
        size_t buckets = 1;
        while (buckets < nEnds)
            buckets *= 2;
        m_mask = buckets - 1;
        // Counted into their buckets, then filed in ring order within each.
        m_buckets.assign(buckets, Bucket{0, 0});
        ForEachEnd([&](int, bool, const CDPoint& point) { ++m_buckets[BucketOf(PointHash(point))].nStop; });
        unsigned int nAt = 0;
        for (Bucket& bucket : m_buckets) {
            bucket.nHead = nAt;
            nAt += bucket.nStop;
            bucket.nStop = bucket.nHead;
        }
        m_ends.resize(nEnds);
        ForEachEnd([&](int nRing, bool bStart, const CDPoint& point) {
            const unsigned long long h = PointHash(point);
            RingEnd& end = m_ends[m_buckets[BucketOf(h)].nStop++];
            end.nRing = static_cast<unsigned int>(nRing);
            end.bStart = bStart ? 1u : 0u;
            end.nTag = Tag(h);
        });
    }

    // The lowest free ring with an end equal to the point, and whether that
    // end is its start; -1 when there is none.
    int Find(const CDPoint& point, bool& bStart)
    {
        if (!IsFinite(point) || m_ends.empty())
            return -1;
        // The cells an equal point may lie in, with room for the rounding of the bounds.
        const double x0 = std::floor((point.x - 2 * kEqual) / kCell), x1 = std::floor((point.x + 2 * kEqual) / kCell);
        const double y0 = std::floor((point.y - 2 * kEqual) / kCell), y1 = std::floor((point.y + 2 * kEqual) / kCell);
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
        for (int r = 0; r < m_in.GetRingNumbers(); ++r) {
            const int count = m_in.GetRingFigureNumber(r);
            if (count == 0 || IsClosed(m_in, r))
                continue;
            const CDPoint start = m_in.GetFigure(r, 0).p0, end = m_in.GetFigure(r, count - 1).p3;
            if (IsFinite(start))
                f(r, true, start);
            if (IsFinite(end))
                f(r, false, end);
        }
    }

    size_t BucketOf(unsigned long long h) const { return static_cast<size_t>(h) & m_mask; }

    static unsigned int Tag(unsigned long long h) { return static_cast<unsigned int>(h >> 32); }

    CDPoint PointOf(const RingEnd& end) const
    {
        const int nRing = static_cast<int>(end.nRing);
        return end.bStart ? m_in.GetFigure(nRing, 0).p0
                          : m_in.GetFigure(nRing, m_in.GetRingFigureNumber(nRing) - 1).p3;
    }

    void FindInCell(unsigned long long h, const CDPoint& point, int& best, bool& bStart)
    {
        Bucket& bucket = m_buckets[BucketOf(h)];
        const unsigned int tag = Tag(h);
        // Taken ends at the front of a bucket are passed for good.
        while (bucket.nHead < bucket.nStop && m_taken[m_ends[bucket.nHead].nRing])
            ++bucket.nHead;
        for (unsigned int at = bucket.nHead; at < bucket.nStop; ++at) {
            const RingEnd& end = m_ends[at];
            const int nRing = static_cast<int>(end.nRing);
            if (best >= 0 && nRing > best)
                return;
            if (end.nTag != tag || m_taken[nRing] || !(PointOf(end) == point))
                continue;
            if (best < 0 || nRing < best || (nRing == best && end.bStart)) {
                best = nRing;
                bStart = end.bStart != 0;
            }
            return;
        }
    }

    // Where a bucket's free ends begin in the list of ends, and where its ends stop.
    struct Bucket {
        unsigned int nHead;
        unsigned int nStop;
    };

    CRingArray& m_in;
    const std::vector<char>& m_taken;
    std::vector<RingEnd> m_ends;
    size_t m_mask = 0;
    std::vector<Bucket> m_buckets;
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
