#include "RegionPoints.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <classlib/ThreadScratch.h>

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

// False only where the figure keeps wholly above or below the height: a
// line within its ends, a Bezier within its control points.
bool MayReachHeight(const tagFIGURE& fig, double y)
{
    if (fig.nType == FIGURE_LINE)
        return y >= std::min(fig.p0.y, fig.p3.y) && y <= std::max(fig.p0.y, fig.p3.y);
    if (fig.nType == FIGURE_BEZIER)
        return y >= std::min({fig.p0.y, fig.p1.y, fig.p2.y, fig.p3.y}) &&
               y <= std::max({fig.p0.y, fig.p1.y, fig.p2.y, fig.p3.y});
    return true;
}

double Across(const CDPoint& p, bool bUpright)
{
    return bUpright ? p.x : p.y;
}

double Along(const CDPoint& p, bool bUpright)
{
    return bUpright ? p.y : p.x;
}

// A figure as a curve of one parameter in [0, 1]: its point, and the
// parameters in (0, 1) where its value across the line turns, which cut it
// into pieces that cross the line at most once.
class CurveOfFigure {
public:
    CurveOfFigure(const tagFIGURE& fig, bool bUpright) : m_Fig(fig), m_bUpright(bUpright)
    {
        if (fig.nType == FIGURE_ARC || fig.nType == FIGURE_ELLIPSE)
            SetEllipse();
    }

    CDPoint At(double t) const
    {
        if (m_Fig.nType == FIGURE_BEZIER) {
            const double s = 1 - t;
            return m_Fig.p0 * (s * s * s) + m_Fig.p1 * (3 * s * s * t) + m_Fig.p2 * (3 * s * t * t) +
                   m_Fig.p3 * (t * t * t);
        }
        if (m_Fig.nType == FIGURE_LINE)
            return m_Fig.p0 + (m_Fig.p3 - m_Fig.p0) * t;
        const double a = m_dStart + t * m_dSweep;
        return m_Centre + CDPoint(m_Ra * std::cos(a), m_Rb * std::sin(a)).GetRotate(m_Theta);
    }

    // The figure's own ends at 0 and 1, so that a ring's figures meet there
    // exactly.
    double ValueAt(double t, double c) const
    {
        if (t <= 0)
            return Across(m_Fig.p0, m_bUpright) - c;
        if (t >= 1)
            return Across(m_Fig.p3, m_bUpright) - c;
        return Across(At(t), m_bUpright) - c;
    }

    // The parameters in (0, 1) where the value across turns, sorted.
    int Turns(double* t) const
    {
        int n = 0;
        if (m_Fig.nType == FIGURE_BEZIER)
            n = BezierTurns(t);
        else if (m_Fig.nType != FIGURE_LINE)
            n = EllipseTurns(t);
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && t[j] < t[j - 1]; --j)
                std::swap(t[j], t[j - 1]);
        return n;
    }

private:
    void SetEllipse()
    {
        const tagELLIPSEOF e = EllipseOf(m_Fig);
        m_Centre = e.centre;
        m_Ra = e.ra;
        m_Rb = e.rb;
        m_Theta = e.theta;
        const double two = 2 * std::acos(-1.0);
        const auto angle = [&](const CDPoint& p) {
            const CDPoint v = (p - m_Centre).GetRotate(-m_Theta);
            return std::atan2(v.y / m_Rb, v.x / m_Ra);
        };
        m_dStart = angle(m_Fig.p0);
        if (m_Fig.nType == FIGURE_ELLIPSE) {
            m_dSweep = two;
            return;
        }
        double sweep = angle(m_Fig.p3) - m_dStart;
        if (m_Fig.nDirect != 0) {
            while (sweep <= 0)
                sweep += two;
        } else {
            while (sweep >= 0)
                sweep -= two;
        }
        m_dSweep = sweep;
    }

    int BezierTurns(double* t) const
    {
        const double q0 = Across(m_Fig.p0, m_bUpright);
        const double q1 = Across(m_Fig.p1, m_bUpright);
        const double q2 = Across(m_Fig.p2, m_bUpright);
        const double q3 = Across(m_Fig.p3, m_bUpright);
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
        return n;
    }

    // The value across is A cos a + B sin a about the centre, which turns
    // where tan a = B / A.
    int EllipseTurns(double* t) const
    {
        const CDPoint u = CDPoint(m_Ra, 0).GetRotate(m_Theta);
        const CDPoint v = CDPoint(0, m_Rb).GetRotate(m_Theta);
        const double A = Across(u, m_bUpright);
        const double B = Across(v, m_bUpright);
        const double pi = std::acos(-1.0);
        const double base = std::atan2(B, A);
        int n = 0;
        // A sweep of at most a whole turn turns at most three times.
        for (int k = -4; k <= 4 && n < kMostTurns; ++k) {
            const double r = (base + k * pi - m_dStart) / m_dSweep;
            if (r > 0 && r < 1)
                t[n++] = r;
        }
        return n;
    }

    const tagFIGURE& m_Fig;
    bool m_bUpright;
    CDPoint m_Centre;
    double m_Ra = 0;
    double m_Rb = 0;
    double m_Theta = 0;
    double m_dStart = 0;
    double m_dSweep = 0;
};

// The parameter in [lo, hi] where the value, of opposite signs (or zero) at
// the two ends, is zero: false position, the Illinois way.
double RootBetween(const CurveOfFigure& curve, double c, double lo, double hi, double flo, double fhi)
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

} // namespace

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
// the ray test's own tolerance never puts it on a ring; a ray that passes a
// node in a way that does not pair up is asked again across.
int CFuzzyPointLocator::Locate(const CDPoint& pt)
{
    if (m_Index.IsNearRing(pt, m_dWidth))
        return POINT_ON_OUTLINE;
    int ambiguous = 0;
    int in = m_Index.IsPointInIt(pt, ambiguous);
    if (in == 0 || ambiguous)
        in = m_Index.Turned().IsPointInIt(CDPoint(-pt.y, pt.x), ambiguous);
    if (in == 0 || ambiguous)
        return POINT_ON_OUTLINE;
    return in > 0 ? POINT_INSIDE : POINT_OUTSIDE;
}

void SamplePointsInside(const CRingArray& rings, double dMinSpan, std::vector<tagSAMPLEPOINT>& out, int nFirst)
{
    std::vector<double> xs;
    double cut[kMostCrossings];
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        const int first = static_cast<int>(rings.m_RingStart[r]);
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            continue;
        double top = 0;
        double bottom = 0;
        for (int f = 0; f < n; ++f) {
            tagFIGURE fig = *static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first + f));
            CDRect box = GetQuickOutRect(fig);
            box.NormalizeRect();
            top = f == 0 ? box.top : std::min(top, box.top);
            bottom = f == 0 ? box.bottom : std::max(bottom, box.bottom);
        }
        const tagPROBELINE line{top + (bottom - top) * kInsideLine, false};
        xs.clear();
        for (int f = 0; f < n; ++f) {
            const auto* fig = static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first + f));
            if (!MayReachHeight(*fig, line.dAt))
                continue;
            const int k = GetFigureLineCrossings(*fig, line, cut);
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
            out.push_back(tagSAMPLEPOINT{CDPoint((xs[best] + xs[best + 1]) / 2, line.dAt), r});
    }
}

// Cut where the value across turns, each piece crosses the line at most
// once: where its ends lie on two sides, a point at or on the line counting
// as below it.
int GetFigureLineCrossings(const tagFIGURE& fig, const tagPROBELINE& line, double* out)
{
    const bool up = line.bUpright;
    const double c = line.dAt;
    if (fig.nType == FIGURE_LINE) {
        const double a = Across(fig.p0, up) - c;
        const double b = Across(fig.p3, up) - c;
        if ((a > 0) == (b > 0))
            return 0;
        out[0] = Along(fig.p0, up) + (Along(fig.p3, up) - Along(fig.p0, up)) * (a / (a - b));
        return 1;
    }
    if (fig.nType != FIGURE_BEZIER && fig.nType != FIGURE_ARC && fig.nType != FIGURE_ELLIPSE)
        return 0;
    const CurveOfFigure curve(fig, up);
    double cuts[kMostTurns + 2];
    const int turns = curve.Turns(cuts + 1);
    cuts[0] = 0;
    cuts[turns + 1] = 1;
    int n = 0;
    double flo = curve.ValueAt(0, c);
    for (int i = 0; i <= turns; ++i) {
        const double fhi = curve.ValueAt(cuts[i + 1], c);
        if ((flo > 0) != (fhi > 0))
            out[n++] = Along(curve.At(RootBetween(curve, c, cuts[i], cuts[i + 1], flo, fhi)), up);
        flo = fhi;
    }
    return n;
}

// An arc's box is that of the circle of its larger radius about its centre:
// wide enough to ask the lines it may cross, and cheap.
void CLineCrossings::Assign(const CRingArray& rings, int nFirst)
{
    m_Figures.clear();
    m_Extents.clear();
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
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
            } else if (fig->nType == FIGURE_ARC || fig->nType == FIGURE_ELLIPSE) {
                const CDPoint f2 = fig->p1 * 2.0 - fig->p2;
                const double ra = ((fig->p0 - fig->p2).GetLength() + (fig->p0 - f2).GetLength()) / 2;
                box = CDRect(fig->p1.x - ra, fig->p1.y - ra, fig->p1.x + ra, fig->p1.y + ra);
            }
            box.NormalizeRect();
            m_Extents.insert(m_Extents.end(), {box.top, box.bottom, box.left, box.right});
        }
    }
}

// The lines are sorted by where they lie, and each figure asks only the
// lines its box reaches.
void CLineCrossings::Cross(const std::vector<tagPROBELINE>& lines, std::vector<tagLINECROSSING>& out) const
{
    out.clear();
    VX_THREAD_SCRATCH(order, std::vector<std::pair<double, int>>);
    for (int axis = 0; axis < 2; ++axis) {
        order.clear();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].bUpright == (axis == 1))
                order.push_back(std::make_pair(lines[i].dAt, static_cast<int>(i)));
        if (order.empty())
            continue;
        std::sort(order.begin(), order.end());
        double found[kMostCrossings];
        for (size_t f = 0; f < m_Figures.size(); ++f) {
            const double lo = m_Extents[4 * f + 2 * axis];
            const double hi = m_Extents[4 * f + 2 * axis + 1];
            auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(lo, -1));
            for (; it != order.end() && it->first <= hi; ++it) {
                const int n = GetFigureLineCrossings(*m_Figures[f], lines[it->second], found);
                for (int k = 0; k < n; ++k)
                    out.push_back(tagLINECROSSING{it->second, found[k]});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const tagLINECROSSING& a, const tagLINECROSSING& b) {
        return a.nLine != b.nLine ? a.nLine < b.nLine : a.dAt < b.dAt;
    });
}

void GetLineSpans(int nLine, const std::vector<tagLINECROSSING>* const* crossings, int nSets, size_t* cursors,
                  std::vector<tagLINESPAN>& out)
{
    out.clear();
    int inside = 0;
    bool started = false;
    double last = 0;
    for (;;) {
        // The next crossing of the line among all the sets.
        int next = -1;
        for (int k = 0; k < nSets; ++k) {
            const std::vector<tagLINECROSSING>& list = *crossings[k];
            while (cursors[k] < list.size() && list[cursors[k]].nLine < nLine)
                ++cursors[k];
            if (cursors[k] < list.size() && list[cursors[k]].nLine == nLine &&
                (next < 0 || list[cursors[k]].dAt < (*crossings[next])[cursors[next]].dAt))
                next = k;
        }
        if (next < 0)
            return;
        const double at = (*crossings[next])[cursors[next]++].dAt;
        if (started)
            out.push_back(tagLINESPAN{last, at, inside});
        inside ^= 1 << next;
        last = at;
        started = true;
    }
}
