// V-carving of text: 91 characters of Liberation Sans and 30 characters of
// WenQuanYi Zen Hei at 50 mm to the em, cut with a 60-degree tool (30 degrees
// between axis and flank), region by region as the engraving preparation runs
// it: once carved to the full width of the strokes, once with a flat bottom at
// 1 mm. Prints the time, the number of path points and a digest of the
// paths and the floor rings (every coordinate's bits, every path's length,
// every floor figure's record) of each run; then what
// the check of the paths against the tool's reach takes of the full-width
// runs, and what making the text's regions simple takes.
#include <geomstore/SimpleRegion.h>
#include <geomstore/ToolReach.h>
#include <geomstore/VCarve.h>

#include <geomstore/LinePointArray.h>

#include "../tests/GlyphText.h"
#include "../tests/RegionList.h"
#include <testkit/ProcessTime.h>

#include <chrono>
#include <cstdint>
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
    uint64_t digest = 0;
};

// FNV-1a over the bytes of the values.
uint64_t Digest(uint64_t h, const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

const uint64_t DIGEST_START = 14695981039346656037ull;

uint64_t RingDigest(uint64_t h, CRingArray& rings)
{
    CFigureArray figures;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        for (int i = 0; i < figures.GetSizes(); ++i) {
            const tagFIGURE fig = figures[i];
            h = Digest(h, &fig, sizeof fig);
        }
    }
    return h;
}

uint64_t PathDigest(uint64_t h, const CArray<C3DDPoint>& points, const CWordArray& marks)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const double xyz[3] = {points[i].x, points[i].y, points[i].z};
        h = Digest(h, xyz, sizeof xyz);
    }
    for (INT_PTR i = 0; i < marks.GetSize(); ++i) {
        const WORD n = marks[i];
        h = Digest(h, &n, sizeof n);
    }
    return h;
}

tagVCARVEBENCHRESULT CarveAll(CRingArray& rings, double bottom)
{
    tagVCARVEBENCHRESULT result;
    CArray<C3DDPoint> points;
    CWordArray marks;
    CArray<tagSURFACEPARA> surfacePara;
    CArray<C3DDPoint> surfacePts;
    uint64_t floorDigest = DIGEST_START;
    for (const auto& region : regionlist::RegionsOf(rings)) {
        CRingArray bottomRings;
        Get3DResult(nullptr, points, marks, rings, *region, bottomRings, surfacePara, surfacePts, HALF_ANGLE, bottom,
                    0.0, 0.1);
        result.bottomRings += bottomRings.GetRingNumbers();
        floorDigest = RingDigest(floorDigest, bottomRings);
    }
    result.points = points.GetSize();
    result.paths = static_cast<int>(marks.GetSize());
    result.digest = PathDigest(floorDigest, points, marks);
    return result;
}

// The paths of every region held to the tool's reach again, as the driver
// holds them, against the rings flattened as the driver flattens them.
void RunCheck(const char* name, CRingArray& rings)
{
    using Clock = std::chrono::steady_clock;
    std::vector<CArray<C3DDPoint>*> points;
    std::vector<CWordArray*> marks;
    std::vector<CRingArray*> regions;
    for (const auto& region : regionlist::RegionsOf(rings)) {
        points.push_back(new CArray<C3DDPoint>);
        marks.push_back(new CWordArray);
        regions.push_back(new CRingArray);
        CRingArray bottomRings;
        CArray<tagSURFACEPARA> surfacePara;
        CArray<C3DDPoint> surfacePts;
        Get3DResult(nullptr, *points.back(), *marks.back(), rings, *region, bottomRings, surfacePara, surfacePts,
                    HALF_ANGLE, 100.0, 0.0, 0.1);
        CFigureArray figures;
        CArray<CDPoint, CDPoint> flat;
        for (INT_PTR i = 0; i < region->GetSize(); ++i) {
            rings.GetRing(figures, (*region)[i]);
            flat.RemoveAll();
            GetLinePointArray(flat, figures, 0.01, 1);
            regions.back()->AddNewRing(flat);
        }
    }
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    const tagTOOLREACH reach = {0.0, 0.57735};
    int kept = 0;
    for (size_t r = 0; r < regions.size(); ++r) {
        CToolReachCheck check(*regions[r], 0, 1e-5, 1.0, GRAVE_PATH_PRECISION);
        tagREACHBREACH breach;
        kept += check.Keeps(0, *points[r], *marks[r], 0, 0, reach, breach) ? 1 : 0;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("%-36s %7.0f ms wall %7.0f ms cpu   %4d of %4d regions keep the reach\n", name, 1000 * wall,
                1000 * cpu, kept, static_cast<int>(regions.size()));
    for (size_t r = 0; r < regions.size(); ++r) {
        delete points[r];
        delete marks[r];
        delete regions[r];
    }
}

void RunSimple(const char* name, CRingArray& rings)
{
    using Clock = std::chrono::steady_clock;
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    CRingArray work;
    work.Add(rings);
    const int resolved = MakeRegionSimple(work, GRAVE_PATH_PRECISION);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("%-36s %7.1f ms wall %7.1f ms cpu   %4d rings resolved\n", name, 1000 * wall, 1000 * cpu, resolved);
}

void Run(const char* name, CRingArray& rings, double bottom)
{
    using Clock = std::chrono::steady_clock;
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    const tagVCARVEBENCHRESULT r = CarveAll(rings, bottom);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("%-36s %7.0f ms wall %7.0f ms cpu   %7d points in %4d paths, %3d bottom rings, digest %016llx\n", name,
                1000 * wall, 1000 * cpu, static_cast<int>(r.points), r.paths, r.bottomRings,
                static_cast<unsigned long long>(r.digest));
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
    RunCheck("Latin, reach check of full width", latin);
    RunCheck("Chinese, reach check of full width", hanzi);
    RunSimple("Latin, regions made simple", latin);
    RunSimple("Chinese, regions made simple", hanzi);
    return 0;
}
