// Curves through runs of traced points: cut at sharp bends, then fitted
// piece by piece between corners or bulges.
#include <geomstore/TracedPathFit.h>

#include <geomstore/CurveFit.h>

#include "FitGeometry.h"

#include <geomath/Distance.h>
#include <geomath/LineRelation.h>

namespace tracedcurve {

// Fits curves through a run of traced points by cutting it into pieces. GetCurve hands a short run
// straight to GetRealCurve; it scans a longer one for sharp bends and passes on the pieces between
// them. GetRealCurve turns a nearly straight piece into one line and splits others at corners if
// closed, or at bulges if open, before fitting each part. Neighbouring pieces share their split
// point, and results are appended to the output in path order.
const int LONG_RUN = 49;
const int WIDE_RUN = 193;
const int BEND_WINDOW = 24;
const int BEND_WINDOW_DIVISOR = 16;
const double SHARP_BEND = 0.5;
const int MIN_PIECE_POINTS = 3;

void CopyPiece(CArray<CDPoint, CDPoint>& points, int from, int to, CArray<CDPoint, CDPoint>& piece)
{
    // Both ends are included, so from 3 to 5 gives 3 points.
    piece.SetSize(to - from + 1);
    for (int k = from; k <= to; ++k)
        piece[k - from] = points[k];
}

void FitPieceIfLongEnough(CFigureArray& out, CArray<CDPoint, CDPoint>& points, int from, int to, double tol,
                          CArray<CDPoint, CDPoint>& piece)
{
    if (to - from + 1 < MIN_PIECE_POINTS)
        return;
    CopyPiece(points, from, to, piece);
    GetRealCurve(nullptr, out, piece, tol);
}

// How sharply the run bends at j: the distance from the origin to the
// segment between the mean directions ahead and behind.
double BendAt(fitgeometry::CDirectionWindow& directions, int j)
{
    CDPoint ahead;
    CDPoint behind;
    directions.At(j, ahead, behind);
    CDPoint nearest;
    return GetDistPtToDefineLine(CDPoint(0.0, 0.0), ahead, behind, nearest);
}

// The split list of a closed run: its corners, framed by its two ends.
void ClosedRunSplits(CArray<CDPoint, CDPoint>& points, CDWordArray& splits)
{
    const int m = static_cast<int>(points.GetSize());
    GetPathCorners(points, splits);
    // A closed run without corners still gets the two entries 0 and m - 1, and so is fitted as one
    // piece.
    if (splits.IsEmpty() || splits[0] != 0)
        splits.InsertAt(0, static_cast<DWORD>(0));
    if (splits[splits.GetSize() - 1] != static_cast<DWORD>(m - 1))
        splits.Add(static_cast<DWORD>(m - 1));
}

// Adds the point that bulges farthest from each chord while the chord is
// shorter than twice that bulge.
void OpenRunSplits(CArray<CDPoint, CDPoint>& points, CDWordArray& splits)
{
    const int m = static_cast<int>(points.GetSize());
    splits.Add(0);
    splits.Add(static_cast<DWORD>(m - 1));
    int i = 0;
    while (i < splits.GetSize() - 1) {
        const int a = static_cast<int>(splits[i]);
        const int b = static_cast<int>(splits[i + 1]);
        double bulge = 0.0;
        const int bulgeAt = GetMaxDistMultiPtToDefineLine(bulge, points, points[a], points[b], a + 1, b);
        // After an insertion i stays put, so the shorter chord from a to the new point is tested
        // next. A chord of 10 with a bulge of 6 is split, as 10 < 12; with a bulge of 4 it is
        // kept.
        if (bulgeAt > a && (points[b] - points[a]).GetLength() < 2 * bulge)
            splits.InsertAt(i + 1, static_cast<DWORD>(bulgeAt));
        else
            ++i;
    }
}

} // namespace tracedcurve

void GetCurve(CWnd*, CFigureArray& out, CArray<CDPoint, CDPoint>& points, double tolerance)
{
    using namespace tracedcurve;
    const int m = static_cast<int>(points.GetSize());
    if (m < LONG_RUN) {
        GetRealCurve(nullptr, out, points, tolerance);
        return;
    }
    // The window grows with the run: 49 points give 3 and 192 give 12, while 193 or more use 24.
    const int k = m < WIDE_RUN ? m / BEND_WINDOW_DIVISOR : BEND_WINDOW;
    fitgeometry::CDirectionWindow directions(points.GetData(), m, k, false);
    CArray<CDPoint, CDPoint> piece;
    piece.SetSize(m);
    int start = 0;
    int j = k;
    // Stopping k points short of each end leaves room for the window on both sides of j. It also
    // means that every piece spans at least k steps.
    while (j < m - k) {
        if (BendAt(directions, j) > SHARP_BEND) {
            FitPieceIfLongEnough(out, points, start, j, tolerance, piece);
            start = j;
            // Skips the points just after the cut, where the same bend could be found again.
            j += k;
        } else {
            ++j;
        }
    }
    FitPieceIfLongEnough(out, points, start, m - 1, tolerance, piece);
}

void GetRealCurve(CWnd*, CFigureArray& out, CArray<CDPoint, CDPoint>& points, double tolerance)
{
    using namespace tracedcurve;
    const int m = static_cast<int>(points.GetSize());
    if (m < 2)
        return;
    double offChord = 0.0;
    GetMaxDistMultiPtToDefineLine(offChord, points, points[0], points[m - 1], 0, m);
    if (offChord < 1e-5) {
        out.Add(MakeLineFigure(points[0], points[m - 1]));
        return;
    }
    CDWordArray splits;
    // Only exactly equal end points count as closed.
    if (points[0] == points[m - 1])
        ClosedRunSplits(points, splits);
    else
        OpenRunSplits(points, splits);
    CArray<CDPoint, CDPoint> piece;
    piece.SetSize(m);
    for (int i = 0; i + 1 < splits.GetSize(); ++i) {
        CopyPiece(points, static_cast<int>(splits[i]), static_cast<int>(splits[i + 1]), piece);
        FitPiecesToPoints(nullptr, out, piece, tolerance);
    }
}
