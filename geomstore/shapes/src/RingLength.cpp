// Distances to a ring set and lengths along its rings.
#include <geomstore/RingArray.h>

#include <geomstore/FigureDistance.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <geomath/GeoConst.h>

// Scans the figures of every ring and returns the smallest distance, with its ring in nRing;
// without figures it returns GEO_NO_CANDIDATE and -1.
double CRingArray::GetMinGraphPtDist(const CDPoint& point, int& nRing) const
{
    // A set without figures has no nearest ring.
    double best = GEO_NO_CANDIDATE;
    nRing = -1;
    bool first = true;
    const int nRings = GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        const int nFigures = GetRingFigureNumber(i);
        for (int j = 0; j < nFigures; ++j) {
            CDPoint nearest;
            const double d = GetDistPtToFigure(point, GetFigure(i, j), nearest);
            // The flag accepts the first distance whatever best starts as; the strict comparison
            // keeps the earlier ring on ties.
            if (first || d < best) {
                best = d;
                nRing = i;
            }
            first = false;
        }
    }
    return best;
}

// Appends one running sum per figure, restarting at each ring: figure lengths 2, 3 and then a
// second ring's 4 give 2, 5, 4. GetDistToStart indexes this layout, so lengths must come in empty.
void CRingArray::SetInitLength(CArray<double, double>& lengths) const
{
    const int nRings = GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        double sum = 0.0;
        const int nFigures = GetRingFigureNumber(i);
        for (int j = 0; j < nFigures; ++j) {
            sum += GetLineLength(GetFigure(i, j));
            lengths.Add(sum);
        }
    }
}

double CRingArray::GetDistToStart(const CArray<double, double>& lengths, int nRing, int nFigure,
                                  const CDPoint& point) const
{
    // With ring start 4 and figure 2 this reads entry 5, the sum through figure 1. Figure 0 would
    // read the previous ring's total.
    const double base = nFigure == 0 ? 0.0 : lengths[static_cast<int>(m_RingStart[nRing]) + nFigure - 1];
    tagFIGURE fig = GetFigure(nRing, nFigure);
    if ((point - fig.p0).GetLength() < GEO_EPS)
        return base;
    CDPoint at = point;
    const double t = GetFigurePara(fig, at);
    // Trims the local copy in place, so only the stretch up to the point is measured.
    GetPartFig(fig, 0.0, t);
    return base + GetLineLength(fig);
}
