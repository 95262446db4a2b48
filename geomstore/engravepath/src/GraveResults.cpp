// Hatch paths and drill rows of chosen rings of a ring set.
#include <geomstore/GraveResults.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace graveresults {

// Copies the chosen rings into a temporary CGraveRingArray and lets it append hatch strokes or
// drill holes to the caller's arrays. The hatch functions set the direction on the ring set, while
// the drill function turns the figures and the finished holes itself. A result of 0 means that a
// step was refused before any work; 1 does not tell whether anything was appended.
void AddListedRings(CGraveRingArray& set, CRingArray& rings, CWordArray& ringIndices)
{
    CFigureArray figures;
    for (INT_PTR i = 0; i < ringIndices.GetSize(); ++i) {
        rings.GetRing(figures, ringIndices[i]);
        set.AddNewRing(figures);
    }
}

} // namespace graveresults

int Get2DResult(CDPointArray& out, CWordArray& marks, CRingArray& rings, CWordArray& ringIndices, double D,
                double dSpacing, int nStyle)
{
    if (!IsGraveStepValid(dSpacing))
        return 0;
    CGraveRingArray set;
    // Must come before the rings are added: they are turned on entry, by the angle valid at that
    // moment.
    set.SetGraveStyle(nStyle);
    graveresults::AddListedRings(set, rings, ringIndices);
    set.GetDrawLines(nullptr, out, marks, D, dSpacing, 2, 2);
    return 1;
}

int GetNew2DResult(CDPointArray& out, CWordArray& marks, CRingArray& rings, CWordArray& ringIndices, double D,
                   double dSpacing, double dAngle, int bContinue, double E)
{
    if (!IsGraveStepValid(dSpacing))
        return 0;
    CGraveRingArray set;
    set.SetGraveAngle(dAngle);
    graveresults::AddListedRings(set, rings, ringIndices);
    if (bContinue)
        set.GetContinueDrawLines(out, marks, D, dSpacing, 1, 1, E);
    else
        set.GetDrawLines(nullptr, out, marks, D, dSpacing, 2, 2);
    return 1;
}

int GetSetHoleResult(C3DDPointArray& out, CWordArray& marks, CRingArray& rings, CWordArray& ringIndices,
                     double dPitch, double dRowSpacing, double dDepth, double dAngle, int nMode)
{
    if (!IsGraveStepValid(dPitch) || !IsGraveStepValid(dRowSpacing))
        return 0;
    // Style 0 keeps the set's own angle at zero, so the figures turned below are not turned a
    // second time.
    CGraveRingArray set(0);
    const double a = dAngle * GEO_DEG_TO_RAD;
    const bool bTurn = std::fabs(dAngle) > GEO_EPS;
    CFigureArray figures;
    for (INT_PTR i = 0; i < ringIndices.GetSize(); ++i) {
        rings.GetRing(figures, ringIndices[i]);
        for (int k = 0; bTurn && k < figures.GetSizes(); ++k) {
            tagFIGURE& fig = figures.ElementAt(k);
            fig.p0 = fig.p0.GetRotate(a);
            fig.p3 = fig.p3.GetRotate(a);
            if (fig.nType != FIGURE_LINE) {
                fig.p1 = fig.p1.GetRotate(a);
                fig.p2 = fig.p2.GetRotate(a);
            }
        }
        set.AddNewRing(figures);
    }
    const INT_PTR nFrom = out.GetSize();
    set.GetHolePoints(out, marks, dPitch, dRowSpacing, dDepth, nMode);
    // GetHolePoints leaves its points in the turned position. Only the holes added here are turned
    // back, in x and y; the depth in z stays as it is.
    for (INT_PTR i = nFrom; bTurn && i < out.GetSize(); ++i) {
        const CDPoint p = CDPoint(out[i].x, out[i].y).GetRotate(-a);
        out[i].x = p.x;
        out[i].y = p.y;
    }
    return 1;
}
