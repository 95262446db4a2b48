// A search run by hand: GB2312 characters lettered in a face at 30 mm to the
// em, V-carved as the engraving command carves them (the shipped 60-degree
// V tool, full width, the dialog's depth limit), and every cutting move of
// the records judged against the lettering's own outline. The judge is the
// program's own: the outline flattened from the figures' closed forms, its
// distances and its inside (nonzero winding) worked out here, with nothing
// of the carving's geometry. Prints one line for each character that cuts
// more than the limit past the depth law or the outline, then the counts.
//
//   vcarve_search FACE FIRST COUNT [DEPTH [FONTFILE]]
// FIRST and COUNT pick from the 6763 characters of levels 1 and 2 in code
// order; FONTFILE is given to this process alone before FACE is looked up.
#include <itempool/FontMetricCollect.h>
#include <itempool/GraveManager.h>

#include "../../geomstore/tests/VCarveCheck.h"
#include "../tests/GravePathLists.h"

#include <geomstore/ResultBounds.h>

#include <classlib/Gdi.h>
#include <testkit/ProcessTime.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double kEm = 30.0;
const double kHalfAngle = 30.0;
const double kLimit = 0.05;
// Moves are judged at points this far apart; the outline's curves are cut
// into this many chords.
const double kSampleStep = 0.01;
const int kChordsPerCurve = 64;

struct Verdict {
    double depthPast = 0;  // deepest cut below the law's depth, mm
    int points = 0;
};

// Every move of the records' paths below the surface against depth <=
// (signed distance from the outline the glyph's winding bounds) / tan(half
// angle).
void Judge(Verdict& v, const CRingArray& outline, CObArray& records)
{
    const outlinegeometry::PolySet rings = outlinegeometry::FlattenAll(outline, kChordsPerCurve);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[r]);
        v.points += static_cast<int>(pData->PathPoints.GetSize());
        CArray<C3DDPoint> points;
        points.Append(pData->PathPoints);
        const double plan = vcarvecheck::WorstMoveBeyondWinding(points, pData->PathCounts, rings, kHalfAngle,
                                                               kSampleStep);
        v.depthPast = std::max(v.depthPast, plan / vcarvecheck::Slope(kHalfAngle));
    }
}

// The rings of a character that failed or fired a check, as the outline fixtures of the tests
// keep them ("R n", then a figure a line), to the file VX_SEARCH_DUMP names.
void DumpRings(const CRingArray& rings, unsigned int code)
{
    const char* path = std::getenv("VX_SEARCH_DUMP");
    if (path == nullptr)
        return;
    FILE* file = std::fopen(path, "a");
    if (file == nullptr)
        return;
    std::fprintf(file, "CODE %04X\n", code);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        std::fprintf(file, "R %d\n", rings.GetRingFigureNumber(r));
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE g = rings.GetFigure(r, f);
            std::fprintf(file, "%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d\n", g.nType, g.p0.x, g.p0.y, g.p1.x,
                         g.p1.y, g.p2.x, g.p2.y, g.p3.x, g.p3.y, g.nDirect);
        }
    }
    std::fclose(file);
}

unsigned int g_nCode = 0;
int g_nFirings = 0;

// A firing of the program's own checks is told with the character.
void TellFiring(const char* pszOperation, const char* pszFigures)
{
    ++g_nFirings;
    std::printf("%04X %c%c fired %s: %s\n", g_nCode, static_cast<char>(g_nCode >> 8), static_cast<char>(g_nCode & 0xFF),
                pszOperation, pszFigures);
}

std::vector<unsigned int> Gb2312Codes()
{
    std::vector<unsigned int> codes;
    for (unsigned int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue;
            codes.push_back(lead << 8 | trail);
        }
    }
    return codes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::printf("usage: vcarve_search FACE FIRST COUNT [DEPTH [FONTFILE]]\n");
        return 2;
    }
    const char* face = argv[1];
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const double depth = argc > 4 ? std::atof(argv[4]) : 5.0;
    if (argc > 5 && AddFontResourceExA(argv[5], FR_PRIVATE, nullptr) == 0) {
        std::printf("cannot add %s\n", argv[5]);
        return 1;
    }
    CFontMetricCollect table;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CString name(face);
    tagLANGUAGEINFO lang = {};
    const int index = table.GetFontIndex(name, 0, lang);
    if (index < 0) {
        std::printf("no face %s\n", face);
        return 1;
    }
    const std::vector<unsigned int> codes = Gb2312Codes();
    SetBoundsBreachHook(&TellFiring);
    const double cpu0 = ProcessSeconds();
    int judged = 0, failed = 0, empty = 0;
    for (int c = first; c < first + count && c < static_cast<int>(codes.size()); ++c) {
        const unsigned int code = codes[c];
        g_nCode = code;
        const int nFiringsBefore = g_nFirings;
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = index;
        e.dHeight = e.dWidth = kEm;
        e.nWord = e.nShowWord = static_cast<int>(code);
        CDPoint base(0, 0);
        CRingArray rings;
        table.GetChineseRing(&dc, rings, &e, code, base, 1, nullptr);
        if (rings.GetRingNumbers() == 0)
            continue;
        CRingArray original;
        original.Add(rings);
        CGraveManager manager;
        tagGRAVEKNIFESTYLE style = gravepathlists::ShippedVCarveStyle(depth);
        tagGRAVEKNIFEPARA tool = gravepathlists::ShippedVTool();
        manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1);
        CObArray records;
        manager.GetGraveData(1, records);
        Verdict v;
        Judge(v, original, records);
        ++judged;
        if (v.points == 0)
            ++empty;
        if (v.depthPast > kLimit || g_nFirings > nFiringsBefore)
            DumpRings(original, code);
        if (v.depthPast > kLimit) {
            ++failed;
            std::printf("%04X %c%c depth past %.3f\n", code, static_cast<char>(code >> 8),
                        static_cast<char>(code & 0xFF), v.depthPast);
        }
        std::fflush(stdout);
    }
    std::printf("face %s, depth %.1f: %d characters judged, %d past the law by more than %.2f mm, %d without "
                "paths, %d firings, %.0f s cpu\n",
                face, depth, judged, failed, kLimit, empty, g_nFirings, ProcessSeconds() - cpu0);
    return 0;
}
