// The first tracer's curve imitation: each point outline split at its
// extremes, every run fitted by lines and quadratic-shaped cubics, the
// chain closed and its Bezier joins smoothed.
#include <geomstore/CurveImitate.h>

#include "FitGeometry.h"
#include "TraceMessages.h"

#include <geomath/BezierSpline.h>
#include <geomath/Distance.h>
#include <geomath/LineRelation.h>
#include <geomath/SegmentDistance.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace curveimitate {

const int BORDER = 8;
const int MIN_OUTLINE_POINTS = 7;
const double RUN_TOLERANCE_FACTOR = 1.5;
const double KEEP_END_FACTOR = 32.0;
const double SAME = 1e-5;
// A tolerance below the system's equality tolerance could never be met.
const double MIN_TOLERANCE = 1e-5;

// CDPoint's equality, worked out here: every point of a page is compared.
inline bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) < GEO_EPS && std::fabs(a.y - b.y) < GEO_EPS;
}

// Inserts the index before the first larger entry unless it is there.
void InsertSorted(CDWordArray& splits, DWORD index)
{
    INT_PTR at = 0;
    while (at < splits.GetSize() && splits[at] < index)
        ++at;
    if (at < splits.GetSize() && splits[at] == index)
        return;
    splits.InsertAt(at, index);
}

// Indices of the smallest x, largest x, smallest y and largest y met
// walking from first up to last cyclically; a later point within 1e-5 of
// the extreme takes its place.
void FindExtremes(const CDPoint* pts, int n, int first, int last, int found[4])
{
    for (int k = 0; k < 4; ++k)
        found[k] = first;
    const int steps = (last - first + n) % n;
    for (int s = 0; s < steps; ++s) {
        const int i = (first + s) % n;
        const CDPoint& p = pts[i];
        if (p.x <= pts[found[0]].x + SAME)
            found[0] = i;
        if (p.x >= pts[found[1]].x - SAME)
            found[1] = i;
        if (p.y <= pts[found[2]].y + SAME)
            found[2] = i;
        if (p.y >= pts[found[3]].y - SAME)
            found[3] = i;
    }
}

void CopyCyclicRun(CArray<CDPoint, CDPoint>& outline, int from, int to, CArray<CDPoint, CDPoint>& run)
{
    const int n = static_cast<int>(outline.GetSize());
    run.SetSize(to - from + 1);
    for (int k = from; k <= to; ++k)
        run[k - from] = outline[k % n];
}

double SmoothingThreshold(double tol, int level)
{
    if (level <= 0)
        return 3 * tol;
    if (level == 1)
        return 2 * tol;
    return level == 2 ? tol : 0.0;
}

// Moves the joint of two Beziers (the end of one, the start of the next)
// to the point of the segment from the control point before it to the one
// after it nearest to the given end, when that lies within the threshold.
void SnapJoint(const CDPoint& measured, CDPoint& end, CDPoint& start, const CDPoint& before, const CDPoint& after,
               double threshold)
{
    CDPoint g;
    if (GetDistPtToDefineLine(measured, before, after, g) < threshold) {
        end = g;
        start = g;
    }
}

// One pass over the run s..e of Get2Curve: the chord, the cubic through the
// top point, and which of the two is taken with what error.
struct CPass {
    double chordError;
    double chordMean;
    int farthest;
    tagFIGURE cubic;
    bool bValid;
    bool bLine;
    double error;
};

// Offsets of the run's points from the chord's line, worked out with the
// chord distances: a point whose offset differs from the top point's by more
// than the rounding between the two ways of working them out allows cannot
// share its height in the chord frame, so the search for the top point only
// turns the few that may. Empty where the chord is too short to give a side.
struct CChordOffsets {
    static constexpr double ROUNDING = 1e-7;
    std::vector<double> of;
    bool bValid = false;

    bool MayShareHeight(int k, int j) const { return !bValid || std::fabs(of[k] - of[j]) <= SAME + ROUNDING; }
};

// The control point of the quadratic from A to B that passes its top point
// at its middle, as the cubic of the same curve.
tagFIGURE QuadraticCubic(CArray<CDPoint, CDPoint>& run, int s, int e, int j, const CChordOffsets& offsets,
                         bool& bValid)
{
    const CDPoint a = run[s];
    const CDPoint b = run[e];
    const fitgeometry::CChordFrame frame(a, b);
    const double length = frame.In(b).x;
    const CDPoint tj = frame.In(run[j]);
    CDPoint top = tj;
    double score = std::fabs(tj.x * (length - tj.x) * tj.y);
    for (int k = s; k <= e; ++k) {
        if (!offsets.MayShareHeight(k, j))
            continue;
        const CDPoint q = frame.In(run[k]);
        const double spread = std::fabs(q.x * (length - q.x));
        if (std::fabs(q.y - tj.y) <= SAME && spread > score) {
            top = q;
            score = spread;
        }
    }
    const CDPoint control(2 * top.x - length / 2, 2 * top.y);
    bValid = control.x >= std::min(0.0, length) && control.x <= std::max(0.0, length);
    const CDPoint c = frame.Out(control);
    return MakeBezierFigure(a, CDPoint((a.x + 2 * c.x) / 3, (a.y + 2 * c.y) / 3),
                            CDPoint((b.x + 2 * c.x) / 3, (b.y + 2 * c.y) / 3), b);
}

// The largest distance of the run's points first to last from their
// nearest piece (the first index with it into index, which is left alone
// while every distance is 0) and their mean, taken in the run's order.
class CLargestDistance {
public:
    explicit CLargestDistance(int& index) : m_index(index) {}

    void Offer(int i, double d)
    {
        // A distance that is no number counts as 0, as one never measured.
        const double kept = std::min(HUGE_VAL, d);
        const double v = kept == HUGE_VAL ? 0.0 : kept;
        m_sum += v;
        ++m_count;
        if (v > m_largest) {
            m_largest = v;
            m_index = i;
        }
    }

    double SoFar() const { return m_largest; }

    double Largest(double& mean) const
    {
        mean = m_count > 0 ? m_sum / static_cast<double>(m_count) : 0.0;
        return m_largest;
    }

private:
    int& m_index;
    double m_largest = 0.0;
    double m_sum = 0.0;
    int m_count = 0;
};

// A segment's distance can undercut the gap between the point and the
// segment's extent by no more than the GEO_EPS slack at its ends.
const double EXTENT_SLACK = 1e-4;

// The distance of a point from a range of extents along one axis.
inline double ExtentGap(double c, double lo, double hi)
{
    if (lo - c > 0.0)
        return lo - c;
    return c - hi > 0.0 ? c - hi : 0.0;
}

// The pieces of a flattened curve, with the extent of each along the axis
// the run mostly follows and the extents of all pieces before and after
// each, so that the search for a point's nearest piece can stop where every
// piece left lies farther than the nearest found. The buffers are kept from
// pass to pass.
class CFlatCurve {
public:
    void Flatten(const tagFIGURE& figure, bool bAlongY)
    {
        CDPoint piece[4] = {figure.p0, figure.p1, figure.p2, figure.p3};
        GetSplinePoint(piece, m_flat, 1.0);
        m_bAlongY = bAlongY;
        m_pieces.clear();
        const int count = static_cast<int>(m_flat.GetSize()) - 1;
        for (int k = 0; k < count; ++k)
            m_pieces.emplace_back(m_flat[k], m_flat[k + 1]);
        MakeExtents(count);
    }

    bool IsEmpty() const { return m_flat.IsEmpty(); }

    // The distance from the point to the nearest of the first flattened
    // point and the pieces, starting the search at piece hint; hint gets the
    // nearest piece.
    double Distance(const CDPoint& p, int& hint) const
    {
        const CDPoint toFirst = p - m_flat[0];
        const double first2 = toFirst.x * toFirst.x + toFirst.y * toFirst.y;
        const int count = static_cast<int>(m_pieces.size());
        if (count == 0)
            return std::sqrt(first2);
        const double c = m_bAlongY ? p.y : p.x;
        int nearest = hint < count ? hint : 0;
        const int start = nearest;
        double best = m_pieces[static_cast<size_t>(start)](p);
        for (int j = start + 1; j < count; ++j) {
            if (ExtentGap(c, m_lowAfter[j], m_highAfter[j]) - EXTENT_SLACK >= best)
                break;
            if (ExtentGap(c, m_low[j], m_high[j]) - EXTENT_SLACK < best)
                Offer(p, j, best, nearest);
        }
        for (int j = start - 1; j >= 0; --j) {
            if (ExtentGap(c, m_lowBefore[j], m_highBefore[j]) - EXTENT_SLACK >= best)
                break;
            if (ExtentGap(c, m_low[j], m_high[j]) - EXTENT_SLACK < best)
                Offer(p, j, best, nearest);
        }
        hint = nearest;
        // The first flattened point is nearer only where its square is not
        // clearly above the square of the nearest piece's distance.
        if (first2 <= best * best * (1 + 1e-9))
            best = std::min(best, std::sqrt(first2));
        return best;
    }

private:
    void Offer(const CDPoint& p, int j, double& best, int& nearest) const
    {
        const double d = m_pieces[static_cast<size_t>(j)](p);
        if (d < best) {
            best = d;
            nearest = j;
        }
    }

    void MakeExtents(int count)
    {
        const size_t n = static_cast<size_t>(count);
        m_low.resize(n);
        m_high.resize(n);
        m_lowBefore.resize(n);
        m_highBefore.resize(n);
        m_lowAfter.resize(n);
        m_highAfter.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const double a = m_bAlongY ? m_flat[k].y : m_flat[k].x;
            const double b = m_bAlongY ? m_flat[k + 1].y : m_flat[k + 1].x;
            m_low[k] = std::min(a, b);
            m_high[k] = std::max(a, b);
            m_lowBefore[k] = k > 0 ? std::min(m_lowBefore[k - 1], m_low[k]) : m_low[k];
            m_highBefore[k] = k > 0 ? std::max(m_highBefore[k - 1], m_high[k]) : m_high[k];
        }
        for (size_t k = n; k-- > 0;) {
            m_lowAfter[k] = k + 1 < n ? std::min(m_lowAfter[k + 1], m_low[k]) : m_low[k];
            m_highAfter[k] = k + 1 < n ? std::max(m_highAfter[k + 1], m_high[k]) : m_high[k];
        }
    }

    CArray<CDPoint, CDPoint> m_flat;
    std::vector<CSegmentDistance> m_pieces;
    bool m_bAlongY = false;
    std::vector<double> m_low;
    std::vector<double> m_high;
    std::vector<double> m_lowBefore;
    std::vector<double> m_highBefore;
    std::vector<double> m_lowAfter;
    std::vector<double> m_highAfter;
};

double LineDistances(const CDPoint& a, const CDPoint& b, CArray<CDPoint, CDPoint>& points, int first, int last,
                     int& index, double& mean)
{
    const CSegmentDistance measure(a, b);
    CLargestDistance largest(index);
    for (int i = first; i <= last; ++i)
        largest.Offer(i, measure(points[i]));
    return largest.Largest(mean);
}

// The chord distances of a pass, with each point's offset from the chord's
// line into offsets (indexed as the points).
double ChordDistances(CArray<CDPoint, CDPoint>& points, int first, int last, int& index, double& mean,
                      CChordOffsets& offsets)
{
    const CDPoint a = points[first];
    const CDPoint d = points[last] - a;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    offsets.bValid = length >= GEO_EPS;
    if (!offsets.bValid)
        return LineDistances(a, points[last], points, first, last, index, mean);
    const CDPoint normal(-d.y / length, d.x / length);
    const CSegmentDistance measure(a, points[last]);
    CLargestDistance largest(index);
    for (int i = first; i <= last; ++i) {
        const CDPoint& p = points[i];
        offsets.of[static_cast<size_t>(i)] = normal.x * (p.x - a.x) + normal.y * (p.y - a.y);
        largest.Offer(i, measure(p));
    }
    return largest.Largest(mean);
}

// Stops once the largest distance passes stopAbove (the mean then stands
// for nothing).
double CurveDistances(const tagFIGURE& figure, CArray<CDPoint, CDPoint>& points, int first, int last, int& index,
                      double& mean, CFlatCurve& flat, double stopAbove)
{
    const CDPoint chord = last > first ? points[last] - points[first] : CDPoint(0.0, 0.0);
    flat.Flatten(figure, std::fabs(chord.y) > std::fabs(chord.x));
    index = first;
    CLargestDistance largest(index);
    int hint = 0;
    for (int i = first; i <= last && !(largest.SoFar() > stopAbove); ++i)
        largest.Offer(i, flat.IsEmpty() ? HUGE_VAL : flat.Distance(points[i], hint));
    return largest.Largest(mean);
}

// The error of a pass is exact while it is below the tolerance.
CPass FitPass(CArray<CDPoint, CDPoint>& run, int s, int e, double tol, CFlatCurve& flat, CChordOffsets& offsets)
{
    CPass pass;
    pass.farthest = (s + e) / 2;
    pass.chordMean = 0.0;
    pass.chordError = ChordDistances(run, s, e, pass.farthest, pass.chordMean, offsets);
    pass.cubic = QuadraticCubic(run, s, e, pass.farthest, offsets, pass.bValid);
    int worst = s;
    double cubicMean = 0.0;
    // Once the cubic strays farther than the chord, or than the tolerance,
    // the pass is decided without the rest of its distances.
    const double decided = std::max(SAME, std::min(pass.chordError, tol));
    const double cubicError = CurveDistances(pass.cubic, run, s, e, worst, cubicMean, flat, decided);
    pass.bLine = true;
    pass.error = pass.chordError;
    if (!(cubicError >= pass.chordError || cubicError <= SAME)) {
        pass.bLine = pass.chordMean < cubicMean;
        pass.error = cubicError;
    }
    if (cubicError < SAME)
        pass.bValid = true;
    return pass;
}

// What the fitting of the runs of one outline reuses from run to run.
struct CRunScratch {
    CFlatCurve flat;
    CChordOffsets offsets;
    std::vector<int> pending;
};

// done: the points of the job before the run, for the running counts.
void FitRun(tracemessages::CCountPacer& pacer, long long done, CFigureArray& out, CArray<CDPoint, CDPoint>& run,
            double tolerance, CRunScratch& scratch)
{
    const int m = static_cast<int>(run.GetSize());
    if (m < 2)
        return;
    const double tol = tolerance > MIN_TOLERANCE ? tolerance : MIN_TOLERANCE;
    std::vector<int>& pending = scratch.pending;
    pending.clear();
    if (scratch.offsets.of.size() < static_cast<size_t>(m))
        scratch.offsets.of.resize(static_cast<size_t>(m));
    int s = 0;
    int e = m - 1;
    for (;;) {
        const CPass pass = FitPass(run, s, e, tol, scratch.flat, scratch.offsets);
        if ((e + 1) % 5 == 0)
            pacer.Offer(done + s, (e + 1) / 5);
        if (pass.error >= tol || !pass.bValid) {
            if (pending.empty() || (run[e] - run[pending.back()]).GetLength() > KEEP_END_FACTOR * tol)
                pending.push_back(e);
            e = pass.farthest;
            continue;
        }
        if ((run[e] - run[s]).GetLength() > tol)
            out.Add(pass.bLine ? MakeLineFigure(run[s], run[e]) : pass.cubic);
        s = e;
        if (pending.empty() || s == m - 1)
            return;
        e = pending.back();
        pending.pop_back();
    }
}

// What the imitation of one outline reuses from outline to outline.
struct COutlineScratch {
    CDWordArray splits;
    CFigureArray chain;
    CArray<CDPoint, CDPoint> run;
    CRunScratch runs;
};

void FitRuns(tracemessages::CCountPacer& pacer, long long done, CFigureArray& out, CArray<CDPoint, CDPoint>& outline,
             CDWordArray& splits, double tolerance, CArray<CDPoint, CDPoint>& run, CRunScratch& scratch)
{
    const int n = static_cast<int>(outline.GetSize());
    if (n == 0)
        return;
    if (splits.GetSize() <= 1)
        ResetCloseSepPoint(outline, splits);
    const int count = static_cast<int>(splits.GetSize());
    run.SetSize(n + 1);
    for (int i = 0; i < count; ++i) {
        const int from = static_cast<int>(splits[i] % n);
        int to = static_cast<int>(splits[(i + 1) % count] % n);
        if (to <= from)
            to += n;
        CopyCyclicRun(outline, from, to, run);
        FitRun(pacer, done + from, out, run, tolerance, scratch);
    }
    AdjustCloseArray(out);
}

void ImitateOutline(tracemessages::CCountPacer& pacer, long long done, CFigureArray& out,
                    CArray<CDPoint, CDPoint>& outline, double tolerance, int level, COutlineScratch& scratch)
{
    const int n = static_cast<int>(outline.GetSize());
    if (n < 2)
        return;
    scratch.splits.RemoveAll();
    int first = 0;
    int last = n - 1;
    GetTopPoint(outline, scratch.splits, first, last, 0.0, 1);
    scratch.chain.RemoveAll();
    FitRuns(pacer, done, scratch.chain, outline, scratch.splits, RUN_TOLERANCE_FACTOR * tolerance, scratch.run,
            scratch.runs);
    SmoothBezier(out, scratch.chain, tolerance, level);
}

} // namespace curveimitate

double GetMaxPointToLineDist(CDPoint a, CDPoint b, CArray<CDPoint, CDPoint>& points, int first, int last, int& index,
                             double& mean)
{
    return curveimitate::LineDistances(a, b, points, first, last, index, mean);
}

double GetDistPtToFig(tagFIGURE figure, CArray<CDPoint, CDPoint>& points, int first, int last, int& index,
                      double& mean)
{
    curveimitate::CFlatCurve flat;
    return curveimitate::CurveDistances(figure, points, first, last, index, mean, flat, HUGE_VAL);
}

void Get2Curve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& run, double tolerance)
{
    curveimitate::CRunScratch scratch;
    tracemessages::CCountPacer pacer(pWnd, run.GetSize());
    curveimitate::FitRun(pacer, 0, out, run, tolerance, scratch);
}

void ResetCloseSepPoint(CArray<CDPoint, CDPoint>& outline, CDWordArray& splits)
{
    const int n = static_cast<int>(outline.GetSize());
    if (n == 0)
        return;
    if (splits.IsEmpty())
        splits.Add(0);
    const int s = static_cast<int>(splits[0] % n);
    int opposite = s;
    double farthest = 0.0;
    for (int k = 1; k < n; ++k) {
        const int i = (s + k) % n;
        const double d = (outline[i] - outline[s]).GetLength();
        if (d > farthest) {
            farthest = d;
            opposite = i;
        }
    }
    if (opposite == s)
        return;
    if (s < opposite)
        splits.Add(static_cast<DWORD>(opposite));
    else
        splits.InsertAt(0, static_cast<DWORD>(opposite));
}

void GetTopPoint(CArray<CDPoint, CDPoint>& outline, CDWordArray& splits, int& first, int& last, double, int bCentre)
{
    using namespace curveimitate;
    const int n = static_cast<int>(outline.GetSize());
    if (n == 0)
        return;
    int found[4];
    FindExtremes(outline.GetData(), n, ((first % n) + n) % n, ((last % n) + n) % n, found);
    if (bCentre)
        for (int k = 0; k < 4; ++k)
            found[k] = fitgeometry::MiddleOfFlatRun(outline.GetData(), n, found[k], k >= 2);
    std::sort(found, found + 4);
    for (int index : found)
        InsertSorted(splits, static_cast<DWORD>(index));
}

void AdjustCloseArray(CFigureArray& chain)
{
    using namespace curveimitate;
    const int n = chain.GetSizes();
    if (n < 2)
        return;
    for (int i = 1; i <= n; ++i) {
        tagFIGURE& before = chain[i - 1];
        tagFIGURE& after = chain[i % n];
        if (before.p3 != after.p0) {
            const CDPoint mid = fitgeometry::Midpoint(before.p3, after.p0);
            before.p3 = mid;
            after.p0 = mid;
        }
    }
}

void Get2Curve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& outline, CDWordArray& splits,
               double tolerance)
{
    CArray<CDPoint, CDPoint> run;
    curveimitate::CRunScratch scratch;
    tracemessages::CCountPacer pacer(pWnd, outline.GetSize());
    curveimitate::FitRuns(pacer, 0, out, outline, splits, tolerance, run, scratch);
}

void SmoothBezier(CFigureArray& out, CFigureArray& chain, double tolerance, int level)
{
    using namespace curveimitate;
    const double threshold = SmoothingThreshold(tolerance, level);
    const int n = chain.GetSizes();
    for (int i = 0; i < n; ++i) {
        tagFIGURE& fig = chain[i];
        if (fig.nType == FIGURE_LINE)
            continue;
        tagFIGURE& prev = chain[(i + n - 1) % n];
        tagFIGURE& next = chain[(i + 1) % n];
        if (prev.nType == FIGURE_BEZIER)
            SnapJoint(CDPoint(fig.p0), prev.p3, fig.p0, prev.p2, fig.p1, threshold);
        if (next.nType == FIGURE_BEZIER)
            SnapJoint(CDPoint(fig.p3), fig.p3, next.p0, fig.p2, next.p1, threshold);
    }
    for (int i = 0; i < n; ++i)
        out.Add(chain.GetAt(i));
}

void GetImitateCurve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& outline, double tolerance, int level)
{
    curveimitate::COutlineScratch scratch;
    tracemessages::CCountPacer pacer(pWnd, outline.GetSize());
    curveimitate::ImitateOutline(pacer, 0, out, outline, tolerance, level, scratch);
}

void TraceCurveImitate(CWnd* pWnd, CRingArray& rings, CArray<CDPoint, CDPoint>& points, CDWordArray& counts,
                       double tolerance, int level)
{
    using namespace curveimitate;
    rings.RemoveAll();
    CArray<CDPoint, CDPoint> outline;
    CFigureArray figures;
    COutlineScratch scratch;
    tracemessages::CCountPacer pacer(pWnd, points.GetSize());
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        const INT_PTR count = counts[k];
        if (count == 0)
            continue;
        // Counts that promise more points than there are end the work.
        if (count > points.GetSize() - at)
            return;
        outline.RemoveAll();
        for (INT_PTR i = at; i < at + count; ++i) {
            const CDPoint p(points[i].x - BORDER, points[i].y - BORDER);
            if (outline.IsEmpty() || !SamePoint(outline[outline.GetSize() - 1], p))
                outline.Add(p);
        }
        at += count;
        if (outline.GetSize() >= MIN_OUTLINE_POINTS) {
            figures.RemoveAll();
            ImitateOutline(pacer, at - count, figures, outline, tolerance, level, scratch);
            if (figures.GetSizes() > 0)
                rings.AddNewRing(figures);
        }
        pacer.Offer(at, k);
    }
}
