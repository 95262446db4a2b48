// V-carving of text: 91 characters of Liberation Sans and 30 characters of
// WenQuanYi Zen Hei at 50 mm to the em, cut with a 60-degree tool (30 degrees
// between axis and flank), region by region as the engraving preparation runs
// it: once carved to the full width of the strokes, once with a flat bottom at
// 1 mm. Prints the time and the number of path points of each run.
#include <geomstore/VCarve.h>

#include "../tests/GlyphText.h"
#include "../tests/RegionList.h"
#include <testkit/ProcessTime.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double EM_MM = 50.0;
const double HALF_ANGLE = 30.0;
const int LATIN_PER_LINE = 13;
const int HANZI_PER_LINE = 10;

int FigureCount(const CRingArray& rings)
{
    int n = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        n += rings.GetRingFigureNumber(r);
    return n;
}

bool AddLines(CRingArray& rings, const char* face, const std::vector<std::string>& lines)
{
    glyphtext::FontDC font(face);
    if (!font.IsOpen())
        return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!font.AddText(rings, lines[i].c_str(), 0, static_cast<int>(i) * 120, EM_MM))
            return false;
    }
    return true;
}

// The 91 printable characters from '!' to '{'.
std::vector<std::string> LatinLines()
{
    std::vector<std::string> lines;
    for (int c = '!'; c <= '{'; c += LATIN_PER_LINE) {
        std::string line;
        for (int k = c; k < c + LATIN_PER_LINE && k <= '{'; ++k)
            line += static_cast<char>(k);
        lines.push_back(line);
    }
    return lines;
}

// The first 30 characters of GB2312 level 1, from B0A1.
std::vector<std::string> HanziLines()
{
    std::vector<std::string> lines;
    for (int first = 0; first < 30; first += HANZI_PER_LINE) {
        std::string line;
        for (int k = first; k < first + HANZI_PER_LINE; ++k) {
            line += static_cast<char>(0xB0);
            line += static_cast<char>(0xA1 + k);
        }
        lines.push_back(line);
    }
    return lines;
}

struct tagVCARVEBENCHRESULT {
    INT_PTR points = 0;
    int paths = 0;
    int bottomRings = 0;
};

tagVCARVEBENCHRESULT CarveAll(CRingArray& rings, double bottom)
{
    tagVCARVEBENCHRESULT result;
    CArray<C3DDPoint> points;
    CWordArray marks;
    CArray<tagSURFACEPARA> surfacePara;
    CArray<C3DDPoint> surfacePts;
    for (const auto& region : regionlist::RegionsOf(rings)) {
        CRingArray bottomRings;
        Get3DResult(nullptr, points, marks, rings, *region, bottomRings, surfacePara, surfacePts, HALF_ANGLE, bottom,
                    0.0, 0.1);
        result.bottomRings += bottomRings.GetRingNumbers();
    }
    result.points = points.GetSize();
    result.paths = static_cast<int>(marks.GetSize());
    return result;
}

void Run(const char* name, CRingArray& rings, double bottom)
{
    using Clock = std::chrono::steady_clock;
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    const tagVCARVEBENCHRESULT r = CarveAll(rings, bottom);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("%-36s %7.0f ms wall %7.0f ms cpu   %7d points in %4d paths, %3d bottom rings\n", name, 1000 * wall,
                1000 * cpu, static_cast<int>(r.points), r.paths, r.bottomRings);
}

} // namespace

int main()
{
    CRingArray latin;
    CRingArray hanzi;
    if (!AddLines(latin, "Liberation Sans", LatinLines()) || !AddLines(hanzi, "WenQuanYi Zen Hei", HanziLines())) {
        std::printf("no font\n");
        return 1;
    }
    std::printf("Latin: 91 characters, %d rings, %d figures; Chinese: 30 characters, %d rings, %d figures\n",
                latin.GetRingNumbers(), FigureCount(latin), hanzi.GetRingNumbers(), FigureCount(hanzi));
    Run("Latin, carved to full width", latin, 100.0);
    Run("Latin, flat bottom at 1 mm", latin, 1.0);
    Run("Chinese, carved to full width", hanzi, 100.0);
    Run("Chinese, flat bottom at 1 mm", hanzi, 1.0);
    return 0;
}
