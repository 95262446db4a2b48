// Tool paths held against the reach of their tool in the region they cut.
#include <geomstore/ToolReach.h>

#include "../../shapes/src/RegionLocator.h"
#include "../../shapes/src/SetFill.h"

#include <geomstore/ResultBounds.h>
#include <geomstore/ResultJudge.h>
#include <geomstore/SimpleRegion.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

PFNTOOLPATHSEAM g_pfnSeam = nullptr;

// A point nearer the outline than this lies on it: its side is not asked.
const double ON_OUTLINE = 1e-9;
// Points of the region are asked this many precisions beside its outline,
// flattened within this where no check flattened it first.
const double UNCUT_BESIDE_PRECISIONS = 4;
const double UNCUT_FLAT_TOL = 1e-3;
// Farther than any page reaches.
const double OUTSIDE_REACH = 1e6;
// Distances are looked for this many precisions beyond the reach; moves
// longer than this many precisions that the bound between their ends does
// not clear are measured against the pieces of the outline near them, the
// shorter ones halved.
const double REACH_MARGIN_PRECISIONS = 2;
const double MEASURED_MOVE_PRECISIONS = 4;
// A set's pieces are taken to stand clear of each other where no other comes
// within this share of half the set's width of a piece's middle: a little
// more, so that the points the fill's outline is read by lie clear.
const double CLEAR_SHARE = 1.001;

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    return std::sqrt(CRegionLocator::SquaredDistance(p, a, b));
}

double Cross(const CDPoint& u, const CDPoint& v) { return u.x * v.y - u.y * v.x; }

// A move a + t w, t in [0, 1], whose reach grows from ra by dr: what every
// piece of the outline measured against it shares.
struct tagREACHMOVE {
    tagREACHMOVE(const CDPoint& from, const CDPoint& to, double ra, double rb)
        : a(from), w(to - from), ra(ra), dr(rb - ra), w2(w.x * w.x + w.y * w.y)
    {
        bStationary = w2 > 0 && dr * dr < w2;
        grow = bStationary ? dr / std::sqrt(w2 * (w2 - dr * dr)) : 0.0;
    }

    CDPoint a;
    CDPoint w;
    double ra;
    double dr;
    double w2;
    bool bStationary;
    // How far past the foot of a point the distance from it grows as fast as
    // the reach, for each unit of the point's distance from the line.
    double grow;
};

// Where along the move the distance from the point c, less the reach, is
// least: the distance is the hyperbola sqrt(rho^2 + |w|^2 (t - t0)^2),
// whose slope reaches dr once.
bool StationaryAlong(double& t, const tagREACHMOVE& m, const CDPoint& c)
{
    if (!m.bStationary)
        return false;
    const double t0 = ((c - m.a).x * m.w.x + (c - m.a).y * m.w.y) / m.w2;
    const double rho = (m.a + m.w * t0 - c).GetLength();
    t = t0 + rho * m.grow;
    return true;
}

// The places along the move where the distance to the piece c-d less the
// reach can be least, in [0, 1] or not: the function is convex, so it is
// least at an end, where the nearest point of the piece changes between its
// ends and its inside, where the move crosses the piece's line, or where the
// distance from an end of the piece grows as fast as the reach. Returns how
// many.
int LeastCandidates(double ts[8], const tagREACHMOVE& m, const CDPoint& c, const CDPoint& d)
{
    const CDPoint& w = m.w;
    const CDPoint v = d - c;
    ts[0] = 0.0;
    ts[1] = 1.0;
    int n = 2;
    const double v2 = v.x * v.x + v.y * v.y;
    const double sw = v2 > 0 ? (w.x * v.x + w.y * v.y) / v2 : 0.0;
    if (sw != 0) {
        const double s0 = ((m.a - c).x * v.x + (m.a - c).y * v.y) / v2;
        ts[n++] = -s0 / sw;
        ts[n++] = (1 - s0) / sw;
    }
    const double cw = Cross(v, w);
    if (cw != 0)
        ts[n++] = -Cross(v, m.a - c) / cw;
    double t = 0;
    if (StationaryAlong(t, m, c))
        ts[n++] = t;
    if (StationaryAlong(t, m, d))
        ts[n++] = t;
    return n;
}

// Whether the distance to the piece c-d stays no nearer than the reach less
// tol all along the move: read from the squares at the candidates, without a
// root where the reach there is clear of the precision.
bool PieceKeepsAlong(const tagREACHMOVE& m, const CDPoint& c, const CDPoint& d, double tol)
{
    double ts[8];
    const int n = LeastCandidates(ts, m, c, d);
    for (int k = 0; k < n; ++k) {
        const double tk = ts[k];
        if (!(tk >= 0 && tk <= 1))
            continue;
        const double need = m.ra + m.dr * tk - tol;
        if (need > 0 && CRegionLocator::SquaredDistance(m.a + m.w * tk, c, d) < need * need)
            return false;
    }
    return true;
}

// The least over t in [0, 1] of the distance from the move's point to the
// piece c-d less the reach there, and where.
double LeastAlong(double& tLeast, const tagREACHMOVE& m, const CDPoint& c, const CDPoint& d)
{
    double ts[8];
    const int n = LeastCandidates(ts, m, c, d);
    double least = 1e300;
    for (int k = 0; k < n; ++k) {
        const double tk = ts[k];
        if (!(tk >= 0 && tk <= 1))
            continue;
        const double f = SegmentDistance(m.a + m.w * tk, c, d) - (m.ra + m.dr * tk);
        if (f < least) {
            least = f;
            tLeast = tk;
        }
    }
    return least;
}

// The innermost collector and element input of the thread.
struct tagLEFTOUTSTACK {
    CLeftOutPieces* pTop = nullptr;
    CToolPathInput* pInput = nullptr;
};

tagLEFTOUTSTACK& LeftOutStack() { return ThreadObject<tagLEFTOUTSTACK>(); }

// A point of a cutting move: where, how deep, its distance from the outline
// (no farther than the distance asked) and its side (1 inside, -1 outside, 0
// on the outline).
struct tagSAMPLE {
    CDPoint pt;
    double z = 0;
    double d = 0;
    int side = 0;
    double Signed() const { return side * d; }
};

} // namespace

// A set read by the set rule for the reach: its pieces and their signs,
// which tell a point's side, and the outline of its fill, from which the
// distances are measured. Where the set is drawn and no ring crosses or
// shares a stretch, or its rings stand clear of each other and nest as the
// even-odd fill reads them, the fill is the even-odd fill and its outline
// every piece.
struct CToolPathInput::Fill {
    CRegionLocator pieces;
    std::vector<int> weights;
    CRegionLocator outlineOf;
    std::vector<CRegionLocator::Piece> outline;
    bool bEvenOdd = true;
    struct tagNESTSCRATCH {
        std::vector<int> windings;
        std::vector<int> touched;
    };
    CScratchLease<tagNESTSCRATCH> nestScratch;
    double dFlatTol = -1;
    double dReach = -1;

    void Assign(const CRingArray& rings, int nFirst, double flatTol, double reach)
    {
        dFlatTol = flatTol;
        dReach = reach;
        pieces.Assign(rings, nFirst, flatTol, reach, CRegionLocator::OPEN_LEFT_OUT);
        bEvenOdd = WeighSetRings(pieces, rings, nFirst, SET_FILL_WIDTH, weights, nullptr) || IsNestedEvenOdd();
        if (bEvenOdd)
            return;
        GetFillOutline(pieces, weights.data(), SET_FILL_WIDTH, outline);
        outlineOf.AssignPieces(outline, reach);
    }

    // Whether an oriented set's fill is its even-odd fill with every piece
    // on its outline, as in a letter whose counters run against its
    // outline: no piece meets another but where it follows it, every piece
    // is the width long and has no other within half the width of its
    // middle (so none lies along a crack the fill closes), and the count of
    // every ring's inside and outside is nil just where the nesting's is
    // even. The fill's outline is then not searched piece by piece.
    bool IsNestedEvenOdd()
    {
        return PiecesStandClear() && NoPiecesMeet() && NestingMatches();
    }

    bool PiecesStandClear() const
    {
        const std::vector<CRegionLocator::Piece>& all = pieces.Pieces();
        const double half = SET_FILL_WIDTH / 2 * CLEAR_SHARE;
        const double half2 = half * half;
        for (const CRegionLocator::Piece& p : all) {
            const CDPoint d = p.b - p.a;
            if (!(d.x * d.x + d.y * d.y >= SET_FILL_WIDTH * SET_FILL_WIDTH))
                return false;
            const CDPoint mid = (p.a + p.b) * 0.5;
            if (pieces.AnyPieceNear(mid, half, [&](const CRegionLocator::Piece& q) {
                    return &q != &p && CRegionLocator::SquaredDistance(mid, q) < half2;
                }))
                return false;
        }
        return true;
    }

    bool NoPiecesMeet() const
    {
        bool meet = false;
        pieces.ForPiecePairs([&](int i, int j) { meet = meet || pieces.PiecesMeet(i, j); });
        return !meet;
    }

    // Rings that meet nowhere nest: the rings winding round a point of one
    // hold it whole, and their signs count on both its sides.
    bool NestingMatches() const
    {
        const int n = pieces.RingCount();
        std::vector<int>& windings = nestScratch->windings;
        std::vector<int>& touched = nestScratch->touched;
        windings.assign(n, 0);
        for (int r = 0; r < n; ++r) {
            if (pieces.RingStart(r) == pieces.RingStart(r + 1))
                continue;
            const CRegionLocator::Piece& p = pieces.Pieces()[pieces.RingStart(r)];
            pieces.RingWindings((p.a + p.b) * 0.5, windings, touched);
            int depth = 0;
            int outside = 0;
            for (int s : touched) {
                if (s != r) {
                    ++depth;
                    outside += weights[s];
                }
                windings[s] = 0;
            }
            const bool odd = depth % 2 != 0;
            if ((outside != 0) != odd || (outside + weights[r] != 0) == odd)
                return false;
        }
        return true;
    }

    const CRegionLocator& Outline() const { return bEvenOdd ? pieces : outlineOf; }
    bool Inside(const CDPoint& pt) const
    {
        return bEvenOdd ? pieces.IsOdd(pt) : pieces.SignedFill(pt, weights.data()) != 0;
    }

    // The cutting moves noted for the element, each a piece whose ring is
    // its place among the reaches at its two ends, and how near the outline
    // the tools clear the region.
    std::vector<CRegionLocator::Piece> cuts;
    std::vector<double> reaches;
    double dWidest = 0;
    double dDeepest = 0;
    CRegionLocator cutsOf;

    void NoteCuts(const CArray<C3DDPoint>& points, const CWordArray& marks, INT_PTR nFirstPoint, INT_PTR nFirstMark,
                  const tagTOOLREACH& cut, double deepest)
    {
        dDeepest = std::max(dDeepest, deepest);
        INT_PTR first = nFirstPoint;
        for (INT_PTR m = nFirstMark; m < marks.GetSize(); ++m) {
            for (INT_PTR i = first; i < first + marks[m]; ++i) {
                const C3DDPoint& p = points[i];
                const C3DDPoint& q = i + 1 < first + marks[m] ? points[i + 1] : points[i];
                if (p.z <= 0 && q.z <= 0)
                    continue;
                const double ra = p.z > 0 ? cut.dTip + p.z * cut.dSlope : 0.0;
                const double rb = q.z > 0 ? cut.dTip + q.z * cut.dSlope : 0.0;
                cuts.push_back(CRegionLocator::Piece{CDPoint(p.x, p.y), CDPoint(q.x, q.y),
                                                     static_cast<int>(reaches.size() / 2)});
                reaches.push_back(ra);
                reaches.push_back(rb);
                dWidest = std::max({dWidest, ra, rb});
            }
            first += marks[m];
        }
    }

    // Whether some cut comes within slack of the point.
    bool Reached(const CDPoint& pt, double slack)
    {
        const double r = dWidest + slack;
        bool reached = false;
        const std::vector<CRegionLocator::Piece>& moves = cutsOf.Pieces();
        cutsOf.ForPiecesInBox(CDRect(pt.x - r, pt.y - r, pt.x + r, pt.y + r), [&](int i) {
            if (reached)
                return;
            const CRegionLocator::Piece& move = moves[i];
            const tagREACHMOVE along(move.a, move.b, reaches[2 * move.nRing], reaches[2 * move.nRing + 1]);
            double t = 0;
            reached = LeastAlong(t, along, pt, pt) <= slack;
        });
        return reached;
    }

    // The points beside the middle of every side of the fill's outline, on
    // the fill's side and no deeper than the tools clear, that no cut comes
    // as near as they lie to the outline: the cusps a carving leaves in a
    // corner are no material left.
    int CountUncut(double beside, double tol, CDPoint& at)
    {
        cutsOf.AssignPieces(cuts, std::max(dWidest, tol));
        int uncut = 0;
        for (const CRegionLocator::Piece& side : Outline().Pieces()) {
            const CDPoint d = side.b - side.a;
            const double length = d.GetLength();
            if (!(length > 2 * beside))
                continue;
            const CDPoint mid = (side.a + side.b) * 0.5;
            const CDPoint normal(-d.y * beside / length, d.x * beside / length);
            for (const CDPoint& pt : {mid + normal, mid - normal}) {
                if (!Inside(pt))
                    continue;
                const double clear = Outline().Distance(pt, dDeepest);
                if (clear < beside / 2 || clear >= dDeepest - tol || Reached(pt, clear))
                    continue;
                if (uncut++ == 0)
                    at = pt;
            }
        }
        return uncut;
    }
};

CToolPathInput::CToolPathInput(const CRingArray& rings) : m_pFill(new Fill), m_pOuter(LeftOutStack().pInput)
{
    CFigureArray figures;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        m_Rings.AddNewRing(figures);
    }
    LeftOutStack().pInput = this;
}

CToolPathInput::~CToolPathInput()
{
    LeftOutStack().pInput = m_pOuter;
    delete m_pFill;
}

void CToolPathInput::NoteCuts(const CArray<C3DDPoint>& points, const CWordArray& marks, INT_PTR nFirstPoint,
                              INT_PTR nFirstMark, const tagTOOLREACH& cut, double dDeepest)
{
    if (CToolPathInput* pInput = LeftOutStack().pInput)
        pInput->m_pFill->NoteCuts(points, marks, nFirstPoint, nFirstMark, cut, dDeepest);
}

bool CToolPathInput::IsActive() { return LeftOutStack().pInput != nullptr; }

int CToolPathInput::TellUncut(const char* pszWhat, CDPoint& at)
{
    Fill& fill = *m_pFill;
    if (fill.cuts.empty())
        return 0;
    if (fill.dFlatTol < 0)
        fill.Assign(m_Rings, 0, UNCUT_FLAT_TOL, fill.dDeepest);
    const int uncut = fill.CountUncut(UNCUT_BESIDE_PRECISIONS * GRAVE_PATH_PRECISION, GRAVE_PATH_PRECISION, at);
    if (uncut == 0)
        return 0;
    char figures[200];
    std::snprintf(figures, sizeof figures, "%d points of the region no cutting move reaches, one at (%.4f, %.4f)", uncut,
                  at.x, at.y);
    ReportBoundsBreach(pszWhat, figures);
    return uncut;
}

struct CToolReachCheck::Impl {
    Impl(const CRingArray& region, int nFirst, double dFlatTol, double dReach, double dPrecision)
        : fill(FillFor(region, nFirst, dFlatTol, dReach)), locator(fill.Outline()), tol(dPrecision),
          margin(REACH_MARGIN_PRECISIONS * dPrecision), seen(*seenLease)
    {
        seen.seen.assign(locator.Pieces().size(), 0);
        seen.stamp = 0;
    }

    // The element's fill, worked out once for its checks that flatten and
    // reach alike; else the region's own.
    CToolPathInput::Fill& FillFor(const CRingArray& region, int nFirst, double dFlatTol, double dReach)
    {
        CToolPathInput* pInput = LeftOutStack().pInput;
        if (pInput == nullptr) {
            own.Assign(region, nFirst, dFlatTol, dReach);
            return own;
        }
        CToolPathInput::Fill& shared = *pInput->m_pFill;
        if (shared.dFlatTol != dFlatTol || shared.dReach != dReach)
            shared.Assign(pInput->m_Rings, 0, dFlatTol, dReach);
        return shared;
    }

    double Reach(double z) const { return reach.dTip + z * reach.dSlope; }

    // The distance is asked no farther than the reach there, and a little
    // more, which the bounds between samples use.
    tagSAMPLE Sample(const CDPoint& pt, double z)
    {
        tagSAMPLE s;
        s.pt = pt;
        s.z = z;
        s.d = locator.Distance(pt, Reach(z) + tol + margin);
        return s;
    }

    // The side of s: that of the point before it where nothing of the outline
    // can lie between the two, else asked of the ray.
    void Side(tagSAMPLE& s, const tagSAMPLE* pBefore)
    {
        if (s.d <= ON_OUTLINE) {
            s.side = 0;
            return;
        }
        if (pBefore != nullptr && pBefore->side != 0 && pBefore->d + s.d > (s.pt - pBefore->pt).GetLength())
            s.side = pBefore->side;
        else
            s.side = fill.Inside(s.pt) ? 1 : -1;
        // Outside, how far beyond the outline, where it was not looked for.
        if (s.side < 0 && s.d >= Reach(s.z) + tol + margin)
            s.d = locator.Distance(s.pt, OUTSIDE_REACH);
    }

    // Notes the point when it breaks the reach; the farthest is kept.
    bool Breaks(const tagSAMPLE& s)
    {
        const double excess = Reach(s.z) - s.Signed() - tol;
        if (excess <= 0)
            return false;
        if (found.nPoints++ == 0 || excess > found.dExcess) {
            found.at = s.pt;
            found.dExcess = excess;
        }
        return true;
    }

    // Between two points that keep the reach the distance falls no faster
    // than the points part: the move keeps it where the reach stays below
    // that bound, and is halved while it may not, down to the precision.
    bool KeepsBetween(const tagSAMPLE& a, const tagSAMPLE& b)
    {
        const double len = (b.pt - a.pt).GetLength();
        if (len <= tol)
            return true;
        const double sa = a.Signed();
        const double sb = b.Signed();
        const double t = std::clamp((sa - sb + len) / (2 * len), 0.0, 1.0);
        const double bound = std::max(sa - t * len, sb - (1 - t) * len);
        if (Reach(a.z + t * (b.z - a.z)) <= bound + tol)
            return true;
        if (len > MEASURED_MOVE_PRECISIONS * tol && a.side > 0 && b.side > 0 && std::min(Reach(a.z), Reach(b.z)) > tol)
            return KeepsAlong(a, b);
        tagSAMPLE m = Sample((a.pt + b.pt) * 0.5, (a.z + b.z) / 2);
        Side(m, &a);
        const bool bKeeps = !Breaks(m);
        return KeepsBetween(a, m) & KeepsBetween(m, b) & bKeeps;
    }

    // A move inside the region whose reach stays beyond the precision keeps
    // it where no piece of the outline near it comes nearer than the reach
    // less the precision anywhere along it: the move then crosses no piece,
    // so it stays inside.
    bool KeepsAlong(const tagSAMPLE& a, const tagSAMPLE& b)
    {
        const double ra = Reach(a.z);
        const double rb = Reach(b.z);
        const double grow = std::max(ra, rb) + tol;
        CDRect box(std::min(a.pt.x, b.pt.x) - grow, std::min(a.pt.y, b.pt.y) - grow, std::max(a.pt.x, b.pt.x) + grow,
                   std::max(a.pt.y, b.pt.y) + grow);
        const std::vector<CRegionLocator::Piece>& pieces = locator.Pieces();
        const int stamp = ++seen.stamp;
        const tagREACHMOVE move(a.pt, b.pt, ra, rb);
        double least = 1e300;
        double tLeast = 0;
        // A piece no nearer the middle of the move than half its length and
        // the greater reach, less the precision, keeps the reach all along.
        const CDPoint middle = (a.pt + b.pt) * 0.5;
        const double clear = (b.pt - a.pt).GetLength() / 2 + std::max(ra, rb) - tol;
        const double clear2 = clear > 0 ? clear * clear : 0.0;
        locator.ForPiecesInBox(box, [&](int i) {
            if (seen.seen[i] == stamp)
                return;
            seen.seen[i] = stamp;
            if (CRegionLocator::SquaredDistance(middle, pieces[i].a, pieces[i].b) >= clear2 ||
                PieceKeepsAlong(move, pieces[i].a, pieces[i].b, tol))
                return;
            double t = 0;
            const double f = LeastAlong(t, move, pieces[i].a, pieces[i].b);
            if (f < least) {
                least = f;
                tLeast = t;
            }
        });
        if (least >= -tol)
            return true;
        tagSAMPLE at;
        at.pt = a.pt + (b.pt - a.pt) * tLeast;
        at.z = a.z + (b.z - a.z) * tLeast;
        at.d = Reach(at.z) + least;
        at.side = 1;
        return !Breaks(at);
    }

    // The cutting part of a move, from where its depth passes 0.
    bool KeepsMove(const C3DDPoint& p, const C3DDPoint& q, tagSAMPLE& last, bool& bLast)
    {
        if (p.z <= 0 && q.z <= 0) {
            bLast = false;
            return true;
        }
        const double t0 = p.z > 0 ? 0.0 : -p.z / (q.z - p.z);
        const double t1 = q.z > 0 ? 1.0 : -p.z / (q.z - p.z);
        const C3DDPoint from = p + (q - p) * t0;
        const C3DDPoint to = p + (q - p) * t1;
        bool bKeeps = true;
        tagSAMPLE a;
        if (bLast && t0 == 0.0) {
            a = last;
        } else {
            a = Sample(CDPoint(from.x, from.y), std::max(from.z, 0.0));
            Side(a, nullptr);
            bKeeps = !Breaks(a);
        }
        tagSAMPLE b = Sample(CDPoint(to.x, to.y), std::max(to.z, 0.0));
        Side(b, &a);
        bKeeps = !Breaks(b) & bKeeps;
        bKeeps = KeepsBetween(a, b) & bKeeps;
        last = b;
        bLast = t1 == 1.0;
        return bKeeps;
    }

    // Every path is walked through, so that the farthest point beyond the
    // reach is found.
    bool KeepsPaths(const CArray<C3DDPoint>& points, const CWordArray& marks, INT_PTR nFirstPoint,
                    INT_PTR nFirstMark)
    {
        bool bKeeps = true;
        INT_PTR first = nFirstPoint;
        for (INT_PTR m = nFirstMark; m < marks.GetSize(); ++m) {
            tagSAMPLE last;
            bool bLast = false;
            for (INT_PTR i = first; i + 1 < first + marks[m]; ++i)
                bKeeps = KeepsMove(points[i], points[i + 1], last, bLast) & bKeeps;
            if (marks[m] == 1 && points[first].z > 0) {
                tagSAMPLE s = Sample(CDPoint(points[first].x, points[first].y), points[first].z);
                Side(s, nullptr);
                bKeeps = !Breaks(s) & bKeeps;
            }
            first += marks[m];
        }
        return bKeeps;
    }

    // Which pieces a measured move has looked at, by the move's stamp: the
    // thread's, kept from check to check.
    struct tagSEEN {
        std::vector<int> seen;
        int stamp = 0;
    };

    CToolPathInput::Fill own;
    CToolPathInput::Fill& fill;
    const CRegionLocator& locator;
    double tol;
    double margin;
    CScratchLease<tagSEEN> seenLease;
    tagSEEN& seen;
    tagTOOLREACH reach = {0, 0};
    tagREACHBREACH found;
};

PFNTOOLPATHSEAM SetToolPathSeam(PFNTOOLPATHSEAM pfn)
{
    const PFNTOOLPATHSEAM old = g_pfnSeam;
    g_pfnSeam = pfn;
    return old;
}

CToolReachCheck::CToolReachCheck(const CRingArray& region, int nFirst, double dFlatTol, double dReach,
                                 double dPrecision)
    : m_pImpl(new Impl(region, nFirst, dFlatTol, dReach, dPrecision))
{
}

CToolReachCheck::~CToolReachCheck() = default;

bool CToolReachCheck::Keeps(int nAttempt, CArray<C3DDPoint>& points, CWordArray& marks, INT_PTR nFirstPoint,
                            INT_PTR nFirstMark, const tagTOOLREACH& reach, tagREACHBREACH& breach)
{
    if (g_pfnSeam != nullptr)
        g_pfnSeam(nAttempt, points, marks, nFirstPoint, nFirstMark);
    Impl& c = *m_pImpl;
    c.reach = reach;
    c.found = tagREACHBREACH();
    const bool bKeeps = c.KeepsPaths(points, marks, nFirstPoint, nFirstMark);
    breach = c.found;
    return bKeeps;
}

CLeftOutPieces::CLeftOutPieces() : m_pOuter(LeftOutStack().pTop)
{
    LeftOutStack().pTop = this;
}

CLeftOutPieces::~CLeftOutPieces()
{
    LeftOutStack().pTop = m_pOuter;
}

bool IsCarvable(CRingArray& region)
{
    CDRect box = region.GetOutRect();
    box.NormalizeRect();
    return box.Width() > GRAVE_PATH_PRECISION && box.Height() > GRAVE_PATH_PRECISION;
}

void TellUnreachedPiece(const char* pszWhat, const tagLEFTOUTPIECE& piece)
{
    if (CLeftOutPieces* pTop = LeftOutStack().pTop)
        pTop->AddUnreached(piece);
    char figures[200];
    std::snprintf(figures, sizeof figures, "no path in the piece (%.3f, %.3f)-(%.3f, %.3f), which holds material at (%.4f, %.4f)",
                  piece.box.left, piece.box.top, piece.box.right, piece.box.bottom, piece.at.x, piece.at.y);
    ReportBoundsBreach(pszWhat, figures);
}

CToolPathGuard::CToolPathGuard(const char* pszWhat) : m_pszWhat(pszWhat) {}

CToolPathGuard::~CToolPathGuard() = default;

int CToolPathGuard::Run(int nAttempts)
{
    tagREACHBREACH breach;
    Make(0);
    if (Keeps(0, breach))
        return 0;
    const tagREACHBREACH first = breach;
    int handed = -1;
    for (int attempt = 1; attempt <= nAttempts && handed < 0; ++attempt) {
        Unmake();
        Make(attempt);
        if (Keeps(attempt, breach))
            handed = attempt;
    }
    const CDRect box = PieceBox();
    if (handed < 0) {
        Unmake();
        if (CLeftOutPieces* pTop = LeftOutStack().pTop)
            pTop->Add({box, first.at});
    }
    char figures[256];
    std::snprintf(figures, sizeof figures,
                  "%d points beyond the tool's reach, the farthest by %.4f mm at (%.4f, %.4f), in the piece "
                  "(%.3f, %.3f)-(%.3f, %.3f); %s",
                  first.nPoints, first.dExcess, first.at.x, first.at.y, box.left, box.top, box.right, box.bottom,
                  handed < 0 ? "left out" : "made again within it");
    ReportBoundsBreach(m_pszWhat, figures);
    return handed;
}
