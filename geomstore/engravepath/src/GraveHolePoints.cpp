// Drill rows of the engraving ring set: holes spaced along the inside of
// every row of the set's frame.
#include <geomstore/GraveRingArray.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

int CGraveRingArray::GetHolePoints(C3DDPointArray& out, CWordArray& marks, double dPitch, double dRowSpacing,
                                   double dDepth, int nMode)
{
    if (!IsGraveStepValid(dPitch))
        return 0;
    CDPointArray cross;
    CDWordArray rowStarts;
    if (!SweepLines(nullptr, cross, rowStarts, -DBL_MAX, dRowSpacing))
        return 0;
    SetHolePoints(out, marks, cross, rowStarts, dPitch, dDepth, nMode);
    return 1;
}

// A segment longer than the pitch gets holes from its left end, spaced by its
// length over the number of whole pitches in it; a shorter one a hole in its
// middle. In mode 1 odd rows are shifted by half the pitch.
void CGraveRingArray::SetHolePoints(C3DDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                    CDWordArray& rowStarts, double dPitch, double dDepth, int nMode)
{
    if (!IsGraveStepValid(dPitch))
        return;
    for (INT_PTR k = 0; k + 1 < rowStarts.GetSize(); ++k) {
        const double dShift = nMode == 1 && k % 2 == 1 ? dPitch * 0.5 : 0.0;
        for (INT_PTR i = rowStarts[k]; i + 1 < static_cast<INT_PTR>(rowStarts[k + 1]); i += 2) {
            const CDPoint& L = cross[i].x <= cross[i + 1].x ? cross[i] : cross[i + 1];
            const CDPoint& R = cross[i].x <= cross[i + 1].x ? cross[i + 1] : cross[i];
            double len = R.x - L.x;
            if (len < GEO_EPS)
                len = 0.0;
            const double n = std::floor(len / dPitch);
            const double step = n >= 1 ? len / n : dPitch;
            const double offset = (len - n * step) * 0.5 + dShift;
            for (double j = 0; j <= n; ++j) {
                const double x = L.x + offset + j * step;
                if (x > R.x - GEO_EPS)
                    break;
                out.Add(C3DDPoint(x, L.y, 0.0));
                out.Add(C3DDPoint(x, L.y, dDepth));
                marks.Add(2);
            }
        }
    }
}
