// The V-carve engine run on whole regions, judged by the depth law.
#include <geomstore/GraveCalc3D.h>

#include "GlyphText.h"
#include "VCarveCheck.h"

#include <geomstore/VCarve.h>
#include <geomstore/RingNesting.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using vcarvecheck::OutlineDistance;
using vcarvecheck::WorstDepthLawError;

struct tagVCARVERUN {
    CArray<C3DDPoint> points;
    CWordArray marks;
    CArray<tagSURFACEPARA> surfacePara;
    CArray<C3DDPoint> surfacePts;
    double maxZ = 0;
};

void RunEngine(tagVCARVERUN& run, CRingArray& rings, double angle, double bottom)
{
    C3DGraveCalc engine;
    engine.SetCalcPara(nullptr, angle, bottom, 0.0, 0.1);
    engine.AddRings(rings);
    engine.Calculate(run.surfacePara, run.surfacePts);
    engine.GetResultPoints(run.points, run.marks);
    run.maxZ = engine.GetMaxZ();
}

void AddPolygon(CRingArray& rings, std::initializer_list<CDPoint> pts)
{
    CArray<CDPoint, CDPoint> list;
    for (const CDPoint& p : pts)
        list.Add(p);
    list.Add(*pts.begin());
    rings.AddNewRing(list);
}

TEST(VCarveEngine, RectangleExplore)
{
    CRingArray rings;
    AddPolygon(rings, {CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 10), CDPoint(0, 10)});
    tagVCARVERUN run;
    RunEngine(run, rings, 30, 100);
    for (INT_PTR i = 0; i < run.points.GetSize(); ++i)
        printf("%g %g %g\n", run.points[i].x, run.points[i].y, run.points[i].z);
    OutlineDistance outline(rings);
    EXPECT_LT(WorstDepthLawError(run.points, outline, 30, 100), 0.01);
}

void ExploreRegions(CRingArray& rings, double angle, double bottom, const char* name)
{
    CWordArray depths;
    std::vector<int> parents(rings.GetRingNumbers() + 1);
    GetPropInOut(rings, depths, parents.data());
    OutlineDistance outline(rings);
    double worstAll = 0;
    INT_PTR total = 0;
    int bottomRings = 0;
    std::vector<C3DDPoint> allTrack;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        if (depths[i] % 2)
            continue;
        CWordArray region;
        region.Add(static_cast<WORD>(i));
        for (int j = 0; j < rings.GetRingNumbers(); ++j)
            if (parents[j] == i)
                region.Add(static_cast<WORD>(j));
        CArray<C3DDPoint> points;
        CWordArray marks;
        CRingArray bottomSet;
        CArray<tagSURFACEPARA> para;
        CArray<C3DDPoint> pts;
        Get3DResult(nullptr, points, marks, rings, region, bottomSet, para, pts, angle, bottom, 0.0, 0.1);
        const double worst = WorstDepthLawError(points, outline, angle, bottom);
        std::vector<C3DDPoint> track = vcarvecheck::ToolTipTrack(points, marks, 0.05);
        allTrack.insert(allTrack.end(), track.begin(), track.end());
        if (worst > worstAll)
            worstAll = worst;
        total += points.GetSize();
        bottomRings += bottomSet.GetRingNumbers();
    }
    vcarvecheck::tagCARVEREPORT rep = vcarvecheck::CompareCarving(rings, allTrack, angle, bottom, 0.3);
    printf("%s: %d points, worst %g, bottom rings %d, undercut %g overcut %g\n", name, (int)total, worstAll, bottomRings,
           rep.maxUndercut, rep.maxOvercut);
}

TEST(VCarveEngine, LettersExplore)
{
    glyphtext::FontDC latin("Liberation Sans");
    ASSERT_TRUE(latin.IsOpen());
    for (double bottom : {100.0, 1.0}) {
        for (const char* text : {"O", "A", "B", "e", "g", "S", "&", "W"}) {
            CRingArray rings;
            ASSERT_TRUE(latin.AddText(rings, text, 0, 0, 50));
            ExploreRegions(rings, 30, bottom, text);
        }
    }
    glyphtext::ZenHeiDC hei;
    for (const char* text : {"\xB0\xA1", "\xD3\xC0", "\xB5\xC4"}) {
        CRingArray rings;
        ASSERT_TRUE(hei.AddText(rings, text, 0, 0, 50));
        ExploreRegions(rings, 30, 100, "hanzi");
    }
}

} // namespace
namespace {
void DumpRings(FILE* f, CRingArray& rings, int r, int g, int b)
{
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        CFigureArray figs;
        rings.GetRing(figs, i);
        CArray<CDPoint, CDPoint> pts;
        GetLinePointArray(pts, figs, 0.01, 0);
        for (INT_PTR k = 0; k + 1 < pts.GetSize(); ++k)
            fprintf(f, "L %d %d %d %g %g %g %g\n", r, g, b, pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y);
    }
}

void DumpRun(const char* text, const char* face, double bottom, const char* file)
{
    glyphtext::FontDC font(face);
    CRingArray rings;
    font.AddText(rings, text, 0, 0, 50);
    CWordArray depths;
    std::vector<int> parents(rings.GetRingNumbers() + 1);
    GetPropInOut(rings, depths, parents.data());
    FILE* f = fopen(file, "w");
    DumpRings(f, rings, 0, 0, 0);
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        if (depths[i] % 2)
            continue;
        CWordArray region;
        region.Add(static_cast<WORD>(i));
        for (int j = 0; j < rings.GetRingNumbers(); ++j)
            if (parents[j] == i)
                region.Add(static_cast<WORD>(j));
        CArray<C3DDPoint> points;
        CWordArray marks;
        CRingArray bottomSet;
        CArray<tagSURFACEPARA> para;
        CArray<C3DDPoint> pts;
        Get3DResult(nullptr, points, marks, rings, region, bottomSet, para, pts, 30, bottom, 0.0, 0.1);
        INT_PTR at = 0;
        for (INT_PTR m = 0; m < marks.GetSize(); ++m) {
            for (INT_PTR k = at; k + 1 < at + marks[m]; ++k)
                fprintf(f, "L 255 0 0 %g %g %g %g\n", points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
            at += marks[m];
        }
        DumpRings(f, bottomSet, 0, 0, 255);
        printf("region %d bottom rings %d\n", i, bottomSet.GetRingNumbers());
    }
    fclose(f);
}

TEST(VCarveEngine, GExplore)
{
    DumpRun("g", "Liberation Sans", 1.0, "Z:\\tmp\\h22\\g.txt");
}
}
