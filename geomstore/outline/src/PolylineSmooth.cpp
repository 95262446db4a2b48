// Polyline smoothing: sampling, pieces to the farthest sample, fitting,
// joining and the straightening of flat curves.
#include <geomstore/PolylineSmooth.h>

#include <geomstore/CrossingLoops.h>
#include <geomstore/CurveFit.h>

#include "FitGeometry.h"
#include "LargeLoops.h"
#include "PieceFit.h"
#include "TraceMessages.h"

#include <geomath/LineRelation.h>

#include <cmath>

namespace polylinesmooth {

// Smooths polylines into fewer lines and curves, to a tolerance. A path is sampled, the samples
// are cut into pieces that each reach to the farthest sample ahead, each piece is fitted on its
// own, the ends are joined, and flat curves become lines. CSmoothing carries the settings through
// these steps, and the public functions differ mainly in the fitter, the progress bar and the line
// limit they put in it. Results are appended to the output. DeleteFigArrayIntersect stands apart:
// it breaks a path that crosses itself into loops.
const double SAME = 1e-5;
const double LARGE_LOOP_SHARE = 0.2;
const int CURVE_BAR = 1;
const int LINE_BAR = 2;

enum class PieceFitter { Curves, Lines };

// lineLimit is computed from the member tol, not from the argument, so tol must stay declared
// before it. A tolerance that is not positive makes both 0.
struct CSmoothing {
    CSmoothing(CWnd* pWindow, PieceFitter fitter, int nBar, double lineFactor, double tolerance)
        : pWnd(pWindow), kind(fitter), bar(nBar), tol(tolerance > 0.0 ? tolerance : 0.0), lineLimit(lineFactor * tol)
    {
    }

    CWnd* pWnd;
    PieceFitter kind;
    int bar;
    // Not positive keeps every step of the polyline.
    double tol;
    // How far a piece's fitted line may stray before the piece is fitted in
    // pieces: the tolerance for sampled polylines, twice it for bare points.
    double lineLimit;
};

// Every figure's start, with points every two tolerances along segments
// longer than that, and the last figure's end.
void Sample(CFigureArray& in, double tol, CArray<CDPoint, CDPoint>& samples)
{
    const int count = in.GetSizes();
    for (int i = 0; i < count; ++i) {
        const tagFIGURE& fig = in[i];
        samples.Add(fig.p0);
        const double length = (fig.p3 - fig.p0).GetLength();
        // Short segments give only their start; the next figure's start, or the line after the
        // loop, supplies the end.
        if (tol <= 0.0 || length <= 2 * tol + SAME)
            continue;
        // SAME keeps rounding from putting a sample on top of the segment's end. With tolerance 1
        // and length 5, k is just under 2.5, so points are added at 2 and 4.
        const double k = (length - SAME) / (2 * tol);
        for (int j = 1; j < k; ++j) {
            const double at = j * 2 * tol / length;
            samples.Add(CDPoint(fig.p0.x + (fig.p3.x - fig.p0.x) * at, fig.p0.y + (fig.p3.y - fig.p0.y) * at));
        }
    }
    if (count > 0)
        samples.Add(in[count - 1].p3);
}

// The first sample after i farthest from sample i.
int FarthestAfter(CArray<CDPoint, CDPoint>& samples, int i, double& distance)
{
    const int n = static_cast<int>(samples.GetSize());
    int farthest = i + 1;
    // Starting below 0 makes the first candidate count even when it coincides with sample i. The
    // result is thus always beyond i, which FitPieces needs to come to an end; i must not be the
    // last sample.
    distance = -1.0;
    for (int j = i + 1; j < n; ++j) {
        const double d = (samples[j] - samples[i]).GetLength();
        if (d > distance) {
            distance = d;
            farthest = j;
        }
    }
    return farthest;
}

void FitPiece(const CSmoothing& how, CFigureArray& out, CArray<CDPoint, CDPoint>& piece)
{
    tagFIGURE line;
    int nFar = 0;
    // One line is tried before the fitter. With tolerance 0 the limit is 0, which no error falls
    // below, so the fitter gets the piece and adds each step as a line.
    if (FitLineToPoints(line, piece, nFar) < how.lineLimit) {
        out.Add(line);
        return;
    }
    if (how.kind == PieceFitter::Lines)
        FitLinesToPoints(how.pWnd, out, piece, how.tol);
    else
        piecefit::FitBoundedPiecesToPoints(out, piece, how.tol);
}

// Pieces from each sample to the sample farthest from it, fitted in turn.
void FitPieces(const CSmoothing& how, CFigureArray& out, CArray<CDPoint, CDPoint>& samples)
{
    const int n = static_cast<int>(samples.GetSize());
    CArray<CDPoint, CDPoint> piece;
    piece.SetSize(n);
    int i = 0;
    while (i < n - 1) {
        double distance = 0.0;
        // On a closed square with corners 0 to 3 and sample 4 back at the start, the first piece
        // ends at the opposite corner 2 and the second at 4. The start and end therefore never
        // collapse into one piece of no length.
        const int f = FarthestAfter(samples, i, distance);
        if (distance >= 2 * how.tol) {
            piece.SetSize(f - i + 1);
            for (int k = i; k <= f; ++k)
                piece[k - i] = samples[k];
            FitPiece(how, out, piece);
        } else {
            // The samples ahead all lie within two tolerances of this one, so a single line to the
            // farthest replaces those between.
            out.Add(MakeLineFigure(samples[i], samples[f]));
        }
        i = f;
        tracemessages::SendTraceProgress(how.pWnd, how.bar, tracemessages::Percent(i, n - 1));
    }
}

// Each end meets the next start at their midpoint; closed, the last end the
// first start too.
void JoinNeighbours(CFigureArray& out, int bClosed)
{
    // The pieces were fitted separately, so their ends need not meet: ends at (10, 0) and (10, 2)
    // both move to (10, 1). Control points stay where they are.
    const int count = out.GetSizes();
    for (int i = 1; i < count; ++i) {
        const CDPoint mid = fitgeometry::Midpoint(out[i - 1].p3, out[i].p0);
        out[i - 1].p3 = mid;
        out[i].p0 = mid;
    }
    if (bClosed && count > 0) {
        const CDPoint mid = fitgeometry::Midpoint(out[0].p0, out[count - 1].p3);
        out[0].p0 = mid;
        out[count - 1].p3 = mid;
    }
}

void StraightenFlatCurves(CFigureArray& out, double tol)
{
    CDPoint nearest;
    for (int i = 0; i < out.GetSizes(); ++i) {
        tagFIGURE& fig = out[i];
        if (fig.nType == FIGURE_LINE)
            continue;
        // A Bezier stays within the hull of its four points, so with both control points this near
        // the chord's line the curve strays less than the tolerance from it. Only the type
        // changes; p1 and p2 keep their values.
        if (GetDistPtToDefineLine(fig.p1, fig.p0, fig.p3, nearest) < tol &&
            GetDistPtToDefineLine(fig.p2, fig.p0, fig.p3, nearest) < tol)
            fig.nType = FIGURE_LINE;
    }
}

void SmoothSamples(const CSmoothing& how, CFigureArray& out, CArray<CDPoint, CDPoint>& samples, int bClosed)
{
    FitPieces(how, out, samples);
    // Joining comes before straightening because it moves the ends, and with them the chords the
    // flatness is measured against.
    JoinNeighbours(out, bClosed);
    StraightenFlatCurves(out, how.tol);
}

void SmoothFigures(const CSmoothing& how, CFigureArray& out, CFigureArray& in, int bClosed)
{
    CArray<CDPoint, CDPoint> samples;
    Sample(in, how.tol, samples);
    SmoothSamples(how, out, samples, bClosed);
}

} // namespace polylinesmooth

void Get3DCurveFromLine(CWnd* pWnd, CFigureArray& out, CFigureArray& in, int bClosed, double tolerance)
{
    using namespace polylinesmooth;
    const CSmoothing how(pWnd, PieceFitter::Curves, CURVE_BAR, 1.0, tolerance);
    SmoothFigures(how, out, in, bClosed);
}

void Get3DCurveFromLine(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& points, int bClosed,
                        double tolerance)
{
    using namespace polylinesmooth;
    // The points are fitted as given, with none added along long steps, and the line limit is
    // twice the tolerance.
    const CSmoothing how(pWnd, PieceFitter::Curves, CURVE_BAR, 2.0, tolerance);
    SmoothSamples(how, out, points, bClosed);
}

void GetSmoothLineFromLine(CWnd* pWnd, CFigureArray& out, CFigureArray& in, int bClosed, double tolerance)
{
    using namespace polylinesmooth;
    const CSmoothing how(pWnd, PieceFitter::Lines, LINE_BAR, 1.0, tolerance);
    SmoothFigures(how, out, in, bClosed);
}

void Get3DCurveFromLine(CWnd* pWnd, CRingArray& out, CRingArray& in, double tolerance)
{
    using namespace polylinesmooth;
    CFigureArray ring;
    CFigureArray smooth;
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        in.GetRing(ring, r);
        const CDRect box = ring.GetOutRect();
        // Drops a ring only when it is small both ways: at tolerance 2 a speck of 1 by 1 goes, a
        // sliver of 1 by 30 stays.
        if (box.Width() < tolerance + SAME && box.Height() < tolerance + SAME)
            continue;
        const int last = ring.GetSizes() - 1;
        const int bClosed = last >= 0 && ring[0].p0 == ring[last].p3;
        // The smoothing appends, so the last ring's figures must go first.
        smooth.RemoveAll();
        Get3DCurveFromLine(pWnd, smooth, ring, bClosed, tolerance);
        if (smooth.GetSizes() > 0)
            out.AddNewRing(smooth);
    }
}

// Returns the number of crossings found, not of loops added; with none the path is added as a ring
// unchanged.
int DeleteFigArrayIntersect(CRingArray& out, CFigureArray& path)
{
    using namespace polylinesmooth;
    CRingInsectArray crossings;
    GetFigIntersectRingArray(crossings, path);
    if (crossings.GetSize() == 0) {
        out.AddNewRing(path);
        return 0;
    }
    crossingloops::AppendLargeLoops(out, path, crossings, LARGE_LOOP_SHARE);
    return static_cast<int>(crossings.GetSize());
}
