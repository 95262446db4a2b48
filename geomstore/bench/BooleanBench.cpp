// Union and intersection of two overlapping sets of letter outlines, about a
// thousand figures each, with the time each operation takes.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const int kTargetFigures = 1000;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

// Lines of text, one character after another, until the set holds enough figures.
bool MakeText(CRingArray& rings, CDC& dc, int dx, int dy)
{
    const char letters[] = "ABDEGKMOPQRSWXY8&@%#";
    for (int line = 0; FigureCount(rings) < kTargetFigures; ++line) {
        const POINT pos = {dx, dy + line * 120};
        if (!GetEnglishTTFTextBorder(rings, &dc, pos, letters, sizeof letters - 1))
            return false;
    }
    return true;
}

void Run(const char* name, CRingArray& a, CRingArray& b, const std::function<int(CCalcPolyRelation&, CRingArray&)>& op)
{
    using Clock = std::chrono::steady_clock;
    const int kRuns = 3;
    double seconds = 0;
    CRingArray out;
    for (int i = 0; i < kRuns; ++i) {
        out.RemoveAll();
        const auto start = Clock::now();
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        op(relation, out);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("%-14s %9.1f ms per operation   result: %d rings, %d figures\n", name, 1000.0 * seconds / kRuns,
                out.GetRingNumbers(), FigureCount(out));
}

} // namespace

int main()
{
    CDC dc;
    CFont font;
    if (!dc.CreateCompatibleDC(nullptr) ||
        !font.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                         "WenQuanYi Zen Hei")) {
        std::printf("no font\n");
        return 1;
    }
    HFONT old = dc.SelectObject(&font);
    CRingArray a;
    CRingArray b;
    const bool made = MakeText(a, dc, 0, 0) && MakeText(b, dc, 23, 31);
    dc.SelectObject(old);
    if (!made) {
        std::printf("no outlines\n");
        return 1;
    }
    std::printf("set A: %d rings, %d figures; set B: %d rings, %d figures\n", a.GetRingNumbers(), FigureCount(a),
                b.GetRingNumbers(), FigureCount(b));
    Run("union", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetCombineRing(out); });
    Run("intersection", a, b, [](CCalcPolyRelation& r, CRingArray& out) { return r.GetIntersectRing(out); });
    return 0;
}
