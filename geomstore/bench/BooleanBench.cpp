// Union and intersection of two overlapping copies of a text of letter
// outlines, for a Latin text and Chinese texts of three sizes, with the wall
// and processor time of each operation and a digest of its result (equal
// digests, equal rings), the processor time beside the time GEOS takes for
// the same operation on copies flattened to 0.05 (a two-thousandth of the
// em, as the offset benchmark's 0.005 mm at a 10 mm em).
// On the largest text the two operations are timed again with the result
// check off, and the full check's cost (the judging of every result from
// the input sets) printed from the difference of the best times.
// Then the four operations on every pair of a few small shapes, the time
// per operation, where what each operation costs beyond its figures shows.
// With "--write-wkt DIR" the flattened copies are written to DIR as
// <text>_a.wkt and <text>_b.wkt for scripts/bench-reference/geos_booleans,
// which measures GEOS on them.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include "RingWkt.h"
#include <testkit/BenchFont.h>
#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>

namespace {

const double WKT_FLAT_TOL = 0.05;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

struct BenchText {
    const char* name;
    // The name of its files for GEOS.
    const char* file;
    // Characters, each one byte or, for a double-byte text, two.
    const char* letters;
    int charBytes;
    int charCount;
    // GEOS 3.11.1 native (Debian's libgeos-dev), processor ms per operation,
    // measured 2026-12-15 on this machine with
    // scripts/bench-reference/geos_booleans.c on the sets this program writes.
    double geosUnionMs;
    double geosIntersectionMs;
    // Whether the check's own cost is shown on this text.
    bool bShowCheck;
};

const int kCharsPerLine = 20;

// The text's characters one after another, the letters over again as often
// as needed, kCharsPerLine to a line.
bool MakeText(CRingArray& rings, CDC& dc, const BenchText& text, int dx, int dy)
{
    const int letters = static_cast<int>(std::strlen(text.letters)) / text.charBytes;
    for (int i = 0; i < text.charCount; i += kCharsPerLine) {
        const int count = std::min(kCharsPerLine, text.charCount - i);
        std::string line;
        for (int k = 0; k < count; ++k)
            line.append(text.letters + ((i + k) % letters) * text.charBytes, text.charBytes);
        const POINT pos = {dx, dy + (i / kCharsPerLine) * 120};
        const int made = text.charBytes == 2
                             ? GetTTFTextBorder(rings, &dc, pos, reinterpret_cast<const unsigned char*>(line.data()),
                                                static_cast<int>(line.size()))
                             : GetEnglishTTFTextBorder(rings, &dc, pos, line.data(), static_cast<int>(line.size()));
        if (!made)
            return false;
    }
    return true;
}

// FNV-1a over the bytes of every figure of the result, ring by ring: equal
// digests mean equal results, figure for figure and ring for ring.
unsigned long long Digest(const CRingArray& rings)
{
    unsigned long long hash = 14695981039346656037ull;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            const CDPoint points[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            unsigned char bytes[sizeof points + sizeof fig.nType];
            std::memcpy(bytes, points, sizeof points);
            std::memcpy(bytes + sizeof points, &fig.nType, sizeof fig.nType);
            for (unsigned char byte : bytes)
                hash = (hash ^ byte) * 1099511628211ull;
        }
    }
    return hash;
}

using Operation = std::function<int(CCalcPolyRelation&, CRingArray&)>;

// Returns the best wall time of an operation, in ms: the processor time
// under Wine is counted in steps of 10 ms.
double Run(const char* name, CRingArray& a, CRingArray& b, const Operation& op, int runs, double geosMs,
           bool bCheck = true)
{
    using Clock = std::chrono::steady_clock;
    double wall = 0;
    double best = 0;
    double cpu = 0;
    CRingArray out;
    for (int i = 0; i < runs; ++i) {
        out.RemoveAll();
        const auto start = Clock::now();
        const double cpuStart = ProcessSeconds();
        CCalcPolyRelation relation;
        relation.SetResultCheck(bCheck ? 1 : 0);
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        op(relation, out);
        cpu += ProcessSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wall += seconds;
        best = i == 0 || seconds < best ? seconds : best;
    }
    std::printf("  %-17s %8.1f ms wall (best %.1f), %8.1f ms cpu per operation  GEOS %6.1f ms  x%5.1f; result %d "
                "rings, %d figures, digest %016llx\n",
                name, 1000.0 * wall / runs, 1000.0 * best, 1000.0 * cpu / runs, geosMs, 1000.0 * cpu / runs / geosMs,
                out.GetRingNumbers(), FigureCount(out), Digest(out));
    return 1000.0 * best;
}

bool MakeSets(CDC& dc, const BenchText& text, CRingArray& a, CRingArray& b)
{
    if (MakeText(a, dc, text, 0, 0) && MakeText(b, dc, text, 23, 31))
        return true;
    std::printf("no outlines\n");
    return false;
}

bool RunText(CDC& dc, const BenchText& text, int runs)
{
    CRingArray a;
    CRingArray b;
    if (!MakeSets(dc, text, a, b))
        return false;
    std::printf("%s: set A %d rings, %d figures; set B %d rings, %d figures\n", text.name, a.GetRingNumbers(),
                FigureCount(a), b.GetRingNumbers(), FigureCount(b));
    const Operation unite = [](CCalcPolyRelation& r, CRingArray& out) { return r.GetCombineRing(out); };
    const Operation meet = [](CCalcPolyRelation& r, CRingArray& out) { return r.GetIntersectRing(out); };
    const double united = Run("union", a, b, unite, runs, text.geosUnionMs);
    const double met = Run("intersection", a, b, meet, runs, text.geosIntersectionMs);
    if (!text.bShowCheck)
        return true;
    const double unitedBare = Run("union, no check", a, b, unite, runs, text.geosUnionMs, false);
    const double metBare = Run("inters., no check", a, b, meet, runs, text.geosIntersectionMs, false);
    std::printf("  the full check of the result: union %.1f ms (%.0f %%), intersection %.1f ms (%.0f %%), best times\n",
                united - unitedBare, 100.0 * (united - unitedBare) / unitedBare, met - metBare,
                100.0 * (met - metBare) / metBare);
    return true;
}

// Small shapes as a sign's panels, plates and badges are drawn: a square,
// a circle of four arcs, a rounded rectangle, a star, a Bezier blob, a
// square with a square hole and a 22-gon, of 4 to 22 figures each.
const int kSmallShapes = 7;

void AddSmallShape(CRingArray& rings, int nKind, const CDPoint& at)
{
    const double pi = std::acos(-1.0);
    CArray<CDPoint, CDPoint> pts;
    switch (nKind) {
    case 0:
        rings.AddRectangle(at + CDPoint(-10, -10), at + CDPoint(10, 10), 0);
        return;
    case 1: {
        CFigureArray figs;
        for (int k = 0; k < 4; ++k)
            figs.Add(MakeArcFigure(at + CDPoint(11 * std::cos(k * pi / 2), 11 * std::sin(k * pi / 2)), at, at,
                                   at + CDPoint(11 * std::cos((k + 1) * pi / 2), 11 * std::sin((k + 1) * pi / 2)), 1));
        rings.AddNewRing(figs);
        return;
    }
    case 2:
        rings.AddRdRect(at + CDPoint(-13, -8), at + CDPoint(13, 8), 3, 3, 1);
        return;
    case 3:
        for (int k = 0; k < 10; ++k)
            pts.Add(at + CDPoint((k % 2 ? 5 : 12) * std::cos(k * pi / 5), (k % 2 ? 5 : 12) * std::sin(k * pi / 5)));
        break;
    case 4: {
        for (int k = 0; k < 8; ++k) {
            const double a = k * pi / 4;
            const double r = k % 2 ? 9 : 12;
            const CDPoint p = at + CDPoint(r * std::cos(a), r * std::sin(a));
            const CDPoint t(-std::sin(a) * 3, std::cos(a) * 3);
            if (k > 0)
                pts.Add(p - t);
            pts.Add(p);
            pts.Add(p + t);
        }
        pts.Add(at + CDPoint(12, 0) - CDPoint(0, 3));
        pts.Add(at + CDPoint(12, 0));
        rings.AddBezier(pts);
        return;
    }
    case 5:
        rings.AddRectangle(at + CDPoint(-10, -10), at + CDPoint(10, 10), 0);
        rings.AddRectangle(at + CDPoint(-4, -4), at + CDPoint(4, 4), 0);
        return;
    default:
        for (int k = 0; k < 22; ++k)
            pts.Add(at + CDPoint(11 * std::cos(k * pi / 11 + 0.1), 11 * std::sin(k * pi / 11 + 0.1)));
        break;
    }
    rings.AddPolygon(pts);
}

// Every pair of the small shapes, the second moved so that they overlap, in
// the four operations; the time is per operation, over all pairs, taken
// runs times.
void RunSmallShapes(int runs)
{
    using Clock = std::chrono::steady_clock;
    static const char* const names[] = {"union", "intersection", "A-B", "B-A"};
    const int repeats = 20 * runs;
    std::printf("small shapes: %d pairs of 4 to 22 figures\n", kSmallShapes * kSmallShapes);
    for (int op = 0; op < 4; ++op) {
        unsigned long long digest = 14695981039346656037ull;
        double best = 0;
        for (int run = 0; run < repeats; ++run) {
            const auto start = Clock::now();
            for (int i = 0; i < kSmallShapes; ++i) {
                for (int j = 0; j < kSmallShapes; ++j) {
                    CRingArray a;
                    CRingArray b;
                    AddSmallShape(a, i, CDPoint(0, 0));
                    AddSmallShape(b, j, CDPoint(7.3, 4.1));
                    CCalcPolyRelation relation;
                    relation.SetInitPolygon(a, b);
                    relation.PrepareData();
                    CRingArray out;
                    if (op == 0)
                        relation.GetCombineRing(out);
                    else if (op == 1)
                        relation.GetIntersectRing(out);
                    else if (op == 2)
                        relation.GetDiffRingAB(out);
                    else
                        relation.GetDiffRingBA(out);
                    if (run == 0)
                        digest = digest * 1099511628211ull ^ Digest(out);
                }
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            best = run == 0 || seconds < best ? seconds : best;
        }
        std::printf("  %-13s %8.1f us per operation (best of %d), digest %016llx\n", names[op],
                    1e6 * best / (kSmallShapes * kSmallShapes), repeats, digest);
    }
}

bool WriteText(CDC& dc, const BenchText& text, const std::string& dir)
{
    CRingArray a;
    CRingArray b;
    return MakeSets(dc, text, a, b) && WriteWkt(dir + "/" + text.file + "_a.wkt", a, WKT_FLAT_TOL) &&
           WriteWkt(dir + "/" + text.file + "_b.wkt", b, WKT_FLAT_TOL);
}

} // namespace

// The optional argument is the number of runs of each operation (3), or
// "--write-wkt DIR".
int main(int argc, char** argv)
{
    const bool bWriteWkt = argc == 3 && std::strcmp(argv[1], "--write-wkt") == 0;
    const int runs = !bWriteWkt && argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 3;
    CDC dc;
    CFont font;
    if (!CreateBenchFont(dc, font))
        return 1;
    HFONT old = dc.SelectObject(&font);
    const BenchText texts[] = {
        {"Latin text", "latin", "ABDEGKMOPQRSWXY8&@%#", 1, 60, 13.4, 11.2, false},
        {"Chinese text", "chinese", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 15, 6.7, 6.4, false},
        {"larger Chinese text", "larger", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 40, 20.1, 18.3, false},
        {"three times larger", "largest", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 120, 67.9, 56.4, true},
    };
    bool ok = true;
    for (const BenchText& text : texts)
        ok = ok && (bWriteWkt ? WriteText(dc, text, argv[2]) : RunText(dc, text, runs));
    if (ok && !bWriteWkt)
        RunSmallShapes(runs);
    if (bWriteWkt)
        std::printf(ok ? "written\n" : "not written\n");
    dc.SelectObject(old);
    return ok ? 0 : 1;
}
