// V-carve results of a ring set: the 3D engines run region by region, the
// paths appended to a record's arrays with the record's region number.
#include <itempool/GraveManager.h>

#include "GravePathAppend.h"

#include <geomstore/RingNesting.h>
#include <geomstore/VCarve.h>

#include <vector>

namespace gravemanager3d {

// A V-carve needs a pointed tool with a real flank angle.
const double VCARVE_MIN_ANGLE = 1e-3;
const double VCARVE_MAX_ANGLE = 90.0 - 1e-3;
// Layers stop once the floor left is narrower or lower than this.
const double VCARVE_MIN_LAYER_FLOOR = 0.1;

template <class POINTS> void Deepen(POINTS& points, INT_PTR first, double dz)
{
    for (INT_PTR i = first; i < points.GetSize(); ++i)
        points[i].z += dz;
}

// One flat-bottomed V-carve pass of a region with the tool and clearing
// values of a call.
struct CVCarvePass {
    CWnd* pProgressWnd;
    CArray<C3DDPoint>& points;
    CWordArray& counts;
    CArray<tagSURFACEPARA>& surfaces;
    CArray<C3DDPoint>& secondPoints;
    double dAngle;
    double dHalfWidth;
    int nStyle;
    double dSpacing;
    double dContour;
    double dMargin;
    double dCorner;
    double dLift;

    double Run(CRingArray& rings, CWordArray& list, CRingArray& floor, double dDepth) const
    {
        return ::Get3DResult(pProgressWnd, points, counts, rings, list, floor, surfaces, secondPoints, dAngle, dDepth,
                             dHalfWidth, nStyle, dSpacing, 0.0254, dContour, dMargin, dCorner, dLift);
    }

    // The floor left by the first pass is carved again, a pass depth at a
    // time, each layer's paths and preview points lowered by the depth
    // already reached, until the target depth or a floor too small to carve.
    void CarveLayers(CRingArray& firstFloor, double d, double T) const
    {
        CRingArray layer;
        layer.Add(firstFloor);
        for (double t = d; T - 0.00001 >= t;) {
            const CDRect box = layer.GetOutRect();
            if (box.Height() < VCARVE_MIN_LAYER_FLOOR || box.Width() < VCARVE_MIN_LAYER_FLOOR)
                return;
            const double step = d < T - t ? d : T - t;
            const INT_PTR firstPoint = points.GetSize();
            const INT_PTR firstSecond = secondPoints.GetSize();
            CRingArray next;
            // The caller numbers the layer paths with those of the first pass.
            CWordArray unnumbered;
            RunOnGraveRegions(layer, counts, unnumbered, 0, [&](CWordArray& list) { Run(layer, list, next, step); });
            Deepen(points, firstPoint, t);
            Deepen(secondPoints, firstSecond, t);
            t += step;
            layer.RemoveAll();
            layer.Add(next);
        }
    }
};

} // namespace gravemanager3d

int CGraveManager::IsVCarveKnife(tagGRAVEKNIFEPARA& knife)
{
    return (knife.nType == 0 || knife.nType == 1) && knife.dA >= gravemanager3d::VCARVE_MIN_ANGLE &&
                   knife.dA <= gravemanager3d::VCARVE_MAX_ANGLE
               ? 1
               : 0;
}

double CGraveManager::Get3DEdgeResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& counts,
                                      CRingArray& rings, CWordArray& regionNumbers, int n,
                                      CArray<tagSURFACEPARA>& surfaces, CArray<C3DDPoint>& secondPoints,
                                      tagGRAVEKNIFEPARA& knife, double d, double dCorner, int bSkipOuter)
{
    if (rings.GetRingNumbers() == 0 || !IsVCarveKnife(knife))
        return 0.0;
    SortGraveRingsInsideOut(rings);
    const double h = GetMinKnifeWidth(knife) / 2;
    CWordArray depths;
    std::vector<int> parents(rings.GetRingNumbers() + 1, -1);
    GetPropInOut(rings, depths, parents.data());
    double result = 0.0;
    RunOnGraveRegions(rings, counts, regionNumbers, n, [&](CWordArray& list) {
        const int skip = bSkipOuter && parents[list[0]] == -1 ? 1 : 0;
        result = ::Get3DEdgeResult(pProgressWnd, points, counts, rings, list, surfaces, secondPoints, knife.dA, d, h,
                                   dCorner, skip);
    });
    return result;
}

double CGraveManager::Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& counts, CRingArray& rings,
                                  CRingArray& bottom, CWordArray& regionNumbers, int n,
                                  CArray<tagSURFACEPARA>& surfaces, CArray<C3DDPoint>& secondPoints, int nStyle,
                                  double r, tagGRAVEKNIFEPARA& knife, double d, double dContour, double dMargin,
                                  double dCorner, int bLayers, double T, double E)
{
    if (rings.GetRingNumbers() == 0 || !IsVCarveKnife(knife))
        return 0.0;
    SortGraveRingsInsideOut(rings);
    const double C = GetMinKnifeWidth(knife);
    // Tool values: angle, half width; clearing values: style, spacing, contour, margin; corner clearance, lift.
    const gravemanager3d::CVCarvePass pass = {
        pProgressWnd, points, counts, surfaces, secondPoints, knife.dA, C / 2, nStyle, (1 - r) * C, dContour,
        dMargin,      dCorner, E};
    double result = 0.0;
    RunOnGraveRegions(rings, counts, regionNumbers, n, [&](CWordArray& list) {
        CRingArray floor;
        result = pass.Run(rings, list, floor, d);
        // A pass depth too small to be a step would carve layer after layer
        // without getting deeper.
        if (bLayers && T > d && IsGraveStepValid(d))
            pass.CarveLayers(floor, d, T);
        bottom.Add(floor);
    });
    return result;
}
