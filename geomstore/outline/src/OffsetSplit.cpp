// Cutting Bezier pieces for offsetting.
#include "OffsetSplit.h"

#include <geomstore/BezierOffset.h>
#include <geomstore/OutlineSpacing.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/SplineSplineIntersect.h>

#include <cmath>
#include <deque>

namespace offsetsplit {

// Room for the special parameters, the two ends SortAndAddEnds adds and its cap.
const int PARAM_ROOM = 16;
// A piece halved this often is shorter than any double step of the curve.
const int MAX_HALVINGS = 64;

std::vector<double> GetCutParameters(CDPoint* piece)
{
    double params[PARAM_ROOM] = {};
    const int nSpecial = GetSplineSpecPoint(params, piece);
    const int nCount = SortAndAddEnds(params, nSpecial);
    return std::vector<double>(params, params + nCount);
}

bool NeedsHalving(CDPoint* piece, double a, double b, double distance)
{
    if (distance < 0)
        return false;
    CDPoint part[4];
    GetSplitSpline(part, piece, a, b);
    const double half = distance * 0.5;
    return GetOffsetSize(part, half) <= half + GEO_EPS;
}

} // namespace offsetsplit

// The special parameters bound the pieces; a piece that cannot be offset by
// half the distance is halved until it can. A piece short enough to count as
// straight always can, so the halving ends; it is capped all the same.
std::vector<double> GetOffsetSplitParameters(CDPoint* piece, double distance)
{
    using namespace offsetsplit;
    const std::vector<double> cuts = GetCutParameters(piece);
    std::deque<double> pending(cuts.begin() + 1, cuts.end());
    std::vector<double> accepted(1, 0.0);
    double a = 0.0;
    double b = pending.front();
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
        if (std::fabs(b - pending.front()) < GEO_EPS) {
            b = pending.front();
            pending.pop_front();
        }
        accepted.push_back(b);
        if (pending.empty())
            return accepted;
        a = b;
        b = pending.front();
    }
}

void SplitBezierForOffset(CFigureArray& out, CDPoint* piece, double distance)
{
    using namespace offsetsplit;
    const std::vector<double> accepted = GetOffsetSplitParameters(piece, distance);
    for (size_t i = 1; i < accepted.size(); ++i) {
        CDPoint part[4];
        GetSplitSpline(part, piece, accepted[i - 1], accepted[i]);
        if (part[0] == part[3])
            continue;
        tagFIGURE fig;
        // A piece whose handle has vanished still bends (a font's curve
        // running into a corner): only a straight piece is a line.
        fig.nType = SplineIsLine(part) ? FIGURE_LINE : FIGURE_BEZIER;
        fig.p0 = part[0];
        fig.p1 = part[1];
        fig.p2 = part[2];
        fig.p3 = part[3];
        out.Add(fig);
    }
}
