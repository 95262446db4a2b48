// Flattening of a figure path into a polyline, with optional thinning.
#include <geomstore/LinePointArray.h>

#include <geomstore/FigureMeasure.h>

#include <geomath/BezierSpline.h>
#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <cmath>
#include <vector>

namespace {

typedef CArray<CDPoint, CDPoint> CPointList;

// Appends candidates, dropping one that repeats the point appended just before
// it by the same call.
class CCandidateSink {
public:
    explicit CCandidateSink(CPointList& out) : m_out(out), m_bAppended(false) {}

    void Add(const CDPoint& pt)
    {
        if (m_bAppended && std::fabs(pt.x - m_last.x) <= GEO_EPS && std::fabs(pt.y - m_last.y) <= GEO_EPS)
            return;
        m_out.Add(pt);
        m_last = pt;
        m_bAppended = true;
    }

    void AddAll(const CPointList& pts)
    {
        for (INT_PTR i = 0; i < pts.GetSize(); ++i)
            Add(pts[i]);
    }

    void AddReversed(const CPointList& pts)
    {
        for (INT_PTR i = pts.GetSize() - 1; i >= 0; --i)
            Add(pts[i]);
    }

private:
    CPointList& m_out;
    CDPoint m_last;
    bool m_bAppended;
};

void AddEllipse(CCandidateSink& sink, const tagFIGURE& fig, double precision)
{
    const tagELLIPSEOF e = EllipseOf(fig);
    CPointList pts;
    GetEllipsePoints(pts, e.centre, e.ra, e.rb, e.theta, precision);
    sink.AddAll(pts);
}

// The kernel flattens arcs with growing angle only; an arc that runs the other
// way is flattened from its end and read backwards.
void AddArc(CCandidateSink& sink, const tagFIGURE& fig, double precision)
{
    const tagELLIPSEOF e = EllipseOf(fig);
    CPointList pts;
    if (fig.nDirect) {
        GetEllipseArcPoints(pts, e.centre, e.ra, e.rb, e.theta, fig.p0, fig.p3, precision);
        sink.AddAll(pts);
        return;
    }
    GetEllipseArcPoints(pts, e.centre, e.ra, e.rb, e.theta, fig.p3, fig.p0, precision);
    sink.AddReversed(pts);
}

void AddBezier(CCandidateSink& sink, const tagFIGURE& fig, double precision)
{
    CPointList spline;
    spline.Add(fig.p0);
    spline.Add(fig.p1);
    spline.Add(fig.p2);
    spline.Add(fig.p3);
    CPointList pts;
    GetSplinePoint(spline, pts, precision);
    sink.AddAll(pts);
}

void AddFigure(CCandidateSink& sink, const tagFIGURE& fig, double precision)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        sink.Add(fig.p0);
        sink.Add(fig.p3);
        break;
    case FIGURE_ELLIPSE:
        AddEllipse(sink, fig, precision);
        break;
    case FIGURE_ARC:
        AddArc(sink, fig, precision);
        break;
    case FIGURE_BEZIER:
        AddBezier(sink, fig, precision);
        break;
    default:
        break;
    }
}

double DistToChord(const CDPoint& pt, const CDPoint& a, const CDPoint& b)
{
    CDPoint nearest;
    return GetDistPtToDefineLine(pt, a, b, nearest);
}

bool AllWithinChord(const std::vector<CDPoint>& pts, const CDPoint& a, const CDPoint& b, double precision)
{
    for (const CDPoint& pt : pts) {
        if (DistToChord(pt, a, b) > precision)
            return false;
    }
    return true;
}

// Drops every point that, together with the points dropped since the last kept
// one, stays within the precision of the chord that replaces them. The points
// dropped next to the first and the last point are handed back for the seam of
// a closed polyline.
std::vector<CDPoint> ThinOpen(const CPointList& pts, double precision, std::vector<CDPoint>& headDropped,
                              std::vector<CDPoint>& tailDropped)
{
    std::vector<CDPoint> kept;
    kept.reserve(static_cast<size_t>(pts.GetSize()));
    kept.push_back(pts[0]);
    CDPoint chordStart = pts[0];
    CDPoint candidate = pts[1];
    std::vector<CDPoint> dropped;
    bool keptOne = false;
    for (INT_PTR k = 2; k < pts.GetSize(); ++k) {
        const CDPoint& chordEnd = pts[k];
        if (AllWithinChord(dropped, chordStart, chordEnd, precision)
            && DistToChord(candidate, chordStart, chordEnd) < precision) {
            dropped.push_back(candidate);
            candidate = chordEnd;
            continue;
        }
        if (!keptOne)
            headDropped = dropped;
        keptOne = true;
        kept.push_back(candidate);
        chordStart = candidate;
        dropped.clear();
        candidate = chordEnd;
    }
    kept.push_back(candidate);
    tailDropped = dropped;
    return kept;
}

// A closed polyline also gives up its start point when that lies within the
// precision of the chord between its neighbours. The points dropped on either
// side of the start must stay within the precision of that chord too, or the
// seam would leave them farther away than the precision allows.
void ThinSeam(std::vector<CDPoint>& kept, const std::vector<CDPoint>& headDropped,
              const std::vector<CDPoint>& tailDropped, double precision)
{
    const size_t n = kept.size();
    if (n <= 3)
        return;
    const CDPoint before = kept[n - 2];
    const CDPoint after = kept[1];
    if (!(DistToChord(kept[0], before, after) < precision))
        return;
    if (!AllWithinChord(headDropped, before, after, precision) || !AllWithinChord(tailDropped, before, after, precision))
        return;
    kept[n - 1] = after;
    kept.erase(kept.begin());
}

void ThinPolyline(CPointList& pts, double precision)
{
    const INT_PTR n = pts.GetSize();
    if (n < 3)
        return;
    const bool closed = pts[0] == pts[n - 1];
    std::vector<CDPoint> headDropped;
    std::vector<CDPoint> tailDropped;
    std::vector<CDPoint> kept = ThinOpen(pts, precision, headDropped, tailDropped);
    if (closed)
        ThinSeam(kept, headDropped, tailDropped, precision);
    pts.SetSize(static_cast<INT_PTR>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        pts[static_cast<INT_PTR>(i)] = kept[i];
}

} // namespace

void GetLinePointArray(CArray<CDPoint, CDPoint>& out, CFigureArray& figures, double precision, int thin)
{
    CCandidateSink sink(out);
    const int count = figures.GetSizes();
    for (int i = 0; i < count; ++i)
        AddFigure(sink, figures.ElementAt(i), precision);
    if (thin)
        ThinPolyline(out, precision);
}

void FlattenRingSet(CRingArray& rings, double precision, int thin)
{
    CRingArray flat;
    CFigureArray figures;
    CArray<CDPoint, CDPoint> points;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        points.RemoveAll();
        GetLinePointArray(points, figures, precision, thin);
        flat.AddNewRing(points);
        flat.SetRingAttr(flat.GetRingNumbers() - 1, rings.GetRingAttr(r));
    }
    rings.RemoveAll();
    rings.Add(flat);
}
