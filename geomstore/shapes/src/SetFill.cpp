// The signs of the set rule: each ring's net direction in an oriented set;
// in a drawn set, which rings cross or share a stretch with another or
// themselves, and the nesting of the others, all through one index of the
// set's outline.
#include "SetFill.h"

#include <geomstore/ResultJudge.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Piece = CRegionLocator::Piece;

// Sides nearer than this share of the width take part in one stretch.
const double kNearShare = 1.0 / 8;
// A meeting is looked at from points this many near-widths from it, doubled
// until they keep clear of both rings.
const double kFirstProbe = 2.0;
const int kProbeScales = 6;
// Sides share a stretch where they keep within this share of the near width
// of each other: the same pieces of two rings drawn over each other, or
// straight sides along each other. Curves that only touch keep so near for
// far less than a piece; curves drawn over each other but flattened apart
// lie nowhere clear of each other, and count as they run for that.
const double kSameShare = 1.0 / 64;
// Pieces of one ring are apart where this many near-widths of the ring lie
// between them either way round: a bend sharper than that is no stretch
// shared with itself.
const double kApartAlong = 16.0;
// Marks of a partner's winding not yet seen, and of a partner found crossed.
const int kUnseen = -0x40000000;
const int kCrossed = 0x40000000;
// A shared stretch is at least this many near-widths long.
const double kShortestStretch = 4.0;
// Round a ring smaller than sixteen widths the coincidence width is this
// share of its size.
const double kSmallRingShare = 1.0 / 16;

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The thread's lists, kept from one set to the next.
struct tagSETFILLSCRATCH {
    std::vector<char> closed;
    std::vector<char> flagged;
    std::vector<int> windings;
    std::vector<int> touched;
    std::vector<double> along;
    std::vector<double> ringLength;
    std::vector<char> shared;
    std::vector<int> depth;
    std::vector<int> orient;
    std::vector<double> nearWidth;
    std::vector<int> order;
    std::vector<int> holderStart;
    std::vector<int> holders;
    std::vector<double> arms;
    std::vector<int> seen;
    // Rings that meet, each pair both ways, and per partner of a ring the
    // winding of the partner seen at the ring's points.
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> partnerSeen;
};

class CSetWeigher {
public:
    CSetWeigher(const CRegionLocator& index, const CRingArray& rings, int nFirst, double dWidth,
                std::vector<int>& weights, std::vector<tagSIDEMEETING>* pMeetings, bool bTellTangled)
        : m_Index(index), m_Pieces(index.Pieces()), m_dWidth(dWidth), m_dNear(dWidth * kNearShare), m_S(*m_Lease),
          m_Weights(weights), m_pMeetings(pMeetings), m_bTellTangled(bTellTangled)
    {
        const int n = index.RingCount();
        m_S.closed.assign(n, 0);
        m_S.flagged.assign(n, 0);
        m_S.windings.assign(n, 0);
        m_S.depth.assign(n, 0);
        m_S.orient.assign(n, 0);
        m_S.nearWidth.assign(n, m_dNear);
        for (int r = 0; r < n; ++r) {
            if (index.RingStart(r) < index.RingStart(r + 1)) {
                const CDRect& box = index.RingBox(r);
                m_S.nearWidth[r] = kNearShare * std::min(dWidth, std::max(box.Width(), box.Height()) * kSmallRingShare);
            }
            const int figures = rings.GetRingFigureNumber(nFirst + r);
            m_S.closed[r] = figures > 0 && index.RingStart(r) < index.RingStart(r + 1) &&
                            rings.GetFigure(nFirst + r, 0).p0 == rings.GetFigure(nFirst + r, figures - 1).p3;
        }
        MeasureAlong();
    }

    // Whether the set's fill is its even-odd fill: a drawn set none of
    // whose rings cross or share a stretch (its signs then follow the
    // nesting). An oriented set is not asked.
    bool Run()
    {
        const int n = m_Index.RingCount();
        bool forwards = false;
        bool backwards = false;
        for (int r = 0; r < n; ++r) {
            m_S.orient[r] = m_S.closed[r] ? NetTurn(r) : 0;
            forwards = forwards || m_S.orient[r] > 0;
            backwards = backwards || m_S.orient[r] < 0;
        }
        m_bDrawn = !(forwards && backwards);
        if (!m_bDrawn) {
            m_Weights.assign(n, 0);
            for (int r = 0; r < n; ++r)
                m_Weights[r] = m_S.closed[r] ? (m_S.orient[r] != 0 ? m_S.orient[r] : 1) : 0;
            if (m_pMeetings != nullptr)
                FindCrossings();
            return false;
        }
        FindCrossings();
        FindSharedStretches();
        bool flagged = false;
        for (size_t r = 0; r < m_S.flagged.size(); ++r)
            flagged = flagged || (m_S.closed[r] && m_S.flagged[r]);
        WeighByDepth();
        return !flagged && !m_bUnclear;
    }

private:
    int Prev(int i) const
    {
        const int r = m_Pieces[i].nRing;
        return i == m_Index.RingStart(r) ? m_Index.RingStart(r + 1) - 1 : i - 1;
    }

    int Next(int i) const
    {
        const int r = m_Pieces[i].nRing;
        return i + 1 == m_Index.RingStart(r + 1) ? m_Index.RingStart(r) : i + 1;
    }

    // Where each piece starts along its ring, and each ring's length.
    void MeasureAlong()
    {
        m_S.along.resize(m_Pieces.size());
        m_S.ringLength.assign(m_Index.RingCount(), 0.0);
        for (size_t i = 0; i < m_Pieces.size(); ++i) {
            double& length = m_S.ringLength[m_Pieces[i].nRing];
            m_S.along[i] = length;
            length += (m_Pieces[i].b - m_Pieces[i].a).GetLength();
        }
    }

    double Length(int i) const { return (m_Pieces[i].b - m_Pieces[i].a).GetLength(); }

    // The near width round ring r: narrowed on a small ring, as the judge
    // narrows its width, so that a feature far smaller than the width is
    // told crossing a side, sharing a stretch or standing clear.
    double Near(int r) const { return m_S.nearWidth[r]; }

    // Whether two pieces of one ring lie far enough apart along it.
    bool ApartAlong(int i, int j) const
    {
        const double ring = m_S.ringLength[m_Pieces[i].nRing];
        const double mi = m_S.along[i] + Length(i) / 2;
        const double mj = m_S.along[j] + Length(j) / 2;
        const double d = std::fabs(mi - mj);
        return std::min(d, ring - d) - (Length(i) + Length(j)) / 2 > kApartAlong * Near(m_Pieces[i].nRing);
    }

    // Where the two pieces meet (cross, or an end of one lies on the
    // other); pieces along one line share a stretch and do not meet here.
    static bool Meet(const Piece& p, const Piece& q, CDPoint& at)
    {
        const double o1 = Orient(p.a, p.b, q.a);
        const double o2 = Orient(p.a, p.b, q.b);
        if (o1 == 0 && o2 == 0)
            return false;
        if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0))
            return false;
        const double o3 = Orient(q.a, q.b, p.a);
        const double o4 = Orient(q.a, q.b, p.b);
        if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
            return false;
        at = q.a + (q.b - q.a) * (o1 / (o1 - o2));
        return true;
    }

    // The directions in which the sides leave the point where pieces i and
    // j meet: both ways along a piece the point lies inside, along the piece
    // and its neighbour where it lies on an end.
    void AddArms(int i, const CDPoint& at)
    {
        const Piece& p = m_Pieces[i];
        const double tiny = Near(p.nRing) * 1e-6;
        const auto add = [&](const CDPoint& to) {
            const CDPoint d = to - at;
            if (d.x != 0 || d.y != 0)
                m_S.arms.push_back(std::atan2(d.y, d.x));
        };
        if ((at - p.a).GetLength() <= tiny) {
            add(p.b);
            add(m_Pieces[Prev(i)].a);
        } else if ((at - p.b).GetLength() <= tiny) {
            add(p.a);
            add(m_Pieces[Next(i)].b);
        } else {
            add(p.a);
            add(p.b);
        }
    }

    // Whether the ring of pieces i and j crosses itself where they meet,
    // told by points between the sides that leave the meeting, each as near
    // as it keeps clear of the ring: where they show its winding spread by
    // two. A ring that only touches itself, or whose flattened sides cross
    // within the flattening where its curves touch, does not show it.
    bool CrossesItself(int i, int j, const CDPoint& at)
    {
        const int r = m_Pieces[i].nRing;
        m_S.arms.clear();
        AddArms(i, at);
        AddArms(j, at);
        std::sort(m_S.arms.begin(), m_S.arms.end());
        const double turn = 2 * std::acos(-1.0);
        m_S.seen.clear();
        const size_t n = m_S.arms.size();
        for (size_t k = 0; k < n; ++k) {
            const double from = m_S.arms[k];
            const double to = k + 1 < n ? m_S.arms[k + 1] : m_S.arms[0] + turn;
            if (to - from <= 0)
                continue;
            const double mid = (from + to) / 2;
            const CDPoint dir(std::cos(mid), std::sin(mid));
            double radius = kFirstProbe * Near(r);
            for (int scale = 0; scale < kProbeScales; ++scale, radius *= 2) {
                const CDPoint pt = at + dir * radius;
                if (m_Index.IsWithinRings(pt, Near(r), [&](int ring) { return ring == r; }))
                    continue;
                m_Index.RingWindings(pt, m_S.windings, m_S.touched);
                m_S.seen.push_back(m_S.windings[r]);
                for (int t : m_S.touched)
                    m_S.windings[t] = 0;
                break;
            }
        }
        if (m_S.seen.empty())
            return false;
        const auto range = std::minmax_element(m_S.seen.begin(), m_S.seen.end());
        return *range.second - *range.first >= 2;
    }

    // Rings meet where two of their pieces cross or touch. A ring meeting
    // itself is told at the meeting; two rings that meet, by the points of
    // each against the other.
    void FindCrossings()
    {
        m_S.pairs.clear();
        const auto meet = [&](int i, int j) {
            const int r = m_Pieces[i].nRing;
            const int s = m_Pieces[j].nRing;
            if (!m_S.closed[r] || !m_S.closed[s])
                return;
            if (r == s && (j == Next(i) || i == Next(j)))
                return;
            CDPoint at;
            if (!Meet(m_Pieces[i], m_Pieces[j], at))
                return;
            if (m_pMeetings != nullptr)
                m_pMeetings->push_back(tagSIDEMEETING{at, m_Pieces[i].b - m_Pieces[i].a, m_Pieces[j].b - m_Pieces[j].a,
                                                      r, s});
            if (!m_bDrawn)
                return;
            if (r != s) {
                m_S.pairs.push_back(std::make_pair(r, s));
                m_S.pairs.push_back(std::make_pair(s, r));
                return;
            }
            if (!m_S.flagged[r] && CrossesItself(i, j, at))
                m_S.flagged[r] = 1;
        };
        if (m_bTellTangled)
            m_Index.ForPiecePairsTelling(meet);
        else
            m_Index.ForPiecePairs(meet);
        std::sort(m_S.pairs.begin(), m_S.pairs.end());
        m_S.pairs.erase(std::unique(m_S.pairs.begin(), m_S.pairs.end()), m_S.pairs.end());
        for (size_t k = 0; k < m_S.pairs.size();) {
            size_t end = k;
            while (end < m_S.pairs.size() && m_S.pairs[end].first == m_S.pairs[k].first)
                ++end;
            CrossesPartners(k, end);
            k = end;
        }
    }

    // Ring r crosses ring s where points of r clear of s lie in two faces of
    // s, which its winding tells apart: a ring that only touches another
    // lies in one face of it. The points are the ends and middles of r's
    // pieces; the partners (pairs[from .. end), r first) already known to
    // cross r are not asked again.
    void CrossesPartners(size_t from, size_t end)
    {
        const int r = m_S.pairs[from].first;
        m_S.partnerSeen.assign(end - from, kUnseen);
        size_t open = 0;
        for (size_t k = from; k < end; ++k)
            open += m_S.flagged[r] && m_S.flagged[m_S.pairs[k].second] ? 0 : 1;
        for (int i = m_Index.RingStart(r); i < m_Index.RingStart(r + 1) && open > 0; ++i) {
            for (const CDPoint& pt : {m_Pieces[i].a, (m_Pieces[i].a + m_Pieces[i].b) * 0.5}) {
                bool asked = false;
                for (size_t k = from; k < end && open > 0; ++k) {
                    int& seen = m_S.partnerSeen[k - from];
                    const int s = m_S.pairs[k].second;
                    if (seen == kCrossed || (m_S.flagged[r] && m_S.flagged[s]))
                        continue;
                    if (m_Index.IsWithinRings(pt, std::min(Near(r), Near(s)), [s](int ring) { return ring == s; }))
                        continue;
                    if (!asked) {
                        m_Index.RingWindings(pt, m_S.windings, m_S.touched);
                        asked = true;
                    }
                    const int w = m_S.windings[s];
                    if (seen == kUnseen) {
                        seen = w;
                    } else if (seen != w) {
                        seen = kCrossed;
                        m_S.flagged[r] = m_S.flagged[s] = 1;
                        --open;
                    }
                }
                if (asked) {
                    for (int t : m_S.touched)
                        m_S.windings[t] = 0;
                }
            }
        }
    }

    // Whether the point lies on another ring, or on its own ring far from
    // piece i along it.
    bool OnOther(const CDPoint& pt, int i) const
    {
        const int r = m_Pieces[i].nRing;
        const double same = Near(r) * kSameShare;
        const double same2 = same * same;
        const Piece* first = m_Pieces.data();
        return m_Index.AnyPieceNear(pt, same, [&](const Piece& q) {
            const int j = static_cast<int>(&q - first);
            if (!m_S.closed[q.nRing] || (q.nRing == r && !ApartAlong(i, j)))
                return false;
            return CRegionLocator::SquaredDistance(pt, q) < same2;
        });
    }

    // A piece lies along a stretch of another ring, or of its own far along
    // it, where its ends and middle lie on it; the stretch is shared where
    // two such pieces follow each other, or one that is a straight side, over
    // a few near widths.
    void FindSharedStretches()
    {
        m_S.shared.assign(m_Pieces.size(), 0);
        for (int r = 0; r < m_Index.RingCount(); ++r) {
            if (!m_S.closed[r] || m_S.flagged[r])
                continue;
            const int first = m_Index.RingStart(r);
            const int end = m_Index.RingStart(r + 1);
            for (int i = first; i < end; ++i) {
                const Piece& p = m_Pieces[i];
                m_S.shared[i] = OnOther(p.a, i) && OnOther((p.a + p.b) * 0.5, i) && OnOther(p.b, i);
            }
            for (int i = first; i < end; ++i) {
                const int next = i + 1 < end ? i + 1 : first;
                if (next != i && RunsBack(i, next))
                    m_S.shared[i] = m_S.shared[next] = 1;
            }
            m_S.flagged[r] = HasSharedRun(first, end);
        }
    }

    // Whether piece j, which follows piece i on their ring, runs back along
    // it: the ring turns at one corner into a slit or a hair with material
    // on both sides, which the pieces' own ends, lying on each other near
    // the turn, never show as apart along the ring.
    bool RunsBack(int i, int j) const
    {
        const Piece& p = m_Pieces[i];
        const Piece& q = m_Pieces[j];
        const CDPoint u = p.b - p.a;
        const CDPoint v = q.b - q.a;
        if (!(u.x * v.x + u.y * v.y < 0))
            return false;
        const double same = Near(p.nRing) * kSameShare;
        const double same2 = same * same;
        return CRegionLocator::SquaredDistance(q.b, p) < same2 || CRegionLocator::SquaredDistance(p.a, q) < same2;
    }

    bool HasSharedRun(int first, int end) const
    {
        int start = first;
        while (start < end && m_S.shared[start])
            ++start;
        const int n = end - first;
        // Every piece shared: the whole ring runs along others.
        if (start == end)
            return m_S.ringLength[m_Pieces[first].nRing] >= kShortestStretch * Near(m_Pieces[first].nRing);
        int count = 0;
        bool straight = false;
        double length = 0;
        for (int k = 1; k <= n; ++k) {
            const int i = first + (start - first + k) % n;
            if (!m_S.shared[i]) {
                if ((count >= 2 || straight) && length >= kShortestStretch * Near(m_Pieces[first].nRing))
                    return true;
                count = 0;
                straight = false;
                length = 0;
                continue;
            }
            ++count;
            straight = straight || m_Pieces[i].nStraight != 0;
            length += Length(i);
        }
        return false;
    }

    // A point of ring r clear of every other ring by the near width: the
    // middle of one of its pieces. False where none is.
    bool ClearPoint(int r, CDPoint& pt) const
    {
        for (int i = m_Index.RingStart(r); i < m_Index.RingStart(r + 1); ++i) {
            pt = (m_Pieces[i].a + m_Pieces[i].b) * 0.5;
            if (!m_Index.IsWithinRings(pt, Near(r), [&](int s) { return s != r && m_S.closed[s]; }))
                return true;
        }
        return false;
    }

    // The sign of the ring's net area, nil where the area is within the
    // coincidence width of nil: no more than a band that wide along the ring
    // (narrowed on a small ring, as the judge narrows its width) would hold.
    int NetTurn(int r) const
    {
        const int first = m_Index.RingStart(r);
        const int end = m_Index.RingStart(r + 1);
        if (first == end)
            return 0;
        const CDPoint o = m_Pieces[first].a;
        double twice = 0;
        for (int i = first; i < end; ++i) {
            const CDPoint a = m_Pieces[i].a - o;
            const CDPoint b = m_Pieces[i].b - o;
            twice += a.x * b.y - b.x * a.y;
        }
        const CDRect& box = m_Index.RingBox(r);
        const double band = std::min(m_dWidth, std::max(box.Width(), box.Height()) * kSmallRingShare);
        return std::fabs(twice) / 2 > band * m_S.ringLength[r] / 2 ? Sign(twice) : 0;
    }

    // A drawn set's rings that cross and share nothing, shallowest first:
    // each holder of a ring is weighed before it, and the ring cuts a hole
    // where its holders hold material, or adds an island where they hold
    // none.
    void WeighByDepth()
    {
        const int n = m_Index.RingCount();
        m_Weights.assign(n, 0);
        m_S.order.clear();
        m_S.holderStart.assign(1, 0);
        m_S.holders.clear();
        for (int r = 0; r < n; ++r) {
            if (!m_S.closed[r]) {
                m_S.holderStart.push_back(static_cast<int>(m_S.holders.size()));
                continue;
            }
            CDPoint pt;
            // A ring no point of which keeps clear of the others (a copy
            // moved by a hair) is material whatever its nesting: the
            // even-odd fill would read only the sliver between them.
            const bool bUnclear = !m_S.flagged[r] && !ClearPoint(r, pt);
            m_bUnclear = m_bUnclear || bUnclear;
            if (m_S.flagged[r] || bUnclear) {
                m_Weights[r] = 1;
                m_S.holderStart.push_back(static_cast<int>(m_S.holders.size()));
                continue;
            }
            m_Index.RingWindings(pt, m_S.windings, m_S.touched);
            for (int s : m_S.touched) {
                if (s != r && m_S.closed[s] && m_S.windings[s] != 0) {
                    m_S.holders.push_back(s);
                    ++m_S.depth[r];
                }
                m_S.windings[s] = 0;
            }
            m_S.holderStart.push_back(static_cast<int>(m_S.holders.size()));
            m_S.order.push_back(r);
        }
        std::stable_sort(m_S.order.begin(), m_S.order.end(),
                         [&](int a, int b) { return m_S.depth[a] < m_S.depth[b]; });
        for (int r : m_S.order) {
            int around = 0;
            for (int k = m_S.holderStart[r]; k < m_S.holderStart[r + 1]; ++k)
                around += m_Weights[m_S.holders[k]];
            m_Weights[r] = around != 0 ? -1 : 1;
        }
    }

    const CRegionLocator& m_Index;
    const std::vector<Piece>& m_Pieces;
    double m_dWidth;
    double m_dNear;
    bool m_bDrawn = true;
    bool m_bUnclear = false;
    CScratchLease<tagSETFILLSCRATCH> m_Lease;
    tagSETFILLSCRATCH& m_S;
    std::vector<int>& m_Weights;
    std::vector<tagSIDEMEETING>* m_pMeetings;
    bool m_bTellTangled;
};

} // namespace

namespace {

// The thread's lists of the outline's search.
struct tagOUTLINESCRATCH {
    std::vector<int> stamps;
    std::vector<double> cuts;
};

// Where along p (0 at a, 1 at b) the other piece meets it or, lying along
// it, starts or ends.
void AddCuts(const Piece& p, const Piece& q, std::vector<double>& cuts)
{
    const CDPoint d = p.b - p.a;
    const double len2 = d.x * d.x + d.y * d.y;
    const auto along = [&](const CDPoint& pt) { return ((pt - p.a).x * d.x + (pt - p.a).y * d.y) / len2; };
    const double o1 = Orient(p.a, p.b, q.a);
    const double o2 = Orient(p.a, p.b, q.b);
    if (o1 == 0 && o2 == 0) {
        for (const CDPoint& pt : {q.a, q.b}) {
            const double t = along(pt);
            if (t > 0 && t < 1)
                cuts.push_back(t);
        }
        return;
    }
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0))
        return;
    const double o3 = Orient(q.a, q.b, p.a);
    const double o4 = Orient(q.a, q.b, p.b);
    if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0) || o3 == o4)
        return;
    const double t = o3 / (o3 - o4);
    if (t > 0 && t < 1)
        cuts.push_back(t);
}

// Whether the fill holds one of the points at the offset across the
// direction from the point and not the other.
bool SidesDiffer(const CRegionLocator& fill, const int* signs, const CDPoint& at, const CDPoint& along)
{
    const CDPoint normal(-along.y, along.x);
    return (fill.SignedFill(at + normal, signs) != 0) != (fill.SignedFill(at - normal, signs) != 0);
}

// Whether the stretch has the fill on one side and not on the other: just
// beside it, nearer than any other piece comes but where pieces lie along
// it, and at half the width. A stretch shorter than the width is read at
// half the width beside its ends as well, so that one across the end of a
// crack narrower than the width, whose middle looks along the crack, bounds
// nothing.
bool BoundsFill(const CRegionLocator& fill, const int* signs, const Piece& stretch, const CDPoint& unit, double dWidth)
{
    const CDPoint mid = (stretch.a + stretch.b) * 0.5;
    const double step = 1e-9 * (1 + std::fabs(mid.x) + std::fabs(mid.y));
    const CDPoint half = unit * (dWidth / 2);
    if (!SidesDiffer(fill, signs, mid, unit * step) || !SidesDiffer(fill, signs, mid, half))
        return false;
    return (stretch.b - stretch.a).GetLength() >= dWidth ||
           (SidesDiffer(fill, signs, mid + half, half) && SidesDiffer(fill, signs, mid - half, half));
}

} // namespace

void GetFillOutline(const CRegionLocator& fill, const int* signs, double dWidth, std::vector<Piece>& out)
{
    out.clear();
    CScratchLease<tagOUTLINESCRATCH> lease;
    tagOUTLINESCRATCH& s = *lease;
    const std::vector<Piece>& pieces = fill.Pieces();
    s.stamps.assign(pieces.size(), -1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (signs[p.nRing] == 0)
            continue;
        const CDRect box(std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::max(p.a.x, p.b.x),
                         std::max(p.a.y, p.b.y));
        s.cuts.assign({0.0, 1.0});
        fill.ForPiecesInBox(box, [&](int j) {
            if (s.stamps[j] == static_cast<int>(i) || j == static_cast<int>(i) || signs[pieces[j].nRing] == 0)
                return;
            s.stamps[j] = static_cast<int>(i);
            AddCuts(p, pieces[j], s.cuts);
        });
        std::sort(s.cuts.begin(), s.cuts.end());
        const CDPoint d = p.b - p.a;
        const double length = d.GetLength();
        if (!(length > 0))
            continue;
        for (size_t k = 0; k + 1 < s.cuts.size(); ++k) {
            if (!(s.cuts[k + 1] > s.cuts[k]))
                continue;
            const Piece stretch{p.a + d * s.cuts[k], p.a + d * s.cuts[k + 1], p.nRing, p.nStraight};
            if (BoundsFill(fill, signs, stretch, d * (1 / length), dWidth))
                out.push_back(stretch);
        }
    }
}

bool WeighSetRings(const CRegionLocator& index, const CRingArray& rings, int nFirst, double dWidth,
                   std::vector<int>& weights, std::vector<tagSIDEMEETING>* pMeetings, bool bTellTangled)
{
    return CSetWeigher(index, rings, nFirst, dWidth, weights, pMeetings, bTellTangled).Run();
}

void GetSetFillWeights(const CRingArray& rings, int nFirst, double dWidth, std::vector<int>& weights)
{
    const CRegionLocator index(rings, nFirst, SetFillFlatTol(dWidth), dWidth);
    WeighSetRings(index, rings, nFirst, dWidth, weights, nullptr);
}
