// Lines between the corners of a traced path, and the smoothing that keeps the
// good lines and turns runs of bad ones into curves.
#include <geomstore/TracedPathFit.h>

#include <geomstore/CurveFit.h>

#include <geomath/LineRelation.h>

#include <vector>

namespace tracedpathfit {

const double SHORT_RUN_ERROR = 10000.0;
const double UNJUDGED_ERROR = 100.0;
const int SHORT_RUN_POINTS = 3;

enum LineFlag { LINE_KEEP = 0, LINE_BAD = 1, LINE_UNJUDGED = 2 };

// Points of the run from corner a up to (not including) corner b, wrapping
// past the path's end; a == b takes the whole path.
int RunLength(int a, int b, int n)
{
    return b > a ? b - a : n - a + b;
}

void CopyRun(CArray<CDPoint, CDPoint>& path, int a, int b, CArray<CDPoint, CDPoint>& run, bool bWithEnd)
{
    const int n = static_cast<int>(path.GetSize());
    const int count = RunLength(a, b, n) + (bWithEnd ? 1 : 0);
    run.SetSize(count);
    for (int k = 0; k < count; ++k)
        run[k] = path[(a + k) % n];
}

// Inserts b after position i when it lies strictly inside the cyclic
// interval from corners[i] to corners[i + 1].
void InsertInside(CDWordArray& corners, int i, int b)
{
    const int lo = static_cast<int>(corners[i]);
    const int hi = static_cast<int>(corners[i + 1]);
    const bool bInside = lo < hi ? (lo < b && b < hi) : (lo > hi && (b > lo || b < hi));
    if (bInside)
        corners.InsertAt(i + 1, static_cast<DWORD>(b));
}

// The point whose distances to both ends of the run add up most (the first
// of equal sums).
int FarthestFromEnds(CArray<CDPoint, CDPoint>& run)
{
    const int m = static_cast<int>(run.GetSize());
    const CDPoint first = run[0];
    const CDPoint last = run[m - 1];
    int best = 0;
    double bestSum = 0.0;
    for (int k = 0; k < m; ++k) {
        const double sum = (run[k] - first).GetLength() + (run[k] - last).GetLength();
        if (sum > bestSum) {
            bestSum = sum;
            best = k;
        }
    }
    return best;
}

// Fits the run of corners[i] to corners[i + 1], splitting it until its line
// fits; false when the corner was dropped instead (a run of one point).
bool FitCornerRun(CFigureArray& lines, CArray<CDPoint, CDPoint>& path, CDWordArray& corners, int i, double tol,
                  CArray<CDPoint, CDPoint>& run)
{
    const int n = static_cast<int>(path.GetSize());
    const int a = static_cast<int>(corners[i] % n);
    int b = static_cast<int>(corners[i + 1] % n);
    CopyRun(path, a, b, run, false);
    bool bSplit = false;
    for (;;) {
        if (run.GetSize() <= 1 || (a == b && corners.GetSize() > 2)) {
            corners.RemoveAt(i);
            return false;
        }
        tagFIGURE line;
        int nFar = 0;
        if (FitLineToPoints(line, run, nFar) < tol) {
            lines.Add(line);
            if (bSplit)
                InsertInside(corners, i, b);
            return true;
        }
        const int k = FarthestFromEnds(run);
        run.SetSize(k + 1);
        b = (a + k + 1) % n;
        InsertInside(corners, i, b);
        bSplit = true;
    }
}

double MeanDistance(CArray<CDPoint, CDPoint>& path, int a, int count, const tagFIGURE& line)
{
    const int n = static_cast<int>(path.GetSize());
    double sum = 0.0;
    CDPoint nearest;
    for (int k = 0; k < count; ++k)
        sum += GetDistPtToDefineLine(path[(a + k) % n], line.p0, line.p3, nearest);
    return sum / count;
}

double LineDivisor(int strictness)
{
    if (strictness <= 0)
        return 4.0;
    return strictness == 1 ? 8.0 : 16.0;
}

void FlagLines(CFigureArray& lines, CArray<CDPoint, CDPoint>& path, CDWordArray& corners, double tol, int strictness,
               std::vector<int>& flags)
{
    const int n = static_cast<int>(path.GetSize());
    const int count = lines.GetSizes();
    const double badError = tol / LineDivisor(strictness);
    flags.assign(static_cast<size_t>(count), LINE_KEEP);
    for (int i = 0; i < count; ++i) {
        const int a = static_cast<int>(corners[i] % n);
        const int b = static_cast<int>(corners[(i + 1) % count] % n);
        const int points = RunLength(a, b, n);
        const double e = points <= SHORT_RUN_POINTS ? SHORT_RUN_ERROR : MeanDistance(path, a, points, lines.GetAt(i));
        if (e > UNJUDGED_ERROR)
            flags[static_cast<size_t>(i)] = LINE_UNJUDGED;
        else if (e > badError)
            flags[static_cast<size_t>(i)] = LINE_BAD;
    }
    // A line too short to judge goes with a flagged neighbour.
    for (int i = 0; i < count; ++i) {
        if (flags[static_cast<size_t>(i)] != LINE_UNJUDGED)
            continue;
        const int prev = flags[static_cast<size_t>((i + count - 1) % count)];
        const int next = flags[static_cast<size_t>((i + 1) % count)];
        flags[static_cast<size_t>(i)] = prev != LINE_KEEP || next != LINE_KEEP ? LINE_BAD : LINE_KEEP;
    }
}

// The walk over the flagged lines: good lines are kept, each run of bad
// ones becomes a curve through its points.
class CCurveRuns {
public:
    CCurveRuns(CFigureArray& work, CFigureArray& lines, CArray<CDPoint, CDPoint>& path, double tol)
        : m_work(work), m_lines(lines), m_path(path), m_tol(tol), m_bPending(false), m_nStart(0), m_nStartLine(0)
    {
    }

    void Bad(int line, int corner)
    {
        if (m_bPending)
            return;
        m_bPending = true;
        m_nStart = corner;
        m_nStartLine = line;
    }

    void Good(int line, int corner)
    {
        if (m_bPending)
            EndRun(line, corner);
        m_work.Add(m_lines.GetAt(line));
    }

    // A run still open after the last line reaches round to the first corner.
    void Finish(int firstCorner)
    {
        if (m_bPending)
            FitRun(firstCorner);
    }

private:
    void EndRun(int line, int corner)
    {
        const int n = static_cast<int>(m_path.GetSize());
        m_bPending = false;
        if ((n - m_nStart + corner) % n > SHORT_RUN_POINTS) {
            FitRun(corner);
            return;
        }
        // Too short for a curve: its lines stay. Left pending, a later curve
        // would cover the good lines kept meanwhile a second time.
        for (int k = m_nStartLine; k < line; ++k)
            m_work.Add(m_lines.GetAt(k));
    }

    void FitRun(int corner)
    {
        CopyRun(m_path, m_nStart, corner, m_run, true);
        GetCurve(nullptr, m_work, m_run, m_tol);
    }

    CFigureArray& m_work;
    CFigureArray& m_lines;
    CArray<CDPoint, CDPoint>& m_path;
    double m_tol;
    bool m_bPending;
    int m_nStart;
    int m_nStartLine;
    CArray<CDPoint, CDPoint> m_run;
};

} // namespace tracedpathfit

void GetImitateLineFigArray(CFigureArray& lines, CArray<CDPoint, CDPoint>& path, CDWordArray& corners,
                            double tolerance)
{
    using namespace tracedpathfit;
    lines.RemoveAll();
    if (corners.IsEmpty() || path.IsEmpty())
        return;
    corners.Add(corners[0]);
    CArray<CDPoint, CDPoint> run;
    run.SetSize(path.GetSize());
    int i = 0;
    while (i < corners.GetSize() - 1) {
        if (FitCornerRun(lines, path, corners, i, tolerance, run))
            ++i;
    }
}

void SmoothFigArray(CWnd*, CFigureArray& out, CFigureArray& lines, CArray<CDPoint, CDPoint>& path,
                    CDWordArray& corners, double tolerance, int strictness)
{
    using namespace tracedpathfit;
    const int count = lines.GetSizes();
    if (count == 0 || path.IsEmpty())
        return;
    if (corners.GetSize() > 1 && corners[corners.GetSize() - 1] == corners[0])
        corners.RemoveAt(corners.GetSize() - 1);
    if (corners.GetSize() < count)
        return;
    std::vector<int> flags;
    FlagLines(lines, path, corners, tolerance, strictness, flags);
    const int n = static_cast<int>(path.GetSize());
    CFigureArray work;
    CCurveRuns runs(work, lines, path, tolerance);
    for (int i = 0; i < count; ++i) {
        const int corner = static_cast<int>(corners[i] % n);
        if (flags[static_cast<size_t>(i)] == LINE_KEEP)
            runs.Good(i, corner);
        else
            runs.Bad(i, corner);
    }
    runs.Finish(static_cast<int>(corners[0] % n));
    ConnectCurve(out, work, 2 * tolerance);
}
