// Corners of closed point paths, found by how sharply the mean directions
// towards the neighbours on either side bend.
#include <geomstore/CurveFit.h>

#include "FitGeometry.h"

#include <geomath/LineRelation.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace pathcorners {

const int CORNER_WINDOW = 24;
const int SHORT_PATH = 96;
const double MIN_CORNER_STRENGTH = 0.5;

// 0 on a straight run, growing towards 1 at a spike (about 0.71 at a right angle).
void GetCornerStrengths(const CDPoint* pts, int n, int k, std::vector<double>& strength)
{
    strength.resize(static_cast<size_t>(n));
    const CDPoint origin(0.0, 0.0);
    fitgeometry::CDirectionWindow directions(pts, n, k, true);
    for (int i = 0; i < n; ++i) {
        CDPoint ahead;
        CDPoint behind;
        directions.At(i, ahead, behind);
        CDPoint nearest;
        strength[static_cast<size_t>(i)] = GetDistPtToDefineLine(origin, ahead, behind, nearest);
    }
}

// Picks the strongest unmarked index in turn; each pick marks the run of
// strong indices about it, so that one bend gives one corner.
void PickStrongCorners(const std::vector<double>& s, CDWordArray& corners)
{
    const int n = static_cast<int>(s.size());
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / n;
    // Only indices strong enough to be taken are ordered, strongest first.
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        const double strength = s[static_cast<size_t>(i)];
        if (strength > 0.0 && strength > mean && strength >= MIN_CORNER_STRENGTH)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&s](int a, int b) { return s[static_cast<size_t>(a)] > s[static_cast<size_t>(b)]; });
    std::vector<char> marked(static_cast<size_t>(n), 0);
    for (int r : order) {
        if (marked[static_cast<size_t>(r)])
            continue;
        corners.Add(static_cast<DWORD>(r));
        marked[static_cast<size_t>(r)] = 1;
        int j = r + 1;
        while (j < n && s[static_cast<size_t>(j)] >= mean - 1e-5)
            marked[static_cast<size_t>(j++)] = 1;
        if (j >= n)
            return;
        marked[static_cast<size_t>(j)] = 1;
        j = r - 1;
        while (j >= 0 && s[static_cast<size_t>(j)] > mean - 1e-5)
            marked[static_cast<size_t>(j--)] = 1;
        if (j >= 0)
            marked[static_cast<size_t>(j)] = 1;
    }
}

double Coord(const CDPoint& p, bool bY)
{
    return bY ? p.y : p.x;
}

// The first index of the smallest (or largest) x (or y).
int FindExtreme(const CDPoint* pts, int n, bool bY, bool bLargest)
{
    int best = 0;
    for (int i = 1; i < n; ++i) {
        const double v = Coord(pts[i], bY);
        const double b = Coord(pts[best], bY);
        if (bLargest ? v > b : v < b)
            best = i;
    }
    return best;
}

void PickExtremes(const CDPoint* pts, int n, CDWordArray& corners)
{
    const bool kinds[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& kind : kinds) {
        const int i = FindExtreme(pts, n, kind[0], kind[1]);
        corners.Add(static_cast<DWORD>(fitgeometry::MiddleOfFlatRun(pts, n, i, kind[0])));
    }
}

void SortUnique(CDWordArray& corners, INT_PTR from)
{
    DWORD* data = corners.GetData();
    if (!data)
        return;
    DWORD* begin = data + from;
    DWORD* end = data + corners.GetSize();
    std::sort(begin, end);
    corners.SetSize(std::unique(begin, end) - data);
}

} // namespace pathcorners

void GetPathCorners(CArray<CDPoint, CDPoint>& path, CDWordArray& corners)
{
    using namespace pathcorners;
    const int n = static_cast<int>(path.GetSize());
    if (n == 0)
        return;
    const int k = n < SHORT_PATH ? n / 4 : CORNER_WINDOW;
    std::vector<double> strength;
    GetCornerStrengths(path.GetData(), n, k, strength);
    const INT_PTR first = corners.GetSize();
    PickStrongCorners(strength, corners);
    if (corners.GetSize() == first)
        PickExtremes(path.GetData(), n, corners);
    SortUnique(corners, first);
}
