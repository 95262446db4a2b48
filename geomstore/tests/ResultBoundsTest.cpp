// The bounds every Boolean and offset result is held against before it is
// handed back: the region measures they rest on, and a result damaged
// through the test seam caught and made again with its region kept.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/BorderRing.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/OutlineSpacing.h>
#include <geomstore/ResultBounds.h>
#include <geomstore/TextOverlap.h>

#include <testkit/ResultBoundsHook.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

static ::testing::Environment* const g_pResultBounds = ::testing::AddGlobalTestEnvironment(new CResultBoundsFailure);

namespace {

const double PI = std::acos(-1.0);

double AreaOf(const CRingArray& rings)
{
    return MeasureRegion(rings, 0, false, 1e-3).dArea;
}

// A circle of two half arcs run clockwise, each with direction flag 0 (the
// arc from p3 to p0 with growing angle, taken backwards).
void AddClockwiseHalfArcCircle(CRingArray& rings, CDPoint c, double r)
{
    CFigureArray figs;
    figs.Add(MakeArcFigure(c + CDPoint(r, 0), c, c, c + CDPoint(-r, 0), 0));
    figs.Add(MakeArcFigure(c + CDPoint(-r, 0), c, c, c + CDPoint(r, 0), 0));
    rings.AddNewRing(figs);
}

void AddBezierLens(CRingArray& rings)
{
    // Two Beziers between (0,0) and (4,0), each 288 / 30 from the chord.
    CFigureArray figs;
    figs.Add(MakeBezierFigure(CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0)));
    figs.Add(MakeBezierFigure(CDPoint(4, 0), CDPoint(4, -4), CDPoint(0, -4), CDPoint(0, 0)));
    rings.AddNewRing(figs);
}

// A 60 x 4 bar whose long sides are cut into 60 lines each, holding a row
// of 2 x 2 holes (area 240 - 4 per hole), drawn on a grid: the holes'
// midpoints lie level with nodes of the bar. With eight holes the bar meets
// so many rings that it is tested through its bands. Tall, the same turned a
// quarter.
void AddBarWithHoles(CRingArray& rings, bool bTall, int nHoles)
{
    const auto put = [bTall](double x, double y) { return bTall ? CDPoint(y, x) : CDPoint(x, y); };
    CArray<CDPoint, CDPoint> bar;
    for (int i = 0; i <= 60; ++i)
        bar.Add(put(i, 0));
    for (int i = 60; i >= 0; --i)
        bar.Add(put(i, 4));
    bar.Add(put(0, 0));
    rings.AddPolygon(bar);
    for (int k = 0; k < nHoles; ++k)
        rings.AddRectangle(put(3 + 7 * k, 1), put(5 + 7 * k, 3), 0);
}

} // namespace

TEST(ResultBounds, RegionMeasuresAreEvenOddAreasOfTheCurves)
{
    struct Case {
        const char* name;
        void (*build)(CRingArray&);
        double area;
        int crossingPairs;
    };
    const Case cases[] = {
        {"an ellipse", [](CRingArray& r) { r.AddEllipse(CDPoint(3, -2), 5, 2, 0.4); }, PI * 10, 0},
        {"a circle of half arcs run clockwise",
         [](CRingArray& r) { AddClockwiseHalfArcCircle(r, CDPoint(1, 1), 2); }, PI * 4, 0},
        {"a Bezier lens", AddBezierLens, 19.2, 0},
        {"a square with a hole and an island in it",
         [](CRingArray& r) {
             r.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0);
             r.AddRectangle(CDPoint(2, 2), CDPoint(8, 8), 0);
             r.AddEllipse(CDPoint(5, 5), 1, 1, 0);
         },
         100 - 36 + PI, 0},
        {"a wide bar with a row of holes", [](CRingArray& r) { AddBarWithHoles(r, false, 8); }, 208, 0},
        {"a tall bar with a row of holes", [](CRingArray& r) { AddBarWithHoles(r, true, 8); }, 208, 0},
        {"a wide bar with two holes", [](CRingArray& r) { AddBarWithHoles(r, false, 2); }, 232, 0},
        {"a tall bar with two holes", [](CRingArray& r) { AddBarWithHoles(r, true, 2); }, 232, 0},
        // No even-odd area by nesting: not measured.
        {"two rectangles crossing",
         [](CRingArray& r) {
             r.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0);
             r.AddRectangle(CDPoint(3, 4), CDPoint(14, 13), 0);
         },
         -1, 1},
    };
    for (const Case& c : cases) {
        CRingArray rings;
        c.build(rings);
        const tagREGIONMEASURE m = MeasureRegion(rings, 0, true, 1e-3);
        if (c.area >= 0) {
            EXPECT_NEAR(m.dArea, c.area, 1e-9) << c.name;
        }
        EXPECT_EQ(m.nCrossingPairs, c.crossingPairs) << c.name;
        EXPECT_EQ(m.nOpenRings, 0) << c.name;
    }
}

namespace {

enum Damage {
    DROP_ALL,
    ADD_FAR_SQUARE,
    OPEN_A_RING,
    ADD_CROSSING_COPY,
    DROP_LAST,
    DROP_SMALLEST,
    ADD_CRUMB,
    ADD_GROWN_HOLE,
    MOVE_LEFT
};

Damage g_Damage = DROP_ALL;
// Only results of this operation are damaged: an offset's own Booleans are
// checked on their own.
int g_nDamagedOp = BOUNDS_UNION;
std::vector<std::string> g_Firings;

// Damages the operation's own result; those made again are left sound.
void DamageResult(int nOperation, CRingArray& result, int nFirst, int nAttempt)
{
    if (nOperation != g_nDamagedOp || nAttempt != 0)
        return;
    CRingArray kept;
    CFigureArray figs;
    int smallest = nFirst;
    double least = 0;
    for (int r = nFirst; r < result.GetRingNumbers(); ++r) {
        result.GetRing(figs, r);
        const CDRect box = figs.GetOutRect();
        const double size = std::fabs(box.Width() * box.Height());
        if (r == nFirst || size < least) {
            smallest = r;
            least = size;
        }
    }
    for (int r = 0; r < result.GetRingNumbers(); ++r) {
        result.GetRing(figs, r);
        if (r >= nFirst && g_Damage == DROP_ALL)
            continue;
        if (r == result.GetRingNumbers() - 1 && g_Damage == DROP_LAST)
            continue;
        if (r == smallest && g_Damage == DROP_SMALLEST)
            continue;
        if (r == nFirst && g_Damage == OPEN_A_RING)
            figs.ElementAt(figs.GetSizes() - 1).p3 += CDPoint(0.05, 0.05);
        if (r >= nFirst && g_Damage == MOVE_LEFT)
            figs.MoveGraph(-2, 0);
        kept.AddNewRing(figs);
        if (r == nFirst && g_Damage == ADD_CROSSING_COPY) {
            figs.MoveGraph(0.5, 0.3);
            kept.AddNewRing(figs);
        }
    }
    if (g_Damage == ADD_FAR_SQUARE)
        kept.AddRectangle(CDPoint(100, 100), CDPoint(110, 110), 0);
    // The hole of the region of the offset tests grown by half a unit, as
    // a grow keeps it.
    if (g_Damage == ADD_GROWN_HOLE)
        kept.AddEllipse(CDPoint(4, 3), 1.0, 1.0, 0);
    if (g_Damage == ADD_CRUMB) {
        CArray<CDPoint, CDPoint> crumb;
        for (const CDPoint& pt : {CDPoint(0.2, 2.9), CDPoint(0.4, 2.9), CDPoint(0.3, 3.1), CDPoint(0.2, 2.9)})
            crumb.Add(pt);
        kept.AddPolygon(crumb);
    }
    result.RemoveAll();
    result.Add(kept);
}

void CountFiring(const char* pszOperation, const char* pszFigures)
{
    g_Firings.push_back(std::string(pszOperation) + ": " + pszFigures);
}

// Damages the results checked while it lives, through the seam given, and
// counts the firings in place of the failing hook.
class DamagedResults {
public:
    DamagedResults(int nOperation, Damage damage, PFNRESULTSEAM pfnSeam = &DamageResult)
    {
        g_nDamagedOp = nOperation;
        g_Damage = damage;
        g_Firings.clear();
        m_OldSeam = SetResultSeam(pfnSeam);
        m_OldHook = SetBoundsBreachHook(&CountFiring);
    }
    ~DamagedResults()
    {
        SetResultSeam(m_OldSeam);
        SetBoundsBreachHook(m_OldHook);
    }

private:
    PFNRESULTSEAM m_OldSeam;
    PFNBOUNDSBREACH m_OldHook;
};

using BooleanOp = int (CCalcPolyRelation::*)(CRingArray&);

} // namespace

// A 4 x 4 square and a 2 x 2 square over its right side: |A| 16, |B| 4,
// |A n B| 2. Each damage breaks one bound, or puts the region where it is
// not; the check fires once with the operation's name and the result handed
// back is the exact one.
TEST(ResultBounds, DamagedBooleanResultsFireAndAreMadeAgain)
{
    struct Case {
        const char* name;
        BooleanOp op;
        int bounds;
        const char* opName;
        Damage damage;
        double area;
    };
    const Case cases[] = {
        {"union lost", &CCalcPolyRelation::GetCombineRing, BOUNDS_UNION, "union", DROP_ALL, 18},
        {"union left open", &CCalcPolyRelation::GetCombineRing, BOUNDS_UNION, "union", OPEN_A_RING, 18},
        {"union with crossing rings", &CCalcPolyRelation::GetCombineRing, BOUNDS_UNION, "union", ADD_CROSSING_COPY,
         18},
        {"intersection grown", &CCalcPolyRelation::GetIntersectRing, BOUNDS_INTERSECTION, "intersection",
         ADD_FAR_SQUARE, 2},
        {"A-B lost", &CCalcPolyRelation::GetDiffRingAB, BOUNDS_A_MINUS_B, "difference A-B", DROP_ALL, 14},
        {"B-A grown", &CCalcPolyRelation::GetDiffRingBA, BOUNDS_B_MINUS_A, "difference B-A", ADD_FAR_SQUARE, 2},
        // Of the right area, in the wrong place: only points beside the
        // outlines tell.
        {"intersection moved", &CCalcPolyRelation::GetIntersectRing, BOUNDS_INTERSECTION, "intersection", MOVE_LEFT,
         2},
        {"A-B moved", &CCalcPolyRelation::GetDiffRingAB, BOUNDS_A_MINUS_B, "difference A-B", MOVE_LEFT, 14},
        {"union keeping undecided rings lost", &CCalcPolyRelation::GetDelInsectRing, BOUNDS_UNION,
         "union keeping undecided rings", DROP_ALL, 18},
    };
    for (const Case& c : cases) {
        CRingArray a;
        a.AddRectangle(CDPoint(0, 0), CDPoint(4, 4), 0);
        CRingArray b;
        b.AddRectangle(CDPoint(3, 1), CDPoint(5, 3), 0);
        CRingArray out;
        {
            DamagedResults damaged(c.bounds, c.damage);
            CCalcPolyRelation relation;
            relation.SetInitPolygon(a, b);
            relation.PrepareData();
            (relation.*c.op)(out);
        }
        ASSERT_EQ(g_Firings.size(), 1u) << c.name;
        EXPECT_EQ(g_Firings[0].rfind(c.opName, 0), 0u) << c.name << ": " << g_Firings[0];
        EXPECT_NE(g_Firings[0].find("within the bounds"), std::string::npos) << c.name << ": " << g_Firings[0];
        const tagREGIONMEASURE m = MeasureRegion(out, 0, true, 1e-3);
        EXPECT_NEAR(m.dArea, c.area, 0.02) << c.name;
        EXPECT_EQ(m.nOpenRings + m.nCrossingPairs, 0) << c.name;
    }
}

// A grow of a letter-like region (a square with a hole), a shrink of it,
// the band of both sides of its outline and the inner side of its outer
// outline, damaged: made again from the region moved and moved back, the
// result is the undamaged one's. A lost ring or a
// crumb of a ring keeps every bound on areas; the points tell.
TEST(ResultBounds, DamagedOffsetsFireAndAreMadeAgain)
{
    CRingArray region;
    region.AddRectangle(CDPoint(0, 0), CDPoint(8, 6), 0);
    region.AddEllipse(CDPoint(4, 3), 1.5, 1.5, 0);
    struct Case {
        const char* name;
        int bounds;
        Damage damage;
        bool bByPoints;
        void (*run)(CRingArray&, CRingArray&);
    };
    const Case cases[] = {
        {"grow lost", BOUNDS_GROW, DROP_ALL, false,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 0, 0, 1); }},
        {"mitred grow lost", BOUNDS_GROW, DROP_ALL, false,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 0, 0, 0); }},
        {"outer outline lost", BOUNDS_GROW, DROP_ALL, false,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 2, 0, 1); }},
        {"outer outline keeping the hole", BOUNDS_GROW, ADD_GROWN_HOLE, true,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 2, 0, 1); }},
        {"shrink grown", BOUNDS_SHRINK, ADD_FAR_SQUARE, false,
         [](CRingArray& out, CRingArray& r) { GetBorderData(nullptr, out, r, 1.0, 0, 1); }},
        {"grow losing a ring", BOUNDS_GROW, DROP_LAST, true,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 0, 0, 1); }},
        {"mitred shrink losing a ring", BOUNDS_SHRINK, DROP_LAST, true,
         [](CRingArray& out, CRingArray& r) { GetBorderData(nullptr, out, r, 1.0, 0, 0); }},
        {"shrink losing its hole", BOUNDS_SHRINK, DROP_SMALLEST, true,
         [](CRingArray& out, CRingArray& r) { GetBorderData(nullptr, out, r, 1.0, 0, 1); }},
        {"shrink with a crumb", BOUNDS_SHRINK, ADD_CRUMB, true,
         [](CRingArray& out, CRingArray& r) { GetBorderData(nullptr, out, r, 1.0, 0, 1); }},
        {"hollow band losing a ring", BOUNDS_BAND, DROP_LAST, true,
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 1, 0, 1); }},
        {"spacing on both sides losing a ring", BOUNDS_BAND, DROP_LAST, true,
         [](CRingArray& out, CRingArray& r) { ChangeGraphSpace(out, r, 1.0, 0, 0); }},
        {"inner side of a path losing its ring", BOUNDS_SHRINK, DROP_LAST, true,
         [](CRingArray& out, CRingArray& r) {
             CFigureArray path;
             r.GetRing(path, 0);
             ChangeFigSpace(out, path, 1.0, 1, 0);
         }},
    };
    for (const Case& c : cases) {
        CRingArray sound;
        c.run(sound, region);
        ASSERT_GT(sound.GetRingNumbers(), 0) << c.name;
        CRingArray out;
        {
            DamagedResults damaged(c.bounds, c.damage);
            c.run(out, region);
        }
        ASSERT_EQ(g_Firings.size(), 1u) << c.name;
        EXPECT_NE(g_Firings[0].find("within the bounds"), std::string::npos) << c.name << ": " << g_Firings[0];
        if (c.bByPoints) {
            EXPECT_NE(g_Firings[0].find("by points"), std::string::npos) << c.name << ": " << g_Firings[0];
        }
        EXPECT_NEAR(AreaOf(out), AreaOf(sound), 1e-3) << c.name;
        EXPECT_EQ(out.GetRingNumbers(), sound.GetRingNumbers()) << c.name;
    }
}

// Two letters, a square "O" and a copy of it moved so that their counters
// overlap, whose union (90.88) keeps the part of the counters neither
// letter covers as a hole. Damaged, the merge fires as overlap removal and
// is made again: a lost hole, a ring moved off, a square far away and an
// empty result break its bounds or are told by points.
TEST(ResultBounds, DamagedOverlapRemovalFiresAndIsMadeAgain)
{
    CRingArray letters;
    for (const CDPoint& at : {CDPoint(0, 0), CDPoint(0.3, 0.2)}) {
        letters.AddRectangle(at, at + CDPoint(10, 10), 0);
        CArray<CDPoint, CDPoint> counter;
        for (const CDPoint& p : {CDPoint(3, 7), CDPoint(7, 7), CDPoint(7, 3), CDPoint(3, 3), CDPoint(3, 7)})
            counter.Add(p + at);
        letters.AddPolygon(counter);
    }
    struct Case {
        const char* name;
        Damage damage;
        bool bByPoints;
    };
    const Case cases[] = {
        {"merge lost", DROP_ALL, false},
        {"merge losing its hole", DROP_SMALLEST, true},
        {"merge moved", MOVE_LEFT, true},
        {"merge with a square far off", ADD_FAR_SQUARE, true},
    };
    CRingArray sound;
    DelTextInsect(sound, letters);
    ASSERT_NEAR(AreaOf(sound), 90.88, 1e-9);
    for (const Case& c : cases) {
        CRingArray out;
        {
            DamagedResults damaged(BOUNDS_MERGE, c.damage);
            DelTextInsect(out, letters);
        }
        ASSERT_EQ(g_Firings.size(), 1u) << c.name;
        EXPECT_EQ(g_Firings[0].rfind("overlap removal", 0), 0u) << c.name << ": " << g_Firings[0];
        EXPECT_NE(g_Firings[0].find("within the bounds"), std::string::npos) << c.name << ": " << g_Firings[0];
        if (c.bByPoints) {
            EXPECT_NE(g_Firings[0].find("judged on the wrong side"), std::string::npos) << c.name << ": " << g_Firings[0];
        }
        EXPECT_NEAR(AreaOf(out), 90.88, 1e-6) << c.name;
        EXPECT_EQ(out.GetRingNumbers(), 2) << c.name;
    }
}

namespace {

// The corner of the mitre a seam damages, and its tip.
CDPoint g_MitreCorner;
CDPoint g_MitreTip;

// Every result made, the operation's own and those made again, is damaged
// alike where its outline has a node at the tip of the mitre: the node
// stands 0.3 farther from the corner, as a mitre that reaches too far.
void StretchMitre(int nOperation, CRingArray& result, int nFirst, int)
{
    if (nOperation != g_nDamagedOp)
        return;
    const CDPoint out = g_MitreTip - g_MitreCorner;
    const CDPoint beyond = g_MitreTip + out * (0.3 / out.GetLength());
    CRingArray kept;
    CFigureArray figs;
    for (int r = 0; r < result.GetRingNumbers(); ++r) {
        result.GetRing(figs, r);
        for (int f = 0; r >= nFirst && f < figs.GetSizes(); ++f) {
            tagFIGURE& fig = figs.ElementAt(f);
            if ((fig.p0 - g_MitreTip).GetLength() < 0.05)
                fig.p0 = beyond;
            if ((fig.p3 - g_MitreTip).GetLength() < 0.05)
                fig.p3 = beyond;
        }
        kept.AddNewRing(figs);
    }
    result.RemoveAll();
    result.Add(kept);
}

} // namespace

// A mitre that reaches past its corner's mitre in every result, the moved
// regions' too: the check fires, and the result is made again with a round
// join at that corner alone (the corner's mitre less its round join, 1 -
// pi / 4 of h squared, is gone from a grow and kept by a shrink). An 8 x 6
// rectangle grown by 0.5, and an L shrunk by 0.5 at its inner corner.
TEST(ResultBounds, AMitreTooLongIsMadeAgainRoundAtItsCorner)
{
    struct Case {
        const char* name;
        int bounds;
        std::vector<CDPoint> polygon;
        CDPoint corner;
        CDPoint tip;
        void (*run)(CRingArray&, CRingArray&);
        double area;
    };
    const double cornerArea = (1 - PI / 4) * 0.25;
    const Case cases[] = {
        {"grow", BOUNDS_GROW, {{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0}}, {8, 6}, {8.5, 6.5},
         [](CRingArray& out, CRingArray& r) { ChangeGraphBold(out, r, 1.0, 0, 0, 0); }, 63 - cornerArea},
        {"shrink", BOUNDS_SHRINK, {{0, 0}, {8, 0}, {8, 3}, {4, 3}, {4, 6}, {0, 6}, {0, 0}}, {4, 3}, {3.5, 2.5},
         [](CRingArray& out, CRingArray& r) { GetBorderData(nullptr, out, r, 1.0, 0, 0); }, 23 + cornerArea},
    };
    for (const Case& c : cases) {
        CRingArray region;
        CArray<CDPoint, CDPoint> points;
        for (const CDPoint& pt : c.polygon)
            points.Add(pt);
        region.AddPolygon(points);
        g_MitreCorner = c.corner;
        g_MitreTip = c.tip;
        CRingArray out;
        {
            DamagedResults damaged(c.bounds, DROP_ALL, &StretchMitre);
            c.run(out, region);
        }
        ASSERT_EQ(g_Firings.size(), 1u) << c.name;
        EXPECT_NE(g_Firings[0].find("(round joins at 1 corner, the first at (" +
                                    std::to_string(static_cast<int>(c.corner.x)) + ".0000, " +
                                    std::to_string(static_cast<int>(c.corner.y)) + ".0000)), within the bounds"),
                  std::string::npos)
            << c.name << ": " << g_Firings[0];
        EXPECT_NEAR(AreaOf(out), c.area, 1e-3) << c.name;
    }
}

// A set whose rings cross each other: its even-odd area (two 10 x 10
// squares overlapping 5 x 5, 150) is not the nesting measure's, and the
// bounds are held against the even-odd areas. Sound results pass (the
// failing hook is in place); a lost union is made again whole.
TEST(ResultBounds, SetsWhoseRingsCrossAreHeldToTheirEvenOddAreas)
{
    CRingArray a;
    a.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0);
    a.AddRectangle(CDPoint(5, 5), CDPoint(15, 15), 0);
    CRingArray b;
    b.AddRectangle(CDPoint(12, -4), CDPoint(20, 2), 0);
    const double tol = 1e-6;
    EXPECT_NEAR(GetEvenOddArea(a, 0, 1e-4), 150, tol);
    // A stem and a slanted band whose sides cross the stem's between the
    // nodes' heights, each 10 and overlapping 2: 16, which the width half
    // way up the one slab they span does not give.
    CRingArray crossed;
    crossed.AddRectangle(CDPoint(0, 0), CDPoint(1, 10), 0);
    CArray<CDPoint, CDPoint> band;
    for (const CDPoint& pt : {CDPoint(-2, 0), CDPoint(3, 10), CDPoint(4, 10), CDPoint(-1, 0), CDPoint(-2, 0)})
        band.Add(pt);
    crossed.AddPolygon(band);
    EXPECT_NEAR(GetEvenOddArea(crossed, 0, 1e-4), 16, tol);
    CRingArray sound;
    {
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        relation.GetCombineRing(sound);
    }
    EXPECT_NEAR(GetEvenOddArea(sound, 0, 1e-4), 198, tol);
    CRingArray out;
    {
        DamagedResults damaged(BOUNDS_UNION, DROP_ALL);
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        relation.GetCombineRing(out);
    }
    ASSERT_EQ(g_Firings.size(), 1u);
    EXPECT_NEAR(GetEvenOddArea(out, 0, 1e-4), 198, tol);
}

// A program the tests start has no hook: its firings go to the file the
// environment names, which the test program reads when its tests end.
TEST(ResultBounds, WithoutAHookFiringsGoToTheFileTheEnvironmentNames)
{
    char saved[MAX_PATH] = "";
    GetEnvironmentVariableA("VX_RESULT_BOUNDS_LOG", saved, sizeof saved);
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string log = std::string(dir) + "vx_bounds_hookless_test.log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("VX_RESULT_BOUNDS_LOG", log.c_str());
    const PFNBOUNDSBREACH old = SetBoundsBreachHook(nullptr);
    ReportBoundsBreach("union", "|A| 1");
    ReportBoundsBreach("grow", "|A| 2");
    SetBoundsBreachHook(old);
    SetEnvironmentVariableA("VX_RESULT_BOUNDS_LOG", saved[0] != 0 ? saved : nullptr);
    FILE* file = std::fopen(log.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[256] = "";
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    DeleteFileA(log.c_str());
    EXPECT_EQ(std::string(text, n), "union: |A| 1\ngrow: |A| 2\n");
}

namespace {

// The attempts of the union that the seam damages: all the remakes, not the
// robust one after them.
const int kUnionRemakes = 5;

void DropEveryRemake(int nOperation, CRingArray& result, int nFirst, int nAttempt)
{
    if (nOperation != BOUNDS_UNION || nAttempt > kUnionRemakes)
        return;
    CRingArray kept;
    CFigureArray figs;
    for (int r = 0; r < nFirst; ++r) {
        result.GetRing(figs, r);
        kept.AddNewRing(figs);
    }
    result.RemoveAll();
    result.Add(kept);
}

// Letters, each a square with a square counter, in rows and columns.
void AddLetters(CRingArray& rings, int nCols, int nRows, const CDPoint& at)
{
    for (int i = 0; i < nCols; ++i) {
        for (int j = 0; j < nRows; ++j) {
            const CDPoint o = at + CDPoint(12.0 * i, 12.0 * j);
            rings.AddRectangle(o, o + CDPoint(10, 10), 0);
            CArray<CDPoint, CDPoint> counter;
            for (const CDPoint& p : {CDPoint(3, 7), CDPoint(7, 7), CDPoint(7, 3), CDPoint(3, 3), CDPoint(3, 7)})
                counter.Add(o + p);
            rings.AddPolygon(counter);
        }
    }
}

} // namespace

// A union whose every remake is damaged is made the robust way, judged, and
// handed back: the firing says so, and the region is the union's.
TEST(ResultBounds, AResultNoRemakeClearsIsMadeTheRobustWay)
{
    CRingArray a;
    a.AddRectangle(CDPoint(0, 0), CDPoint(4, 4), 0);
    CRingArray b;
    b.AddRectangle(CDPoint(3, 1), CDPoint(5, 3), 0);
    CRingArray out;
    {
        DamagedResults damaged(BOUNDS_UNION, DROP_ALL, &DropEveryRemake);
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        relation.GetCombineRing(out);
    }
    ASSERT_EQ(g_Firings.size(), 1u);
    EXPECT_NE(g_Firings[0].find("(made the robust way), within the bounds"), std::string::npos) << g_Firings[0];
    EXPECT_NEAR(GetEvenOddArea(out, 0, 1e-4), 18, 1e-6);
}

// Sets of 120 letters (960 figures each), one moved over the other: a union
// that loses one small ring is found by its points however large the sets,
// and made again whole.
TEST(ResultBounds, ARingLostAmongAThousandFiguresIsFound)
{
    CRingArray a;
    AddLetters(a, 12, 10, CDPoint(0, 0));
    CRingArray b;
    AddLetters(b, 12, 10, CDPoint(0.3, 0.2));
    CRingArray sound;
    {
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        relation.GetCombineRing(sound);
    }
    // Each letter and its copy: the union of the squares less the common
    // part of the counters.
    EXPECT_NEAR(GetEvenOddArea(sound, 0, 1e-4), 120 * 90.88, 1e-6);
    CRingArray out;
    {
        DamagedResults damaged(BOUNDS_UNION, DROP_SMALLEST);
        CCalcPolyRelation relation;
        relation.SetInitPolygon(a, b);
        relation.PrepareData();
        relation.GetCombineRing(out);
    }
    ASSERT_EQ(g_Firings.size(), 1u);
    EXPECT_NE(g_Firings[0].find("judged on the wrong side"), std::string::npos) << g_Firings[0];
    EXPECT_NEAR(GetEvenOddArea(out, 0, 1e-4), 120 * 90.88, 1e-6);
}

// A bow tie's overlaps removed, alone and beside a square it does not touch:
// its region is both its lobes, though its signed area is nothing, and the
// check keeps quiet (the failing hook is in place).
TEST(ResultBounds, OverlapRemovalOfABowTieKeepsQuiet)
{
    for (bool bSquare : {false, true}) {
        CRingArray in;
        CArray<CDPoint, CDPoint> bowTie;
        for (const CDPoint& p : {CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 10), CDPoint(0, 0)})
            bowTie.Add(p);
        in.AddPolygon(bowTie);
        if (bSquare)
            in.AddRectangle(CDPoint(20, 0), CDPoint(30, 10), 0);
        CRingArray out;
        DelTextInsect(out, in);
        EXPECT_NEAR(GetEvenOddArea(out, 0, 1e-4), bSquare ? 150 : 50, 1e-6);
    }
}
