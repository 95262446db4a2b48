// Offsets and contour fill of a page of Chinese text: the outlines of 600
// characters of WenQuanYi Zen Hei at 10 mm to the em, overlaps removed as
// when text becomes outlines, grown by 1 mm, shrunk by 0.3 mm and filled
// with contours at 0.5 mm, with the time each takes.
#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/TextOverlap.h>

#include "../tests/GlyphText.h"
#include <testkit/ProcessTime.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const int CHARACTERS = 600;
const int PER_LINE = 30;
const double EM_MM = 10.0;
// GB2312 level-1 characters start at B0A1, 94 to a row.
const int FIRST_LEAD = 0xB0;
const int FIRST_TRAIL = 0xA1;
const int PER_ROW = 94;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

std::string PageLine(int first, int count)
{
    std::string line;
    for (int k = first; k < first + count; ++k) {
        line += static_cast<char>(FIRST_LEAD + k / PER_ROW);
        line += static_cast<char>(FIRST_TRAIL + k % PER_ROW);
    }
    return line;
}

bool MakePage(CRingArray& rings)
{
    glyphtext::ZenHeiDC font;
    if (!font.IsOpen())
        return false;
    CRingArray glyphs;
    for (int first = 0; first < CHARACTERS; first += PER_LINE) {
        const int line = first / PER_LINE;
        if (!font.AddText(glyphs, PageLine(first, PER_LINE).c_str(), 0, line * 120, EM_MM))
            return false;
    }
    DelTextInsect(rings, glyphs);
    return true;
}

void Run(const char* name, const std::function<void(CRingArray&)>& op)
{
    using Clock = std::chrono::steady_clock;
    CRingArray out;
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    op(out);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("%-34s %9.0f ms wall %9.0f ms cpu   result: %d rings, %d figures\n", name, 1000 * wall, 1000 * cpu,
                out.GetRingNumbers(), FigureCount(out));
}

} // namespace

int main()
{
    CRingArray page;
    if (!MakePage(page)) {
        std::printf("no font\n");
        return 1;
    }
    std::printf("page: %d characters, %d rings, %d figures\n", CHARACTERS, page.GetRingNumbers(), FigureCount(page));
    Run("grown by 1 mm (round corners)", [&page](CRingArray& out) { ChangeGraphBold(out, page, 2.0, 0, 0, 1); });
    Run("shrunk by 0.3 mm (round corners)", [&page](CRingArray& out) { GetBorderData(nullptr, out, page, 0.6, 0, 1); });
    Run("contour fill at 0.5 mm", [&page](CRingArray& out) {
        CWordArray regions;
        GetRingResult(nullptr, out, page, regions, 0.5, 0.5, 1);
    });
    return 0;
}
