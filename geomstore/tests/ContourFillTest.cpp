#include <geomstore/ContourFill.h>

#include "OutlineFixtures.h"
#include "OutlineGeometry.h"

#include <testkit/ProgressWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace contourfilltest {

using namespace curvesamples;
using namespace outlinegeometry;

struct Fill {
    CRingArray rings;
    CWordArray regions;
};

void RunFill(Fill& fill, CRingArray& source, double first, double step, CWnd* pProgress = nullptr)
{
    GetRingResult(pProgress, fill.rings, source, fill.regions, first, step, 0);
}

bool IsAxisLine(const tagFIGURE& f)
{
    return f.nType == FIGURE_LINE && (std::fabs(f.p0.x - f.p3.x) < 1e-9 || std::fabs(f.p0.y - f.p3.y) < 1e-9);
}

// Contours of squares are axis lines, the links between them diagonal: the
// axis lines add up to the contours' perimeters, one link in and one out per
// joined contour.
void ExpectTour(const CRingArray& rings, int r, double perimeters, int links)
{
    double length = 0;
    int diagonals = 0;
    const std::vector<tagFIGURE> figs = RingFigures(rings, r);
    for (size_t i = 0; i < figs.size(); ++i) {
        EXPECT_TRUE(figs[i].p3 == figs[(i + 1) % figs.size()].p0) << i;
        if (IsAxisLine(figs[i]))
            length += (figs[i].p3 - figs[i].p0).GetLength();
        else
            ++diagonals;
    }
    EXPECT_NEAR(length, perimeters, 1e-6);
    EXPECT_EQ(diagonals, links);
}

TEST(GetRingResult, SquareContoursAreJoinedIntoOneTour)
{
    CRingArray square;
    AddBox(square, 0, 0, 10, 10);
    Fill fill;
    RunFill(fill, square, 2, 2);
    ASSERT_EQ(fill.rings.GetRingNumbers(), 1);
    ASSERT_EQ(fill.regions.GetSize(), 1);
    EXPECT_EQ(fill.regions[0], 1);
    ExpectTour(fill.rings, 0, 4 * (8 + 6 + 4 + 2), 6);
}

// A ring with a hole: the outline shrinks and the hole grows by half the
// step each pass until the band is used up. Every contour is toured once;
// the hole's contours are joined only where their nearest vertex does not
// already lead further in, so the tour falls into four paths.
TEST(GetRingResult, RingWithAHole)
{
    CRingArray framed;
    AddBox(framed, 0, 0, 40, 40);
    AddBox(framed, 15, 15, 25, 25);
    Fill fill;
    RunFill(fill, framed, 2, 2);
    ASSERT_EQ(fill.rings.GetRingNumbers(), 4);
    std::set<double> sides;
    double length = 0;
    for (int r = 0; r < fill.rings.GetRingNumbers(); ++r) {
        EXPECT_EQ(fill.regions[r], 1);
        const std::vector<tagFIGURE> figs = RingFigures(fill.rings, r);
        for (size_t i = 0; i < figs.size(); ++i) {
            EXPECT_TRUE(figs[i].p3 == figs[(i + 1) % figs.size()].p0) << i;
            if (!IsAxisLine(figs[i]))
                continue;
            length += (figs[i].p3 - figs[i].p0).GetLength();
            if (figs[i].p0.x == figs[i].p3.x)
                sides.insert(figs[i].p0.x);
        }
    }
    double perimeters = 0;
    std::set<double> want;
    for (int k = 1; k <= 7; ++k) {
        perimeters += 4 * (40 - 2 * k) + 4 * (10 + 2 * k);
        want.insert({double(k), 40.0 - k, 15.0 - k, 25.0 + k});
    }
    EXPECT_NEAR(length, perimeters, 1e-6);
    EXPECT_EQ(sides, want);
}

TEST(GetRingResult, RegionsAreNumbered)
{
    CRingArray two;
    AddBox(two, 0, 0, 10, 10);
    AddBox(two, 20, 0, 30, 10);
    Fill fill;
    RunFill(fill, two, 2, 2);
    ASSERT_EQ(fill.rings.GetRingNumbers(), 2);
    EXPECT_EQ(fill.regions[0], 1);
    EXPECT_EQ(fill.regions[1], 2);

    // Distances under 0.1 count as 0.1: the first contour 0.05 inside.
    CRingArray small;
    AddBox(small, 0, 0, 0.5, 0.5);
    Fill fine;
    RunFill(fine, small, 0, 0);
    ASSERT_EQ(fine.rings.GetRingNumbers(), 1);
    const CDRect box = BoxOf(FlattenAll(fine.rings, 4));
    EXPECT_NEAR(box.left, 0.05, 1e-9);
    EXPECT_NEAR(box.right, 0.45, 1e-9);
}

TEST(GetRingResult, CancelStopsAfterTheRegionInHand)
{
    CRingArray three;
    for (int k = 0; k < 3; ++k)
        AddBox(three, 20 * k, 0, 20 * k + 10, 10);
    testkit::ProgressWindow all;
    Fill whole;
    RunFill(whole, three, 2, 2, all.Wnd());
    EXPECT_EQ(whole.rings.GetRingNumbers(), 3);
    EXPECT_EQ(all.Percents().back(), 100);

    testkit::ProgressWindow cancel(0);
    Fill partial;
    RunFill(partial, three, 2, 2, cancel.Wnd());
    EXPECT_EQ(partial.rings.GetRingNumbers(), 1);
}

// Rings with no inside, and a ring running back over itself, end at once.
TEST(GetRingResult, DegenerateRingsEnd)
{
    CRingArray odd;
    AddBox(odd, 0, 0, 10, 0);
    odd.AddLine(CDPoint(0, 0), CDPoint(10, 10));
    AddPoly(odd, {{0, 0}, {10, 0}, {0, 0}, {10, 0}});
    Fill fill;
    RunFill(fill, odd, 0.5, 0.5);
    EXPECT_EQ(fill.regions.GetSize(), fill.rings.GetRingNumbers());
}

// The length of a path that runs back along another stretch of it (more than
// 0.2 mm away along the path) within tol, the way back of an out-and-back:
// the path sampled every 0.02 mm, the samples kept in cells tol wide.
double DoubledLength(const Poly& path, double tol)
{
    std::vector<CDPoint> pts;
    std::vector<double> along;
    double total = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const CDPoint a = path[i], b = path[(i + 1) % path.size()];
        const double len = (b - a).GetLength();
        const int n = std::max(1, static_cast<int>(len / 0.02));
        for (int k = 0; k < n; ++k) {
            pts.push_back(a + (b - a) * (static_cast<double>(k) / n));
            along.push_back(total + len * k / n);
        }
        total += len;
    }
    auto key = [tol](const CDPoint& p, int dx, int dy) {
        return (static_cast<long long>(std::floor(p.x / tol)) + dx) * 1000003LL +
               static_cast<long long>(std::floor(p.y / tol)) + dy;
    };
    std::unordered_map<long long, std::vector<size_t>> cells;
    for (size_t i = 0; i < pts.size(); ++i)
        cells[key(pts[i], 0, 0)].push_back(i);
    double doubled = 0;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const CDPoint d1 = pts[(i + 1) % n] - pts[i];
        bool back = false;
        for (int dx = -1; dx <= 1 && !back; ++dx) {
            for (int dy = -1; dy <= 1 && !back; ++dy) {
                const auto cell = cells.find(key(pts[i], dx, dy));
                if (cell == cells.end())
                    continue;
                for (size_t j : cell->second) {
                    const double apart = std::fabs(along[i] - along[j]);
                    const CDPoint d2 = pts[(j + 1) % n] - pts[j];
                    if (std::min(apart, total - apart) > 0.2 && (pts[i] - pts[j]).GetLength() <= tol &&
                        d1.x * d2.x + d1.y * d2.y < 0) {
                        back = true;
                        break;
                    }
                }
            }
        }
        if (back)
            doubled += d1.GetLength();
    }
    return doubled;
}

// The farthest that a point of the source lying at least first / 2 inside
// its outline stands from the paths, on a grid of the given spacing.
double WorstUncovered(CRingArray& source, const CRingArray& paths, double first, double grid)
{
    const PolySet outline = FlattenAll(source, 64);
    const PolySet tours = FlattenAll(paths, 64);
    const OutlineDistance toOutline(outline, 1.0);
    const OutlineDistance toPaths(tours, 1.0);
    const CDRect box = BoxOf(outline);
    double worst = 0;
    for (double y = box.top; y <= box.bottom; y += grid) {
        for (double x = box.left; x <= box.right; x += grid) {
            const CDPoint p(x, y);
            if (InSet(outline, p) && toOutline(p) >= first / 2)
                worst = std::max(worst, toPaths(p));
        }
    }
    return worst;
}

// A contour of no width would be cut along one side and back along the other.
// Its parent's pass clears it, and its region is still cleared everywhere to
// within half the step: the lens left of a serif glyph's tapering stroke,
// 2.6 mm round and 0.02 mm wide, and the last contour of a sans glyph's stem,
// 32 mm round and 0.002 mm wide, are left out. A sliver that strays from its
// parent by more than the offset (where the offset of a stem crossing a bar
// missed a strip 0.28 mm wide) stays, so that the strip is cleared.
TEST(GetRingResult, ContoursOfNoWidthAreLeftToTheirParentsPass)
{
    const struct {
        const char* glyph;
        bool bLeftOut;
    } cases[] = {
        {"notoserif_glyph_fill_sliver_lens.txt", true},
        {"notosans_glyph_fill_sliver_stem.txt", true},
        {"notosans_glyph_fill_sliver_off_offset.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyph);
        CRingArray source;
        ASSERT_TRUE(outlinefixtures::LoadRings(source, c.glyph));
        CRingArray contours;
        GetSeparateContours(nullptr, contours, source, 1.2, 1.2, 0);
        double doubled = 0;
        for (const Poly& contour : FlattenAll(contours, 64))
            doubled = std::max(doubled, DoubledLength(contour, 0.01));
        if (c.bLeftOut) {
            EXPECT_LT(doubled, 0.1);
        }
        Fill fill;
        RunFill(fill, source, 1.2, 1.2);
        EXPECT_LT(WorstUncovered(source, fill.rings, 1.2, 0.05), 0.6 + 0.05);
    }
}

TEST(GetLineSplitRingArray, VisitsEveryOutlineOnce)
{
    CArray<CDPoint, CDPoint> path;
    CRingArray none;
    GetLineSplitRingArray(nullptr, path, none, CDPoint(5, 5), 0.1);
    EXPECT_EQ(path.GetSize(), 0);

    CRingArray one;
    AddBox(one, 10, 10, 20, 20);
    GetLineSplitRingArray(nullptr, path, one, CDPoint(5, 5), 0.1);
    const std::vector<CDPoint> want = {{0, 0},   {10, 0},  {10, 10}, {20, 10},
                                       {20, 20}, {10, 20}, {10, 10}, {0, 10}};
    ASSERT_EQ(path.GetSize(), static_cast<INT_PTR>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(path[i] == want[i]) << i;

    CRingArray rings;
    AddBox(rings, 10, 10, 20, 20);
    AddBox(rings, 30, 12, 40, 22);
    AddBezierCircle(rings, 60, 30, 5);
    CArray<CDPoint, CDPoint> tour;
    GetLineSplitRingArray(nullptr, tour, rings, CDPoint(), 0.1);
    int visits[3] = {};
    const CDPoint starts[3] = {CDPoint(10, 10), CDPoint(30, 12), CDPoint(60, 25)};
    for (INT_PTR i = 0; i < tour.GetSize(); ++i)
        for (int r = 0; r < 3; ++r)
            visits[r] += (tour[i] - starts[r]).GetLength() < 0.01 ? 1 : 0;
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(visits[r], 2) << r;
    EXPECT_TRUE(tour[0] == CDPoint(0, 0));
}

} // namespace contourfilltest
