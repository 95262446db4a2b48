// Single-line paths of a shape: each region runs the V-carve engine in
// single-line mode with a 45-degree tool, whose centre-line segments are then
// chained, joined and smoothed.
#include <geomstore/SinglePath.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/GraveCalc3D.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/PolylineSmooth.h>
#include <geomstore/RingNesting.h>

#include <vector>

int GetSinglePath(CWnd* pProgressWnd, CRingArray& out, CRingArray& rings, double width)
{
    const int n = rings.GetRingNumbers();
    if (n == 0)
        return 0;
    CWordArray depths;
    depths.SetSize(0, 8);
    std::vector<int> parents(n, -1);
    GetPropInOut(rings, depths, parents.data());
    CFigureArray figures;
    for (int i = 0; i < n; ++i) {
        if (depths[i] % 2 != 0)
            continue;
        CRingArray region;
        rings.GetRing(figures, i);
        region.AddNewRing(figures);
        for (int j = 0; j < n; ++j) {
            if (parents[j] != i)
                continue;
            rings.GetRing(figures, j);
            region.AddNewRing(figures);
        }
        GetSinglePath(pProgressWnd, out, region, 0.01, width);
    }
    CRingArray lines;
    lines.Add(out);
    out.RemoveAll();
    Get3DCurveFromLine(pProgressWnd, out, lines, 0.01);
    return 0;
}

int GetSinglePath(CWnd* pProgressWnd, CRingArray& out, CRingArray& region, double tolerance, double width)
{
    CRingArray polygons;
    CFigureArray figures;
    CArray<CDPoint, CDPoint> points;
    for (int i = 0; i < region.GetRingNumbers(); ++i) {
        region.GetRing(figures, i);
        if (figures.GetSizes() == 0)
            continue;
        const int ccw = figures.GetAdvDirection();
        if ((i == 0 && ccw == 0) || (i > 0 && ccw == 1))
            ReverseFigureArray(figures);
        points.RemoveAll();
        points.SetSize(0, 256);
        GetLinePointArray(points, figures, tolerance, 1);
        polygons.AddNewRing(points);
    }
    C3DGraveCalc engine;
    engine.SetCalcPara(pProgressWnd, 45.0, 10.0, width, 0.001);
    engine.SetSingleLine();
    engine.AddRings(polygons);
    CArray<tagSURFACEPARA> surfacePara;
    CArray<C3DDPoint> surfacePts;
    engine.Calculate(surfacePara, surfacePts);
    engine.TraceCentreLines(out);
    return 0;
}
