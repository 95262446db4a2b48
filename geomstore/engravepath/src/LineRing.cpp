// Flattening of ring sets into rings of lines.
#include <geomstore/LineRing.h>

#include "LineSegments.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/FigureMeasure.h>

#include <geomath/BezierSpline.h>
#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace {

typedef CArray<CDPoint, CDPoint> CPointList;

const int SOURCE_LIST_GROW = 8;
// Rings of one or two lines enclose nothing.
const int MIN_RING_LINES = 3;

void AppendLine(CFigureArray& lines, const tagFIGURE& line)
{
    lines.Add(line);
}

void AppendLine(std::vector<tagFIGURE>& lines, const tagFIGURE& line)
{
    lines.push_back(line);
}

// Walks one ring, joining each figure to the point the ring has reached.
template <class LINES>
class CLineRingBuilder {
public:
    explicit CLineRingBuilder(LINES& lines) : m_lines(lines), m_bRingStart(true) {}

    void AddLine(const tagFIGURE& fig, int nSource)
    {
        const CDPoint start = m_bRingStart ? fig.p0 : m_reached;
        m_bRingStart = false;
        Append(start, fig.p3, nSource);
    }

    // The first point of a curve only starts a ring; later curves are joined
    // from the point reached to their second point.
    void AddPoints(const CPointList& pts, int nSource)
    {
        if (pts.GetSize() < 1)
            return;
        if (m_bRingStart) {
            m_reached = pts[0];
            m_bRingStart = false;
        }
        for (INT_PTR k = 1; k < pts.GetSize(); ++k) {
            const CDPoint& pt = pts[k];
            if (std::fabs(pt.x - m_reached.x) > GEO_EPS || std::fabs(pt.y - m_reached.y) > GEO_EPS)
                Append(m_reached, pt, nSource);
        }
    }

private:
    void Append(const CDPoint& from, const CDPoint& to, int nSource)
    {
        tagFIGURE line;
        line.nType = FIGURE_LINE;
        line.p0 = from;
        line.p3 = to;
        line.nDirect = nSource;
        AppendLine(m_lines, line);
        m_reached = to;
    }

    LINES& m_lines;
    bool m_bRingStart;
    CDPoint m_reached;
};

void Reverse(CPointList& pts)
{
    for (INT_PTR i = 0, j = pts.GetSize() - 1; i < j; ++i, --j) {
        const CDPoint t = pts[i];
        pts[i] = pts[j];
        pts[j] = t;
    }
}

// The kernel flattens arcs with growing angle only; an arc stored the other
// way round is flattened from its end and read backwards.
void FlattenEllipse(tagFIGURE fig, CPointList& pts, double tolerance)
{
    CDPoint centre;
    double ra = 0.0;
    double rb = 0.0;
    double theta = 0.0;
    GetEllipseParas(fig, centre, ra, rb, theta);
    if (fig.nType == FIGURE_ELLIPSE) {
        GetEllipsePoints(pts, centre, ra, rb, theta, tolerance);
        return;
    }
    if (fig.nDirect) {
        GetEllipseArcPoints(pts, centre, ra, rb, theta, fig.p0, fig.p3, tolerance);
        return;
    }
    GetEllipseArcPoints(pts, centre, ra, rb, theta, fig.p3, fig.p0, tolerance);
    Reverse(pts);
}

// The list form of the kernel's flattening runs from the start to the end.
void FlattenBezier(const tagFIGURE& fig, CPointList& spline, CPointList& pts, double tolerance)
{
    spline.RemoveAll();
    spline.Add(fig.p0);
    spline.Add(fig.p1);
    spline.Add(fig.p2);
    spline.Add(fig.p3);
    GetSplinePoint(spline, pts, tolerance);
}

// The larger side of the figure's box.
double FigureSize(tagFIGURE fig)
{
    const CDRect box = GetOutRect(fig);
    return std::max(std::fabs(box.Width()), std::fabs(box.Height()));
}

// The point lists live as long as the thread: flattening runs for every ring
// a search or union looks at. Bound once: every use of a thread's object by
// its name takes a lock.
template <class LINES>
void FlattenRing(CLineRingBuilder<LINES>& builder, CFigureArray& ring, double tolerance, double sizeShare)
{
    VX_THREAD_SCRATCH(ptsStore, CPointList);
    VX_THREAD_SCRATCH(splineStore, CPointList);
    CPointList& pts = ptsStore;
    CPointList& spline = splineStore;
    for (int j = 0; j < ring.GetSizes(); ++j) {
        const tagFIGURE fig = ring.GetAt(j);
        pts.RemoveAll();
        double tol = tolerance;
        if (sizeShare > 0 && fig.nType != FIGURE_LINE) {
            const int n = ring.GetSizes();
            for (int k : {(j + n - 1) % n, j, (j + 1) % n})
                tol = std::min(tol, sizeShare * FigureSize(ring.GetAt(k)));
        }
        switch (fig.nType) {
        case FIGURE_LINE:
            builder.AddLine(fig, j);
            break;
        case FIGURE_ELLIPSE:
        case FIGURE_ARC:
            FlattenEllipse(fig, pts, tol);
            builder.AddPoints(pts, j);
            break;
        case FIGURE_BEZIER:
            FlattenBezier(fig, spline, pts, tol);
            builder.AddPoints(pts, j);
            break;
        default:
            break;
        }
    }
}

} // namespace

void GetLineRing(CRingArray& out, CWordArray& sourceRings, CRingArray& in, double tolerance, double sizeShare)
{
    out.RemoveAll();
    sourceRings.RemoveAll();
    sourceRings.SetSize(0, SOURCE_LIST_GROW);
    VX_THREAD_SCRATCH(ring, CFigureArray);
    VX_THREAD_SCRATCH(lines, CFigureArray);
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        in.GetRing(ring, r);
        lines.RemoveAll();
        CLineRingBuilder<CFigureArray> builder(lines);
        FlattenRing(builder, ring, tolerance, sizeShare);
        if (lines.GetSizes() < MIN_RING_LINES)
            continue;
        out.AddNewRing(lines);
        sourceRings.Add(static_cast<WORD>(r));
    }
}

void GetLineSegments(std::vector<tagFIGURE>& out, CFigureArray& ring, double tolerance, double sizeShare)
{
    out.clear();
    CLineRingBuilder<std::vector<tagFIGURE>> builder(out);
    FlattenRing(builder, ring, tolerance, sizeShare);
    if (out.size() < MIN_RING_LINES)
        out.clear();
}
