// What the robust overlay costs where a result is made the second way: the
// union and intersection of a string of letter outlines of about 7,000
// figures with a copy moved by a fifth of a letter, the region of the string
// with a copy moved a hair (as overlap removal takes it), and the four
// relations of a 10 m panel with small circles and squares on its sides.
// Each line gives the wall and processor time per operation and the rings
// and figures of the result, beside the usual relation's time on the same
// sets where it makes the same result.
#include "../shapes/src/SnapOverlay.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include <testkit/BenchFont.h>
#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The precision callers hand the overlay: the relation's coincidence width.
const double kPrecision = 2e-3;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

// Lines of 20 letters at 100 units to the em, scaled to 10 mm, until the
// string holds the figures asked.
bool MakeString(CRingArray& rings, CDC& dc, int nFigures)
{
    const char* letters = "标牌雕刻机激光切割广告招牌字体轮廓路径曲线";
    for (int line = 0; FigureCount(rings) < nFigures; ++line) {
        CRingArray added;
        const POINT pos = {0, line * 120};
        if (!GetTTFTextBorder(added, &dc, pos, reinterpret_cast<const unsigned char*>(letters),
                              static_cast<int>(std::strlen(letters))))
            return false;
        rings.Add(added);
    }
    rings.Stretch(CDPoint(0, 0), 0.1, 0.1);
    return true;
}

void AddCircle(CRingArray& rings, const CDPoint& c, double r)
{
    const double pi = std::acos(-1.0);
    CFigureArray figs;
    for (int k = 0; k < 4; ++k)
        figs.Add(MakeArcFigure(c + CDPoint(r * std::cos(k * pi / 2), r * std::sin(k * pi / 2)), c, c,
                               c + CDPoint(r * std::cos((k + 1) * pi / 2), r * std::sin((k + 1) * pi / 2)), 1));
    rings.AddNewRing(figs);
}

// A 10 m by 4 m panel and features of 1e-4 to 0.1 mm centred on its sides:
// circles on the long sides, turned squares on the short ones.
void MakePanel(CRingArray& panel, CRingArray& features, int nFeatures)
{
    panel.AddRectangle(CDPoint(0, 0), CDPoint(10000, 4000), 0);
    for (int i = 0; i < nFeatures; ++i) {
        const double r = std::pow(10.0, -4 + 3.0 * (i % 7) / 6);
        const double along = (i + 0.5) / nFeatures;
        if (i % 4 < 2) {
            AddCircle(features, CDPoint(10000 * along + 0.0123, i % 2 ? 4000 : 0), r);
            continue;
        }
        const CDPoint c(i % 2 ? 10000 : 0, 4000 * along + 0.0123);
        CArray<CDPoint, CDPoint> corners;
        for (int k = 0; k < 4; ++k)
            corners.Add(c + CDPoint(r * std::cos(0.5 + k * 1.5707963), r * std::sin(0.5 + k * 1.5707963)));
        features.AddPolygon(corners);
    }
}

void Run(const char* name, int nCode, const CRingArray& a, const CRingArray* b, int runs)
{
    using Clock = std::chrono::steady_clock;
    const tagSNAPINPUT sa = {&a, 0, SNAP_NONZERO, nullptr};
    const tagSNAPINPUT sb = {b, 0, SNAP_NONZERO, nullptr};
    CRingArray out;
    double wall = 0;
    double cpu = 0;
    int rings = 0;
    for (int i = 0; i < runs; ++i) {
        out.RemoveAll();
        const auto start = Clock::now();
        const double cpuStart = ProcessSeconds();
        rings = SnapOverlay(nCode, sa, b != nullptr ? &sb : nullptr, kPrecision, out);
        cpu += ProcessSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("  %-22s %8.1f ms wall, %8.1f ms cpu per operation; result %d rings, %d figures\n", name,
                1000.0 * wall / runs, 1000.0 * cpu / runs, rings, FigureCount(out));
}

// The usual relation on the same sets (code 0 union, 3 intersection).
void RunRelation(const char* name, int nCode, CRingArray& a, CRingArray& b, int runs)
{
    using Clock = std::chrono::steady_clock;
    CRingArray out;
    double wall = 0;
    for (int i = 0; i < runs; ++i) {
        out.RemoveAll();
        const auto start = Clock::now();
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        if (nCode == 0)
            relation.GetCombineRing(out);
        else
            relation.GetIntersectRing(out);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("  %-22s %8.1f ms wall per operation (the usual relation); result %d rings, %d figures\n", name,
                1000.0 * wall / runs, out.GetRingNumbers(), FigureCount(out));
}

} // namespace

// The optional argument is the number of runs of each operation (3).
int main(int argc, char** argv)
{
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 3;
    CDC dc;
    CFont font;
    if (!CreateBenchFont(dc, font))
        return 1;
    HFONT old = dc.SelectObject(&font);
    CRingArray text;
    const bool bMade = MakeString(text, dc, 7000);
    dc.SelectObject(old);
    if (!bMade) {
        std::printf("no outlines\n");
        return 1;
    }
    CRingArray moved;
    moved.Add(text);
    moved.MoveGraph(2.3, 3.1, 0);
    CRingArray nudged;
    nudged.Add(text);
    CRingArray hair;
    hair.Add(text);
    hair.MoveGraph(-9.3e-5, 4.8e-5, 0);
    nudged.Add(hair);
    std::printf("letter string: %d rings, %d figures; precision %g mm\n", text.GetRingNumbers(), FigureCount(text),
                kPrecision);
    Run("union", 0, text, &moved, runs);
    RunRelation("union", 0, text, moved, runs);
    Run("intersection", 3, text, &moved, runs);
    RunRelation("intersection", 3, text, moved, runs);
    Run("region with a near copy", SNAP_REGION, nudged, nullptr, runs);
    CRingArray panel;
    CRingArray features;
    MakePanel(panel, features, 400);
    std::printf("10 m panel: %d features of 1e-4 to 0.1 mm on its sides, %d figures\n", features.GetRingNumbers(),
                FigureCount(features));
    Run("union", 0, panel, &features, runs);
    Run("intersection", 3, panel, &features, runs);
    Run("A-B", 1, panel, &features, runs);
    Run("B-A", 2, panel, &features, runs);
    return 0;
}
