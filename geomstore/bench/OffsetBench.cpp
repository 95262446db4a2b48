// Offsets and contour fill of text, with the time each takes:
// - a line of 12 Chinese characters of WenQuanYi Zen Hei, 120 mm long at
//   10 mm to the em, at a tenth of a millimetre: grown, shrunk, both sides
//   (the band of a stroked outline) and filled with contours;
// - the capitals A to Z of Liberation Sans at 50 mm to the em, shrunk and
//   grown by 2 mm;
// - a page of 600 Chinese characters at 10 mm to the em, grown by 1 mm,
//   shrunk by 0.3 mm and filled with contours at 0.5 mm.
// Overlaps are removed first, as when text becomes outlines, and the time
// that takes is printed with a digest of its result. Each step runs
// as often as fits a second, and its time per run is printed beside the time
// GEOS's buffer takes for the same step on copies flattened to 0.005 mm, with
// a digest of its result (equal digests, equal rings).
// With "--write-wkt DIR" the flattened copies are written to DIR as
// line.wkt, latin.wkt and page.wkt (regions as polygons, "C" locale) for
// scripts/bench-reference/geos_offsets, which measures GEOS on them; with
// "--only WORD" only the sets whose name holds WORD run (for profiling).
#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/TextOverlap.h>

#include "../tests/GlyphText.h"
#include "RingDigest.h"
#include "RingWkt.h"
#include <testkit/ProcessTime.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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
const double WKT_FLAT_TOL = 0.005;

// GEOS 3.11.1 native (Debian's libgeos-dev), measured 2026-12-15 on this
// machine with scripts/bench-reference/geos_offsets.c on the rings this
// program writes: processor ms per run of the same step.
namespace geos {
const double LINE_GROW = 2.1;
const double LINE_SHRINK = 2.6;
const double LINE_BAND = 5.4;
const double LINE_CONTOURS = 16.4;
const double LATIN_SHRINK = 1.7;
const double LATIN_GROW = 1.2;
const double PAGE_GROW = 763;
const double PAGE_SHRINK = 1105;
const double PAGE_CONTOURS = 1602;
} // namespace geos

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
// Prints the time the overlap removal takes and a digest of its result.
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
    // Timed as the offsets are, over a second of runs: one run alone is mostly the first touch of its memory.
    int runs = 0;
    const double cpu0 = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    double wall = 0;
    do {
        rings.RemoveAll();
        DelTextInsect(rings, glyphs);
        ++runs;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (wall < RUN_SECONDS);
    std::printf("overlaps removed from %d rings: %.1f ms wall, %.1f ms processor; %d rings, %d figures, digest "
                "%016llx\n",
                glyphs.GetRingNumbers(), 1000 * wall / runs, 1000 * (ProcessSeconds() - cpu0) / runs,
                rings.GetRingNumbers(), FigureCount(rings), RingDigest(rings));
    std::fflush(stdout);
    return true;
}

const char* g_only = nullptr;

bool Runs(const char* name)
{
    return g_only == nullptr || std::strstr(name, g_only) != nullptr;
}

void Describe(const char* name, const CRingArray& rings)
{
    std::printf("%s: %d rings, %d figures\n", name, rings.GetRingNumbers(), FigureCount(rings));
    std::fflush(stdout);
}

// Runs the step until a second has passed (at least once) and prints the
// processor time of one run beside GEOS's and the ratio.
void Run(const char* name, double geosMs, const std::function<void(CRingArray&)>& op)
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
    std::printf("  %-28s %9.1f ms  GEOS %8.1f ms  x%5.1f   result: %d rings, %d figures, digest %016llx\n", name,
                1000 * cpu, geosMs, 1000 * cpu / geosMs, out.GetRingNumbers(), FigureCount(out), RingDigest(out));
    std::fflush(stdout);
}

void Contours(CRingArray& out, CRingArray& rings, double step)
{
    CWordArray regions;
    GetRingResult(nullptr, out, rings, regions, step, step, 1);
}

} // namespace

int main(int argc, char** argv)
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
    if (argc == 3 && std::strcmp(argv[1], "--write-wkt") == 0) {
        const std::string dir = argv[2];
        const bool bWritten = WriteWkt(dir + "/line.wkt", line, WKT_FLAT_TOL) &&
                              WriteWkt(dir + "/latin.wkt", latin, WKT_FLAT_TOL) &&
                              WriteWkt(dir + "/page.wkt", page, WKT_FLAT_TOL);
        std::printf(bWritten ? "written\n" : "not written\n");
        return bWritten ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--only") == 0)
        g_only = argv[2];
    if (Runs("Chinese line")) {
        Describe("Chinese line", line);
        Run("grown by 0.1 mm", geos::LINE_GROW, [&line](CRingArray& out) { ChangeGraphBold(out, line, 0.2, 0, 0, 1); });
        Run("shrunk by 0.1 mm", geos::LINE_SHRINK,
            [&line](CRingArray& out) { GetBorderData(nullptr, out, line, 0.2, 0, 1); });
        Run("both sides at 0.1 mm", geos::LINE_BAND, [&line](CRingArray& out) { GetRingArrayOffset(out, line, 0.1); });
        Run("contour fill at 0.2 mm", geos::LINE_CONTOURS, [&line](CRingArray& out) { Contours(out, line, 0.2); });
    }
    if (Runs("Latin capitals")) {
        Describe("Latin capitals", latin);
        Run("shrunk by 2 mm", geos::LATIN_SHRINK,
            [&latin](CRingArray& out) { GetBorderData(nullptr, out, latin, 4.0, 0, 1); });
        Run("grown by 2 mm", geos::LATIN_GROW, [&latin](CRingArray& out) { ChangeGraphBold(out, latin, 4.0, 0, 0, 1); });
    }
    if (Runs("Chinese page")) {
        Describe("Chinese page", page);
        Run("grown by 1 mm", geos::PAGE_GROW, [&page](CRingArray& out) { ChangeGraphBold(out, page, 2.0, 0, 0, 1); });
        Run("shrunk by 0.3 mm", geos::PAGE_SHRINK,
            [&page](CRingArray& out) { GetBorderData(nullptr, out, page, 0.6, 0, 1); });
        Run("contour fill at 0.5 mm", geos::PAGE_CONTOURS, [&page](CRingArray& out) { Contours(out, page, 0.5); });
    }
    return 0;
}
