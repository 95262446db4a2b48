/*
 * Checks how page elements are gathered, filtered, hatched and transformed into cut graphs, and
 * how those graphs are then split into panels and written as job files. A test fills a CItemPool,
 * wraps it in a CutJob, calls PrepareCutData and reads the resulting rings back, or goes on to
 * hand the job to JobFiles::Write and compares the bytes, panel extents or sender messages.
 * Preparation has to come before writing or drawing, because both work on the graphs it leaves in
 * the CutJob. Two tests bypass CutJob and call the region contour and engraving routines directly.
 */
#include "ProgramSettings.h"

#include <itempool/CutGraphSet.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageTable.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/JobHandOver.h>

#include <testkit/CutJobFiles.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MessageWindow.h>
#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace cutgraphsettest {

// The test cutter has 1016 steps per inch: 40 steps a millimetre.
const int STEPS_PER_MM = 40;

// Storing the rectangle in the graph set yields an index there, and registering that index with
// the pool yields the element ID returned here. The selection test needs this ID, not the graph
// set's index.
int AddBox(CItemPool& pool, double l, double t, double r, double b, int page = 0, int colour = 0)
{
    tagELEATTRIBUTE attr = {colour, 0, 0.0};
    CDPoint p1(l, t), p2(r, b);
    const int index = pool.GetGraphSet()->AddRectangle(page, p1, p2, 0.0, &attr);
    return pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
}

// The line goes on page 0 in colour 0. Its direction matters: the mirror test tells the two ends
// apart by reading p0 as from and p3 as to.
int AddLine(CItemPool& pool, CDPoint from, CDPoint to)
{
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    const int index = pool.GetGraphSet()->AddLine(0, from, to, &attr);
    return pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
}

// Starts from the same HpglHead that the byte comparisons build on, so a job differs from the
// expected head just where a test changes a field.
tagCUTOUTPARA Para(const CDRect& region)
{
    tagCUTOUTPARA para = testkit::HpglHead().cut;
    para.rcRegion = region;
    return para;
}

// A pool's colours, and a hatch style for each, come from the settings beside
// the program: the tests that give a colour its style write their own, so
// that whatever settings lie there leave them alone.
const char* const kThreeColours = "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\n";

// The spacing is passed on as given, zero and negative values included, so that the limit on it is
// applied by the code under test and not here.
tagCHATCHSTYLE Contours(double dSpacing)
{
    tagCHATCHSTYLE style = {};
    style.bEnabled = 1;
    style.nFillKind = 1;
    style.dSpacing = dSpacing;
    return style;
}

// Bundles a cut set with its parameters. The pool is held by pointer and must outlive the job.
// Constructing one prepares nothing, so a test can still change para before it calls
// PrepareCutData.
class CutJob {
public:
    explicit CutJob(CItemPool& pool, const CDRect& region = CDRect(0.0, 0.0, 2000.0, 2000.0))
        : cut(&pool), para(Para(region))
    {
        // The region is held in two places, here and in para.rcRegion. Both must agree, or the cut
        // set and its parameters would describe different areas.
        cut.m_CutRect = region;
    }
    // Refers to rings owned by the cut set, with no bounds check here. Tests assert Graphs() first
    // so that a wrong count ends the test before a bad index is used.
    CRingArray& Rings(int index) { return *cut.GetGraph(index).pRings; }
    // Counts the graphs filed under page 0 of the cut set's page relation, which is where prepared
    // graphs are looked up whatever element they came from.
    int Graphs()
    {
        CDWordArray keys;
        cut.m_PageRelation.GetRelativeKeys(0, keys);
        return static_cast<int>(keys.GetSize());
    }

    CCutGraphSet cut;
    // Handed to both PrepareCutData and CutOut. The byte comparisons copy it into the expected
    // head after the write, so they take its fields as they stand then.
    tagCUTOUTPARA para;
};

// The job files of a cut, read and deleted.
class JobFiles {
public:
    // Runs on an early return from a failed ASSERT too, so job files do not pile up in the spool
    // folder. A listed path that names no file is just a failed delete.
    ~JobFiles()
    {
        for (INT_PTR i = 0; i < paths.GetSize(); ++i)
            ::DeleteFileA(paths[i]);
    }
    // Needs a prepared job. The two sizes are the media limits along the first and second axis in
    // millimetres; the tests expect 1 on success and 0 on failure. One path per panel is added to
    // paths.
    int Write(CutJob& job, int nFirst, int nSecond, CWnd* pSender = nullptr)
    {
        testkit::CutJobHead head = testkit::HpglHead();
        return job.cut.CutOut(pSender, paths, nFirst, nSecond, job.para, head.cutter, head.comm);
    }
    testkit::Bytes Bytes(int i) const { return testkit::ReadFileBytes(std::string(paths[i])); }
    // Copies the cut parameters out of the written file's head. A file under 450 bytes leaves the
    // struct zeroed, so its nExtentValid of 0 fails the panel test's check for 1.
    tagCUTOUTPARA Para(int i) const
    {
        tagCUTOUTPARA para = {};
        const testkit::Bytes bytes = Bytes(i);
        if (bytes.size() >= 450)
            std::memcpy(&para, bytes.data() + 290, sizeof para);
        return para;
    }

    // Writing appends to this list and leaves earlier entries in place, which the failure test
    // checks with an entry of its own.
    CStringArray paths;
};

// Stands in for the sender's window: records the panel messages in order.
class SenderWindow : public testkit::MessageWindow {
public:
    // The message and its WPARAM: the panel number from 1 for start and done, the percentage for
    // progress.
    std::vector<std::pair<UINT, int>> messages;

protected:
    // Recording by range relies on WM_JOB_PARTPERCENT lying between the start and done messages.
    // Anything outside the range leaves bHandled as it was.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM, bool& bHandled) override
    {
        if (msg < WM_JOB_PARTSTART || msg > WM_JOB_PARTDONE)
            return 0;
        bHandled = true;
        messages.emplace_back(msg, static_cast<int>(w));
        return 1;
    }
};

// Three stages share one pool, and the selection grows from stage to stage, so their order
// matters. With nothing selected the page's elements in the region are taken. Selecting just an
// element of page 1 gives page 0 no graphs at all, since a selection anywhere rules out the
// fallback to the whole page. Adding the inside box brings back one graph.
TEST(CutPreparation, TakesTheSelectedElementsOfThePageOrAllOfItThatMeetTheRegion)
{
    CItemPool pool;
    const int inside = AddBox(pool, 10, 10, 20, 20);
    AddBox(pool, 300, 300, 320, 320);
    const int otherPage = AddBox(pool, 10, 10, 20, 20, 1);
    {
        CutJob job(pool, CDRect(0.0, 0.0, 100.0, 100.0));
        job.cut.PrepareCutData(nullptr, job.para);
        ASSERT_EQ(job.Graphs(), 1);
        EXPECT_NEAR(job.cut.GetAllEleRect(0).left, 10.0, 1e-3);
    }
    pool.AppendNewSelEleID(otherPage);
    {
        CutJob job(pool, CDRect(0.0, 0.0, 100.0, 100.0));
        job.cut.PrepareCutData(nullptr, job.para);
        EXPECT_EQ(job.Graphs(), 0);
        EXPECT_EQ(job.cut.GetAllEleRect(0).Width(), 0.0);
        // With the flag set, the rectangle is the cut region, right edge 100, even though no graph
        // was prepared; without it an empty cut gives zero width.
        job.cut.m_nRegionFlag = 1;
        EXPECT_EQ(job.cut.GetAllEleRect(0).right, 100.0);
    }
    pool.AppendNewSelEleID(inside);
    CutJob job(pool, CDRect(0.0, 0.0, 100.0, 100.0));
    job.cut.PrepareCutData(nullptr, job.para);
    EXPECT_EQ(job.Graphs(), 1);
}

// One element holds a ring of colour 1 and two of colour 2, and a separate box has colour 1.
// Colour 1 therefore gives two graphs of one ring, colour 2 one graph of two rings, and -1 takes
// all. An element without a matching ring yields no graph rather than an empty one, as colour 3
// shows.
TEST(CutPreparation, AColourTakesOnlyTheRingsOfThatColour)
{
    CItemPool pool;
    CRingArray rings;
    for (int k = 0; k < 3; ++k) {
        CDRect box(k * 20.0, 0.0, k * 20.0 + 10, 10.0);
        rings.Add(box, nullptr);
        rings.SetRingAttr(k, k == 0 ? 1 : 2);
    }
    tagELEATTRIBUTE attr = {1, 0, 0.0};
    CDRect rect = rings.GetOutRect();
    const int index = pool.GetGraphSet()->AddRingArray(0, rings, rect, &attr, 1);
    pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
    AddBox(pool, 0, 50, 10, 60, 0, 1);

    const struct {
        int colour;
        std::vector<int> ringsPerGraph;
    } cases[] = {{2, {2}}, {1, {1, 1}}, {3, {}}, {-1, {3, 1}}};
    for (const auto& c : cases) {
        CutJob job(pool);
        job.para.nColor = c.colour;
        job.cut.PrepareCutData(nullptr, job.para);
        std::vector<int> counts;
        for (int g = 0; g < job.Graphs(); ++g)
            counts.push_back(job.Rings(g).GetRingNumbers());
        EXPECT_EQ(counts, c.ringsPerGraph) << "colour " << c.colour;
    }
}

// Mirroring about x = 50 takes 100 to 0 and 90 to 10; doubling from the corner (0, 0) then gives 0
// and 20, and y goes from 10 to 20. Scaling first would send x = 100 to 200 and then to -100, so
// the expected values fix the order.
TEST(CutPreparation, MirrorAboutTheRegionCentreThenScaleFromItsCorner)
{
    CItemPool pool;
    AddLine(pool, CDPoint(100, 10), CDPoint(90, 10));
    CutJob job(pool, CDRect(0.0, 0.0, 100.0, 50.0));
    job.para.nMirror = 1;
    job.para.dScale = 2;
    job.cut.PrepareCutData(nullptr, job.para);
    ASSERT_EQ(job.Graphs(), 1);
    const tagFIGURE line = job.Rings(0).GetFigure(0, 0);
    EXPECT_NEAR(line.p0.x, 0, 1e-9);
    EXPECT_NEAR(line.p0.y, 20, 1e-9);
    EXPECT_NEAR(line.p3.x, 20, 1e-9);
    EXPECT_NEAR(line.p3.y, 20, 1e-9);
}

// The first contour lies 0.1 mm inside the outline and the next one spacing further: 0.1 + 2.0 =
// 2.1. Spacings of 0 and -3 are raised to 0.1, giving 0.2. Graph 0 holds the contours and graph 1
// the outline.
TEST(CutPreparation, ContourHatchGoesInBeforeTheOutlineAtTheStyleSpacing)
{
    // Spacings of 0 or less from a document would never end: they count as
    // the smallest spacing.
    const struct {
        double spacing;
        double firstInset;
        double secondInset;
    } cases[] = {{2.0, 0.1, 2.1}, {0.0, 0.1, 0.2}, {-3.0, 0.1, 0.2}};
    // Declared ahead of the pools so that the settings are in place when each pool is made and
    // stay there until the last one is gone.
    const ProgramSettingsFile ini("vexlor6.ini", kThreeColours);
    for (const auto& c : cases) {
        CItemPool pool;
        AddBox(pool, 0, 0, 10, 10);
        tagCHATCHSTYLE style = Contours(c.spacing);
        pool.SetHatchStyle(0, style);
        CutJob job(pool);
        job.para.nColor = 0;
        job.para.nHatchFill = 1;
        job.cut.PrepareCutData(nullptr, job.para);
        ASSERT_EQ(job.Graphs(), 2) << c.spacing;
        CRingArray& contours = job.Rings(0);
        ASSERT_GE(contours.GetRingNumbers(), 2);
        // GetOutRect spans a whole array, so each contour is copied into an array of its own to
        // measure its left edge. The figures buffer is reused, which counts on GetRing replacing
        // its contents.
        CRingArray first, second;
        CFigureArray figures;
        contours.GetRing(figures, 0);
        first.AddNewRing(figures);
        contours.GetRing(figures, 1);
        second.AddNewRing(figures);
        EXPECT_NEAR(first.GetOutRect().left, c.firstInset, 1e-3) << c.spacing;
        EXPECT_NEAR(second.GetOutRect().left, c.secondInset, 1e-3) << c.spacing;
        EXPECT_EQ(job.Rings(1).GetRingNumbers(), 1);
        EXPECT_NEAR(job.Rings(1).GetOutRect().left, 0, 1e-3);
    }
}

// Lines on the edges do not count, so 10 mm at 1 mm spacing gives 9 lines, and at the 0.1 mm
// minimum 99. At 30 degrees the square measures 10 * (sin 30 + cos 30) = 13.66 mm across the
// lines, hence 13. The count may be off by one.
TEST(CutPreparation, HatchLinesCrossTheOutlineAtTheStyleAngle)
{
    // kind, angle, spacing; then how many lines cross the 10 mm square and
    // at which angles (degrees, modulo 180).
    const struct {
        int kind;
        double angle, spacing;
        int lines;
        std::vector<int> directions;
    } cases[] = {
        {2, 0, 1.0, 9, {0}},   {2, 90, 1.0, 9, {90}},  {2, 270, 2.0, 4, {90}}, {2, 30, 1.0, 13, {30}},
        {3, 0, 1.0, 20, {0, 90}}, {2, 0, 0.0, 99, {0}}, {2, 0, -1.0, 99, {0}},
    };
    const ProgramSettingsFile ini("vexlor6.ini", kThreeColours);
    for (const auto& c : cases) {
        CItemPool pool;
        AddBox(pool, 0, 0, 10, 10);
        tagCHATCHSTYLE style = {};
        style.bEnabled = 1;
        style.nFillKind = c.kind;
        style.dSpacing = c.spacing;
        style.dAngle = c.angle;
        pool.SetHatchStyle(0, style);
        CutJob job(pool);
        job.para.nColor = 0;
        job.para.nHatchFill = 1;
        job.cut.PrepareCutData(nullptr, job.para);
        // Unlike contours, hatch lines share one graph with the outline. Ring 0 is the outline, so
        // the line count subtracts one and the loop below starts at 1.
        ASSERT_EQ(job.Graphs(), 1);
        CRingArray& rings = job.Rings(0);
        EXPECT_NEAR(rings.GetRingNumbers() - 1, c.lines, 1) << "kind " << c.kind << " at " << c.angle;
        std::vector<int> directions;
        for (int r = 1; r < rings.GetRingNumbers(); ++r) {
            const tagFIGURE line = rings.GetFigure(r, 0);
            for (const CDPoint& end : {line.p0, line.p3}) {
                // Distance to the nearest of the four lines x = 0, x = 10, y = 0 and y = 10; a
                // line that stops short of the outline or overshoots it has an end away from all
                // of them.
                const double edge = std::min(std::min(std::fabs(end.x), std::fabs(end.x - 10)),
                                             std::min(std::fabs(end.y), std::fabs(end.y - 10)));
                EXPECT_LT(edge, 1e-6) << "an end off the outline at " << c.angle;
            }
            const double degrees = std::atan2(line.p3.y - line.p0.y, line.p3.x - line.p0.x) * 180 / 3.14159265;
            // A line and its reverse must count as one direction. Adding 180 before the second
            // modulo lifts negative remainders: -90 becomes 90, while 180 becomes 0. Rounding
            // comes first so that a hair below 0 does not turn into 179.
            const int direction = (static_cast<int>(std::lround(degrees)) % 180 + 180) % 180;
            if (std::find(directions.begin(), directions.end(), direction) == directions.end())
                directions.push_back(direction);
        }
        std::sort(directions.begin(), directions.end());
        EXPECT_EQ(directions, c.directions) << "kind " << c.kind << " at " << c.angle;
    }
}

TEST(CutPreparation, ContoursOfOneRegionStaySeparateRings)
{
    CRingArray region, out;
    CDRect outer(0.0, 0.0, 10.0, 10.0), hole(4.0, 4.0, 6.0, 6.0);
    region.Add(outer, nullptr);
    region.Add(hole, nullptr);
    CCutGraphSet::GetOneRegionRingResult(nullptr, out, region, 1.0, 0.5, 0);
    // A ring inside the outline and one round the hole 1 mm and 1.5 mm
    // away, each a ring of its own; 2 mm away they meet.
    ASSERT_EQ(out.GetRingNumbers(), 4);
    std::vector<double> lefts;
    CFigureArray figures;
    for (int r = 0; r < 4; ++r) {
        CRingArray one;
        out.GetRing(figures, r);
        one.AddNewRing(figures);
        // Rounding to hundredths removes offsetting noise, so the sorted values can be compared
        // exactly below.
        lefts.push_back(std::round(one.GetOutRect().left * 100) / 100);
    }
    std::sort(lefts.begin(), lefts.end());
    // The outline at 0 moves inward to 1.0 and 1.5; the hole's left edge at 4 moves outward to 3.0
    // and 2.5.
    EXPECT_EQ(lefts, (std::vector<double>{1.0, 1.5, 2.5, 3.0}));
}

// The box and the style both belong to colour 1 while the job cuts all colours, so the style has
// to be found by the colour of the rings. The job's own colour must still read -1 afterwards.
TEST(CutPreparation, AllColoursWithHatchFillTakeEachColoursOwnStyle)
{
    const ProgramSettingsFile ini("vexlor6.ini", kThreeColours);
    CItemPool pool;
    AddBox(pool, 0, 0, 10, 10, 0, 1);
    tagCHATCHSTYLE contours = Contours(1.0);
    pool.SetHatchStyle(1, contours);
    CutJob job(pool);
    job.para.nHatchFill = 1;
    job.cut.PrepareCutData(nullptr, job.para);
    EXPECT_EQ(job.para.nColor, -1);
    ASSERT_EQ(job.Graphs(), 2);
    EXPECT_GT(job.Rings(0).GetRingNumbers(), 1);
    EXPECT_EQ(job.Rings(1).GetRingNumbers(), 1);
}

// A page of a 2 x 2 table (rulings colour 0) holding a box of colour 1 in
// its lower right cell, and the text "ab" of colour 2 beside it.
class PageOfKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTableSet* tables = pool.GetTableSet();
        // Cells of 20 x 10 mm from (10, 10) make a table reaching to (50, 30). Its lower right
        // cell runs from (30, 20) to (50, 30), which leaves a margin round the box placed below.
        const int table = tables->AddAnTable(CDPoint(10, 10), CDSize(20, 10), 2, 2, 0.5, 0);
        pool.AddAnEle(pool.GetTableSetIndex(), table, 0);
        tagELEATTRIBUTE attr = {1, 0, 0.0};
        CDPoint p1(32, 22), p2(48, 28);
        const int box = pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr);
        // The box is registered without a page and tied to row 1, column 1 of the table. It is
        // thus reached through the table, and a whole page cut counts it once.
        tables->AddAnRelTableObj(table, 1, 1, pool.AddAnSingleEle(pool.GetGraphSetIndex(), box));

        CTextSet* texts = pool.GetTextSet();
        CString latin("Liberation Sans"), text("ab");
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 8.0;
        e.nColorIndex = 2;
        // Well to the right of the table, so that a region ending at 60 takes just the table and
        // one starting at 90 just the text.
        CDRect frame(100.0, 10.0, 200.0, 40.0);
        pool.AddAnEle(pool.GetTextSetIndex(), texts->InsertString(text, frame, 0, &e, 0, 0), 0);
    }

    CItemPool pool;
};

TEST_F(PageOfKinds, TablesAndTextsGiveTheirRingsToAWholePageCut)
{
    // Graphs in order: the rulings (the frame and a hole per cell), the box
    // the table holds, then "a" and "b" of two rings each.
    const struct {
        int colour;
        CDRect region;
        std::vector<int> ringsPerGraph;
    } cases[] = {
        {-1, CDRect(0, 0, 300, 300), {5, 1, 2, 2}},
        {0, CDRect(0, 0, 300, 300), {5}},
        {1, CDRect(0, 0, 300, 300), {1}},
        {2, CDRect(0, 0, 300, 300), {2, 2}},
        {-1, CDRect(0, 0, 60, 60), {5, 1}},
        {-1, CDRect(90, 0, 300, 300), {2, 2}},
    };
    for (const auto& c : cases) {
        CutJob job(pool, c.region);
        job.para.nColor = c.colour;
        // With this grouping each letter becomes a graph of its own, which is why the text gives
        // two graphs of two rings.
        job.para.nTextGroup = 2;
        job.cut.PrepareCutData(nullptr, job.para);
        std::vector<int> counts;
        for (int g = 0; g < job.Graphs(); ++g)
            counts.push_back(job.Rings(g).GetRingNumbers());
        EXPECT_EQ(counts, c.ringsPerGraph) << "colour " << c.colour << ", region from " << c.region.left;
    }
}

// The region ends at x = 30, the border between the columns, and the box starts at 32. The left
// edge of 9.5 is the table's origin of 10 less the 0.5 passed to AddAnTable, so the rulings reach
// outside the nominal frame.
TEST_F(PageOfKinds, RulingsAreClippedToTheRegionAndCellsOutsideItAreLeft)
{
    CutJob job(pool, CDRect(0, 0, 30, 60));
    job.cut.PrepareCutData(nullptr, job.para);
    ASSERT_EQ(job.Graphs(), 1) << "the box in the right-hand column lies outside";
    const CDRect cut = job.Rings(0).GetOutRect();
    EXPECT_NEAR(cut.left, 9.5, 1e-4);
    EXPECT_NEAR(cut.right, 30, 1e-4);
}

// The box moves from 10 to 15 and the far box is dropped. The line is cut at 50 and then moved to
// 55; moving first would leave its end clipped at 50, so the check fixes the order.
TEST(CutPreparation, EngravingRingsOfAPageAreClippedMovedAndSortedByClosure)
{
    CItemPool pool;
    AddBox(pool, 10, 10, 30, 20);
    AddLine(pool, CDPoint(10, 40), CDPoint(80, 40));
    AddBox(pool, 200, 200, 210, 210);
    CRingArray closed, open;
    CDRect rect(0.0, 0.0, 50.0, 50.0);
    CMatric move = GetOffsetMatric(5, 0);
    pool.PrepareGraveData(closed, open, rect, 0, &move);
    ASSERT_EQ(closed.GetRingNumbers(), 1);
    EXPECT_NEAR(closed.GetOutRect().left, 15, 1e-3);
    ASSERT_EQ(open.GetRingNumbers(), 1);
    EXPECT_NEAR(open.GetOutRect().right, 55, 1e-3) << "clipped at 50, then moved";
}

// A width of 1250 on 600 mm media gives panels of 600, 600 and 50, each measured from its own
// origin. When both axes overflow, the second axis advances first: 1000 and then 500 before the
// next 600. Swapping turns a height of 1250 into the first axis. An offset of -10 cuts 10 mm off
// the box, leaving 90.
TEST(CutJobFiles, PanelsTileTheExtentRowByRow)
{
    // w, h: the box; first, second: media sizes; swap; offsets; then each
    // panel's output extents in millimetres: min x, min y, max x, max y.
    struct Panel {
        double minX, minY, maxX, maxY;
    };
    const struct {
        double w, h;
        int first, second, swap;
        double offsetX, offsetY;
        std::vector<Panel> panels;
    } cases[] = {
        {1250, 100, 600, 1000, 0, 0, 0, {{0, 0, 600, 100}, {0, 0, 600, 100}, {0, 0, 50, 100}}},
        {600.3, 100, 600, 1000, 0, 0, 0, {{0, 0, 600.3, 100}}},
        {1250, 1500, 600, 1000, 0, 0, 0,
         {{0, 0, 600, 1000}, {0, 0, 600, 500}, {0, 0, 600, 1000}, {0, 0, 600, 500}, {0, 0, 50, 1000},
          {0, 0, 50, 500}}},
        {100, 1250, 600, 1000, 1, 0, 0, {{0, 0, 600, 100}, {0, 0, 600, 100}, {0, 0, 50, 100}}},
        {100, 50, 600, 1000, 0, 10, 5, {{10, 5, 110, 55}}},
        {100, 50, 600, 1000, 0, -10, -5, {{0, 0, 90, 45}}},
    };
    for (const auto& c : cases) {
        CItemPool pool;
        // Placed away from the origin on purpose: the expected extents start at 0, so they are
        // measured from the corner of the box and not of the region.
        AddBox(pool, 20, 30, 20 + c.w, 30 + c.h);
        CutJob job(pool, CDRect(0.0, 0.0, 5000.0, 5000.0));
        job.para.nAxisSwap = c.swap;
        job.para.dOriginOffsetX = c.offsetX;
        job.para.dOriginOffsetY = c.offsetY;
        job.cut.PrepareCutData(nullptr, job.para);
        JobFiles files;
        ASSERT_EQ(files.Write(job, c.first, c.second), 1);
        ASSERT_EQ(files.paths.GetSize(), static_cast<INT_PTR>(c.panels.size())) << c.w << " x " << c.h;
        for (size_t k = 0; k < c.panels.size(); ++k) {
            const tagCUTOUTPARA out = files.Para(static_cast<int>(k));
            const Panel& p = c.panels[k];
            EXPECT_EQ(out.nExtentValid, 1);
            // Adding 0.5 before the cast rounds to the nearest step, which holds because no
            // expected value is negative: 600.3 mm becomes 24012 steps.
            const int expected[4] = {static_cast<int>(p.minX * STEPS_PER_MM + 0.5),
                                     static_cast<int>(p.minY * STEPS_PER_MM + 0.5),
                                     static_cast<int>(p.maxX * STEPS_PER_MM + 0.5),
                                     static_cast<int>(p.maxY * STEPS_PER_MM + 0.5)};
            const int actual[4] = {out.nMinX, out.nMinY, out.nMaxX, out.nMaxY};
            for (int e = 0; e < 4; ++e)
                EXPECT_NEAR(actual[e], expected[e], 1) << c.w << " x " << c.h << " panel " << k + 1 << " value " << e;
        }
    }
}

TEST(CutJobFiles, ThePreviewRoundsTheExtentUpAndNumbersEachPanel)
{
    // The job rounds 600.3 mm to one 600 mm panel; the preview shows the
    // sliver as a second panel.
    const struct {
        double w;
        int swap;
        std::vector<std::string> numbers;
    } cases[] = {{600.3, 0, {"1", "2"}}, {1250, 0, {"1", "2", "3"}}, {100, 1, {"1"}}};
    for (const auto& c : cases) {
        CItemPool pool;
        AddBox(pool, 0, 0, c.w, 100);
        CutJob job(pool, CDRect(0.0, 0.0, 5000.0, 5000.0));
        job.para.nAxisSwap = c.swap;
        job.cut.PrepareCutData(nullptr, job.para);
        testkit::RecordingDC dc;
        CDrawOutput output;
        output.SetShowScale(0.1);
        CDRect scratch;
        job.cut.DrawCut(&dc, &output, scratch, 0, 600, 1000, job.para);
        std::vector<std::string> numbers;
        // The whole list is compared, so the panel numbers must be the sole texts drawn, in panel
        // order.
        for (const testkit::TextCall& text : dc.m_Texts)
            numbers.push_back(text.text);
        EXPECT_EQ(numbers, c.numbers) << c.w;
    }
}

// Coordinates are steps from the lower corner of the cut's extent, (10, 10). The 20 x 10 mm box
// becomes 800 x 400 and closes by repeating its first point; the line at y = 30 lies 20 mm up, at
// 800, and runs 10 mm, to 400.
TEST(CutJobFiles, AJobFileHoldsTheRecordsThePolylinesAndTheStartPointTable)
{
    CItemPool pool;
    AddBox(pool, 10, 10, 30, 20);
    AddLine(pool, CDPoint(10, 30), CDPoint(20, 30));
    CutJob job(pool, CDRect(0.0, 0.0, 100.0, 100.0));
    job.cut.PrepareCutData(nullptr, job.para);
    JobFiles files;
    ASSERT_EQ(files.Write(job, 600, 1000), 1);
    ASSERT_EQ(files.paths.GetSize(), 1);
    const std::string path(files.paths[0]);
    EXPECT_EQ(path.rfind(testkit::JobSpoolFolder() + "\\vx6", 0), 0u) << path;

    testkit::CutJobHead head = testkit::HpglHead();
    head.cut = job.para;
    testkit::Bytes expected =
        testkit::JobBytes(head, {{{0, 0}, {800, 0}, {800, 400}, {0, 400}, {0, 0}}, {{0, 800}, {400, 800}}});
    // Each graph is flushed on its own: the line's batch starts at its own
    // first point.
    tagCUTSTARTPOINT line = {};
    // The start point table ends the file and the line is the last polyline, so its record is
    // found by counting back from the end.
    const size_t lineRecord = expected.size() - sizeof line;
    std::memcpy(&line, &expected[lineRecord], sizeof line);
    line.nBatchX = 0;
    line.nBatchY = 800;
    std::memcpy(&expected[lineRecord], &line, sizeof line);
    EXPECT_TRUE(testkit::BytesEqual(files.Bytes(0), expected));
}

// A job without graphs still succeeds and writes one file, so the caller gets a path to send even
// then.
TEST(CutJobFiles, AnEmptyJobIsOneFileOfTheHeadAndAnEmptyTable)
{
    CItemPool pool;
    CutJob job(pool);
    job.cut.PrepareCutData(nullptr, job.para);
    JobFiles files;
    ASSERT_EQ(files.Write(job, 600, 1000), 1);
    ASSERT_EQ(files.paths.GetSize(), 1);
    testkit::CutJobHead head = testkit::HpglHead();
    head.cut = job.para;
    EXPECT_TRUE(testkit::BytesEqual(files.Bytes(0), testkit::JobBytes(head, {})));
}

// The 1000 mm box needs two panels of 600 mm media, while the small box lies in the first alone.
// Progress still goes 50 and 100 for both panels, because it counts the two graphs worked through
// and not those with something to cut there.
TEST(CutJobFiles, TheSenderIsToldOfEveryPanel)
{
    CItemPool pool;
    AddBox(pool, 0, 0, 1000, 10);
    AddBox(pool, 0, 20, 10, 30);
    CutJob job(pool);
    job.cut.PrepareCutData(nullptr, job.para);
    SenderWindow sender;
    JobFiles files;
    ASSERT_EQ(files.Write(job, 600, 1000, sender.Wnd()), 1);
    const std::vector<std::pair<UINT, int>> expected = {
        {WM_JOB_PARTSTART, 1}, {WM_JOB_PARTPERCENT, 50}, {WM_JOB_PARTPERCENT, 100}, {WM_JOB_PARTDONE, 1},
        {WM_JOB_PARTSTART, 2}, {WM_JOB_PARTPERCENT, 50}, {WM_JOB_PARTPERCENT, 100}, {WM_JOB_PARTDONE, 2}};
    EXPECT_EQ(sender.messages, expected);
}

TEST(CutJobFiles, NoJobIsListedWhenItsFilesCannotBeMade)
{
    CItemPool pool;
    AddBox(pool, 0, 0, 1000, 10);
    CutJob job(pool);
    job.cut.PrepareCutData(nullptr, job.para);
    // Has to exist before the first failing write, so that the message boxes are recorded instead
    // of waiting for a user.
    testkit::MessageBoxRecorder boxes;
    JobFiles files;
    files.paths.Add("earlier job");
    EXPECT_EQ(files.Write(job, 0, 1000), 0);
    EXPECT_EQ(files.Write(job, 600, -1), 0);

    // A file where the spool folder should be: no folder can be made there.
    const std::string spool = testkit::JobSpoolFolder();
    const std::string away = spool + ".away";
    // Asserted, since writing the placeholder file makes sense only once the real folder has been
    // moved out of the way.
    ASSERT_TRUE(MoveFileA(spool.c_str(), away.c_str()));
    testkit::WriteFileBytes(spool, {'x'});
    EXPECT_EQ(files.Write(job, 600, 1000), 0);
    // The placeholder must go first: MoveFileA does not replace an existing file, and later tests
    // need the real spool folder back under its name.
    DeleteFileA(spool.c_str());
    EXPECT_TRUE(MoveFileA(away.c_str(), spool.c_str()));

    // One message for each of the three failed writes: a first size of 0, a second size of -1 and
    // the blocked folder.
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    ASSERT_EQ(files.paths.GetSize(), 1);
    EXPECT_EQ(std::string(files.paths[0]), "earlier job");
}

} // namespace cutgraphsettest
