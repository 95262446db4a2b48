// Pieces of a closed ring between two positions (figure, parameter), and the
// relation's use of them between crossing records.
#include "PolyRelationIndex.h"
#include "RelationEdges.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

const double kPiecePosTol = 1e-5;
// Pieces between crossings of one node up to this long stand for nothing:
// twice the node tolerance along a curve that bends.
const double kShortPiece = 4e-4;
// A cut whose ends lie closer than this is degenerate, unless its figure is
// so small that this is more than the given share of it.
const double kMinCutSpan = 2e-5;
const double kMinCutShare = 0.05;
// The kernel puts a cut's end within its parameter tolerance of a figure's
// end onto that end; where that moves it farther than this, the end is put
// back where its parameter lies.
const double kSnapSlack = 1e-7;
// An arc turning less than this (radians) keeps within about a nanometre of
// its chord on a sheet ten metres across.
const double kLineArcTurn = 1e-6;

int Wrap(int nFigure, int n)
{
    return ((nFigure % n) + n) % n;
}

// The point of a line or a Bezier at parameter t, and of an arc at the
// fraction t of its sweep, as GetPartFig places ends before it snaps them.
CDPoint PointAtPara(const tagFIGURE& fig, double t)
{
    if (fig.nType == FIGURE_BEZIER) {
        const double s = 1 - t;
        return fig.p0 * (s * s * s) + fig.p1 * (3 * s * s * t) + fig.p2 * (3 * s * t * t) + fig.p3 * (t * t * t);
    }
    if (fig.nType != FIGURE_ARC)
        return fig.p0 * (1 - t) + fig.p3 * t;
    const tagELLIPSEOF e = EllipseOf(fig);
    double s = GetEllipsePointAngle(fig.p0, e.centre, e.ra, e.rb, e.theta);
    double en = GetEllipsePointAngle(fig.p3, e.centre, e.ra, e.rb, e.theta);
    if (fig.nDirect != 0 && s > en)
        s -= 2 * 3.14159265358979323846;
    if (fig.nDirect == 0 && en > s)
        en -= 2 * 3.14159265358979323846;
    const double angle = s + t * (en - s);
    return e.centre + CDPoint(e.ra * std::cos(angle), e.rb * std::sin(angle)).GetRotate(e.theta);
}

// Where the kernel snapped a cut's end onto the figure's end farther than
// the slack, as along a figure metres long, the end goes back to its place.
void UnsnapEnd(const tagFIGURE& fig, double t, CDPoint& end)
{
    const double toEnd = std::min(std::fabs(t), std::fabs(1 - t));
    if (fig.nType == FIGURE_ELLIPSE || toEnd == 0 || toEnd >= 1e-5 || toEnd * FigureExtent(fig) <= kSnapSlack)
        return;
    end = PointAtPara(fig, t);
}

// A position (figure, parameter) as one number along the ring: the end of a
// figure and the start of the next are the same place.
double RingPosition(int nFigure, double t)
{
    return nFigure + t;
}

// The parameter tolerance at two positions of a ring: that of the stricter
// of their figures.
template <class FIGS>
double PlaceTol(const FIGS& figs, int fig1, int fig2)
{
    const int n = figs.GetSizes();
    if (fig1 < 0 || fig1 >= n || fig2 < 0 || fig2 >= n)
        return kPiecePosTol;
    return std::min(FigureParaTol(figs.GetAt(fig1)), FigureParaTol(figs.GetAt(fig2)));
}

// A way along a ring within the parameter tolerance of the figures there;
// told first against the tolerance of a figure a unit long, which none
// exceeds, so that the figures are read only for ways that short.
template <class TOL>
bool IsWithinParaTol(double way, TOL tol)
{
    return way < kPiecePosTol && way < tol();
}

// Two positions are the same place on a ring of n figures, also across the
// joint of the last figure and the first; on an open path (n 0) only where
// they are.
template <class FIGS>
bool IsSamePlace(const FIGS& figs, int fig1, double t1, int fig2, double t2, int n)
{
    const double d = std::fabs(RingPosition(fig1, t1) - RingPosition(fig2, t2));
    const auto tol = [&] { return PlaceTol(figs, fig1, fig2); };
    return IsWithinParaTol(d, tol) || (n > 0 && IsWithinParaTol(n - d, tol));
}

// Walks the piece from (fig1, t1) to (fig2, t2), forwards (dir 1) or
// backwards, and hands each cut to visit(cut, usable, last); visit returns
// true to stop. With round set, the walk goes from the start round the whole
// ring back to it. The walk passes each figure at most twice, so it ends on
// any input.
template <class FIGS, class Visit>
void WalkPiece(const FIGS& figs, int fig1, double t1, int fig2, double t2, int dir, bool round, Visit visit)
{
    const int n = figs.GetSizes();
    if (n <= 0 || fig1 < 0 || fig1 >= n || fig2 < 0 || fig2 >= n)
        return;
    const bool forward = dir == 1;
    const auto startTol = [&] { return FigureParaTol(figs.GetAt(fig1)); };
    if (forward && IsWithinParaTol(1 - t1, startTol)) {
        fig1 = Wrap(fig1 + 1, n);
        t1 = 0.0;
    }
    if (!forward && IsWithinParaTol(t1, startTol)) {
        fig1 = Wrap(fig1 - 1, n);
        t1 = 1.0;
    }
    const double open = forward ? 1.0 : 0.0;
    const double rewind = forward ? 0.0 : 1.0;
    int cur = fig1;
    double ts = t1;
    for (int step = 0; step <= 2 * n; ++step) {
        double te = open;
        bool last = false;
        tagFIGURE cut = figs.GetAt(cur);
        if (cur == fig2 && !(round && step == 0)) {
            if (IsWithinParaTol(std::fabs(ts - t2), [&] { return FigureParaTol(cut); }))
                return;
            last = forward ? ts < t2 : ts > t2;
            if (last)
                te = t2;
        }
        const int usable = CutRelationFigure(cut, ts, te);
        if (visit(cut, usable, last) || last)
            return;
        ts = rewind;
        cur = Wrap(cur + (forward ? 1 : -1), n);
    }
}

// The cuts of the ring's figures that make up a piece, as they fall on the
// figures. A piece between two positions that are the same place is empty;
// with round set it is the whole ring from that place. On an open path the
// start and the end are two places.
template <class FIGS>
void CopyPieceCuts(const FIGS& figs, CFigureArray& out, int fig1, double t1, int fig2, double t2, int dir, bool round,
                   bool path = false)
{
    if (!round && IsSamePlace(figs, fig1, t1, fig2, t2, path ? 0 : figs.GetSizes()))
        return;
    WalkPiece(figs, fig1, t1, fig2, t2, dir, round, [&out](tagFIGURE& cut, int usable, bool) {
        if (usable)
            out.Add(cut);
        return false;
    });
}

// The turn of an arc about its centre from its start to its end, the way
// its direction flag reads it: ends at one angle make a whole turn.
double ArcTurn(const tagFIGURE& arc)
{
    const double turn = 2 * std::acos(-1.0);
    double sweep = std::atan2(arc.p3.y - arc.p1.y, arc.p3.x - arc.p1.x) -
                   std::atan2(arc.p0.y - arc.p1.y, arc.p0.x - arc.p1.x);
    if (arc.nDirect) {
        while (sweep <= 0)
            sweep += turn;
    } else {
        while (sweep >= 0)
            sweep -= turn;
    }
    return sweep;
}

// A cut of an arc that its ends read as turning farther than the arc it was
// cut from, or next to nothing, was meant a sliver of it: the kernel snaps an
// end within the parameter tolerance of the other onto it, and ends at one
// angle read as a whole turn. It is the line between its ends.
void StraightenTinyArc(const tagFIGURE& whole, tagFIGURE& cut)
{
    if (cut.nType != FIGURE_ARC)
        return;
    const double turn = std::fabs(ArcTurn(cut));
    const double wholeTurn = whole.nType == FIGURE_ARC ? std::fabs(ArcTurn(whole)) : 2 * std::acos(-1.0);
    if (turn < kLineArcTurn || turn > wholeTurn + kLineArcTurn)
        cut = MakeLineFigure(cut.p0, cut.p3);
}

// The piece with its ends at the exact points of its two positions.
template <class FIGS>
void CopyPiece(const FIGS& figs, CFigureArray& out, const CDPoint& p1, int fig1, double t1, const CDPoint& p2,
               int fig2, double t2, int dir, bool round, bool path = false)
{
    const int first = out.GetSizes();
    CopyPieceCuts(figs, out, fig1, t1, fig2, t2, dir, round, path);
    const int end = out.GetSizes();
    if (end == first)
        return;
    MoveFigureEnd(out.ElementAt(first), p1, true);
    MoveFigureEnd(out.ElementAt(end - 1), p2, false);
}

// A piece from a position round to itself is read as the rest of the ring's
// next figure (forwards) or previous figure (backwards).
template <class FIGS>
tagFIGURE FirstFigure(const FIGS& figs, const CDPoint& p1, int fig1, double t1, int fig2, double t2, int dir)
{
    tagFIGURE result;
    const int n = figs.GetSizes();
    if (n <= 0 || fig1 < 0 || fig1 >= n)
        return result;
    const auto tol = [&] { return FigureParaTol(figs.GetAt(fig1)); };
    if (fig1 == fig2 && IsWithinParaTol(std::fabs(t1 - t2), tol)) {
        fig2 = Wrap(fig1 + (dir == 1 ? 1 : -1), n);
        t2 = IsWithinParaTol(std::fabs(t1), tol) ? 0.0 : 1.0;
    }
    result = figs.GetAt(fig1);
    WalkPiece(figs, fig1, t1, fig2, t2, dir, false, [&result](tagFIGURE& cut, int usable, bool) {
        result = cut;
        return usable != 0;
    });
    result.p0 = p1;
    return result;
}

double Distance(const CDPoint& a, const CDPoint& b)
{
    return Hypot(a.x - b.x, a.y - b.y);
}

// Of the figures visited in turn, the one that starts farthest from both
// crossings, the first one on ties.
struct FarthestStart {
    FarthestStart(const CDPoint& from, const CDPoint& to) : a(from), b(to) {}

    CDPoint a;
    CDPoint b;
    tagFIGURE best;
    int bestIndex = -1;
    double bestScore = -1.0;
    int count = 0;

    void Visit(const tagFIGURE& fig)
    {
        const double score = Distance(fig.p0, a) + Distance(fig.p0, b);
        if (score > bestScore) {
            bestScore = score;
            best = fig;
            bestIndex = count;
        }
        ++count;
    }
};

// The figure of the forward piece that starts farthest from both crossings,
// as the piece's copy would hold it; the straight line between them when the
// piece is empty.
template <class FIGS>
tagFIGURE MaxPieceFigure(const FIGS& figs, const CDPoint& p1, int fig1, double t1, const CDPoint& p2, int fig2,
                         double t2)
{
    FarthestStart farthest(p1, p2);
    if (!IsSamePlace(figs, fig1, t1, fig2, t2, figs.GetSizes())) {
        WalkPiece(figs, fig1, t1, fig2, t2, 1, false, [&](tagFIGURE& cut, int usable, bool) {
            if (!usable)
                return false;
            if (farthest.count == 0)
                cut.p0 = p1;
            farthest.Visit(cut);
            return false;
        });
    }
    if (farthest.count == 0)
        return MakeLineFigure(p1, p2);
    if (farthest.bestIndex == farthest.count - 1)
        farthest.best.p3 = p2;
    return farthest.best;
}

template <class FIGS>
tagFIGURE MaxRingFigure(const FIGS& figs, const CDPoint& a, const CDPoint& b)
{
    FarthestStart farthest(a, b);
    for (int i = 0; i < figs.GetSizes(); ++i)
        farthest.Visit(figs.GetAt(i));
    return farthest.count == 0 ? MakeLineFigure(a, b) : farthest.best;
}

// The figures of one ring of a set, read where they are stored.
class RingFigures {
public:
    RingFigures(const CRingArray& rings, int nRing)
        : m_Rings(rings), m_nRing(nRing), m_nCount(nRing >= 0 && nRing < rings.GetRingNumbers()
                                                       ? rings.GetRingFigureNumber(nRing)
                                                       : 0)
    {
    }
    int GetSizes() const { return m_nCount; }
    tagFIGURE GetAt(int i) const { return m_Rings.GetFigure(m_nRing, i); }

private:
    const CRingArray& m_Rings;
    int m_nRing;
    int m_nCount;
};

CRingArray& PieceWorkSet(CRingArray& a, CRingArray& b, int nSide)
{
    return nSide == 0 ? a : b;
}

} // namespace

// An arc that its moved end would turn the long way round, or next to not at
// all, is the line between its ends: moved onto a crossing, or to meet the
// next piece across a gap, the end of a short arc can fall at its start's
// angle or behind it, and every reader then takes the arc as a whole circle
// for a piece of almost nothing.
void MoveFigureEnd(tagFIGURE& cut, const CDPoint& pt, bool bStart)
{
    const bool arc = cut.nType == FIGURE_ARC;
    const double before = arc ? ArcTurn(cut) : 0.0;
    (bStart ? cut.p0 : cut.p3) = pt;
    if (!arc)
        return;
    const double moved = ArcTurn(cut);
    if (std::fabs(moved - before) > std::acos(-1.0) || std::fabs(moved) < kLineArcTurn)
        cut = MakeLineFigure(cut.p0, cut.p3);
}

// An upper bound of the figure's length: a line's own, a Bezier's control
// polygon, an ellipse's whole turn about its centre.
double FigureExtent(const tagFIGURE& fig)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        return (fig.p3 - fig.p0).GetLength();
    case FIGURE_BEZIER:
        return (fig.p1 - fig.p0).GetLength() + (fig.p2 - fig.p1).GetLength() + (fig.p3 - fig.p2).GetLength();
    case FIGURE_ARC:
    case FIGURE_ELLIPSE:
        return 2 * 3.14159265358979323846 *
               (std::max((fig.p0 - fig.p1).GetLength(), (fig.p3 - fig.p1).GetLength()) + (fig.p2 - fig.p1).GetLength());
    default:
        return 0;
    }
}

double FigureParaTol(const tagFIGURE& fig)
{
    return kPiecePosTol / std::max(1.0, FigureExtent(fig));
}

int CutRelationFigure(tagFIGURE& fig, double a, double b)
{
    const tagFIGURE whole = fig;
    int usable = GetPartFig(fig, a, b);
    UnsnapEnd(whole, a, fig.p0);
    UnsnapEnd(whole, b, fig.p3);
    StraightenTinyArc(whole, fig);
    if (usable || std::fabs(a - b) < FigureParaTol(whole))
        return usable;
    const double extent = FigureExtent(whole);
    const double span = (fig.p3 - fig.p0).GetLength();
    return span >= std::min(kMinCutSpan, kMinCutShare * extent) ? 1 : 0;
}

void CFigureArray::CopyPosPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                                 double t2)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, 1, false);
}

void CFigureArray::CopyNegPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                                 double t2)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, -1, false);
}

void CFigureArray::CopyPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                              double t2, int nDir)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, nDir == 1 ? 1 : -1, false);
}

tagFIGURE CFigureArray::GetNextFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint&, int nFig2, double t2)
{
    return FirstFigure(*this, p1, nFig1, t1, nFig2, t2, 1);
}

tagFIGURE CFigureArray::GetPrevFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint&, int nFig2, double t2)
{
    return FirstFigure(*this, p1, nFig1, t1, nFig2, t2, -1);
}

int CCalcPolyRelation::AddPartFigure(CFigureArray& out, int nSide, int nRing, CDPoint p1, int nFig1, double t1,
                                     CDPoint p2, int nFig2, double t2, int nDir)
{
    const RingFigures figs(PieceWorkSet(m_RingA, m_RingB, nSide), nRing);
    CopyPiece(figs, out, p1, nFig1, t1, p2, nFig2, t2, nDir == 1 ? 1 : -1, false);
    return 1;
}

tagFIGURE CCalcPolyRelation::GetNextMaxFigure(tagRINGINSECT& rec, int nSide)
{
    const RingFigures figs(PieceWorkSet(m_RingA, m_RingB, nSide), rec.nRing[nSide]);
    const tagRINGINSECT& next = m_Insects.ElementAt(rec.nNext[nSide]);
    // Two crossings at one point are one place of the ring only where they
    // lie at one place along it: a path run out and back through a point
    // of the other set passes it twice, with its loop between.
    if (rec.pt == next.pt && IsSamePlace(figs, rec.nFigure[nSide], rec.dPara[nSide], next.nFigure[nSide],
                                         next.dPara[nSide], figs.GetSizes()))
        return MaxRingFigure(figs, rec.pt, next.pt);
    return MaxPieceFigure(figs, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], next.pt, next.nFigure[nSide],
                          next.dPara[nSide]);
}

tagFIGURE CCalcPolyRelation::GetPrevMaxFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    CFigureArray figs;
    rings.GetRing(figs, rec.nRing[nSide]);
    tagRINGINSECT prev = m_Insects.GetAt(rec.nPrev[nSide]);
    CFigureArray piece;
    figs.CopyNegPartTo(piece, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], prev.pt, prev.nFigure[nSide],
                       prev.dPara[nSide]);
    return MaxRingFigure(piece, rec.pt, prev.pt);
}

tagFIGURE CCalcPolyRelation::GetNextFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    const RingFigures figs(rings, rec.nRing[nSide]);
    const tagRINGINSECT& next = m_Insects.ElementAt(rec.nNext[nSide]);
    return FirstFigure(figs, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], next.nFigure[nSide], next.dPara[nSide],
                       1);
}

tagFIGURE CCalcPolyRelation::GetPrevFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    const RingFigures figs(rings, rec.nRing[nSide]);
    const tagRINGINSECT& prev = m_Insects.ElementAt(rec.nPrev[nSide]);
    return FirstFigure(figs, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], prev.nFigure[nSide], prev.dPara[nSide],
                       -1);
}

double PieceLengthUpTo(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double limit)
{
    const int side = edge.nSide;
    tagRINGINSECT from = rel.m_Insects.GetAt(edge.nStart);
    tagRINGINSECT to = rel.m_Insects.GetAt(edge.nEnd);
    // No piece is shorter than the way between its ends.
    const double chord = (to.pt - from.pt).GetLength();
    if (chord > limit)
        return chord;
    CFigureArray piece;
    rel.AddPartFigure(piece, side, edge.nRing, from.pt, from.nFigure[side], from.dPara[side], to.pt,
                      to.nFigure[side], to.dPara[side], 1);
    double length = 0;
    for (int i = 0; i < piece.GetSizes() && length <= limit; ++i)
        length += GetLineLength(piece.GetAt(i));
    return length;
}

bool IsPieceNoLongerThan(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double limit)
{
    return PieceLengthUpTo(rel, edge, limit) <= limit;
}

bool IsShortPiece(CCalcPolyRelation& rel, const tagEDGEINFO& edge)
{
    return IsPieceNoLongerThan(rel, edge, ScaledTol(kShortPiece, EdgeSize(rel, edge)));
}

// How far the edge runs along its ring, in figures, and the ring's figure
// count. Along a chain the positions grow from its first record on, so only
// the edge that ends at the first record passes the ring's start.
static double EdgeSpan(CCalcPolyRelation& rel, const tagEDGEINFO& edge, int& n)
{
    const int side = edge.nSide;
    const tagRINGINSECT& from = rel.m_Insects.ElementAt(edge.nStart);
    const tagRINGINSECT& to = rel.m_Insects.ElementAt(edge.nEnd);
    n = PieceWorkSet(rel.m_RingA, rel.m_RingB, side).GetRingFigureNumber(edge.nRing);
    double span =
        RingPosition(to.nFigure[side], to.dPara[side]) - RingPosition(from.nFigure[side], from.dPara[side]);
    if (edge.nEnd == rel.m_Insects.GetRingIPFstIndex(side, edge.nRing))
        span += n;
    return span;
}

// The parameter tolerance at the edge's two crossings.
static double EdgeSpanTol(CCalcPolyRelation& rel, const tagEDGEINFO& edge)
{
    const int side = edge.nSide;
    const RingFigures figs(PieceWorkSet(rel.m_RingA, rel.m_RingB, side), edge.nRing);
    return PlaceTol(figs, rel.m_Insects.ElementAt(edge.nStart).nFigure[side],
                    rel.m_Insects.ElementAt(edge.nEnd).nFigure[side]);
}

// An edge of a path of A cut by the rings of B: the path's two ends are two
// places, and no piece of it runs round from its end to its start.
static bool IsOnOpenPath(CCalcPolyRelation& rel, const tagEDGEINFO& edge)
{
    return rel.m_nCloseStatus != 1 && edge.nSide == RELATION_SIDE_A && IsOpenRing(rel.m_RingA, edge.nRing);
}

bool IsOpenRing(const CRingArray& rings, int nRing)
{
    const int n = rings.GetRingFigureNumber(nRing);
    return n > 0 && rings.GetFigure(nRing, 0).p0 != rings.GetFigure(nRing, n - 1).p3;
}

// Positions within the parameter tolerance of each other are one place only
// where the crossings form one node: along a long figure of a closed ring the
// tolerance spans more than a node, and two crossings there are still two
// places. An open path's end and start are one place of its chain, with
// nothing between them; the piece from its start to its end is the whole
// path, open.
EdgePieceKind GetEdgePieceKind(CCalcPolyRelation& rel, const tagEDGEINFO& edge)
{
    if (edge.nStart <= 0 || edge.nEnd <= 0)
        return EDGE_PIECE_WHOLE;
    int n = 0;
    const double span = EdgeSpan(rel, edge, n);
    const auto tol = [&] { return EdgeSpanTol(rel, edge); };
    const bool oneNode =
        CrossingNode(rel, edge.nStart) == CrossingNode(rel, edge.nEnd) || rel.m_nCloseStatus != 1;
    if (IsWithinParaTol(span, tol))
        return oneNode ? EDGE_PIECE_EMPTY : EDGE_PIECE_PART;
    if (IsWithinParaTol(n - span, tol))
        return oneNode && !IsOnOpenPath(rel, edge) ? EDGE_PIECE_WHOLE : EDGE_PIECE_PART;
    if (oneNode && IsShortPiece(rel, edge))
        return EDGE_PIECE_EMPTY;
    return EDGE_PIECE_PART;
}

// The piece of an edge as its ring's figures are cut, forwards or backwards;
// with exactEnds its ends are moved onto the crossing points. A piece between
// two nodes that is shorter than the parameter tolerance is the straight line
// between them, one that falls short of the whole ring by less than that is
// the ring from its start with its end moved.
static void AppendEdgeFigures(CCalcPolyRelation& rel, const tagEDGEINFO& edge, int dir, bool exactEnds,
                              CFigureArray& out)
{
    const int side = edge.nSide;
    const RingFigures figs(PieceWorkSet(rel.m_RingA, rel.m_RingB, side), edge.nRing);
    if (edge.nStart <= 0 || edge.nEnd <= 0) {
        for (int i = 0; i < figs.GetSizes(); ++i)
            out.Add(figs.GetAt(i));
        return;
    }
    const EdgePieceKind kind = GetEdgePieceKind(rel, edge);
    if (kind == EDGE_PIECE_EMPTY)
        return;
    const bool forward = dir == 1;
    const tagRINGINSECT& from = rel.m_Insects.ElementAt(forward ? edge.nStart : edge.nEnd);
    const tagRINGINSECT& to =
        kind == EDGE_PIECE_WHOLE ? from : rel.m_Insects.ElementAt(forward ? edge.nEnd : edge.nStart);
    int n = 0;
    const double span = EdgeSpan(rel, edge, n);
    const auto tol = [&] { return EdgeSpanTol(rel, edge); };
    if (kind == EDGE_PIECE_PART && IsWithinParaTol(span, tol)) {
        out.Add(MakeLineFigure(from.pt, to.pt));
        return;
    }
    const bool path = IsOnOpenPath(rel, edge);
    const bool round = kind == EDGE_PIECE_WHOLE || (IsWithinParaTol(n - span, tol) && !path);
    if (exactEnds)
        CopyPiece(figs, out, from.pt, from.nFigure[side], from.dPara[side], to.pt, to.nFigure[side],
                  to.dPara[side], forward ? 1 : -1, round, path);
    else
        CopyPieceCuts(figs, out, from.nFigure[side], from.dPara[side], to.nFigure[side], to.dPara[side],
                      forward ? 1 : -1, round, path);
}

void GetEdgePositions(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double& from, double& to, int& n)
{
    if (edge.nStart <= 0 || edge.nEnd <= 0) {
        n = PieceWorkSet(rel.m_RingA, rel.m_RingB, edge.nSide).GetRingFigureNumber(edge.nRing);
        from = 0;
        to = n;
        return;
    }
    const tagRINGINSECT& start = rel.m_Insects.ElementAt(edge.nStart);
    from = RingPosition(start.nFigure[edge.nSide], start.dPara[edge.nSide]);
    to = from + EdgeSpan(rel, edge, n);
}

void AppendEdgePiece(CCalcPolyRelation& rel, const tagEDGEINFO& edge, int dir, CFigureArray& out)
{
    AppendEdgeFigures(rel, edge, dir, true, out);
}

void AppendEdgeCuts(CCalcPolyRelation& rel, const tagEDGEINFO& edge, CFigureArray& out)
{
    AppendEdgeFigures(rel, edge, 1, false, out);
}
