// Union and intersection of two overlapping copies of a text of letter
// outlines, for a Latin text and Chinese texts of three sizes, with the wall
// and processor time of each operation and a digest of its result (equal
// digests, equal rings), the processor time beside the time GEOS takes for
// the same operation on copies flattened to 0.05 (a two-thousandth of the
// em, as the offset benchmark's 0.005 mm at a 10 mm em).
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

void Run(const char* name, CRingArray& a, CRingArray& b, const Operation& op, int runs, double geosMs)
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
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        op(relation, out);
        cpu += ProcessSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wall += seconds;
        best = i == 0 || seconds < best ? seconds : best;
    }
    std::printf("  %-13s %8.1f ms wall (best %.1f), %8.1f ms cpu per operation  GEOS %6.1f ms  x%5.1f; result %d "
                "rings, %d figures, digest %016llx\n",
                name, 1000.0 * wall / runs, 1000.0 * best, 1000.0 * cpu / runs, geosMs, 1000.0 * cpu / runs / geosMs,
                out.GetRingNumbers(), FigureCount(out), Digest(out));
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
    Run("union", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetCombineRing(out); }, runs,
        text.geosUnionMs);
    Run("intersection", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetIntersectRing(out); }, runs,
        text.geosIntersectionMs);
    return true;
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
        {"Latin text", "latin", "ABDEGKMOPQRSWXY8&@%#", 1, 60, 13.4, 11.2},
        {"Chinese text", "chinese", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 15, 6.7, 6.4},
        {"larger Chinese text", "larger", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 40, 20.1, 18.3},
        {"three times larger", "largest", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 120, 67.9, 56.4},
    };
    bool ok = true;
    for (const BenchText& text : texts)
        ok = ok && (bWriteWkt ? WriteText(dc, text, argv[2]) : RunText(dc, text, runs));
    if (bWriteWkt)
        std::printf(ok ? "written\n" : "not written\n");
    dc.SelectObject(old);
    return ok ? 0 : 1;
}
