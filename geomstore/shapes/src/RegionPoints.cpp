#include "RegionPoints.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>

namespace {

// The level line across a ring passes at this share of its box's height,
// off the middle, where symmetric outlines put their nodes.
const double kInsideLine = 0.4713;
// Steps of false position that find a crossing within a monotone piece, and
// how close to the line (as a share of the coordinates) it is found.
const int kRootSteps = 60;
const double kRootClose = 1e-12;
// The most turns across a line a figure piece has: a Bezier two, an arc of
// at most a whole turn three; so the most crossings, one per piece.
const int kMostTurns = 3;
const int kMostCrossings = kMostTurns + 1;

double Across(const CDPoint& p, bool bUpright)
{
    return bUpright ? p.x : p.y;
}

double Along(const CDPoint& p, bool bUpright)
{
    return bUpright ? p.y : p.x;
}

// A Bezier's value across the line, a cubic in its parameter: the search
// for a crossing works out that coordinate alone.
struct BezierAcross {
    CDPoint q[4];
    bool upright;
    double v[4];

    BezierAcross(const tagFIGURE& fig, bool bUpright) : q{fig.p0, fig.p1, fig.p2, fig.p3}, upright(bUpright)
    {
        for (int i = 0; i < 4; ++i)
            v[i] = Across(q[i], upright);
    }

    CDPoint At(double t) const
    {
        const double s = 1 - t;
        return q[0] * (s * s * s) + q[1] * (3 * s * s * t) + q[2] * (3 * s * t * t) + q[3] * (t * t * t);
    }
    double ValueAt(double t, double c) const
    {
        const double s = 1 - t;
        return v[0] * (s * s * s) + v[1] * (3 * s * s * t) + v[2] * (3 * s * t * t) + v[3] * (t * t * t) - c;
    }

    // The parameters in (0, 1) where the value turns, sorted.
    int Turns(double* t) const
    {
        const double q0 = v[0];
        const double q1 = v[1];
        const double q2 = v[2];
        const double q3 = v[3];
        // The derivative over 3: a t^2 + b t + c.
        const double a = q3 - 3 * q2 + 3 * q1 - q0;
        const double b = 2 * (q2 - 2 * q1 + q0);
        const double c = q1 - q0;
        int n = 0;
        const auto keep = [&](double r) {
            if (r > 0 && r < 1)
                t[n++] = r;
        };
        const double scale = std::fabs(a) + std::fabs(b) + std::fabs(c);
        if (std::fabs(a) <= 1e-12 * scale) {
            if (std::fabs(b) > 1e-12 * scale)
                keep(-c / b);
            return n;
        }
        const double disc = b * b - 4 * a * c;
        if (disc < 0)
            return n;
        const double root = std::sqrt(disc);
        const double q = -0.5 * (b + (b < 0 ? -root : root));
        keep(q / a);
        if (q != 0)
            keep(c / q);
        if (n == 2 && t[1] < t[0])
            std::swap(t[0], t[1]);
        return n;
    }
};

// The parameter in [lo, hi] where the value, of opposite signs (or zero) at
// the two ends, is zero: false position, the Illinois way.
double RootBetween(const BezierAcross& curve, double c, double lo, double hi, double flo, double fhi)
{
    const double close = kRootClose * (1 + std::fabs(c));
    int side = 0;
    for (int step = 0; step < kRootSteps && hi - lo > kRootClose; ++step) {
        const double t = (lo * fhi - hi * flo) / (fhi - flo);
        if (!(t > lo && t < hi))
            break;
        const double f = curve.ValueAt(t, c);
        if (std::fabs(f) <= close)
            return t;
        if ((f > 0) == (fhi > 0)) {
            hi = t;
            fhi = f;
            if (side == 1)
                flo /= 2;
            side = 1;
        } else {
            lo = t;
            flo = f;
            if (side == -1)
                fhi /= 2;
            side = -1;
        }
    }
    return std::fabs(flo) < std::fabs(fhi) ? lo : hi;
}

// Cut where the value across turns, each piece crosses the line at most
// once: where its ends lie on two sides, a point on the line counting as
// below it. The ends are the figure's own, so that the figures of a ring
// meet there exactly.
int BezierLineCrossings(const tagFIGURE& fig, const tagPROBELINE& line, double* out)
{
    const BezierAcross curve(fig, line.bUpright);
    const double c = line.dAt;
    double cuts[4] = {0, 0, 0, 1};
    const int turns = curve.Turns(cuts + 1);
    cuts[turns + 1] = 1;
    int n = 0;
    double flo = Across(fig.p0, line.bUpright) - c;
    for (int i = 0; i <= turns; ++i) {
        const double fhi = i == turns ? Across(fig.p3, line.bUpright) - c : curve.ValueAt(cuts[i + 1], c);
        if ((flo > 0) != (fhi > 0))
            out[n++] = Along(curve.At(RootBetween(curve, c, cuts[i], cuts[i + 1], flo, fhi)), line.bUpright);
        flo = fhi;
    }
    return n;
}

} // namespace

// Each axis's turns are worked out once, as ArcBox and ArcLineCrossings ask
// for them.
static void SetArcAxis(CArcFrame& f, int nAxis)
{
    CArcFrame::Axis& ax = f.axis[nAxis];
    const bool x = nAxis == 0;
    ax.c0 = x ? f.centre.x : f.centre.y;
    const double P = x ? f.ra * f.cs : f.ra * f.sn;
    const double Q = x ? -f.rb * f.sn : f.rb * f.cs;
    ax.r = Hypot(P, Q);
    ax.d = std::atan2(Q, P);
    const double pi = std::acos(-1.0);
    ax.nTurns = 0;
    for (int j = -4; j <= 4 && ax.nTurns < kMostTurns; ++j) {
        const double u = (ax.d + j * pi - f.start) / f.sweep;
        if (u > 0 && u < 1)
            ax.turn[ax.nTurns++] = u;
    }
    for (int i = 1; i < ax.nTurns; ++i)
        for (int j = i; j > 0 && ax.turn[j] < ax.turn[j - 1]; --j)
            std::swap(ax.turn[j], ax.turn[j - 1]);
    for (int i = 0; i < ax.nTurns; ++i)
        ax.turnValue[i] = ax.c0 + ax.r * std::cos(f.start + ax.turn[i] * f.sweep - ax.d);
}

CArcFrame CArcFrame::Of(const tagFIGURE& fig)
{
    const tagELLIPSEOF e = EllipseOf(fig);
    CArcFrame f;
    f.centre = e.centre;
    f.ra = e.ra;
    f.rb = e.rb;
    f.cs = std::cos(e.theta);
    f.sn = std::sin(e.theta);
    const double two = 2 * std::acos(-1.0);
    const auto angle = [&](const CDPoint& p) {
        const CDPoint d = p - f.centre;
        return std::atan2((-d.x * f.sn + d.y * f.cs) / f.rb, (d.x * f.cs + d.y * f.sn) / f.ra);
    };
    f.start = angle(fig.p0);
    if (fig.nType == FIGURE_ELLIPSE) {
        f.sweep = two;
    } else {
        double sweep = angle(fig.p3) - f.start;
        if (fig.nDirect != 0) {
            while (sweep <= 0)
                sweep += two;
        } else {
            while (sweep >= 0)
                sweep -= two;
        }
        f.sweep = sweep;
    }
    SetArcAxis(f, 0);
    SetArcAxis(f, 1);
    return f;
}

// The arc's ends and the points where it turns in x or in y.
static CDRect ArcBox(const tagFIGURE& fig, const CArcFrame& f)
{
    double lo[2] = {std::min(fig.p0.x, fig.p3.x), std::min(fig.p0.y, fig.p3.y)};
    double hi[2] = {std::max(fig.p0.x, fig.p3.x), std::max(fig.p0.y, fig.p3.y)};
    for (int axis = 0; axis < 2; ++axis) {
        const CArcFrame::Axis& ax = f.axis[axis];
        for (int i = 0; i < ax.nTurns; ++i) {
            lo[axis] = std::min(lo[axis], ax.turnValue[i]);
            hi[axis] = std::max(hi[axis], ax.turnValue[i]);
        }
    }
    return CDRect(lo[0], lo[1], hi[0], hi[1]);
}

// The value across is c0 + R cos(a - d) in the parametric angle a, which
// turns where a - d is a multiple of pi and meets the line where its cosine
// is (c - c0) / R: in each piece between turns whose ends lie on two sides
// of the line, one of the two meetings lies, found in closed form.
static int ArcLineCrossings(const tagFIGURE& fig, const CArcFrame& f, const tagPROBELINE& line, double* out)
{
    if (!(f.ra > 0) || !(f.rb > 0))
        return 0;
    const bool up = line.bUpright;
    const CArcFrame::Axis& ax = f.axis[up ? 0 : 1];
    const double pi = std::acos(-1.0);
    const double k = (line.dAt - ax.c0) / ax.r;
    if (k > 1 || k < -1)
        return 0;
    const auto at = [&](double u) {
        const double a = f.start + u * f.sweep;
        const double x = f.ra * std::cos(a);
        const double y = f.rb * std::sin(a);
        return f.centre + CDPoint(x * f.cs - y * f.sn, x * f.sn + y * f.cs);
    };
    double cuts[kMostTurns + 2];
    cuts[0] = 0;
    for (int i = 0; i < ax.nTurns; ++i)
        cuts[i + 1] = ax.turn[i];
    cuts[ax.nTurns + 1] = 1;
    const double meet = std::acos(k);
    int n = 0;
    double flo = Across(fig.p0, up) - line.dAt;
    for (int i = 0; i <= ax.nTurns; ++i) {
        const double fhi = i == ax.nTurns ? Across(fig.p3, up) - line.dAt : ax.turnValue[i] - line.dAt;
        if ((flo > 0) != (fhi > 0)) {
            // The meeting within the piece, or the end nearer the line.
            double best = std::fabs(flo) < std::fabs(fhi) ? cuts[i] : cuts[i + 1];
            for (int sign : {-1, 1}) {
                for (int j = -3; j <= 3; ++j) {
                    const double u = (ax.d + sign * meet + 2 * j * pi - f.start) / f.sweep;
                    if (u >= cuts[i] - 1e-12 && u <= cuts[i + 1] + 1e-12)
                        best = std::min(std::max(u, cuts[i]), cuts[i + 1]);
                }
            }
            out[n++] = Along(at(best), up);
        }
        flo = fhi;
    }
    return n;
}

// Of an arc, the direction at its middle is that of the chord over a
// thousandth of it to either side.
void GetFigureMiddle(const tagFIGURE& fig, CDPoint& mid, CDPoint& dir)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        mid = (fig.p0 + fig.p3) / 2.0;
        dir = fig.p3 - fig.p0;
        return;
    case FIGURE_BEZIER:
        mid = (fig.p0 + fig.p1 * 3.0 + fig.p2 * 3.0 + fig.p3) / 8.0;
        dir = fig.p3 + fig.p2 - fig.p1 - fig.p0;
        return;
    case FIGURE_ARC:
    case FIGURE_ELLIPSE: {
        tagFIGURE around = fig;
        GetPartFig(around, 0.499, 0.501);
        mid = (around.p0 + around.p3) / 2.0;
        dir = around.p3 - around.p0;
        return;
    }
    default:
        mid = fig.p0;
        dir = CDPoint(0, 0);
    }
}

CFuzzyPointLocator::CFuzzyPointLocator(CRingRayIndex& index, double dWidth) : m_Index(index), m_dWidth(dWidth) {}

// No ray crossing lies within the width of a point clear of the outline, so
// there the ray test's own tolerance never puts it on a ring; a ray that
// passes a node in a way that does not pair up is asked again across.
int CFuzzyPointLocator::Locate(const CDPoint& pt)
{
    int ambiguous = 0;
    int in = m_Index.IsPointInIt(pt, ambiguous);
    if (in == 0 || ambiguous)
        in = m_Index.Turned().IsPointInIt(CDPoint(-pt.y, pt.x), ambiguous);
    if (in == 0 || ambiguous)
        return POINT_ON_OUTLINE;
    return in > 0 ? POINT_INSIDE : POINT_OUTSIDE;
}

int GetFigureLineCrossings(const tagFIGURE& fig, const tagPROBELINE& line, double* out)
{
    switch (fig.nType) {
    case FIGURE_LINE: {
        const bool up = line.bUpright;
        const double a = Across(fig.p0, up) - line.dAt;
        const double b = Across(fig.p3, up) - line.dAt;
        if ((a > 0) == (b > 0))
            return 0;
        out[0] = Along(fig.p0, up) + (Along(fig.p3, up) - Along(fig.p0, up)) * (a / (a - b));
        return 1;
    }
    case FIGURE_BEZIER:
        return BezierLineCrossings(fig, line, out);
    case FIGURE_ARC:
    case FIGURE_ELLIPSE:
        return ArcLineCrossings(fig, CArcFrame::Of(fig), line, out);
    default:
        return 0;
    }
}

// A Bezier's box is that of its control points, an arc's that of its ends
// and turning points, worked out from its frame.
void CLineCrossings::Assign(const CRingArray& rings, int nFirst)
{
    m_Figures.clear();
    m_Extents.clear();
    m_Arcs.clear();
    m_ArcOf.clear();
    m_RingStart.clear();
    m_nFirstRing = nFirst;
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        m_RingStart.push_back(static_cast<int>(m_Figures.size()));
        const int first = static_cast<int>(rings.m_RingStart[r]);
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const auto* fig = static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first + f));
            m_Figures.push_back(fig);
            CDRect box(fig->p0, fig->p3);
            if (fig->nType == FIGURE_BEZIER) {
                box = CDRect(std::min({fig->p0.x, fig->p1.x, fig->p2.x, fig->p3.x}),
                             std::min({fig->p0.y, fig->p1.y, fig->p2.y, fig->p3.y}),
                             std::max({fig->p0.x, fig->p1.x, fig->p2.x, fig->p3.x}),
                             std::max({fig->p0.y, fig->p1.y, fig->p2.y, fig->p3.y}));
            }
            const bool arc = fig->nType == FIGURE_ARC || fig->nType == FIGURE_ELLIPSE;
            m_ArcOf.push_back(arc ? static_cast<int>(m_Arcs.size()) : -1);
            if (arc) {
                m_Arcs.push_back(CArcFrame::Of(*fig));
                box = ArcBox(*fig, m_Arcs.back());
            }
            box.NormalizeRect();
            m_Extents.insert(m_Extents.end(), {box.top, box.bottom, box.left, box.right});
        }
    }
    m_RingStart.push_back(static_cast<int>(m_Figures.size()));
}

// An arc's middle from its frame, where the parametric angle is half way.
void CLineCrossings::Middle(int i, CDPoint& mid, CDPoint& dir) const
{
    if (m_ArcOf[i] < 0) {
        GetFigureMiddle(*m_Figures[i], mid, dir);
        return;
    }
    const CArcFrame& f = m_Arcs[m_ArcOf[i]];
    const double a = f.start + f.sweep / 2;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double x = f.ra * ca;
    const double y = f.rb * sa;
    mid = f.centre + CDPoint(x * f.cs - y * f.sn, x * f.sn + y * f.cs);
    const double turn = f.sweep < 0 ? -1.0 : 1.0;
    const double dx = -f.ra * sa * turn;
    const double dy = f.rb * ca * turn;
    dir = CDPoint(dx * f.cs - dy * f.sn, dx * f.sn + dy * f.cs);
}

int CLineCrossings::FigureCrossings(int i, const tagPROBELINE& line, double* out) const
{
    return m_ArcOf[i] >= 0 ? ArcLineCrossings(*m_Figures[i], m_Arcs[m_ArcOf[i]], line, out)
                           : GetFigureLineCrossings(*m_Figures[i], line, out);
}

// The lines are sorted by where they lie, and each figure asks only the
// lines its box reaches; each line's crossings are few, and sorted in place.
void CLineCrossings::Cross(const std::vector<tagPROBELINE>& lines, std::vector<tagLINECROSSING>& out) const
{
    std::vector<std::pair<double, int>>& order = m_Order;
    std::vector<tagLINECROSSING>& found = m_Found;
    std::vector<int>& start = m_LineStart;
    found.clear();
    for (int axis = 0; axis < 2; ++axis) {
        order.clear();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].bUpright == (axis == 1))
                order.push_back(std::make_pair(lines[i].dAt, static_cast<int>(i)));
        if (order.empty())
            continue;
        std::sort(order.begin(), order.end());
        double at[kMostCrossings];
        for (size_t f = 0; f < m_Figures.size(); ++f) {
            const double lo = m_Extents[4 * f + 2 * axis];
            const double hi = m_Extents[4 * f + 2 * axis + 1];
            auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(lo, -1));
            for (; it != order.end() && it->first <= hi; ++it) {
                const int n = FigureCrossings(static_cast<int>(f), lines[it->second], at);
                for (int k = 0; k < n; ++k)
                    found.push_back(tagLINECROSSING{it->second, at[k]});
            }
        }
    }
    // Counted per line, then each put after those of the lines before it.
    start.assign(lines.size() + 1, 0);
    for (const tagLINECROSSING& c : found)
        ++start[c.nLine + 1];
    for (size_t i = 0; i < lines.size(); ++i)
        start[i + 1] += start[i];
    out.resize(found.size());
    for (const tagLINECROSSING& c : found)
        out[start[c.nLine]++] = c;
    size_t from = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::sort(out.begin() + from, out.begin() + start[i],
                  [](const tagLINECROSSING& a, const tagLINECROSSING& b) { return a.dAt < b.dAt; });
        from = start[i];
    }
}

CDRect CLineCrossings::RingBox(int r) const
{
    if (m_RingStart[r] == m_RingStart[r + 1])
        return CDRect();
    CDRect box = Box(m_RingStart[r]);
    for (int f = m_RingStart[r] + 1; f < m_RingStart[r + 1]; ++f)
        box |= Box(f);
    return box;
}

void CLineCrossings::CrossRing(int r, const tagPROBELINE& line, std::vector<double>& out) const
{
    const int axis = line.bUpright ? 1 : 0;
    double at[kMostCrossings];
    for (int f = m_RingStart[r]; f < m_RingStart[r + 1]; ++f) {
        if (line.dAt < m_Extents[4 * f + 2 * axis] || line.dAt > m_Extents[4 * f + 2 * axis + 1])
            continue;
        const int n = FigureCrossings(f, line, at);
        out.insert(out.end(), at, at + n);
    }
}

void CLineCrossings::SampleInside(double dMinSpan, std::vector<tagSAMPLEPOINT>& out, size_t nMost) const
{
    std::vector<double>& xs = m_Xs;
    double cut[kMostCrossings];
    for (size_t r = 0; r + 1 < m_RingStart.size() && out.size() < nMost; ++r) {
        const int first = m_RingStart[r];
        const int end = m_RingStart[r + 1];
        if (first == end)
            continue;
        double top = m_Extents[4 * first];
        double bottom = m_Extents[4 * first + 1];
        for (int f = first + 1; f < end; ++f) {
            top = std::min(top, m_Extents[4 * f]);
            bottom = std::max(bottom, m_Extents[4 * f + 1]);
        }
        const tagPROBELINE line{top + (bottom - top) * kInsideLine, false};
        xs.clear();
        for (int f = first; f < end; ++f) {
            if (line.dAt < m_Extents[4 * f] || line.dAt > m_Extents[4 * f + 1])
                continue;
            const int k = FigureCrossings(f, line, cut);
            xs.insert(xs.end(), cut, cut + k);
        }
        std::sort(xs.begin(), xs.end());
        double widest = dMinSpan;
        int best = -1;
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            if (xs[i + 1] - xs[i] > widest) {
                widest = xs[i + 1] - xs[i];
                best = static_cast<int>(i);
            }
        }
        if (best >= 0)
            out.push_back(tagSAMPLEPOINT{CDPoint((xs[best] + xs[best + 1]) / 2, line.dAt),
                                         m_nFirstRing + static_cast<int>(r)});
    }
}

void GetLineSpans(int nLine, const std::vector<tagLINECROSSING>* const* crossings, int nSets, size_t* cursors,
                  std::vector<tagLINESPAN>& out)
{
    out.clear();
    const tagLINECROSSING* next[LINE_SPAN_SETS];
    const tagLINECROSSING* end[LINE_SPAN_SETS];
    for (int k = 0; k < nSets; ++k) {
        const std::vector<tagLINECROSSING>& list = *crossings[k];
        size_t c = cursors[k];
        while (c < list.size() && list[c].nLine < nLine)
            ++c;
        size_t e = c;
        while (e < list.size() && list[e].nLine == nLine)
            ++e;
        next[k] = list.data() + c;
        end[k] = list.data() + e;
        cursors[k] = e;
    }
    int inside = 0;
    bool started = false;
    double last = 0;
    for (;;) {
        // The next crossing of the line among all the sets.
        int first = -1;
        for (int k = 0; k < nSets; ++k)
            if (next[k] != end[k] && (first < 0 || next[k]->dAt < next[first]->dAt))
                first = k;
        if (first < 0)
            return;
        const double at = (next[first]++)->dAt;
        if (started)
            out.push_back(tagLINESPAN{last, at, inside});
        inside ^= 1 << first;
        last = at;
        started = true;
    }
}
