// Offsets and contour fill of text, with the time each takes:
// - a line of 12 Chinese characters of WenQuanYi Zen Hei, 120 mm long at
//   10 mm to the em, at a tenth of a millimetre: grown, shrunk, both sides
//   (the band of a stroked outline) and filled with contours;
// - the capitals A to Z of Liberation Sans at 50 mm to the em, shrunk and
//   grown by 2 mm;
// - a page of 600 Chinese characters at 10 mm to the em, grown by 1 mm,
//   shrunk by 0.3 mm and filled with contours at 0.5 mm.
// Overlaps are removed first, as when text becomes outlines. Each step runs
// as often as fits a second, and its time per run is printed.
#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/FigureOffset.h>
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
const double LATIN_EM_MM = 50.0;
// GB2312 level-1 characters start at B0A1, 94 to a row.
const int FIRST_LEAD = 0xB0;
const int FIRST_TRAIL = 0xA1;
const int PER_ROW = 94;
const int LINE_CHARACTERS = 12;
const double RUN_SECONDS = 1.0;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

std::string HanziLine(int first, int count)
{
    std::string line;
    for (int k = first; k < first + count; ++k) {
        line += static_cast<char>(FIRST_LEAD + k / PER_ROW);
        line += static_cast<char>(FIRST_TRAIL + k % PER_ROW);
    }
    return line;
}

// The lines' outlines without overlaps; false when the font is missing.
bool MakeText(CRingArray& rings, const char* face, const std::vector<std::string>& lines, double em)
{
    glyphtext::FontDC font(face);
    if (!font.IsOpen())
        return false;
    CRingArray glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!font.AddText(glyphs, lines[i].c_str(), 0, static_cast<int>(i) * 120, em))
            return false;
    }
    DelTextInsect(rings, glyphs);
    return true;
}

void Describe(const char* name, const CRingArray& rings)
{
    std::printf("%s: %d rings, %d figures\n", name, rings.GetRingNumbers(), FigureCount(rings));
}

// Runs the step until a second has passed (at least once) and prints the
// processor time of one run.
void Run(const char* name, const std::function<void(CRingArray&)>& op)
{
    CRingArray out;
    int runs = 0;
    const double cpu0 = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    do {
        out.RemoveAll();
        op(out);
        ++runs;
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < RUN_SECONDS);
    const double cpu = (ProcessSeconds() - cpu0) / runs;
    std::printf("  %-36s %9.1f ms   result: %d rings, %d figures\n", name, 1000 * cpu, out.GetRingNumbers(),
                FigureCount(out));
}

void Contours(CRingArray& out, CRingArray& rings, double step)
{
    CWordArray regions;
    GetRingResult(nullptr, out, rings, regions, step, step, 1);
}

} // namespace

int main()
{
    CRingArray line;
    CRingArray latin;
    CRingArray page;
    std::vector<std::string> pageLines;
    for (int first = 0; first < CHARACTERS; first += PER_LINE)
        pageLines.push_back(HanziLine(first, PER_LINE));
    if (!MakeText(line, "WenQuanYi Zen Hei", {HanziLine(0, LINE_CHARACTERS)}, EM_MM) ||
        !MakeText(latin, "Liberation Sans", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, LATIN_EM_MM) ||
        !MakeText(page, "WenQuanYi Zen Hei", pageLines, EM_MM)) {
        std::printf("no font\n");
        return 1;
    }
    Describe("Chinese line", line);
    Run("grown by 0.1 mm", [&line](CRingArray& out) { ChangeGraphBold(out, line, 0.2, 0, 0, 1); });
    Run("shrunk by 0.1 mm", [&line](CRingArray& out) { GetBorderData(nullptr, out, line, 0.2, 0, 1); });
    Run("both sides at 0.1 mm", [&line](CRingArray& out) { GetRingArrayOffset(out, line, 0.1); });
    Run("contour fill at 0.2 mm", [&line](CRingArray& out) { Contours(out, line, 0.2); });
    Describe("Latin capitals", latin);
    Run("shrunk by 2 mm", [&latin](CRingArray& out) { GetBorderData(nullptr, out, latin, 4.0, 0, 1); });
    Run("grown by 2 mm", [&latin](CRingArray& out) { ChangeGraphBold(out, latin, 4.0, 0, 0, 1); });
    Describe("Chinese page", page);
    Run("grown by 1 mm", [&page](CRingArray& out) { ChangeGraphBold(out, page, 2.0, 0, 0, 1); });
    Run("shrunk by 0.3 mm", [&page](CRingArray& out) { GetBorderData(nullptr, out, page, 0.6, 0, 1); });
    Run("contour fill at 0.5 mm", [&page](CRingArray& out) { Contours(out, page, 0.5); });
    return 0;
}
