// The greedy fitters: from each start, the longest piece that still fits.
#include <geomstore/CurveFit.h>

#include "FitGeometry.h"
#include "PieceFit.h"

#include <geomath/Distance.h>

#include <vector>

namespace piecefit {

enum class PieceShape {
    Lines,
    // Curves judged by their mean error alone.
    Curves,
    // Curves whose every point also lies within the tolerance.
    BoundedCurves,
};

// Every step between the points as a line, steps of length 0 left out.
void AppendSteps(CFigureArray& figures, CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        if ((points[i] - points[i - 1]).GetLength() > 0.0)
            figures.Add(MakeLineFigure(points[i - 1], points[i]));
}

double MeanDistance(CArray<CDPoint, CDPoint>& points, const tagFIGURE& line, std::vector<double>& work)
{
    const int n = static_cast<int>(points.GetSize());
    work.resize(static_cast<size_t>(n));
    GetDistMultiPtToDefineLine(work.data(), points, line.p0, line.p3);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += work[static_cast<size_t>(i)];
    return n > 0 ? sum / n : 0.0;
}

// Fits the piece given in its chord frame; returns whether it is accepted,
// with nFar the index to shorten it to otherwise.
bool FitLocalPiece(tagFIGURE& fig, CArray<CDPoint, CDPoint>& local, double tol, PieceShape shape, int& nFar,
                   std::vector<double>& work)
{
    const double lineError = FitLineToPoints(fig, local, nFar);
    if (shape == PieceShape::Lines)
        return lineError < tol;
    if (lineError < tol)
        return MeanDistance(local, fig, work) < tol / 2;
    double maxError = 0.0;
    const double meanError = FitCubicToPoints(fig, local, maxError, nFar);
    return meanError < tol / 2 && (shape != PieceShape::BoundedCurves || maxError < tol);
}

void FitGreedy(CFigureArray& figures, CArray<CDPoint, CDPoint>& points, double tol, PieceShape shape)
{
    if (!(tol > 0.0)) {
        AppendSteps(figures, points);
        return;
    }
    const int n = static_cast<int>(points.GetSize());
    CArray<CDPoint, CDPoint> local;
    local.SetSize(n);
    std::vector<double> work;
    work.reserve(static_cast<size_t>(n));
    int start = 0;
    int end = n - 1;
    while (start < n - 1) {
        const int count = end - start + 1;
        const fitgeometry::CChordFrame frame(points[start], points[end]);
        local.SetSize(count);
        for (int k = 0; k < count; ++k)
            local[k] = frame.In(points[start + k]);
        tagFIGURE fig;
        int nFar = 0;
        if (FitLocalPiece(fig, local, tol, shape, nFar, work)) {
            frame.Out(fig);
            if ((fig.p3 - fig.p0).GetLength() > tol)
                figures.Add(fig);
            start = end;
            end = n - 1;
        } else {
            end = nFar > 0 && nFar < count - 1 ? start + nFar : (start + end) / 2;
        }
    }
}

void FitBoundedPiecesToPoints(CFigureArray& figures, CArray<CDPoint, CDPoint>& points, double tolerance)
{
    FitGreedy(figures, points, tolerance, PieceShape::BoundedCurves);
}

} // namespace piecefit

void FitPiecesToPoints(CWnd*, CFigureArray& figures, CArray<CDPoint, CDPoint>& points, double tolerance)
{
    piecefit::FitGreedy(figures, points, tolerance, piecefit::PieceShape::Curves);
}

void FitLinesToPoints(CWnd*, CFigureArray& figures, CArray<CDPoint, CDPoint>& points, double tolerance)
{
    piecefit::FitGreedy(figures, points, tolerance, piecefit::PieceShape::Lines);
}
