// Hatching a page of Chinese text (600 glyphs, 8 mm high) at 0.2 mm and 45
// degrees: as strokes, as zigzag paths and as continuous paths, with the wall
// and processor time of each and the length of the paths, travel included.
#include <geomstore/GlyphOutline.h>
#include <geomstore/GraveResults.h>
#include <geomstore/RingArray.h>

#include <testkit/BenchFont.h>
#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

const char kLetters[] = "标牌雕刻机激光切割广告招牌字体轮廓路径曲线数控设备刀具深度雕花图案文字排版";
const int kGlyphs = 600;
const int kPerLine = 30;
const double kEm = 8.0;
const double kSpacing = 0.2;
const double kAngle = 45.0;

// Lines of kPerLine glyphs one below the other, scaled from the font's 100
// units to the em size in mm.
bool MakePage(CRingArray& page, CDC& dc)
{
    const int letters = static_cast<int>(std::strlen(kLetters)) / 2;
    CRingArray text;
    for (int i = 0; i < kGlyphs; i += kPerLine) {
        std::string line;
        for (int k = 0; k < kPerLine; ++k)
            line.append(kLetters + ((i + k) * 7 % letters) * 2, 2);
        const POINT pos = {0, (i / kPerLine) * 125};
        if (!GetTTFTextBorder(text, &dc, pos, reinterpret_cast<const unsigned char*>(line.data()),
                              static_cast<int>(line.size())))
            return false;
    }
    text.Stretch(CDPoint(0, 0), kEm / 100, kEm / 100);
    page.Add(text);
    return true;
}

// Length cut along the paths, and idle travel from each path's end to the
// next one's start.
void PathLengths(const CDPointArray& pts, const CWordArray& marks, double& cut, double& travel)
{
    cut = travel = 0;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < marks.GetSize(); ++k) {
        if (k > 0)
            travel += (pts[at] - pts[at - 1]).GetLength();
        for (INT_PTR i = at + 1; i < at + marks[k]; ++i)
            cut += (pts[i] - pts[i - 1]).GetLength();
        at += marks[k];
    }
}

using Hatch = std::function<void(CDPointArray&, CWordArray&)>;

void Run(const char* name, const Hatch& hatch, int runs)
{
    using Clock = std::chrono::steady_clock;
    double wall = 0;
    double cpu = 0;
    CDPointArray pts;
    CWordArray marks;
    for (int i = 0; i < runs; ++i) {
        pts.RemoveAll();
        marks.RemoveAll();
        const auto start = Clock::now();
        const double cpuStart = ProcessSeconds();
        hatch(pts, marks);
        cpu += ProcessSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double cut = 0;
    double travel = 0;
    PathLengths(pts, marks, cut, travel);
    std::printf("  %-18s %8.1f ms wall, %8.1f ms cpu per run; %6d paths, %8d points; cut %9.1f mm, travel "
                "%9.1f mm, total %9.1f mm\n",
                name, 1000.0 * wall / runs, 1000.0 * cpu / runs, static_cast<int>(marks.GetSize()),
                static_cast<int>(pts.GetSize()), cut, travel, cut + travel);
}

} // namespace

// The optional argument is the number of runs of each hatch (3).
int main(int argc, char** argv)
{
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 3;
    CDC dc;
    CFont font;
    if (!CreateBenchFont(dc, font))
        return 1;
    HFONT old = dc.SelectObject(&font);
    CRingArray page;
    const bool made = MakePage(page, dc);
    dc.SelectObject(old);
    if (!made) {
        std::printf("no outlines\n");
        return 1;
    }
    CWordArray all;
    for (int r = 0; r < page.GetRingNumbers(); ++r)
        all.Add(static_cast<WORD>(r));
    std::printf("%d glyphs of %.0f mm: %d rings, %d figures; spacing %.1f mm at %.0f degrees\n", kGlyphs, kEm,
                page.GetRingNumbers(), page.m_FigureArray.GetSizes(), kSpacing, kAngle);
    Run("strokes", [&](CDPointArray& pts, CWordArray& marks) {
        CGraveRingArray set;
        set.SetGraveAngle(kAngle);
        set.Add(page);
        set.GetDrawLines(nullptr, pts, marks, 0, kSpacing, 2, 0);
    }, runs);
    Run("zigzag paths", [&](CDPointArray& pts, CWordArray& marks) {
        GetNew2DResult(pts, marks, page, all, kSpacing, kSpacing, kAngle, 0, 0);
    }, runs);
    Run("continuous paths", [&](CDPointArray& pts, CWordArray& marks) {
        GetNew2DResult(pts, marks, page, all, kSpacing, kSpacing, kAngle, 1, 2 * kSpacing);
    }, runs);
    return 0;
}
