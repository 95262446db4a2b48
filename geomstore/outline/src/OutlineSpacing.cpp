// Spaced outlines of single paths: offsets joined at their crossings or
// bridged about the corners, then cleaned of loops and self-crossings.
#include <geomstore/OutlineSpacing.h>

#include <geomstore/CrossingLoops.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/LineRing.h>
#include <geomstore/OutlineSimplify.h>
#include <geomstore/RingNesting.h>

#include <geomstore/BezierOffset.h>

#include <classlib/Array.h>
#include <geomath/BezierPiece.h>
#include <geomath/Distance.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <cmath>
#include <vector>

namespace outlinespacing {

// Beziers of an offset chain are cut at their special points only.
const double CHAIN_SPLIT_DISTANCE = -10.0;
const double SHORT_GAP = 0.01;
const double PROBE_SIDE_MIN = 0.00002;
const double LOOP_FLAT_TOL = 0.001;
const double SIMPLIFY_ARG = 0.01;
// How closely the fitted offset of a piece must follow the exact offset: a
// share of the offset, and a floor.
const double FIT_TOL_SHARE = 0.005;
const double FIT_TOL_FLOOR = 0.0005;
// Pieces shorter than this share of the offset are not cut further: where
// the offset turns over no fit can follow it, and loop removal cleans it up.
const double MIN_REFINED_SHARE = 0.05;
const int MAX_REFINE_DEPTH = 10;
const double FIT_CHECK_PARAMS[] = {0.25, 0.5, 0.75};

enum {
    CORNER_MITRE = 0,
    CORNER_ROUND = 1
};

bool IsOutward(int nWinding, double s)
{
    return (nWinding == 0 && s > 0) || (nWinding == 1 && s <= 0);
}

void SplitForOffset(CFigureArray& out, const tagFIGURE& fig, double distance)
{
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    SplitBezierForOffset(out, piece, distance);
}

// Lines are kept, Beziers cut for the distance; ellipses and arcs are first
// turned into Bezier pieces, so that a round outline is spaced like any other.
void PrepareOffsetFigures(CFigureArray& out, CFigureArray& in, double distance)
{
    CFigureArray single;
    CFigureArray pieces;
    for (int i = 0; i < in.GetSizes(); ++i) {
        const tagFIGURE fig = in.GetAt(i);
        if (fig.nType == FIGURE_LINE) {
            out.Add(fig);
        } else if (fig.nType == FIGURE_BEZIER) {
            SplitForOffset(out, fig, distance);
        } else if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC) {
            single.RemoveAll();
            single.Add(fig);
            CRingArray pure;
            pure.AddNewPureRing(single);
            pure.GetRing(pieces, 0);
            for (int k = 0; k < pieces.GetSizes(); ++k)
                SplitForOffset(out, pieces.GetAt(k), distance);
        }
    }
}

// Whether the fit with kept tangents follows the exact offset of the piece
// at s: the exact points lie on the fit, and the fit's points lie |s| from
// the piece.
bool FitsOffset(const tagFIGURE& fig, double s, double tol)
{
    CDPoint in[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    CDPoint fit[4];
    if (!GetBezierOffset(fit, in, 2 * std::fabs(s), s > 0 ? 1 : 0))
        return false;
    CDPoint nearest;
    for (double t : FIT_CHECK_PARAMS) {
        if (GetDistPtToSpline(GetSplineOffset(in, t, s), fit, nearest) > tol)
            return false;
        if (std::fabs(GetDistPtToSpline(GetSplineOffset(fit, t, 0.0), in, nearest) - std::fabs(s)) > tol)
            return false;
    }
    return true;
}

bool FitsEveryOffset(const tagFIGURE& fig, const std::vector<double>& distances, double tol)
{
    for (double s : distances) {
        if (!FitsOffset(fig, s, tol))
            return false;
    }
    return true;
}

// Halves each Bezier piece of the path until its offsets at every signed
// distance to be run are fitted closely; the size measure alone misses
// pieces whose bending changes along them (the ends of a long ellipse).
void RefineForOffset(CFigureArray& out, const tagFIGURE& fig, const std::vector<double>& distances, int depth)
{
    const double h = std::fabs(distances.front());
    const double tol = std::max(FIT_TOL_SHARE * h, FIT_TOL_FLOOR);
    const bool bFinal = fig.nType != FIGURE_BEZIER || depth >= MAX_REFINE_DEPTH ||
                        (fig.p3 - fig.p0).GetLength() < MIN_REFINED_SHARE * h;
    if (bFinal || FitsEveryOffset(fig, distances, tol)) {
        out.Add(fig);
        return;
    }
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    CDPoint half[4];
    GetSplitSpline(half, piece, 0.0, 0.5);
    RefineForOffset(out, MakeBezierFigure(half[0], half[1], half[2], half[3]), distances, depth + 1);
    GetSplitSpline(half, piece, 0.5, 1.0);
    RefineForOffset(out, MakeBezierFigure(half[0], half[1], half[2], half[3]), distances, depth + 1);
}

void RefinePathForOffset(CFigureArray& path, const std::vector<double>& distances)
{
    if (distances.empty())
        return;
    CFigureArray refined;
    for (int i = 0; i < path.GetSizes(); ++i)
        RefineForOffset(refined, path.GetAt(i), distances, 0);
    path.RemoveAll();
    for (int i = 0; i < refined.GetSizes(); ++i)
        path.Add(refined.GetAt(i));
}

// The path as lines and Beziers, simplified and without degenerate figures.
void CleanPath(CFigureArray& out, CFigureArray& in)
{
    CRingArray work;
    work.AddNewPureRing(in);
    CRingArray simple;
    GetNearQuickRingArray(simple, work);
    out.RemoveAll();
    if (simple.GetRingNumbers() > 0)
        simple.GetNoPointRing(out, 0);
}

tagFIGURE CutFigureEndAt(tagFIGURE fig, CDPoint pt)
{
    if (fig.nType == FIGURE_LINE) {
        fig.p3 = pt;
    } else if (fig.nType == FIGURE_BEZIER) {
        CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        CDPoint part[4];
        GetSplitSpline(part, piece, 0.0, GetFigurePara(fig, pt));
        fig = MakeBezierFigure(part[0], part[1], part[2], pt);
    }
    return fig;
}

tagFIGURE CutFigureStartAt(tagFIGURE fig, CDPoint pt)
{
    if (fig.nType == FIGURE_LINE) {
        fig.p0 = pt;
    } else if (fig.nType == FIGURE_BEZIER) {
        CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        CDPoint part[4];
        GetSplitSpline(part, piece, GetFigurePara(fig, pt), 1.0);
        fig = MakeBezierFigure(pt, part[1], part[2], part[3]);
    }
    return fig;
}

// One step beyond the figure's end along its tangent, and one step before
// its start.
CDPoint ProbeAfterEnd(const tagFIGURE& fig)
{
    return fig.p3 * 2 - (fig.nType == FIGURE_BEZIER ? fig.p2 : fig.p0);
}

CDPoint ProbeBeforeStart(const tagFIGURE& fig)
{
    return fig.p0 * 2 - (fig.nType == FIGURE_BEZIER ? fig.p1 : fig.p3);
}

// The piece that bridges the gap from the end of cur to the start of next: an
// arc about the corner of the input path when both tangents point past the
// gap on one side, a straight line otherwise.
tagFIGURE GetCornerConnector(const tagFIGURE& cur, const tagFIGURE& next, const CDPoint& corner)
{
    const CDPoint e = cur.p3;
    const CDPoint s = next.p0;
    tagFIGURE bridge = MakeLineFigure(e, s);
    bridge.p1 = corner;
    bridge.p2 = corner;
    if ((s - e).GetLength() < SHORT_GAP)
        return bridge;
    double a = 0, b = 0, c = 0;
    GetLineEquation(s, e, a, b, c);
    const CDPoint tc = ProbeAfterEnd(cur);
    const CDPoint tn = ProbeBeforeStart(next);
    if ((a * tc.x + b * tc.y - c) * (a * tn.x + b * tn.y - c) < PROBE_SIDE_MIN)
        return bridge;
    const CDPoint r = e - corner;
    const CDPoint v(-r.y, r.x);
    const CDPoint t = e - (cur.nType == FIGURE_BEZIER ? cur.p2 : cur.p0);
    const double u = t.x * v.x;
    const double w = t.y * v.y;
    bridge.nType = FIGURE_ARC;
    bridge.nDirect = (std::fabs(u) >= std::fabs(w) ? u : w) > 0 ? 1 : 0;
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

// Whether a crossing on the extension of cur or next is used as the corner:
// only between two non-Bezier figures within twice the offset, and on a
// closed chain only when it extends both figures straight on.
bool TakesExtension(const CDPoint& join, const tagFIGURE& cur, const tagFIGURE& next, double s, bool bOpen)
{
    if ((join - cur.p3).GetLength() > 2 * std::fabs(s))
        return false;
    if (cur.nType == FIGURE_BEZIER || next.nType == FIGURE_BEZIER)
        return false;
    if (bOpen)
        return true;
    return IsPtOnLine(cur.p3, cur.p0, join) && IsPtOnLine(next.p0, join, next.p3);
}

// Joins the offsets of a closed run of figures in order, the last with the
// first figure written; corners[i] is the input corner after figure i.
void JoinOffsetChain(CFigureArray& out, const std::vector<tagFIGURE>& offsets, const std::vector<CDPoint>& corners,
                     double s, int nCornerMode, bool bOpen)
{
    const int n = static_cast<int>(offsets.size());
    std::vector<tagFIGURE> written;
    written.reserve(2 * n + 1);
    tagFIGURE cur = offsets[0];
    for (int i = 0; i < n; ++i) {
        const bool bLast = i == n - 1;
        tagFIGURE next = !bLast ? offsets[i + 1] : (written.empty() ? offsets[0] : written.front());
        CDPoint join;
        bool bOnBoth = false;
        if (cur.p3 == next.p0) {
            written.push_back(cur);
            cur = next;
            continue;
        }
        if (!FindChainJoin(join, bOnBoth, cur, next, nCornerMode) ||
            (!bOnBoth && !TakesExtension(join, cur, next, s, bOpen))) {
            written.push_back(cur);
            written.push_back(GetCornerConnector(cur, next, corners[i]));
            cur = next;
            continue;
        }
        const tagFIGURE head = CutFigureEndAt(cur, join);
        const tagFIGURE tail = CutFigureStartAt(next, join);
        const bool bHeadWritten = !(head.p0 == head.p3);
        if (bHeadWritten)
            written.push_back(head);
        if (bLast) {
            if (!written.empty())
                written.front() = tail;
            continue;
        }
        if (!(tail.p0 == tail.p3)) {
            cur = tail;
            continue;
        }
        // The next offset vanished at the join: go on from the shortened
        // figure, which is written again once its end is settled.
        cur = bHeadWritten ? head : tail;
        if (bHeadWritten)
            written.pop_back();
    }
    for (const tagFIGURE& fig : written)
        out.Add(fig);
}

std::vector<tagFIGURE> GetFigureOffsets(CFigureArray& path, double s)
{
    std::vector<tagFIGURE> offsets(path.GetSizes());
    for (int i = 0; i < path.GetSizes(); ++i) {
        if (!GetFigOffset(offsets[i], path.GetAt(i), s))
            offsets[i] = path.GetAt(i);
    }
    return offsets;
}

void OffsetFigureChain(CFigureArray& out, CFigureArray& path, double s, int nCornerMode)
{
    if (path.GetSizes() == 0)
        return;
    std::vector<CDPoint> corners(path.GetSizes());
    for (int i = 0; i < path.GetSizes(); ++i)
        corners[i] = path.GetAt(i).p3;
    JoinOffsetChain(out, GetFigureOffsets(path, s), corners, s, nCornerMode, false);
}

// Forward along one side and back along the other: the offsets of the path
// and of the path reversed, so the chain closes round both ends.
void OffsetOpenFigureChain(CFigureArray& out, CFigureArray& path, double s, int nCornerMode)
{
    if (path.GetSizes() == 0)
        return;
    std::vector<tagFIGURE> offsets = GetFigureOffsets(path, s);
    std::vector<CDPoint> corners;
    corners.reserve(2 * path.GetSizes());
    for (int i = 0; i < path.GetSizes(); ++i)
        corners.push_back(path.GetAt(i).p3);
    CFigureArray reversed;
    for (int i = 0; i < path.GetSizes(); ++i)
        reversed.Add(path.GetAt(i));
    ReverseFigureArray(reversed);
    const std::vector<tagFIGURE> back = GetFigureOffsets(reversed, s);
    offsets.insert(offsets.end(), back.begin(), back.end());
    for (int i = 0; i < reversed.GetSizes(); ++i)
        corners.push_back(reversed.GetAt(i).p3);
    JoinOffsetChain(out, offsets, corners, s, nCornerMode, true);
}

struct tagLOOPNEST {
    std::vector<int> parents;
    CWordArray depths;
    std::vector<int> windings;
};

// Keeps the top-level loops wound the given way and the loops wound the
// other way directly inside them; appends each kept loop (the original, not
// its flattening) in the order of decision.
void SelectLoopsByWinding(CRingArray& result, CRingArray& loops, int nWinding)
{
    CRingArray flat;
    CWordArray sources;
    GetLineRing(flat, sources, loops, LOOP_FLAT_TOL);
    const int n = flat.GetRingNumbers();
    if (n == 0)
        return;
    tagLOOPNEST nest;
    nest.parents.assign(n, -1);
    GetPropInOut(flat, nest.depths, nest.parents.data());
    CFigureArray ring;
    for (int i = 0; i < n; ++i) {
        flat.GetRing(ring, i);
        nest.windings.push_back(ring.GetAdvDirection());
    }
    std::vector<char> decided(n, 0);
    std::vector<char> kept(n, 0);
    int nLeft = n;
    // Each pass decides at least the rings whose parents are decided, so the
    // passes end within the nesting depth; capped at the ring count.
    for (int pass = 0; pass <= n && nLeft > 0; ++pass) {
        for (int i = 0; i < n; ++i) {
            if (decided[i])
                continue;
            const int parent = nest.parents[i];
            const bool bEven = nest.depths[i] % 2 == 0;
            const bool bSame = nest.windings[i] == nWinding;
            if (parent >= 0 && !decided[parent] && (bEven ? bSame : !bSame))
                continue;
            if (bEven && bSame && parent < 0)
                kept[i] = 1;
            if (!bEven && !bSame)
                kept[i] = nest.windings[parent] == nWinding && nest.depths[parent] % 2 == 0 && kept[parent];
            decided[i] = 1;
            --nLeft;
            if (kept[i]) {
                loops.GetRing(ring, sources[i]);
                result.AddNewRing(ring);
            }
        }
    }
}

void GetChainLoops(CRingArray& loops, CFigureArray& chain)
{
    CRingInsectArray crossings;
    GetFigIntersectRingArray(crossings, chain);
    GetCloseRing(loops, chain, crossings);
}

// The loops of the offset chain that belong to the spaced outline: outward
// ones only when they enclose the input path, inward ones only inside it or
// inside another loop.
void KeepOffsetLoops(CRingArray& result, CFigureArray& chain, int nWinding, CFigureArray& path, double s)
{
    CRingArray loops;
    GetChainLoops(loops, chain);
    CRingArray all;
    all.AddNewRing(path);
    SelectLoopsByWinding(all, loops, nWinding);
    const int n = all.GetRingNumbers();
    std::vector<int> parents(n, -1);
    CWordArray depths;
    GetPropInOut(all, depths, parents.data());
    const bool bOutward = IsOutward(nWinding, s);
    if (bOutward && parents[0] < 0)
        return;
    CFigureArray ring;
    for (int i = 1; i < n; ++i) {
        if (!bOutward && parents[i] < 0)
            continue;
        all.GetRing(ring, i);
        result.AddNewRing(ring);
    }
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

void ChangeFigSpace(CRingArray& result, CFigureArray& path, double distance, int nSide, int nCornerMode)
{
    using namespace outlinespacing;
    const double h = distance * 0.5;
    // The Bezier cutting takes full widths, as the distance here is: each
    // piece must bend no tighter than the offset h it will be given.
    CFigureArray prepared;
    PrepareOffsetFigures(prepared, path, distance);
    CFigureArray work;
    CleanPath(work, prepared);
    const int n = work.GetSizes();
    if (n == 0)
        return;
    if (work.GetAt(n - 1).p3 != work.GetAt(0).p0) {
        RefinePathForOffset(work, {-h, h});
        CFigureArray chain;
        OffsetOpenFigureChain(chain, work, -h, nCornerMode);
        CRingArray loops;
        GetChainLoops(loops, chain);
        SelectLoopsByWinding(result, loops, 1);
        return;
    }
    const int nWinding = work.GetAdvDirection();
    const std::vector<double> distances = GetSideDistances(nSide, nWinding, h);
    RefinePathForOffset(work, distances);
    for (double s : distances) {
        CFigureArray chain;
        OffsetFigureChain(chain, work, s, nCornerMode);
        CFigureArray cleaned;
        CleanPath(cleaned, chain);
        CFigureArray pieces;
        PrepareOffsetFigures(pieces, cleaned, CHAIN_SPLIT_DISTANCE);
        KeepOffsetLoops(result, pieces, nWinding, work, s);
    }
}

void ChangeUnCloseFigSpace(CRingArray& result, CFigureArray& path, double distance, int nCornerMode)
{
    using namespace outlinespacing;
    CFigureArray chain;
    OffsetOpenFigureChain(chain, path, distance, nCornerMode);
    CRingArray loops;
    GetChainLoops(loops, chain);
    SelectLoopsByWinding(result, loops, 1);
}
