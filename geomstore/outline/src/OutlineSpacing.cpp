// Spaced outlines of single paths: offsets joined at their crossings or
// bridged about the corners, then cleaned of loops and self-crossings.
#include <geomstore/OutlineSpacing.h>

#include "FigureCut.h"
#include "LargeLoops.h"
#include "OffsetBounds.h"
#include "PathSimplify.h"
#include "SpacingScale.h"
#include "../../shapes/src/FigureGrid.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/BezierOffset.h>
#include <geomstore/BorderRing.h>
#include <geomstore/CrossingLoops.h>
#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/LineRing.h>
#include <geomstore/OutlineSimplify.h>
#include <geomstore/RingNesting.h>

#include <classlib/Array.h>
#include <geomath/BezierPiece.h>
#include <geomath/Distance.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Measure.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace outlinespacing {

// Beziers of an offset chain are cut at their special points only.
const double CHAIN_SPLIT_DISTANCE = -10.0;
const double SHORT_GAP = 0.01;
const double PROBE_SIDE_MIN = 0.00002;
const double LOOP_FLAT_TOL = 0.001;
// The simplification of the path and of its offset chain each moves the
// outline by about its tolerance: at most this many millimetres (a share of
// the offset where it is worked at a larger scale), so that the spaced
// outline stays within a hundredth of a millimetre of where it belongs. The
// ring sets' own cleaning, which moved it up to twice that, is the most.
const double SPACING_SIMPLIFY_TOL = 0.004;
const double RING_SIMPLIFY_TOL = 0.01;
// The path is flattened this finely to measure how far loops keep from it
// (a hundredth of the smallest offset at the working scale); a loop may come
// this share of the offset nearer than the offset.
const double CLEARANCE_FLAT_TOL = 0.005;
const double CLEARANCE_SLACK = 0.1;
// Where the turn is slight, a left-over loop comes nearer than the offset by
// only a few hundredths of a millimetre, within that slack, but all along:
// a loop most of whose probes come nearer by more than the fits, the
// simplifications and that flattening move the outline is left over too. A
// loop of the outline comes that near only at the odd spike a hair wide.
const double CLEARANCE_STRAY = 0.01;
// Narrow loops are flattened this finely to find a point deep inside them,
// on this many lines across them spread along their length.
const double NARROW_LOOP_FLAT_TOL = 0.0005;
const int INSIDE_PROBE_LINES = 16;
// How closely the fitted offset of a piece must follow the exact offset: a
// share of the offset, between a floor and a ceiling (large offsets of
// curves would otherwise stray as far as a cutter's precision).
const double FIT_TOL_SHARE = 0.005;
const double FIT_TOL_FLOOR = 0.0005;
const double FIT_TOL_CEILING = 0.004;
// Pieces shorter than this share of the offset are not cut further for the
// side they bend towards: where the offset turns over no fit can follow it,
// and loop removal cleans it up.
const double MIN_REFINED_SHARE = 0.05;
const int MAX_REFINE_DEPTH = 10;
const double FIT_CHECK_PARAMS[] = {0.25, 0.5, 0.75};
const double HALF_TURN = GEO_PI;
// A joint where the two figures leave each other nearly straight back (more
// than about 154 degrees apart).
const double TURN_BACK_COS = -0.9;
// The two ends of the arc that joins the offsets at a corner lie at most
// this many offsets apart.
const double FOLD_REACH = 2.0;
// Joins turning a little more than half a turn are caps round a path's end.
const double MAX_JOIN_SWEEP = 1.05 * GEO_PI;

enum {
    CORNER_MITRE = 0,
    CORNER_ROUND = 1
};

const int SIDE_INNER = 1;

// Marks on the lines of a working path, kept in their direction flag, which
// lines do not use: the simplification straightens the short pieces a
// curve is cut into, and a line so made starts or ends at a joint of the
// curve. A curve meets its neighbours through the connecting arc, never a
// mitre: the mitre of a piece's chord would stand out past the mitre of the
// curve's own tangent.
const int START_ON_CURVE = 1;
const int END_ON_CURVE = 2;

// The offsets of a piece of the path that its fit check worked out, one for
// each distance run (at most two, one a side); the offset chain takes them
// instead of fitting the piece again.
struct tagPIECEFITS {
    CDPoint fit[2][4];
    bool bKnown[2];
};

// The lists the spacing of one path works in, kept from path to path so
// that spacing a page does not allocate them afresh for every ring. Each
// function has lists of its own, as some call others; none of them calls
// back into the spacing of a path.
struct tagSPACINGSCRATCH {
    CFigureArray refined;
    std::vector<tagPIECEFITS> pieceFits;
    CFigureArray curves;
    CRingArray cleanWork;
    CRingArray cleanSimple;
    CFigureArray cleanPure;
    CFigureArray cleanFigures;
    CFigureArray cleanRun;
    std::vector<char> endsOnCurve;
    std::vector<char> spansCurve;
    CRingArray loopFlat;
    CWordArray loopSources;
    CFigureArray loopRing;
    CRingArray keptLoops;
    CRingArray keptSelected;
    CRingArray keptAll;
    CWordArray keptDepths;
    CFigureArray keptRing;
    CFigureArray clearRing;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> foldPoints;
    CArray<CDPoint, CDPoint> insideFlat;
    std::vector<double> insideCuts;
    std::vector<std::pair<double, CDPoint>> insideStretches;
    CFigureArray prepared;
    CFigureArray work;
    CFigureArray chain;
    CFigureArray cleaned;
    CFigureArray pieces;
    CRingArray chainLoops;
    CFigureArray turnRing;
    CRingInsectArray chainCrossings;
};

tagSPACINGSCRATCH& GetSpacingScratch()
{
    VX_THREAD_SCRATCH(scratch, tagSPACINGSCRATCH);
    return scratch;
}

bool IsOutward(int nWinding, double s)
{
    return (nWinding == 0 && s > 0) || (nWinding == 1 && s <= 0);
}

void SplitForOffset(CFigureArray& out, const tagFIGURE& fig, double distance)
{
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    SplitBezierForOffset(out, piece, distance);
}

bool IsCircleArc(const tagFIGURE& fig)
{
    return fig.nType == FIGURE_ARC && fig.p1 == fig.p2;
}

// A circular arc as Beziers of at most a quarter turn each, the handles of
// the standard fit through each piece's middle (4/3 tan(a / 4) of the radius).
// Ends that meet make the whole circle.
void AppendCircleArcBeziers(CFigureArray& out, const tagFIGURE& arc)
{
    const CDPoint c = arc.p1;
    const double r = (arc.p0 - c).GetLength();
    const double a0 = (arc.p0 - c).GetAngle();
    double sweep = (arc.p3 - c).GetAngle() - a0;
    if (arc.nDirect) {
        while (sweep <= 0)
            sweep += 2 * HALF_TURN;
    } else {
        while (sweep >= 0)
            sweep -= 2 * HALF_TURN;
    }
    if (r < GEO_EPS) {
        out.Add(MakeLineFigure(arc.p0, arc.p3));
        return;
    }
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (HALF_TURN / 2) - GEO_EPS)));
    const double step = sweep / n;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    CDPoint start = arc.p0;
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + step * i;
        const CDPoint end = i == n ? arc.p3 : c + CDPoint(r * std::cos(a), r * std::sin(a));
        const CDPoint t0 = CDPoint(-(start - c).y, (start - c).x) / r;
        const CDPoint t1 = CDPoint(-(end - c).y, (end - c).x) / r;
        out.Add(MakeBezierFigure(start, start + t0 * k, end - t1 * k, end));
        start = end;
    }
}

// Marks the figures appended from index first on as pieces of a curve.
void MarkCurvePieces(CFigureArray& out, int first)
{
    for (int k = first; k < out.GetSizes(); ++k)
        out.ElementAt(k).nDirect = START_ON_CURVE | END_ON_CURVE;
}

// Lines are kept, Beziers cut for the distance; ellipses and arcs are first
// turned into Bezier pieces, so that a round outline is spaced like any other.
// With bMarkCurves every piece of a curve is marked as one, whatever it
// becomes, and the path's own lines are left unmarked.
void PrepareOffsetFigures(CFigureArray& out, CFigureArray& in, double distance, bool bMarkCurves = false)
{
    CFigureArray single;
    CFigureArray pieces;
    for (int i = 0; i < in.GetSizes(); ++i) {
        tagFIGURE fig = in.GetAt(i);
        const int first = out.GetSizes();
        // A straight side written as a Bezier is one of the path's own
        // sides, and meets its neighbours in mitres as a line does.
        if (IsAxisFlatBezier(fig)) {
            out.Add(MakeLineFigure(fig.p0, fig.p3));
            continue;
        }
        if (fig.nType == FIGURE_LINE) {
            fig.nDirect = bMarkCurves ? 0 : fig.nDirect;
            out.Add(fig);
            continue;
        }
        if (fig.nType == FIGURE_BEZIER) {
            SplitForOffset(out, fig, distance);
            if (bMarkCurves)
                MarkCurvePieces(out, first);
            continue;
        }
        if (fig.nType != FIGURE_ELLIPSE && fig.nType != FIGURE_ARC)
            continue;
        pieces.RemoveAll();
        if (IsCircleArc(fig)) {
            AppendCircleArcBeziers(pieces, fig);
        } else {
            single.RemoveAll();
            single.Add(fig);
            CRingArray pure;
            pure.AddNewPureRing(single);
            pure.GetRing(pieces, 0);
        }
        for (int k = 0; k < pieces.GetSizes(); ++k)
            SplitForOffset(out, pieces.GetAt(k), distance);
        if (bMarkCurves)
            MarkCurvePieces(out, first);
    }
}

// The unit direction from a towards the first of the points that lies apart
// from it. A Bezier offset at the radius its piece bends by ends in a cusp
// whose handle all but vanishes: its direction is still that of the curve,
// and its length says nothing. A piece shorter than that apartness, as the
// cutting for a tight bend leaves by the hundred at a hook's tip, still
// points towards its last point; (0, 0) only for a piece that is a point.
CDPoint DirectionTowards(const CDPoint& a, std::initializer_list<CDPoint> points)
{
    CDPoint d(0, 0);
    for (const CDPoint& p : points) {
        d = p - a;
        const double len = d.GetLength();
        if (len > GEO_EPS)
            return d / len;
    }
    // Divided here: the point's own division leaves vectors that short as
    // they are.
    const double len = d.GetLength();
    return len > 0.0 ? CDPoint(d.x / len, d.y / len) : d;
}

CDPoint EndTangent(const tagFIGURE& fig)
{
    if (fig.nType != FIGURE_BEZIER)
        return DirectionTowards(fig.p3, {fig.p0}) * -1.0;
    return DirectionTowards(fig.p3, {fig.p2, fig.p1, fig.p0}) * -1.0;
}

CDPoint StartTangent(const tagFIGURE& fig)
{
    if (fig.nType != FIGURE_BEZIER)
        return DirectionTowards(fig.p0, {fig.p3});
    return DirectionTowards(fig.p0, {fig.p1, fig.p2, fig.p3});
}

// Whether the fit with kept tangents, written to fit, follows the exact
// offset of the piece at s: the exact points lie on the fit, and the fit's
// points lie |s| from the piece.
bool FitsOffset(const tagFIGURE& fig, double s, double tol, CDPoint* fit)
{
    CDPoint in[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    if (!GetBezierOffset(fit, in, 2 * std::fabs(s), s > 0 ? 1 : 0))
        return false;
    CDPoint nearest;
    for (double t : FIT_CHECK_PARAMS) {
        // The fit's point at the same parameter bounds the distance to the
        // fit from above: when it is near enough, the nearest point is too.
        const CDPoint exact = GetSplineOffset(in, t, s);
        const bool bNearAtT = (exact - GetSplinePoint(fit, t)).GetLength() <= tol;
        if (!bNearAtT && GetDistPtToSpline(exact, fit, nearest) > tol)
            return false;
        if (std::fabs(GetDistPtToSpline(GetSplineOffset(fit, t, 0.0), in, nearest) - std::fabs(s)) > tol)
            return false;
    }
    return true;
}

// Whether the offset at s lies on the side the piece bends away from, where
// it runs round the piece's bend instead of turning over. Positive offsets
// lie on the left, which a piece turning left bends towards.
bool IsOuterSide(const tagFIGURE& fig, double s)
{
    const CDPoint a = StartTangent(fig);
    const CDPoint b = EndTangent(fig);
    return (a.x * b.y - a.y * b.x) * s < 0;
}

// Whether the piece's offsets fit at every distance; fits gets those worked
// out. A piece short beside the offset need fit only on the side it bends
// away from: there its offset sweeps round the bend, however short the piece
// (a corner rounded with a tiny handle), while on the other side it turns
// over, which no fit follows.
bool FitsEveryOffset(tagPIECEFITS& fits, const tagFIGURE& fig, const std::vector<double>& distances, double tol,
                     bool bShort)
{
    for (size_t d = 0; d < distances.size(); ++d) {
        fits.bKnown[d] = false;
        if (bShort && !IsOuterSide(fig, distances[d]))
            continue;
        if (!FitsOffset(fig, distances[d], tol, fits.fit[d]))
            return false;
        fits.bKnown[d] = true;
    }
    return true;
}

// Halves each Bezier piece of the path until its offsets at every signed
// distance to be run are fitted closely; the size measure alone misses
// pieces whose bending changes along them (the ends of a long ellipse).
// Each piece written to out has its fits written beside it.
void RefineForOffset(CFigureArray& out, std::vector<tagPIECEFITS>& outFits, const tagFIGURE& fig,
                     const std::vector<double>& distances, int depth)
{
    const double h = std::fabs(distances.front());
    const double tol = std::clamp(FIT_TOL_SHARE * h, FIT_TOL_FLOOR, FIT_TOL_CEILING);
    const bool bFinal = fig.nType != FIGURE_BEZIER || depth >= MAX_REFINE_DEPTH;
    const bool bShort = (fig.p3 - fig.p0).GetLength() < MIN_REFINED_SHARE * h;
    tagPIECEFITS fits = {};
    if (bFinal || FitsEveryOffset(fits, fig, distances, tol, bShort)) {
        out.Add(fig);
        outFits.push_back(fits);
        return;
    }
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    CDPoint half[4];
    GetSplitSpline(half, piece, 0.0, 0.5);
    RefineForOffset(out, outFits, MakeBezierFigure(half[0], half[1], half[2], half[3]), distances, depth + 1);
    GetSplitSpline(half, piece, 0.5, 1.0);
    RefineForOffset(out, outFits, MakeBezierFigure(half[0], half[1], half[2], half[3]), distances, depth + 1);
}

// The fits of the refined path's pieces are left in the spacing's list of
// them, one a piece.
void RefinePathForOffset(CFigureArray& path, const std::vector<double>& distances)
{
    if (distances.empty())
        return;
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CFigureArray& refined = scratch.refined;
    refined.RemoveAll();
    scratch.pieceFits.clear();
    for (int i = 0; i < path.GetSizes(); ++i)
        RefineForOffset(refined, scratch.pieceFits, path.GetAt(i), distances, 0);
    path.RemoveAll();
    for (int i = 0; i < refined.GetSizes(); ++i)
        path.Add(refined.GetAt(i));
}

bool IsSamePoint(const CDPoint& a, const CDPoint& b)
{
    return !(a.x < b.x || a.x > b.x || a.y < b.y || a.y > b.y);
}

bool IsCurvePiece(const tagFIGURE& fig)
{
    return fig.nType != FIGURE_LINE || fig.nDirect != 0;
}

// Marks each line of the simplified closed path whose start or end is a
// joint where a piece of a curve of the path it was simplified from, marked
// so or still curved, meets another figure, and every line that took in
// such a piece: its direction is a chord of the curve, not the direction of
// the path's own line. Every figure of the simplified path ends where one
// of the path's figures ends, in the same order.
void MarkCurveJoints(CFigureArray& simple, CFigureArray& path)
{
    const int m = path.GetSizes();
    const int n = simple.GetSizes();
    std::vector<char>& onCurve = GetSpacingScratch().endsOnCurve;
    std::vector<char>& spansCurve = GetSpacingScratch().spansCurve;
    onCurve.assign(n, 0);
    spansCurve.assign(n, 0);
    int j = 0;
    for (int k = 0; k < n && j < m; ++k) {
        const CDPoint end = simple.GetAt(k).p3;
        for (; j < m; ++j) {
            spansCurve[k] = spansCurve[k] || IsCurvePiece(path.GetAt(j));
            if (IsSamePoint(path.GetAt(j).p3, end))
                break;
        }
        if (j == m)
            break;
        onCurve[k] = IsCurvePiece(path.GetAt(j)) || IsCurvePiece(path.GetAt((j + 1) % m));
        ++j;
    }
    for (int k = 0; k < n; ++k) {
        tagFIGURE& fig = simple.ElementAt(k);
        if (fig.nType != FIGURE_LINE)
            continue;
        const bool bStart = spansCurve[k] || onCurve[(k + n - 1) % n];
        const bool bEnd = spansCurve[k] || onCurve[k];
        fig.nDirect = (bStart ? START_ON_CURVE : 0) | (bEnd ? END_ON_CURVE : 0);
    }
}

// The ring container cuts the Beziers of a path once more at their special
// points and writes the pieces unmarked; a piece it writes as a line, as
// the sliver before a special point next to a curve's end, is marked again
// as the piece of a curve it is, or the curve would meet its neighbour in a
// mitre. Each figure of the cut path ends where one of the marked path's
// figures, or a piece of one, ends.
void RestoreCurveMarks(CFigureArray& cut, CFigureArray& marked)
{
    int j = 0;
    const int m = marked.GetSizes();
    for (int i = 0; i < cut.GetSizes(); ++i) {
        while (j < m && IsSamePoint(marked.GetAt(j).p0, marked.GetAt(j).p3))
            ++j;
        if (j == m)
            return;
        const tagFIGURE& from = marked.GetAt(j);
        tagFIGURE& fig = cut.ElementAt(i);
        if (fig.nType == FIGURE_LINE && IsCurvePiece(from))
            fig.nDirect = START_ON_CURVE | END_ON_CURVE;
        if (IsSamePoint(fig.p3, from.p3))
            ++j;
    }
}

// The marked path simplified to the tolerance but for its own lines, which
// are kept as they are, each between the runs of curve pieces simplified
// on their own. A mitre stands where the offsets of two of the path's sides
// cross, as far past the corner as the offset and the turn make it: a side
// merged with its neighbour, or a short side dropped between two others,
// moves that crossing by far more than the tolerance (a short side cuts the
// mitre of a sharp corner short, as a bevel does).
void SimplifyKeepingOwnLines(CFigureArray& out, CFigureArray& in, double tol)
{
    CFigureArray& run = GetSpacingScratch().cleanRun;
    run.RemoveAll();
    for (int i = 0; i < in.GetSizes(); ++i) {
        const tagFIGURE fig = in.GetAt(i);
        if (IsCurvePiece(fig)) {
            run.Add(fig);
            continue;
        }
        outlinesimplify::SimplifyPath(out, run, tol);
        run.RemoveAll();
        out.Add(fig);
    }
    outlinesimplify::SimplifyPath(out, run, tol);
}

// The path as lines and Beziers, simplified to the tolerance (or less, for a
// path too small for it) and without degenerate figures; with bMarkCurves,
// its lines are marked where they meet a curve of the path, and with
// bKeepOwnLines, as for mitres, the path's own lines are not simplified.
void CleanPath(CFigureArray& out, CFigureArray& in, double tol, bool bMarkCurves = false, bool bKeepOwnLines = false)
{
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CFigureArray& curves = scratch.curves;
    curves.RemoveAll();
    for (int i = 0; i < in.GetSizes(); ++i) {
        const tagFIGURE fig = in.GetAt(i);
        if (IsCircleArc(fig))
            AppendCircleArcBeziers(curves, fig);
        else
            curves.Add(fig);
    }
    CRingArray& work = scratch.cleanWork;
    work.RemoveAll();
    work.AddNewRing(curves);
    CFigureArray& pure = scratch.cleanPure;
    work.GetNoPointRing(pure, 0);
    work.RemoveAll();
    work.AddNewPureRing(pure);
    work.GetNoPointRing(pure, 0);
    if (bMarkCurves)
        RestoreCurveMarks(pure, curves);
    CFigureArray& simple = scratch.cleanFigures;
    simple.RemoveAll();
    const double simplifyTol = std::min(outlinesimplify::GetPathSimplifyTolerance(pure), tol);
    if (bMarkCurves && bKeepOwnLines)
        SimplifyKeepingOwnLines(simple, pure, simplifyTol);
    else
        outlinesimplify::SimplifyPath(simple, pure, simplifyTol);
    if (bMarkCurves)
        MarkCurveJoints(simple, pure);
    out.RemoveAll();
    if (simple.GetSizes() == 0)
        return;
    CRingArray& ring = scratch.cleanSimple;
    ring.RemoveAll();
    ring.AddNewPureRing(simple);
    ring.GetNoPointRing(out, 0);
}

// The angle a circular arc turns through, from its start to its end in its
// own sense.
double GetArcSweep(const tagFIGURE& arc)
{
    double sweep = (arc.p3 - arc.p1).GetAngle() - (arc.p0 - arc.p1).GetAngle();
    if (!arc.nDirect)
        sweep = -sweep;
    while (sweep < 0)
        sweep += 2 * HALF_TURN;
    return sweep;
}

// An offset that has shrunk to almost nothing, or turned over where the
// piece bends tighter than the offset, has no direction of its own: it is
// taken to run the way the piece it comes from runs.
const tagFIGURE& DirectionFigure(const tagFIGURE& offset, const tagFIGURE& input)
{
    const CDPoint a = offset.p3 - offset.p0;
    const CDPoint b = input.p3 - input.p0;
    const bool bShrunk = a.GetLength() < SHORT_GAP;
    const bool bTurned = a.x * b.x + a.y * b.y <= 0;
    return bShrunk || bTurned ? input : offset;
}

// The piece that bridges the gap from the end of cur to the start of next: an
// arc about the corner of the input path when both tangents point past the
// gap on one side, a straight line otherwise. The tangents are those of the
// figures given for each side's direction, taken one unit step beyond cur's
// end and one before next's start, whatever the length of the handles they
// come from.
tagFIGURE GetCornerConnector(const tagFIGURE& cur, const tagFIGURE& next, const CDPoint& corner,
                             const tagFIGURE& curDirection, const tagFIGURE& nextDirection)
{
    const CDPoint e = cur.p3;
    const CDPoint s = next.p0;
    tagFIGURE bridge = MakeLineFigure(e, s);
    bridge.p1 = corner;
    bridge.p2 = corner;
    if ((s - e).GetLength() < SHORT_GAP)
        return bridge;
    const CDPoint t = EndTangent(curDirection);
    const CDPoint tn = StartTangent(nextDirection);
    double a = 0, b = 0, c = 0;
    GetLineEquation(s, e, a, b, c);
    const CDPoint pc = e + t;
    const CDPoint pn = s - tn;
    if ((a * pc.x + b * pc.y - c) * (a * pn.x + b * pn.y - c) < PROBE_SIDE_MIN)
        return bridge;
    const CDPoint r = e - corner;
    const CDPoint v(-r.y, r.x);
    const double u = t.x * v.x;
    const double w = t.y * v.y;
    bridge.nType = FIGURE_ARC;
    bridge.nDirect = (std::fabs(u) >= std::fabs(w) ? u : w) > 0 ? 1 : 0;
    // A path turns by less than half a turn at a corner, so its round join
    // does too; the tangent of an offset shrunk to almost nothing can point
    // the other way, and the arc then runs round the long side.
    if (GetArcSweep(bridge) > MAX_JOIN_SWEEP)
        bridge.nDirect = !bridge.nDirect;
    return bridge;
}

// Where the offsets cur and next are to meet, if anywhere: the crossing
// nearest to cur's end that the corner mode accepts.
bool FindChainJoin(CDPoint& join, bool& bOnBoth, tagFIGURE& cur, tagFIGURE& next, int nCornerMode)
{
    if (nCornerMode != CORNER_MITRE && nCornerMode != CORNER_ROUND)
        return false;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> points;
    GetFigureInsectPoints(cur, next, points);
    double best = 0.0;
    bool bFound = false;
    for (INT_PTR k = 0; k < points.GetSize(); ++k) {
        const bool bBoth = (points[k].flag & 3) == 3;
        if (nCornerMode == CORNER_ROUND && !bBoth)
            continue;
        const double dist = (points[k].pt - cur.p3).GetLength();
        if (bFound && dist >= best)
            continue;
        best = dist;
        join = points[k].pt;
        bOnBoth = bBoth;
        bFound = true;
    }
    return bFound;
}

// Whether the path's figures meet at a corner of two lines, neither of them
// a piece of a curve.
bool IsLineCorner(const tagFIGURE& in, const tagFIGURE& out)
{
    return in.nType == FIGURE_LINE && out.nType == FIGURE_LINE && !(in.nDirect & END_ON_CURVE) &&
           !(out.nDirect & START_ON_CURVE);
}

// Whether a crossing on the extension of cur or next is used as the corner:
// only where two lines of the path meet, between two non-Bezier offsets
// within twice the offset, and on a closed chain only when it extends both
// figures straight on. A curve whose offset could not be fitted has a line
// for its offset, which is no reason for a mitre.
bool TakesExtension(const CDPoint& join, const tagFIGURE& cur, const tagFIGURE& next, const tagFIGURE& curInput,
                    const tagFIGURE& nextInput, double s, bool bOpen)
{
    if ((join - cur.p3).GetLength() > 2 * std::fabs(s))
        return false;
    if (cur.nType == FIGURE_BEZIER || next.nType == FIGURE_BEZIER || !IsLineCorner(curInput, nextInput))
        return false;
    if (bOpen)
        return true;
    return IsPtOnLine(cur.p3, cur.p0, join) && IsPtOnLine(next.p0, join, next.p3);
}

// The offsets of a run of figures to be joined, each with the figure it
// comes from.
struct tagOFFSETRUN {
    std::vector<tagFIGURE> offsets;
    std::vector<tagFIGURE> inputs;
};

// Joins the offsets of a closed run of figures in order, the last with the
// first figure written; each join's corner is the end of the input figure.
void JoinOffsetChain(CFigureArray& out, const tagOFFSETRUN& run, double s, int nCornerMode, bool bOpen)
{
    const std::vector<tagFIGURE>& offsets = run.offsets;
    const int n = static_cast<int>(offsets.size());
    VX_THREAD_SCRATCH(written, std::vector<tagFIGURE>);
    written.clear();
    written.reserve(2 * n + 1);
    tagFIGURE cur = offsets[0];
    // Set while cur ends where the offset of input i vanished at its join:
    // cur is then the offset before it, which runs some other way, and the
    // corner at the end of input i is turned the way that input runs.
    bool bStandsIn = false;
    // Set when the first offset vanished at its join: the figure written
    // first then comes from a later input, and the last corner turns the way
    // the first input runs.
    bool bFrontStandsIn = false;
    for (int i = 0; i < n; ++i) {
        const bool bLast = i == n - 1;
        tagFIGURE next = !bLast ? offsets[i + 1] : (written.empty() ? offsets[0] : written.front());
        CDPoint join;
        bool bOnBoth = false;
        if (cur.p3 == next.p0) {
            written.push_back(cur);
            cur = next;
            bStandsIn = false;
            continue;
        }
        const tagFIGURE& curInput = run.inputs[i];
        const tagFIGURE& nextInput = run.inputs[bLast ? 0 : i + 1];
        if (!FindChainJoin(join, bOnBoth, cur, next, nCornerMode) ||
            (!bOnBoth && !TakesExtension(join, cur, next, curInput, nextInput, s, bOpen))) {
            written.push_back(cur);
            written.push_back(GetCornerConnector(cur, next, curInput.p3,
                                                 bStandsIn ? curInput : DirectionFigure(cur, curInput),
                                                 bLast && bFrontStandsIn ? nextInput : DirectionFigure(next, nextInput)));
            cur = next;
            bStandsIn = false;
            continue;
        }
        const tagFIGURE head = CutFigureEndAt(cur, join);
        const tagFIGURE tail = CutFigureStartAt(next, join);
        const bool bHeadWritten = !(head.p0 == head.p3);
        if (bHeadWritten)
            written.push_back(head);
        if (i == 0 && !bHeadWritten)
            bFrontStandsIn = true;
        if (bLast) {
            if (!written.empty())
                written.front() = tail;
            continue;
        }
        if (!(tail.p0 == tail.p3)) {
            cur = tail;
            bStandsIn = false;
            continue;
        }
        // The next offset vanished at the join: go on from the shortened
        // figure, which is written again once its end is settled.
        cur = bHeadWritten ? head : tail;
        bStandsIn = true;
        if (bHeadWritten)
            written.pop_back();
    }
    for (const tagFIGURE& fig : written)
        out.Add(fig);
}

// A Bezier whose offset cannot be fitted becomes a line; it runs between the
// exact offsets of the curve's ends, which its neighbours' offsets share,
// rather than along the offset of its chord, which on a piece shrinking to
// a point points anywhere. An offset the fit check worked out already
// (known) is taken as it is.
tagFIGURE OffsetOfFigure(const tagFIGURE& in, double s, const CDPoint* known)
{
    tagFIGURE out = in;
    if (known) {
        out.p0 = known[0];
        out.p1 = known[1];
        out.p2 = known[2];
        out.p3 = known[3];
        return out;
    }
    if (!GetFigOffset(out, in, s))
        return in;
    if (in.nType == FIGURE_BEZIER && out.nType == FIGURE_LINE) {
        CDPoint piece[4] = {in.p0, in.p1, in.p2, in.p3};
        out.p0 = GetSplineOffset(piece, 0.0, s);
        out.p3 = GetSplineOffset(piece, 1.0, s);
    }
    return out;
}

// The marks of curves on the working path stay on it: a line or a Bezier of
// the outline has no direction of its own.
tagFIGURE GetChainOffset(const tagFIGURE& in, double s, const CDPoint* known)
{
    tagFIGURE out = OffsetOfFigure(in, s, known);
    if (out.nType == FIGURE_LINE || out.nType == FIGURE_BEZIER)
        out.nDirect = 0;
    return out;
}

// The offsets of the path's figures at s; fits, where given, holds one
// entry a figure, whose offset at distance number d is taken where known.
void AppendFigureOffsets(tagOFFSETRUN& run, CFigureArray& path, double s, const tagPIECEFITS* fits = nullptr,
                         int d = 0)
{
    run.offsets.reserve(run.offsets.size() + path.GetSizes());
    run.inputs.reserve(run.inputs.size() + path.GetSizes());
    for (int i = 0; i < path.GetSizes(); ++i) {
        const CDPoint* known = fits && fits[i].bKnown[d] ? fits[i].fit[d] : nullptr;
        run.offsets.push_back(GetChainOffset(path.GetAt(i), s, known));
        run.inputs.push_back(path.GetAt(i));
    }
}

void JoinOffsetRun(CFigureArray& out, tagOFFSETRUN& run, double s, int nCornerMode, bool bOpen)
{
    if (!run.offsets.empty())
        JoinOffsetChain(out, run, s, nCornerMode, bOpen);
}

void OffsetFigureChain(CFigureArray& out, CFigureArray& path, double s, int nCornerMode,
                       const tagPIECEFITS* fits, int d)
{
    VX_THREAD_SCRATCH(run, tagOFFSETRUN);
    run.offsets.clear();
    run.inputs.clear();
    AppendFigureOffsets(run, path, s, fits, d);
    JoinOffsetRun(out, run, s, nCornerMode, false);
}

// A line run the other way starts where it ended.
void SwapCurveMarks(tagFIGURE& fig)
{
    if (fig.nType != FIGURE_LINE)
        return;
    const int marks = fig.nDirect;
    fig.nDirect = ((marks & START_ON_CURVE) ? END_ON_CURVE : 0) | ((marks & END_ON_CURVE) ? START_ON_CURVE : 0);
}

// Forward along one side and back along the other: the offsets of the path
// and of the path reversed, so the chain closes round both ends.
void OffsetOpenFigureChain(CFigureArray& out, CFigureArray& path, double s, int nCornerMode)
{
    tagOFFSETRUN run;
    AppendFigureOffsets(run, path, s);
    CFigureArray reversed;
    for (int i = 0; i < path.GetSizes(); ++i)
        reversed.Add(path.GetAt(i));
    ReverseFigureArray(reversed);
    for (int i = 0; i < reversed.GetSizes(); ++i)
        SwapCurveMarks(reversed.ElementAt(i));
    AppendFigureOffsets(run, reversed, s);
    JoinOffsetRun(out, run, s, nCornerMode, true);
}

// The sense of a ring of lines by its signed area: 1 counter-clockwise.
int GetLineRingWinding(const CFigureArray& ring)
{
    double twice = 0.0;
    for (int i = 0; i < ring.GetSizes(); ++i) {
        const tagFIGURE line = ring.GetAt(i);
        twice += line.p0.x * line.p3.y - line.p3.x * line.p0.y;
    }
    return twice >= 0 ? 1 : 0;
}

// The line integral of y dx round a ring of lines and Beziers: its exact
// area, negative where it runs counter-clockwise.
double GetCurveRingIntegral(const CFigureArray& ring)
{
    double integral = 0.0;
    for (int i = 0; i < ring.GetSizes(); ++i) {
        const tagFIGURE fig = ring.GetAt(i);
        if (fig.nType == FIGURE_BEZIER) {
            CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            integral += GetAreaSpline(ctrl);
        } else {
            integral += GetAreaLine(fig.p0, fig.p3);
        }
    }
    return integral;
}

// The sense of a ring of lines and Beziers by its exact signed area.
int GetCurveRingWinding(const CFigureArray& ring)
{
    return GetCurveRingIntegral(ring) <= 0 ? 1 : 0;
}

// Whether a loop of lines and Beziers is thinner than the width: twice its
// area over its length, which the chords of its figures fall short of, is
// the width of a sliver and more than the width of anything rounder. A
// lens lying along a slant is thin however large the box round it.
bool IsThinLoop(const CFigureArray& ring, double width)
{
    double chords = 0.0;
    for (int i = 0; i < ring.GetSizes(); ++i) {
        const tagFIGURE fig = ring.GetAt(i);
        if (fig.nType != FIGURE_LINE && fig.nType != FIGURE_BEZIER)
            return false;
        chords += (fig.p3 - fig.p0).GetLength();
    }
    return 2 * std::fabs(GetCurveRingIntegral(ring)) < width * chords;
}

// A lone loop nests in nothing: it is kept when it runs the given way and
// encloses something (more than two lines once flattened).
void SelectSingleLoop(CRingArray& result, CRingArray& loops, int nWinding)
{
    CFigureArray& ring = GetSpacingScratch().loopRing;
    loops.GetRing(ring, 0);
    bool bCurved = false;
    for (int i = 0; i < ring.GetSizes() && !bCurved; ++i)
        bCurved = ring.GetAt(i).nType != FIGURE_LINE;
    if (!bCurved && ring.GetSizes() < 3)
        return;
    if (GetCurveRingWinding(ring) == nWinding)
        result.AddNewRing(ring);
}

struct tagLOOPNEST {
    std::vector<int> parents;
    CWordArray depths;
    std::vector<int> windings;
};

// The loops of a chain part the plane into regions; a region's winding
// counts the loops round it wound the given way less those wound the other
// way. The offset is where it is 1 or more, and the loops kept are those
// between such a region and one where it is less: the top-level loops wound
// the given way and the loops wound the other way directly inside them, as
// a rule, but also a loop wound the given way inside one of each way, as
// where the offset of a stroke narrower than twice the distance runs past
// its other side and leaves a loop wound the other way round the whole
// outline. Appends each kept loop (the original, not its flattening) once
// the loop round it is decided, in the loops' order.
void SelectLoopsByWinding(CRingArray& result, CRingArray& loops, int nWinding)
{
    if (loops.GetRingNumbers() == 1) {
        SelectSingleLoop(result, loops, nWinding);
        return;
    }
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CRingArray& flat = scratch.loopFlat;
    CWordArray& sources = scratch.loopSources;
    GetLineRing(flat, sources, loops, LOOP_FLAT_TOL);
    const int n = flat.GetRingNumbers();
    if (n == 0)
        return;
    tagLOOPNEST nest;
    nest.parents.assign(n, -1);
    if (n > 1)
        GetPropInOut(flat, nest.depths, nest.parents.data());
    CFigureArray& ring = scratch.loopRing;
    nest.windings.reserve(n);
    for (int i = 0; i < n; ++i) {
        flat.GetRing(ring, i);
        nest.windings.push_back(GetLineRingWinding(ring) == nWinding ? 1 : -1);
    }
    std::vector<int> inside(n, 0);
    std::vector<char> decided(n, 0);
    int nLeft = n;
    // Each pass decides at least the loops whose parents are decided, so the
    // passes end within the nesting depth; capped at the loop count.
    for (int pass = 0; pass <= n && nLeft > 0; ++pass) {
        for (int i = 0; i < n; ++i) {
            const int parent = nest.parents[i];
            if (decided[i] || (parent >= 0 && !decided[parent]))
                continue;
            const int around = parent >= 0 ? inside[parent] : 0;
            inside[i] = around + nest.windings[i];
            decided[i] = 1;
            --nLeft;
            if ((inside[i] >= 1) != (around >= 1)) {
                loops.GetRing(ring, sources[i]);
                result.AddNewRing(ring);
            }
        }
    }
}

// The path as straight pieces in a grid, to find the pieces near a point.
class CPathClearance {
public:
    // Flattens the path and grids its pieces in the lists an earlier path
    // left behind.
    void Set(CFigureArray& path)
    {
        m_Flat.RemoveAll();
        GetLinePointArray(m_Flat, path, CLEARANCE_FLAT_TOL, 0);
        m_Boxes.clear();
        m_Boxes.reserve(m_Flat.GetSize());
        for (INT_PTR k = 1; k < m_Flat.GetSize(); ++k)
            m_Boxes.push_back(CDRect(m_Flat[k - 1], m_Flat[k]));
        m_Grid.Build(m_Boxes, 0.0);
    }

    // Whether no piece of the path comes nearer to q than the distance.
    bool IsClear(const CDPoint& q, double nearest)
    {
        m_Grid.Query(CDRect(q.x - nearest, q.y - nearest, q.x + nearest, q.y + nearest), m_Near);
        CDPoint foot;
        for (int k : m_Near) {
            if (GetDistPtToDefineLine(q, m_Flat[k], m_Flat[k + 1], foot) < nearest)
                return false;
        }
        return true;
    }

private:
    CArray<CDPoint, CDPoint> m_Flat;
    std::vector<CDRect> m_Boxes;
    CFigureGrid m_Grid;
    std::vector<int> m_Near;
};

// The spacing of a path is no part of another's, so one clearance a thread
// serves every path in turn.
CPathClearance& GetPathClearance(CFigureArray& path)
{
    VX_THREAD_SCRATCH(clearance, CPathClearance);
    clearance.Set(path);
    return clearance;
}

// How many of the loop's figures start nearer to the path than `strayed`,
// and how many of those nearer than `nearest`.
struct tagLOOPPROBES {
    int nStrayed = 0;
    int nNear = 0;
};

tagLOOPPROBES ProbeLoop(const CFigureArray& ring, CPathClearance& clearance, double nearest, double strayed)
{
    tagLOOPPROBES probes;
    for (int f = 0; f < ring.GetSizes(); ++f) {
        const CDPoint& start = ring.GetAt(f).p0;
        if (clearance.IsClear(start, strayed))
            continue;
        ++probes.nStrayed;
        if (!clearance.IsClear(start, nearest))
            ++probes.nNear;
    }
    return probes;
}

// The widest stretch, inside the flattened loop, of the line through the
// origin along the unit direction: its width (0 when the line finds none)
// and its middle.
double GetWidestStretchOn(CDPoint& middle, const CArray<CDPoint, CDPoint>& flat, const CDPoint& origin,
                          const CDPoint& dir)
{
    std::vector<double>& cuts = GetSpacingScratch().insideCuts;
    cuts.clear();
    for (INT_PTR k = 1; k < flat.GetSize(); ++k) {
        const CDPoint a = flat[k - 1] - origin;
        const CDPoint b = flat[k] - origin;
        const double across0 = dir.x * a.y - dir.y * a.x;
        const double across1 = dir.x * b.y - dir.y * b.x;
        if ((across0 > 0) == (across1 > 0))
            continue;
        const double along0 = dir.x * a.x + dir.y * a.y;
        const double along1 = dir.x * b.x + dir.y * b.y;
        cuts.push_back(along0 + (along1 - along0) * across0 / (across0 - across1));
    }
    std::sort(cuts.begin(), cuts.end());
    double widest = 0.0;
    for (size_t k = 1; k < cuts.size(); k += 2) {
        if (cuts[k] - cuts[k - 1] <= widest)
            continue;
        widest = cuts[k] - cuts[k - 1];
        middle = origin + dir * ((cuts[k] + cuts[k - 1]) / 2);
    }
    return widest;
}

// How far the point lies from the flattened loop's outline.
double GetDepthIn(const CArray<CDPoint, CDPoint>& flat, const CDPoint& q)
{
    double nearest = 1e300;
    CDPoint foot;
    for (INT_PTR k = 1; k < flat.GetSize(); ++k)
        nearest = std::min(nearest, GetDistPtToDefineLine(q, flat[k - 1], flat[k], foot));
    return nearest;
}

// The middles of the widest stretches inside the flattened loop of the
// lines across its box both ways, spread along its sides.
void AddAxisStretches(std::vector<std::pair<double, CDPoint>>& stretches, const CArray<CDPoint, CDPoint>& flat,
                      const CDRect& box)
{
    for (int k = 0; k < INSIDE_PROBE_LINES; ++k) {
        const double share = (k + 0.5) / INSIDE_PROBE_LINES;
        CDPoint middle;
        const CDPoint across(box.left, box.top + share * (box.bottom - box.top));
        double width = GetWidestStretchOn(middle, flat, across, CDPoint(1, 0));
        if (width >= crossingloops::OFFSET_LOOP_MIN_SIDE)
            stretches.emplace_back(width, middle);
        const CDPoint along(box.left + share * (box.right - box.left), box.top);
        width = GetWidestStretchOn(middle, flat, along, CDPoint(0, 1));
        if (width >= crossingloops::OFFSET_LOOP_MIN_SIDE)
            stretches.emplace_back(width, middle);
    }
}

// The middles of the widest stretches of the lines square to each figure
// of the loop through the middle of its chord: a wide part of the loop is
// crossed by the lines from the figures that bound it, however small it is
// beside the loop's box.
void AddNormalStretches(std::vector<std::pair<double, CDPoint>>& stretches, const CArray<CDPoint, CDPoint>& flat,
                        CFigureArray& ring)
{
    for (int f = 0; f < ring.GetSizes(); ++f) {
        const tagFIGURE fig = ring.GetAt(f);
        const CDPoint chord = fig.p3 - fig.p0;
        const double len = chord.GetLength();
        if (len < crossingloops::OFFSET_LOOP_MIN_SIDE)
            continue;
        CDPoint middle;
        const double width =
            GetWidestStretchOn(middle, flat, (fig.p0 + fig.p3) / 2, CDPoint(-chord.y / len, chord.x / len));
        if (width >= crossingloops::OFFSET_LOOP_MIN_SIDE)
            stretches.emplace_back(width, middle);
    }
}

// Of the stretches, from the widest on, whether the middle of one lies as
// far as half the least loop side from the loop's outline and the offset
// from the path.
bool AnyStretchClear(std::vector<std::pair<double, CDPoint>>& stretches, const CArray<CDPoint, CDPoint>& flat,
                     CPathClearance& clearance, double h)
{
    std::sort(stretches.begin(), stretches.end(),
              [](const std::pair<double, CDPoint>& a, const std::pair<double, CDPoint>& b) { return a.first > b.first; });
    for (const std::pair<double, CDPoint>& stretch : stretches) {
        if (2 * GetDepthIn(flat, stretch.second) >= crossingloops::OFFSET_LOOP_MIN_SIDE &&
            clearance.IsClear(stretch.second, h))
            return true;
    }
    return false;
}

// Whether a narrow loop holds a point the offset or more from the path:
// the middle of one of its widest stretches, across its box both ways or
// square to its figures, that lies as far as half the least loop side from
// its outline, where a sliver that the shrink leaves of a stroke, however
// thin elsewhere, keeps that clearance. Lines across the box alone miss a
// wide part that is small beside a loop of hair-thin arms (a stem left of
// a cross whose bars shrink to hairs). A loop thinner everywhere than the
// least loop side, as a lens where a stroke is a hair too narrow for the
// offset, has none: it lies within what the offsets are true to.
bool HasClearPointInside(CFigureArray& ring, CPathClearance& clearance, double h)
{
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CArray<CDPoint, CDPoint>& flat = scratch.insideFlat;
    flat.RemoveAll();
    GetLinePointArray(flat, ring, NARROW_LOOP_FLAT_TOL, 0);
    std::vector<std::pair<double, CDPoint>>& stretches = scratch.insideStretches;
    stretches.clear();
    AddAxisStretches(stretches, flat, ring.GetOutRect());
    if (AnyStretchClear(stretches, flat, clearance, h))
        return true;
    stretches.clear();
    AddNormalStretches(stretches, flat, ring);
    return AnyStretchClear(stretches, flat, clearance, h);
}

// Every point of an offset lies the offset away from the path; a loop that
// comes nearer to it anywhere by more than a share of the offset, or at most
// of its joints by more than the fits and simplifications move the outline,
// is left over from where the offset turned over (a piece bending tighter
// than the offset) and is no part of the outline. A narrow loop may lie
// within the slack all along, as a lens left where a large offset turns
// over does; what it encloses tells: the region an offset bounds lies the
// offset or more away from the path, a lens lies nearer. Returns whether a
// loop strays so at a few of its joints only: a loop of the outline whose
// spike, the tip of a swallowtail whose crossing was lost, comes that near.
bool AddClearLoops(CRingArray& out, CRingArray& loops, CPathClearance& clearance, double h)
{
    const double nearest = (1.0 - CLEARANCE_SLACK) * h;
    const double strayed = h - CLEARANCE_STRAY;
    CFigureArray& ring = GetSpacingScratch().clearRing;
    bool bSpiked = false;
    for (int r = 0; r < loops.GetRingNumbers(); ++r) {
        loops.GetRing(ring, r);
        const tagLOOPPROBES probes = ProbeLoop(ring, clearance, nearest, strayed);
        const bool bMostStrayed = 2 * probes.nStrayed > ring.GetSizes();
        bSpiked = bSpiked || (probes.nStrayed > 0 && !bMostStrayed);
        if (probes.nNear > 0 || bMostStrayed)
            continue;
        const bool bNarrow = crossingloops::IsNarrowerThan(ring.GetOutRect(), crossingloops::MIN_LOOP_SIDE) ||
                             IsThinLoop(ring, crossingloops::MIN_LOOP_SIDE);
        if (bNarrow && !HasClearPointInside(ring, clearance, h))
            continue;
        out.AddNewRing(ring);
    }
    return bSpiked;
}

void GetChainLoops(CRingArray& loops, CFigureArray& chain, bool bFine = false)
{
    CRingInsectArray& crossings = GetSpacingScratch().chainCrossings;
    if (bFine)
        crossingloops::GetFineChainCrossings(crossings, chain);
    else
        GetFigIntersectRingArray(crossings, chain);
    crossingloops::AppendOffsetLoops(loops, chain, crossings);
}

// The loops of the offset chain that belong to the spaced outline: outward
// ones only when they enclose the input path, inward ones only inside it or
// inside another loop. Returns whether a loop strays from the offset at a
// few joints (AddClearLoops).
bool KeepOffsetLoops(CRingArray& result, CFigureArray& chain, int nWinding, CFigureArray& path,
                     CPathClearance& clearance, double s, bool bFine)
{
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CRingArray& loops = scratch.keptLoops;
    loops.RemoveAll();
    GetChainLoops(loops, chain, bFine);
    CRingArray& selected = scratch.keptSelected;
    selected.RemoveAll();
    SelectLoopsByWinding(selected, loops, nWinding);
    CRingArray& all = scratch.keptAll;
    all.RemoveAll();
    all.AddNewRing(path);
    const bool bSpiked = AddClearLoops(all, selected, clearance, std::fabs(s));
    const int n = all.GetRingNumbers();
    std::vector<int> parents(n, -1);
    CWordArray& depths = scratch.keptDepths;
    GetPropInOut(all, depths, parents.data());
    const bool bOutward = IsOutward(nWinding, s);
    if (bOutward && parents[0] < 0)
        return bSpiked;
    CFigureArray& ring = scratch.keptRing;
    for (int i = 1; i < n; ++i) {
        if (!bOutward && parents[i] < 0)
            continue;
        all.GetRing(ring, i);
        result.AddNewRing(ring);
    }
    return bSpiked;
}

// The loops of the offset chain, simplified to the tolerance, that belong
// to the spaced outline; whether one strays from the offset at a few joints.
bool KeepChainLoops(CRingArray& result, CFigureArray& chain, double simplifyTol, int nWinding, CFigureArray& path,
                    CPathClearance& clearance, double s, bool bFine)
{
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    CFigureArray& cleaned = scratch.cleaned;
    CleanPath(cleaned, chain, simplifyTol);
    CFigureArray& pieces = scratch.pieces;
    pieces.RemoveAll();
    PrepareOffsetFigures(pieces, cleaned, CHAIN_SPLIT_DISTANCE);
    return KeepOffsetLoops(result, pieces, nWinding, path, clearance, s, bFine);
}

// Which way the path turns back at the joint of two figures: 1 left, -1
// right, 0 where it goes on (its two figures leaving the joint less than
// nearly straight back).
int TurnBackSense(const tagFIGURE& into, const tagFIGURE& from)
{
    const CDPoint a = EndTangent(into);
    const CDPoint b = StartTangent(from);
    if (a.x * b.x + a.y * b.y >= TURN_BACK_COS)
        return 0;
    return a.x * b.y - a.y * b.x > 0 ? 1 : -1;
}

// Whether two figures of a loop cross inside both.
bool FiguresCross(tagFIGURE a, tagFIGURE b)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points = GetSpacingScratch().foldPoints;
    points.RemoveAll();
    GetFigureInsectPoints(a, b, points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CDPoint& at = points[i].pt;
        if ((points[i].flag & 3) == 3 && at != a.p0 && at != a.p3 && at != b.p0 && at != b.p3)
            return true;
    }
    return false;
}

// Whether figure f of the ring crosses figure g or the one before g.
bool CrossesBefore(CFigureArray& ring, int f, int g)
{
    const int n = ring.GetSizes();
    for (int other : {g, (g + n - 1) % n}) {
        if (other != f && FiguresCross(ring.GetAt(f), ring.GetAt(other)))
            return true;
    }
    return false;
}

// Whether the loop folds a hair wide where a swallowtail's crossing was
// missed: it turns straight back one way and, next, the other way within
// the reach, into a Z; or it turns back twice the same way within the
// reach and the figure leaving the second turn crosses one of the two
// before the first, a hook laid over itself. A sharp tip of a true offset
// turns back once, and a sliver's two tips never cross.
bool LoopFolds(CFigureArray& ring, double reach)
{
    const int n = ring.GetSizes();
    int lastSense = 0;
    int lastInto = 0;
    CDPoint lastAt;
    for (int k = 0; k < 2 * n; ++k) {
        const tagFIGURE into = ring.GetAt(k % n);
        const tagFIGURE from = ring.GetAt((k + 1) % n);
        const int sense = TurnBackSense(into, from);
        if (sense == 0)
            continue;
        if (lastSense != 0 && (into.p3 - lastAt).GetLength() < reach) {
            if (sense == -lastSense)
                return true;
            if (CrossesBefore(ring, (k + 1) % n, lastInto % n))
                return true;
        }
        lastSense = sense;
        lastInto = k;
        lastAt = into.p3;
    }
    return false;
}

bool AnyLoopFolds(CRingArray& loops, double reach)
{
    CFigureArray& ring = GetSpacingScratch().turnRing;
    for (int r = 0; r < loops.GetRingNumbers(); ++r) {
        loops.GetRing(ring, r);
        if (LoopFolds(ring, reach))
            return true;
    }
    return false;
}

std::vector<double> GetSideDistances(int nSide, int nWinding, double h)
{
    switch (nSide) {
    case 0:
        return {h, -h};
    case 1:
        return {nWinding == 1 ? h : -h};
    case 2:
        return {nWinding == 0 ? h : -h};
    default:
        return {};
    }
}

} // namespace outlinespacing

namespace outlinespacing {

void SpaceAtWorkScale(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode,
                      double simplifyTol);
void SpaceFigure(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode);

// The simplification tolerance at a working scale of k.
double GetSpacingSimplifyTol(double k)
{
    return std::min(RING_SIMPLIFY_TOL, SPACING_SIMPLIFY_TOL * k);
}

// The loops of a path that crosses itself are spaced as a ring set, whose
// spacing comes back here for each loop; a loop does not cross itself, so
// it is not split again.
thread_local int g_nSpacingLoops = 0;

struct tagLOOPSPACING {
    tagLOOPSPACING() { ++g_nSpacingLoops; }
    ~tagLOOPSPACING() { --g_nSpacingLoops; }
};

bool IsClosedPath(const CFigureArray& path)
{
    const int n = path.GetSizes();
    return n > 0 && path.GetAt(n - 1).p3 == path.GetAt(0).p0;
}

// A closed path that crosses itself, as brush-style faces leave small loops
// at the ends of strokes, bounds the region of its loops (even-odd): the
// offset of one chain round it would turn through the loops and be thrown
// away whole by the loop cleaning. The loops are spaced as the region they
// bound, the inner side shrinking it, the outer side growing it and both
// sides giving both. Every loop counts, however small: a hair-wide crack
// between two strokes is a hole that parts them as the region shrinks, and
// a speck standing out of an edge is a lobe that grows with it. False when
// the path does not cross itself.
bool SpaceSelfCrossingPath(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode)
{
    if (g_nSpacingLoops > 0 || !IsClosedPath(path))
        return false;
    // Most paths do not cross themselves: the copy searched and the crossings
    // found are kept from path to path. The loops' own spacing below returns
    // above, before touching them.
    VX_THREAD_SCRATCH(normal, CFigureArray);
    VX_THREAD_SCRATCH(crossings, CRingInsectArray);
    normal.RemoveAll();
    for (int i = 0; i < path.GetSizes(); ++i)
        normal.Add(path.GetAt(i));
    crossingloops::GetOwnCrossings(crossings, normal);
    if (crossings.GetSize() == 0)
        return false;
    CRingArray loops;
    crossingloops::AppendEveryLoop(loops, normal, crossings);
    if (loops.GetRingNumbers() == 0)
        return false;
    const tagLOOPSPACING nested;
    CRingArray spaced;
    if (nSide == 1)
        GetBorderData(nullptr, spaced, loops, distance, 0, nCornerMode);
    else if (nSide == 0 || nSide == 2)
        ChangeGraphBold1(spaced, loops, distance, nSide == 2 ? 0 : 1, 0, nCornerMode);
    result.Add(spaced);
    return true;
}

void ScaleFigures(CFigureArray& out, CFigureArray& in, CDPoint centre, double k)
{
    out.RemoveAll();
    for (int i = 0; i < in.GetSizes(); ++i)
        out.Add(Stretch(in.GetAt(i), centre, k, k));
}

} // namespace outlinespacing

void outlinespacing::SpaceFigure(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode)
{
    if (SpaceSelfCrossingPath(result, path, distance, nSide, nCornerMode))
        return;
    const double k = GetSpacingWorkScale(distance * 0.5);
    if (k == 1.0 || path.GetSizes() == 0) {
        SpaceAtWorkScale(result, path, distance, nSide, nCornerMode, GetSpacingSimplifyTol(1.0));
        return;
    }
    const CDRect box = path.GetOutRect();
    CDPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    CFigureArray scaled;
    ScaleFigures(scaled, path, centre, k);
    CRingArray spaced;
    SpaceAtWorkScale(spaced, scaled, distance * k, nSide, nCornerMode, GetSpacingSimplifyTol(k));
    spaced.Stretch(centre, 1 / k, 1 / k);
    result.Add(spaced);
}

// The inner side of a closed path is the shrink of the region it bounds, and
// is held against its bounds and checked point by point; within another
// offset, which checks its own result, it is not.
void ChangeFigSpace(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode)
{
    using namespace outlinespacing;
    const offsetbounds::COffsetRun run;
    const int nFirst = result.GetRingNumbers();
    SpaceFigure(result, path, distance, nSide, nCornerMode);
    if (nSide != SIDE_INNER || distance < GEO_EPS || !IsClosedPath(path) || offsetbounds::COffsetRun::IsNested())
        return;
    CRingArray region;
    region.AddNewRing(path);
    offsetcheck::tagOFFSETSPEC spec;
    spec.nKind = offsetcheck::CHECK_SHRINK;
    spec.dDistance = distance * 0.5;
    spec.nCornerMode = nCornerMode;
    offsetbounds::GuardOffset("inner spacing", BOUNDS_SHRINK, result, nFirst, region, spec,
                              [&](CRingArray& out, CRingArray& moved) {
                                  CFigureArray movedPath;
                                  moved.GetRing(movedPath, 0);
                                  SpaceFigure(out, movedPath, distance, nSide, nCornerMode);
                              });
}

void outlinespacing::SpaceAtWorkScale(CRingArray& result, CFigureArray& path, double distance, int nSide,
                                      int nCornerMode, double simplifyTol)
{
    const double h = distance * 0.5;
    tagSPACINGSCRATCH& scratch = GetSpacingScratch();
    // The Bezier cutting takes full widths, as the distance here is: each
    // piece must bend no tighter than the offset h it will be given.
    CFigureArray& prepared = scratch.prepared;
    prepared.RemoveAll();
    PrepareOffsetFigures(prepared, path, distance, true);
    CFigureArray& work = scratch.work;
    CleanPath(work, prepared, simplifyTol, true, nCornerMode == CORNER_MITRE);
    const int n = work.GetSizes();
    if (n == 0)
        return;
    if (work.GetAt(n - 1).p3 != work.GetAt(0).p0) {
        RefinePathForOffset(work, {-h, h});
        CFigureArray chain;
        OffsetOpenFigureChain(chain, work, -h, nCornerMode);
        CRingArray loops;
        GetChainLoops(loops, chain);
        CRingArray selected;
        SelectLoopsByWinding(selected, loops, 1);
        CPathClearance& clearance = GetPathClearance(work);
        AddClearLoops(result, selected, clearance, h);
        return;
    }
    const int nWinding = work.GetAdvDirection();
    const std::vector<double> distances = GetSideDistances(nSide, nWinding, h);
    RefinePathForOffset(work, distances);
    CPathClearance& clearance = GetPathClearance(work);
    for (size_t d = 0; d < distances.size(); ++d) {
        const double s = distances[d];
        CFigureArray& chain = scratch.chain;
        chain.RemoveAll();
        OffsetFigureChain(chain, work, s, nCornerMode, scratch.pieceFits.data(), static_cast<int>(d));
        CRingArray& loops = scratch.chainLoops;
        loops.RemoveAll();
        const double reach = FOLD_REACH * std::fabs(s);
        const bool bSpiked = KeepChainLoops(loops, chain, simplifyTol, nWinding, work, clearance, s, false);
        // The simplification moves the chain by up to its tolerance, which
        // can part two stretches that cross at a shallow angle beside a
        // swallowtail, or merge the turn that brings its legs across each
        // other into one line back along the leg before it, and its cut-off
        // tip then stays on the outline as a spike: a loop comes nearer to
        // the path than the offset at a few of its joints, or a kept one
        // folds. Such a chain's loops are taken from it as it is; and where
        // they still fold, the crossing search's own flattening parted the
        // legs a few ten-thousandths of a millimetre apart, and its
        // crossings are searched finely.
        if (bSpiked || AnyLoopFolds(loops, reach)) {
            loops.RemoveAll();
            KeepChainLoops(loops, chain, 0.0, nWinding, work, clearance, s, false);
            if (AnyLoopFolds(loops, reach)) {
                loops.RemoveAll();
                KeepChainLoops(loops, chain, 0.0, nWinding, work, clearance, s, true);
            }
        }
        result.Add(loops);
    }
}

void ChangeUnCloseFigSpace(CRingArray& result, CFigureArray& path, double distance, int nCornerMode)
{
    using namespace outlinespacing;
    // The path is taken as given: its lines carry no marks of curves.
    CFigureArray unmarked;
    for (int i = 0; i < path.GetSizes(); ++i) {
        tagFIGURE fig = path.GetAt(i);
        if (fig.nType == FIGURE_LINE)
            fig.nDirect = 0;
        unmarked.Add(fig);
    }
    CFigureArray chain;
    OffsetOpenFigureChain(chain, unmarked, distance, nCornerMode);
    CRingArray loops;
    GetChainLoops(loops, chain);
    SelectLoopsByWinding(result, loops, 1);
}
