// Single-line paths of a shape: each region runs the V-carve engine in
// single-line mode with a 45-degree tool, whose centre-line segments are then
// chained, joined and smoothed.
#include <geomstore/SinglePath.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/GraveCalc3D.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/PolylineSmooth.h>
#include <geomstore/RingNesting.h>
#include <geomstore/SimpleRegion.h>
#include <geomstore/ToolReach.h>

#include <vector>

namespace {

// Centre lines that leave their region are made again once, from the region
// flattened and made simple.
const int SINGLE_LINE_ATTEMPTS = 1;
const double SINGLE_LINE_TOLERANCE = 0.01;

// The centre lines of a region, held to what they are: paths that keep
// farther than the width from the outline.
class CSingleLineGuard : public CToolPathGuard {
public:
    CSingleLineGuard(CWnd* pProgressWnd, CRingArray& out, CRingArray& region, double width)
        : CToolPathGuard("single-line paths"), m_pProgressWnd(pProgressWnd), m_Out(out),
          m_nFirst(out.GetRingNumbers()), m_dWidth(width)
    {
        m_Region.Add(region);
    }

private:
    void Make(int nAttempt) override
    {
        if (nAttempt > 0)
            Simplify();
        GetSinglePath(m_pProgressWnd, m_Out, m_Region, SINGLE_LINE_TOLERANCE, m_dWidth);
    }

    void Unmake() override
    {
        CRingArray kept;
        CFigureArray figures;
        for (int r = 0; r < m_nFirst; ++r) {
            m_Out.GetRing(figures, r);
            kept.AddNewRing(figures);
        }
        m_Out.RemoveAll();
        m_Out.Add(kept);
    }

    bool Keeps(int nAttempt, tagREACHBREACH& breach) override
    {
        CArray<C3DDPoint> points;
        CWordArray marks;
        CFigureArray figures;
        CArray<CDPoint, CDPoint> flat;
        for (int r = m_nFirst; r < m_Out.GetRingNumbers(); ++r) {
            m_Out.GetRing(figures, r);
            flat.RemoveAll();
            GetLinePointArray(flat, figures, SINGLE_LINE_TOLERANCE, 0);
            for (INT_PTR i = 0; i < flat.GetSize(); ++i)
                points.Add(C3DDPoint(flat[i].x, flat[i].y, 1.0));
            marks.Add(static_cast<WORD>(flat.GetSize()));
        }
        const tagTOOLREACH reach = {m_dWidth, 0.0};
        CToolReachCheck check(m_Region, 0, SINGLE_LINE_TOLERANCE / 10, m_dWidth, GRAVE_PATH_PRECISION);
        return check.Keeps(nAttempt, points, marks, 0, 0, reach, breach);
    }

    CDRect PieceBox() override
    {
        CDRect box = m_Region.GetOutRect();
        box.NormalizeRect();
        return box;
    }

    void Simplify()
    {
        FlattenRingSet(m_Region, SINGLE_LINE_TOLERANCE / 10, 0);
        MakeRegionSimple(m_Region, GRAVE_PATH_PRECISION);
    }

    CWnd* m_pProgressWnd;
    CRingArray& m_Out;
    CRingArray m_Region;
    int m_nFirst;
    double m_dWidth;
};

// A region no line runs in (all of it nearer the outline than the width) is
// material the single-line paths do not reach, unless it is too small to
// hold any.
void TellIfMaterial(CRingArray& region)
{
    if (!IsCarvable(region))
        return;
    CDRect box = region.GetOutRect();
    box.NormalizeRect();
    TellUnreachedPiece("single-line paths", {box, region.GetFigure(0, 0).p0});
}

} // namespace

// The region is made simple first; each region's lines are held to the fill
// of the rings given.
int GetSinglePath(CWnd* pProgressWnd, CRingArray& out, CRingArray& source, double width)
{
    const CToolPathInput input(source);
    CRingArray rings;
    rings.Add(source);
    MakeRegionSimple(rings, GRAVE_PATH_PRECISION);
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
        CSingleLineGuard guard(pProgressWnd, out, region, width);
        const int nBefore = out.GetRingNumbers();
        if (guard.Run(SINGLE_LINE_ATTEMPTS) >= 0 && out.GetRingNumbers() == nBefore)
            TellIfMaterial(region);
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
