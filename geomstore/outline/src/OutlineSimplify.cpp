// Outline simplification.
#include <geomstore/OutlineSimplify.h>

#include "PathSimplify.h"

#include <geomath/LineRelation.h>

#include <cmath>
#include <vector>

namespace outlinesimplify {

// Merges runs of nearly collinear lines and nearly straight Beziers into single lines, and passes
// other figures through unchanged and in order. SimplifyPath sorts the figures, feeds the straight
// ones to a CLineMerger and has it write its pending line before a curve or at the end. The ring
// and figure entry points take their tolerance from the path's box. Results are appended to the
// output list, which is not emptied first.
const double SIMPLIFY_TOL = 0.01;
const double SMALL_TOL_FACTOR = 0.001;

// 0.01, or a thousandth of the width or height when the path is too small
// for it.
double GetSimplifyTolerance(const CDRect& box)
{
    const double width = std::fabs(box.Width());
    const double height = std::fabs(box.Height());
    double tol = width >= 1.0 ? SIMPLIFY_TOL : SMALL_TOL_FACTOR * width;
    // A path 50 wide and 0.4 high starts at 0.01; 100 * 0.01 exceeds 0.4, so the tolerance drops
    // to 0.0004. A height of zero gives zero.
    if (100 * tol > height)
        tol = SMALL_TOL_FACTOR * height;
    return tol;
}

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    CDPoint nearest;
    return GetDistPtToDefineLine(p, a, b, nearest);
}

bool CountsAsLine(const tagFIGURE& fig, double tol)
{
    if (fig.nType == FIGURE_LINE)
        return true;
    if (fig.nType != FIGURE_BEZIER)
        return false;
    if ((fig.p3 - fig.p0).GetLength() < tol)
        return true;
    // A Bezier stays within the hull of its control points, so it strays no farther from the chord
    // than its handles do.
    return SegmentDistance(fig.p1, fig.p0, fig.p3) < tol && SegmentDistance(fig.p2, fig.p0, fig.p3) < tol;
}

// A pending merged line and the ends of the lines absorbed into it.
class CLineMerger {
public:
    CLineMerger(CFigureArray& out, double tol) : m_out(out), m_tol(tol), m_bPending(false)
    {
        m_absorbed.reserve(16);
    }

    void AddLine(const tagFIGURE& fig)
    {
        if (!m_bPending) {
            m_merged = AsLine(fig);
            m_bPending = true;
            return;
        }
        // With a tolerance of 0.01, a line (0,0)-(1,0) followed by an end at (2,0.005) leaves the
        // old end about 0.0025 off the new chord, so the two merge.
        if (SegmentDistance(m_merged.p3, m_merged.p0, fig.p3) >= m_tol) {
            Flush();
            m_merged = AsLine(fig);
            m_bPending = true;
        } else {
            Absorb(fig.p3);
        }
        // Recorded last, because Flush empties the list and Absorb must test only the earlier
        // ends.
        m_absorbed.push_back(fig.p3);
    }

    void Flush()
    {
        if (m_bPending)
            m_out.Add(m_merged);
        m_bPending = false;
        m_absorbed.clear();
    }

private:
    static tagFIGURE AsLine(const tagFIGURE& fig)
    {
        // Handles and nDirect are carried over from the first figure of the run.
        tagFIGURE line = fig;
        line.nType = FIGURE_LINE;
        return line;
    }

    // The merged line reaches the new end; an absorbed end that strays too
    // far from the longer chord ends the merged line there.
    void Absorb(const CDPoint& end)
    {
        m_merged.p3 = end;
        for (size_t j = 0; j < m_absorbed.size(); ++j) {
            if (SegmentDistance(m_absorbed[j], m_merged.p0, end) <= m_tol)
                continue;
            const CDPoint corner = m_absorbed[j];
            m_merged.p3 = corner;
            m_out.Add(m_merged);
            m_merged.p0 = corner;
            m_merged.p3 = end;
            // Ends before the corner belong to the line just written and are dropped.
            m_absorbed.erase(m_absorbed.begin(), m_absorbed.begin() + j);
            return;
        }
    }

    CFigureArray& m_out;
    double m_tol;
    bool m_bPending;
    tagFIGURE m_merged;
    std::vector<CDPoint> m_absorbed;
};

} // namespace outlinesimplify

void outlinesimplify::SimplifyPath(CFigureArray& out, CFigureArray& in, double tol)
{
    CLineMerger merger(out, tol);
    bool bLastWasLine = false;
    for (int i = 0; i < in.GetSizes(); ++i) {
        const tagFIGURE fig = in.GetAt(i);
        bLastWasLine = CountsAsLine(fig, tol);
        if (bLastWasLine) {
            merger.AddLine(fig);
            continue;
        }
        merger.Flush();
        out.Add(fig);
    }
    // After a curve nothing is pending, as the loop has already flushed.
    if (bLastWasLine)
        merger.Flush();
}

double outlinesimplify::GetPathSimplifyTolerance(CFigureArray& path)
{
    return GetSimplifyTolerance(path.GetOutRect());
}

void GetNearQuickFigArray(CFigureArray& out, CFigureArray& in, double)
{
    using namespace outlinesimplify;
    SimplifyPath(out, in, GetSimplifyTolerance(in.GetOutRect()));
}

void GetNearQuickRingArray(CRingArray& out, CRingArray& in)
{
    CFigureArray ring;
    CFigureArray pure;
    CFigureArray simple;
    CRingArray work;
    for (int i = 0; i < in.GetRingNumbers(); ++i) {
        in.GetNoPointRing(ring, i);
        work.RemoveAll();
        work.AddNewPureRing(ring);
        work.GetNoPointRing(pure, 0);
        // SimplifyPath appends, so the previous ring must be cleared.
        simple.RemoveAll();
        GetNearQuickFigArray(simple, pure, outlinesimplify::SIMPLIFY_TOL);
        // A ring with nothing left is skipped, so ring numbers in out can differ from those in the
        // input.
        if (simple.GetSizes() > 0)
            out.AddNewPureRing(simple);
    }
}
