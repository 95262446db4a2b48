#pragma once
// The even-odd ray test of points and figures against a ring set, written
// once over a source of crossings: the ring set's own members hand it every
// figure, the polygon relations' index only the figures near the ray.
//
// A source provides:
//   CDRect Box()                                the set's bounding box;
//   void ForEachCrossing(double y, VISIT visit) the x of every crossing of the
//                                               line at height y with the set,
//                                               stopping when visit returns false;
//   void ForEachCrossingNear(const CDPoint& pt, double reach, VISIT visit, COUNT count)
//                                               the same along the line through pt,
//                                               where a figure that keeps farther
//                                               than reach from pt along the line
//                                               may instead give count(bRight, n):
//                                               n crossings, as many as visit would
//                                               get but for a multiple of two, all
//                                               on that side of pt;
//   SOURCE& Turned()                            the same set turned a quarter
//                                               turn about the origin.
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingArray.h>

#include <cmath>

// Room for the crossings of one figure: a Bezier cut into at most seven
// monotone pieces of at most three roots each.
const int RAY_FIGURE_CROSSINGS = 24;
// A crossing this close to a point puts the point on the ring.
const double RAY_ON_RING_TOL = 1e-5;
// The same for the three-way test, which also reports ambiguous rays.
const double RAY_AMBIGUOUS_TOL = 1e-4;

// The crossings of the line at height y with one figure; xs needs room for
// RAY_FIGURE_CROSSINGS values.
int GetFigureRayCrossings(double* xs, double y, tagFIGURE fig);

// A Bezier is asked piece by piece, cut at its turning points, each piece
// running upwards with its power form worked out once.
const int RAY_BEZIER_PIECES = 9;
struct RayBezierPiece {
    CDPoint ctrl[4];
    CDPoint poly[4];
    // Too flat in y for any crossing to count.
    bool flat;
    // Heights at which the line is sure to cross the piece once, with no
    // root to find: empty (low above high) until SetRayPieceOnce.
    double onceLow;
    double onceHigh;
};
// Turns the piece to run upwards and works out its power form.
void PrepareRayPiece(RayBezierPiece& piece);
// The crossings of the line at height y with a prepared piece; xs needs
// room for 3 values. One at the lower end counts, one at the upper end not.
int GetRayPieceCrossings(double* xs, double y, const RayBezierPiece& piece);
// Works out the heights a prepared piece is crossed once at: where it rises
// all the way, between the heights it reaches a little way in from its ends,
// more steeply than the ray test takes for level.
void SetRayPieceOnce(RayBezierPiece& piece);
// How many crossings GetRayPieceCrossings finds, found without their places
// at the heights the piece is crossed once.
int CountRayPieceCrossings(double y, const RayBezierPiece& piece);
// How many crossings GetFigureRayCrossings finds on a line figure, without
// their places.
int CountLineRayCrossings(double y, const CDPoint& p0, const CDPoint& p3);
// Cuts the Bezier into its prepared pieces; returns their number.
int GetBezierRayPieces(RayBezierPiece* pieces, CDPoint* ctrl);

// A figure so nearly horizontal that a ray along it would meet it edge-on.
bool IsAlmostHorizontalFigure(const tagFIGURE& fig);

// The figure turned a quarter turn about the origin, as the ring set's
// Rotate turns it.
tagFIGURE TurnFigureQuarter(const tagFIGURE& fig);

// 1 inside or on a ring, 0 outside.
template <class SOURCE>
int RayPointInSet(SOURCE& source, const CDPoint& pt)
{
    bool onRing = false;
    int right = 0;
    source.ForEachCrossing(pt.y, [&](double x) {
        if (std::fabs(x - pt.x) < RAY_ON_RING_TOL) {
            onRing = true;
            return false;
        }
        if (x > pt.x)
            ++right;
        return true;
    });
    if (onRing)
        return 1;
    return right % 2;
}

// 1 inside, -1 outside, 0 on a ring (a crossing closer than tol along the
// ray); ambiguous when the crossings on the two sides of the point do not
// pair up.
template <class SOURCE>
int RayPointInSet(SOURCE& source, const CDPoint& pt, int& ambiguous, double tol = RAY_AMBIGUOUS_TOL)
{
    bool onRing = false;
    int right = 0;
    int left = 0;
    source.ForEachCrossingNear(
        pt, tol,
        [&](double x) {
            if (std::fabs(x - pt.x) < tol) {
                onRing = true;
                return false;
            }
            ++(x > pt.x ? right : left);
            return true;
        },
        [&](bool bRight, int n) { (bRight ? right : left) += n; });
    ambiguous = 0;
    if (onRing)
        return 0;
    ambiguous = (right % 2) != (left % 2) ? 1 : 0;
    return right % 2 ? 1 : -1;
}

// 1 inside, -1 outside, 0 when the figure's test point lies on a ring. An
// ambiguous ray halves the figure and asks again.
template <class SOURCE>
int RayFigureInSet(SOURCE& source, const tagFIGURE& fig)
{
    if (IsAlmostHorizontalFigure(fig))
        return RayFigureInSet(source.Turned(), TurnFigureQuarter(fig));
    const CDRect box = source.Box();
    tagFIGURE piece = fig;
    // Each round halves the piece; the bound only guards against a cut that
    // never becomes degenerate.
    for (int round = 0; round < 64; ++round) {
        const CDPoint m = GetMiddlePoint(piece);
        if (!box.PtInRect(m))
            return -1;
        int ambiguous = 0;
        const int r = RayPointInSet(source, m, ambiguous);
        if (!ambiguous)
            return r;
        if (!GetPartFig(piece, 0.0, 0.5) || piece.p0 == m || piece.p3 == m)
            return r;
    }
    int ambiguous = 0;
    return RayPointInSet(source, GetMiddlePoint(piece), ambiguous);
}
