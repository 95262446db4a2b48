/*
 * Checks in which order engraved elements are put out and which of them are chosen. Boxes with one
 * diagonal cut apiece are added to an element pool; their numbers are then either sorted directly
 * or the pool is written as G-code text and searched. The choice depends on the page, the output
 * rectangle and the selection flag, and an empty text means that no element was chosen.
 */
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <gtest/gtest.h>
#include <testkit/ScratchFile.h>

#include <cstring>
#include <string>
#include <vector>

namespace graveoutputordertest {

// A box element with one engraving record of the depth: a cut from its
// top-left corner to its bottom-right corner.
int AddEngravedBox(CItemPool& pool, const CDRect& box, double dDepth, int nPage = 0)
{
    CDPoint p1(box.left, box.top);
    CDPoint p2(box.right, box.bottom);
    tagELEATTRIBUTE attr = {};
    const int index = pool.GetGraphSet()->AddRectangle(nPage, p1, p2, 0.0, &attr);
    const int id = pool.AddAnEle(pool.GetGraphSetIndex(), index, nPage);
    // The element already exists at this point, because the record is filed under the number
    // AddAnEle returned.
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nKind = 1;
    pData->Style.kind = 1;
    pData->dTotalDepth = dDepth;
    pData->PathPoints.Add(C3DDPoint(box.left, box.top, dDepth));
    pData->PathPoints.Add(C3DDPoint(box.right, box.bottom, dDepth));
    pData->PathCounts.Add(2);
    pData->RegionNumbers.Add(1);
    // Zeroed so that the boxes carry identical tools, which the manager keeps as one shared entry.
    tagGRAVEKNIFEPARA tool;
    memset(&tool, 0, sizeof(tool));
    tool.nID = 1;
    pData->nKnife = pool.GetGraveManager()->AddKnife(tool);
    pool.GetGraveManager()->AddAnGraveData(id, pData);
    return id;
}

// Writes with one decimal, so coordinates appear as "10.0". The write is expected to return 1 even
// when nothing is chosen and the text stays empty.
std::string WriteText(CItemPool& pool, CDRect area, int nPage, int bSelectedOnly = 0)
{
    tagGRAVEFILEPARA para{};
    para.nFileKind = GRAVEFILE_GCODE;
    para.nDecimals = 1;
    para.rcArea = area;
    testkit::ScratchFile file;
    CMatric matrix;
    EXPECT_EQ(pool.WriteGraveTXTFile(file, area, para, matrix, -1, bSelectedOnly, nPage), 1);
    // The file is read back through its path, so buffered output has to reach it first.
    file.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    return std::string(bytes.begin(), bytes.end());
}

} // namespace graveoutputordertest

// Mode 0 keeps the given order. In the first case box 2 lies inside box 0 and so comes before it,
// while the separate box 1 ends up last. In the third case the shallower box 1, at 0.5, goes
// first, and then the inner box 2 precedes box 0 at the same depth.
TEST(GraveOutputOrder, InnerBeforeOuterShallowFirst)
{
    const struct {
        std::vector<CDRect> boxes;
        std::vector<double> depths;
        int nMode;
        std::vector<int> order;  // positions in the given list
    } cases[] = {
        {{CDRect(0, 0, 50, 50), CDRect(60, 0, 70, 10), CDRect(10, 10, 20, 20)}, {1, 1, 1}, 1, {2, 0, 1}},
        {{CDRect(0, 0, 50, 50), CDRect(60, 0, 70, 10), CDRect(10, 10, 20, 20)}, {1, 1, 1}, 0, {0, 1, 2}},
        {{CDRect(0, 0, 50, 50), CDRect(60, 0, 70, 10), CDRect(10, 10, 20, 20)}, {1.0, 0.5, 1.0}, 2, {1, 2, 0}},
        // A group ends at the first element deeper than its first one.
        {{CDRect(40, 0, 50, 10), CDRect(20, 0, 30, 10), CDRect(0, 0, 10, 10)}, {1.0, 2.0, 1.0}, 1, {0, 2, 1}},
    };
    for (const auto& c : cases) {
        CItemPool pool;
        CWordArray ids;
        // Remembers the element numbers by position, because the expected orders are positions in
        // the list and not element numbers.
        std::vector<WORD> given;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            given.push_back(static_cast<WORD>(graveoutputordertest::AddEngravedBox(pool, c.boxes[i], c.depths[i])));
            ids.Add(given.back());
        }
        CWordArray result;
        pool.SortEleRect(result, ids, c.nMode);
        // The sizes must match before the loop indexes the result.
        ASSERT_EQ(result.GetSize(), static_cast<INT_PTR>(c.order.size()));
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(result[i], given[c.order[i]]) << "mode " << c.nMode << " place " << i;
    }
}

TEST(GraveOutputOrder, ChoosesTheElementsOfTheGivenPage)
{
    CItemPool pool;
    // Called before the box is put on page 1, the second page, as numbering starts at 0.
    pool.ChangeSupportMorePage();
    graveoutputordertest::AddEngravedBox(pool, CDRect(0, 0, 10, 10), 1.0, 1);
    CDRect page(0, 0, 100, 100);
    EXPECT_EQ(graveoutputordertest::WriteText(pool, page, 0), "");
    const std::string written = graveoutputordertest::WriteText(pool, page, 1);
    // The cut ends at the box corner (10, 10). The trailing space in the search text makes sure
    // that the Y value ends there.
    EXPECT_NE(written.find("G1 X10.0 Y10.0 "), std::string::npos) << written;
    // Touching the output rectangle counts; with nothing selected nothing is chosen.
    EXPECT_NE(graveoutputordertest::WriteText(pool, CDRect(10, 10, 20, 20), 1), "");
    EXPECT_EQ(graveoutputordertest::WriteText(pool, page, 1, 1), "");
    // Tools are chosen by page in the same way: the box's one tool counts on page 1, and page 0
    // gives 0 although the same list was filled just before.
    CWordArray knives;
    EXPECT_EQ(pool.GetKnifeNumbers(knives, page, 1), 1);
    EXPECT_EQ(pool.GetKnifeNumbers(knives, page, 0), 0);
}
