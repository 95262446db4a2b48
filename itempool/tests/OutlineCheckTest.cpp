/*
 * Runs the pool's checks for unclosed, self-crossing and mutually crossing rings on small outlines
 * with known answers. AddRuns turns point lists into one graph element of a started document, and
 * a check then returns its findings and writes them to a scratch file. The tests compare that
 * count and text, the ids left in the document and the line counts from FigureCounts. The first
 * two checks may replace elements, so their tests look for new rings, while the crossing check
 * must leave the document alone.
 */
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/OutlineCheck.h>
#include <itempool/UndoRedo.h>

#include "DocumentFixture.h"

#include <gtest/gtest.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <string>
#include <vector>

namespace outlinechecktest {

typedef std::vector<CDPoint> Run;

// Takes four doubles, the x and y of two points. The expected report texts depend on its two
// decimals and line end.
CString LineFormat()
{
    return CString("(%.2f,%.2f)(%.2f,%.2f)\r\n");
}

std::string ReportText(testkit::ScratchFile& report)
{
    const DWORD length = static_cast<DWORD>(report.GetLength());
    std::string text(length, '\0');
    // The checks write through this same file object, so reading has to go back to the start
    // first.
    report.SeekToBegin();
    if (length > 0)
        report.Read(&text[0], length);
    return text;
}

// A graph element of one ring per run, each a chain of lines, recorded as added.
int AddRuns(documentfixture::Document& doc, const std::vector<Run>& runs)
{
    CRingArray rings;
    for (const Run& run : runs) {
        CArray<CDPoint, CDPoint> points;
        for (const CDPoint& p : run)
            points.Add(p);
        rings.AddNewRing(points);
    }
    CDRect rect = rings.GetOutRect();
    // The rings go into the graph set first, because the pool element is built from the index
    // returned here.
    const int index = doc.pool.GetGraphSet()->AddRingArray(0, rings, rect, nullptr, 1);
    const int id = doc.pool.AddAnEle(doc.pool.GetGraphSetIndex(), index, 0);
    doc.undo.AddUndo(UNDO_ADDED, 0, id, 0);
    return id;
}

// Gives one entry per ring. A closed ring has one line fewer than its points, so the five points
// of SQUARE count as 4.
std::vector<int> FigureCounts(CItemPool& pool, int id)
{
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, id);
    std::vector<int> counts;
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        counts.push_back(rings.GetRingFigureNumber(i));
    return counts;
}

// A run is closed when its last point repeats its first; this one stops at (10,10).
const Run OPEN_CORNER = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10)};
// Ends where it began but encloses no area, so the unclosed check still counts it as a finding.
const Run THERE_AND_BACK = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 0)};
const Run SQUARE = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10), CDPoint(0, 0)};
const Run SQUARE_ACROSS = {CDPoint(5, 5), CDPoint(15, 5), CDPoint(15, 15), CDPoint(5, 15), CDPoint(5, 5)};
// Crosses SQUARE_ACROSS at (11,5) and (5,11).
const Run SQUARE_SHIFTED = {CDPoint(1, 1), CDPoint(11, 1), CDPoint(11, 11), CDPoint(1, 11), CDPoint(1, 1)};
const Run INNER_SQUARE = {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8), CDPoint(2, 8), CDPoint(2, 2)};
// Two lobes crossing at (10, 5): a large one on the left, a tiny one on the right.
const Run FIGURE_EIGHT = {CDPoint(0, 0), CDPoint(10, 5), CDPoint(10.2, 5.1), CDPoint(10.2, 4.9), CDPoint(10, 5),
                          CDPoint(0, 10), CDPoint(0, 0)};

struct OutlineCheck : ::testing::Test {
    OutlineCheck()
    {
        doc.Start();
    }
    documentfixture::Document doc;
    testkit::ScratchFile report;
    CString format = LineFormat();
};

struct RepairCase {
    const char* name;
    std::vector<Run> runs;
    int bSelfCrossing;  // the self-crossing check, else the unclosed one
    int bKeepLargeOnly;
    int findings;
    std::string report;
    std::vector<int> figures;  // of the replacement's rings; empty when nothing replaces the element
};

TEST_F(OutlineCheck, RepairsReplaceTheElementWithItsRepairedRings)
{
    // Closing the open corner adds a line from (10,10) to (0,0), which is the one reported, making
    // three figures. The figure eight's six lines split at (10,5) into two loops of three, and
    // keeping only the large one leaves a single 3.
    const std::vector<RepairCase> cases = {
        {"open corner closed", {OPEN_CORNER}, 0, 0, 1, "(10.00,10.00)(0.00,0.00)\r\n", {3}},
        {"there and back dropped", {THERE_AND_BACK, SQUARE}, 0, 0, 1, "", {4}},
        {"only there and back", {THERE_AND_BACK}, 0, 0, 1, "", {}},
        {"figure eight cut", {FIGURE_EIGHT}, 1, 0, 1, "(10.00,5.00)", {3, 3}},
        {"small loop dropped", {FIGURE_EIGHT}, 1, 1, 1, "(10.00,5.00)", {3}},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document and report per case keep earlier elements and text out of the results.
        documentfixture::Document fresh;
        fresh.Start();
        testkit::ScratchFile out;
        AddRuns(fresh, c.runs);
        const int found = c.bSelfCrossing ? fresh.pool.CheckAllSelfIntersectErr(out, format, 0, c.bKeepLargeOnly)
                                          : fresh.pool.CheckAllUnCloseErr(out, format, 0);
        EXPECT_EQ(c.findings, found);
        // Position 0 makes the expected text a prefix: the figure eight cases pin only the first
        // point, and an empty expectation accepts any report.
        EXPECT_EQ(0u, ReportText(out).find(c.report));
        const std::vector<int> ids = fresh.Ids(0);
        if (c.figures.empty()) {
            EXPECT_TRUE(ids.empty());
            continue;
        }
        ASSERT_EQ(1u, ids.size());
        std::vector<int> counts = FigureCounts(fresh.pool, ids[0]);
        // The expected counts are ascending, so sorting makes the order of the repaired rings
        // irrelevant.
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(c.figures, counts);
    }
}

TEST_F(OutlineCheck, SoundOutlinesStayAsTheyAre)
{
    const int id = AddRuns(doc, {SQUARE, INNER_SQUARE});
    EXPECT_EQ(0, doc.pool.CheckAllUnCloseErr(report, format, 0));
    EXPECT_EQ(0, doc.pool.CheckAllSelfIntersectErr(report, format, 0, 0));
    EXPECT_EQ(0, doc.pool.CheckAllMutualIntersectErr(report, format, 0)) << "boxes overlap, outlines do not cross";
    // The same id shows that the element was not replaced.
    EXPECT_EQ(std::vector<int>{id}, doc.Ids(0));
    EXPECT_EQ("", ReportText(report));
}

TEST_F(OutlineCheck, CrossingRingsReportedOnceWithTheBoxAroundBoth)
{
    AddRuns(doc, {SQUARE_SHIFTED, SQUARE_ACROSS});
    const std::string before = doc.Dump();
    EXPECT_EQ(1, doc.pool.CheckAllMutualIntersectErr(report, format, 0));
    // The box runs from the lowest corner of one square, (1,1), to the highest of the other,
    // (15,15).
    EXPECT_EQ("(1.00,1.00)(15.00,15.00)\r\n", ReportText(report));
    EXPECT_EQ(before, doc.Dump()) << "the crossing check only reports";
}

// Repairing one member of a group keeps the other members, and undo brings
// the original back.
TEST_F(OutlineCheck, SelectionRepairKeepsGroupMembersAndUndoes)
{
    const int open = AddRuns(doc, {OPEN_CORNER});
    const int sound = AddRuns(doc, {SQUARE_ACROSS});
    // Ends the step that added the elements, so that the DoUndo below takes back only the repair.
    doc.undo.EndANewUndo();
    doc.pool.AppendNewSelEleID(open);
    doc.pool.AppendNewSelEleID(sound);
    doc.pool.CombineSelEle();
    const std::string before = doc.Dump();

    doc.Start();
    EXPECT_EQ(1, doc.pool.CheckSelUnCloseErr(report, format));
    doc.undo.EndANewUndo();
    const std::vector<int> ids = doc.Ids(0);
    ASSERT_EQ(2u, ids.size());
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), sound)) << "the other member survives";
    CWordArray selected;
    doc.pool.GetRealSelEleArray(selected);
    EXPECT_EQ(2, selected.GetSize());

    doc.undo.DoUndo();
    EXPECT_EQ(before, doc.Dump());
}

TEST_F(OutlineCheck, EverySelectedElementNeedingRepairIsReplaced)
{
    const int first = AddRuns(doc, {FIGURE_EIGHT});
    const int second = AddRuns(doc, {FIGURE_EIGHT});
    const int sound = AddRuns(doc, {SQUARE});
    doc.pool.AppendNewSelEleID(first);
    // Selected between the two broken elements, so finding it first afterwards proves the
    // reordering.
    doc.pool.AppendNewSelEleID(sound);
    doc.pool.AppendNewSelEleID(second);
    EXPECT_EQ(2, doc.pool.CheckSelSelfIntersectErr(report, format, 0));
    CWordArray selected;
    doc.pool.GetRealSelEleArray(selected);
    ASSERT_EQ(3, selected.GetSize());
    EXPECT_EQ(sound, selected[0]) << "the unchanged elements first, then the new ones";
    EXPECT_EQ((std::vector<int>{3, 3}), FigureCounts(doc.pool, selected[1]));
    EXPECT_EQ((std::vector<int>{3, 3}), FigureCounts(doc.pool, selected[2]));
    // Three ids mean both originals are gone; left beside their replacements, they would make
    // five.
    EXPECT_EQ(3u, doc.Ids(0).size());
}

} // namespace outlinechecktest
