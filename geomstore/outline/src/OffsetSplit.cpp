// Cutting Bezier pieces for offsetting.
#include "OffsetSplit.h"

#include <geomstore/BezierOffset.h>
#include <geomstore/OutlineSpacing.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/SplineSplineIntersect.h>

#include <cmath>

namespace offsetsplit {

// Room for the special parameters, the two ends SortAndAddEnds adds and its cap.
const int PARAM_ROOM = 16;
// A piece halved this often is shorter than any double step of the curve.
const int MAX_HALVINGS = 64;

bool NeedsHalving(CDPoint* piece, double a, double b, double distance)
{
    if (distance < 0)
        return false;
    CDPoint part[4];
    GetSplitSpline(part, piece, a, b);
    const double half = distance * 0.5;
    return GetOffsetSize(part, half) <= half + GEO_EPS;
}

// The special parameters bound the pieces; a piece that cannot be offset by
// half the distance is halved until it can. A piece short enough to count as
// straight always can, so the halving ends; it is capped all the same.
// Calls take(a, b) for each piece in order.
template <class TAKE>
void ForEachOffsetPiece(CDPoint* piece, double distance, TAKE take)
{
    double cuts[PARAM_ROOM] = {};
    const int nCuts = SortAndAddEnds(cuts, GetSplineSpecPoint(cuts, piece));
    int next = 1;
    double a = 0.0;
    double b = cuts[next];
    int nHalvings = 0;
    for (;;) {
        if (nHalvings < MAX_HALVINGS && NeedsHalving(piece, a, b, distance)) {
            b = (a + b) / 2;
            ++nHalvings;
            continue;
        }
        nHalvings = 0;
        // A value this close to the next cut is that cut, so the last piece
        // still ends exactly at the curve's end.
        if (std::fabs(b - cuts[next]) < GEO_EPS)
            b = cuts[next++];
        take(a, b);
        if (next == nCuts)
            return;
        a = b;
        b = cuts[next];
    }
}

} // namespace offsetsplit

void GetOffsetSplitParameters(std::vector<double>& accepted, CDPoint* piece, double distance)
{
    accepted.assign(1, 0.0);
    offsetsplit::ForEachOffsetPiece(piece, distance, [&accepted](double, double b) { accepted.push_back(b); });
}

// Every Bezier of every ring spaced or cleaned is cut here: each piece is
// written as it is found.
void SplitBezierForOffset(CFigureArray& out, CDPoint* piece, double distance)
{
    offsetsplit::ForEachOffsetPiece(piece, distance, [&out, piece](double a, double b) {
        CDPoint part[4];
        GetSplitSpline(part, piece, a, b);
        if (part[0] == part[3])
            return;
        tagFIGURE fig;
        // A piece whose handle has vanished still bends (a font's curve
        // running into a corner): only a straight piece is a line.
        fig.nType = SplineIsLine(part) ? FIGURE_LINE : FIGURE_BEZIER;
        fig.p0 = part[0];
        fig.p1 = part[1];
        fig.p2 = part[2];
        fig.p3 = part[3];
        out.Add(fig);
    });
}
