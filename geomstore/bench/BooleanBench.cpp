// Union and intersection of two overlapping copies of a text of letter
// outlines, for a Latin text and Chinese texts of three sizes, with the wall
// and processor time of each operation and a digest of its result.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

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

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

struct BenchText {
    const char* name;
    // Characters, each one byte or, for a double-byte text, two.
    const char* letters;
    int charBytes;
    int charCount;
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

void Run(const char* name, CRingArray& a, CRingArray& b, const Operation& op, int runs)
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
    std::printf("  %-13s %8.1f ms wall (best %.1f), %8.1f ms cpu per operation; result %d rings, %d figures, "
                "digest %016llx\n",
                name, 1000.0 * wall / runs, 1000.0 * best, 1000.0 * cpu / runs, out.GetRingNumbers(),
                FigureCount(out), Digest(out));
}

bool RunText(CDC& dc, const BenchText& text, int runs)
{
    CRingArray a;
    CRingArray b;
    if (!MakeText(a, dc, text, 0, 0) || !MakeText(b, dc, text, 23, 31)) {
        std::printf("no outlines\n");
        return false;
    }
    std::printf("%s: set A %d rings, %d figures; set B %d rings, %d figures\n", text.name, a.GetRingNumbers(),
                FigureCount(a), b.GetRingNumbers(), FigureCount(b));
    Run("union", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetCombineRing(out); }, runs);
    Run("intersection", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetIntersectRing(out); }, runs);
    return true;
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
    const BenchText texts[] = {
        {"Latin text", "ABDEGKMOPQRSWXY8&@%#", 1, 60},
        {"Chinese text", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 15},
        {"larger Chinese text", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 40},
        {"three times larger", "标牌雕刻机激光切割广告招牌字体轮廓路径曲线", 2, 120},
    };
    bool ok = true;
    for (const BenchText& text : texts)
        ok = ok && RunText(dc, text, runs);
    dc.SelectObject(old);
    return ok ? 0 : 1;
}
