/*
 * Plays mouse steps to the tools that put something at a point or into a box: tables, a picture,
 * the coordinate origin, drill points and a fill colour. A test sets the tool's public members
 * first, hands the tool to a ToolScene with Use, then sends steps with Play and reads the document
 * back. Elements are mostly compared as text, and undo is counted where each placing should be one
 * step.
 */
#include "ToolScene.h"

#include <panelkit/PlaceOperators.h>
#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>
#include <testkit/MessageBoxRecorder.h>

#include <cstring>

using namespace toolscene;

namespace {

// A 4 x 4 picture of 24 bits a pixel.
HDIB SmallPicture()
{
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding.
    const int nRowBytes = 12;
    // The zeroed memory leaves the other header fields at 0, which means uncompressed, and all
    // pixels black. A movable block has to be locked to be written, and the caller gets the handle
    // to own or pass on.
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + 4 * nRowBytes);
    auto* pHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIB));
    pHeader->biSize = sizeof(BITMAPINFOHEADER);
    pHeader->biWidth = 4;
    pHeader->biHeight = 4;
    pHeader->biPlanes = 1;
    pHeader->biBitCount = 24;
    GlobalUnlock(hDIB);
    return hDIB;
}

std::function<COperator*()> MakeTableAt(int nRows, int nCols)
{
    // Returns a maker and not a tool, so each case creates its own tool only when it is played.
    // The counts are captured by value, as the parameters are gone by then.
    return [=] {
        auto* pTool = new CTableDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
        // Cells are 10 by 5, so 2 rows and 3 columns give a box of 30 by 10, which matches the
        // cell sizes set below.
        pTool->m_TableRect = CDRect(0.0, 0.0, nCols * 10.0, nRows * 5.0);
        pTool->m_nRows = nRows;
        pTool->m_nCols = nCols;
        pTool->m_dCellWidth = 10;
        pTool->m_dCellHeight = 5;
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeTableSized(int nRows, int nCols)
{
    return [=] {
        auto* pTool = new CTableDefSizeOperator(nullptr, nullptr, ID_TOOL_RECT);
        // No cell size is set, since the dragged box decides it.
        pTool->m_nRows = nRows;
        pTool->m_nCols = nCols;
        return static_cast<COperator*>(pTool);
    };
}

} // namespace

TEST(PlaceTools, TablesGoWhereTheButtonIsLetGoOrFillTheDraggedBox)
{
    struct Case {
        const char* name;
        std::function<COperator*()> make;
        std::vector<Step> steps;
        const char* expected;
    };
    // A fixed table has its top-left corner at the release point: 2x3 at 40,30 ends at 40 + 3 * 10
    // = 70 and 30 + 2 * 5 = 40. The dragged box runs from 40,50 back to 10,30 and must still come
    // out with its smaller corner first.
    const CDPoint at(40, 30);
    const Case cases[] = {
        {"a fixed table at the release point", MakeTableAt(2, 3), {Drag(CDPoint(10, 10), at)},
         "table 2x3 40.00,30.00 70.00,40.00"},
        {"a click places it there", MakeTableAt(2, 3), {Click(at)}, "table 2x3 40.00,30.00 70.00,40.00"},
        {"another drag another table", MakeTableAt(1, 1), {Click(at), Click(CDPoint(60, 60))},
         "table 1x1 40.00,30.00 50.00,35.00 / table 1x1 60.00,60.00 70.00,65.00"},
        {"no rows, no table", MakeTableAt(0, 3), {Click(at)}, ""},
        {"a dragged box divided evenly", MakeTableSized(2, 3), {Drag(CDPoint(40, 50), CDPoint(10, 30))},
         "table 2x3 10.00,30.00 40.00,50.00"},
        {"a box of no size makes none", MakeTableSized(2, 3), {Click(at)}, ""},
        {"nor one of no height", MakeTableSized(2, 3), {Drag(CDPoint(10, 30), CDPoint(40, 30))}, ""},
        {"nor no columns to divide it into", MakeTableSized(2, 0), {Drag(CDPoint(10, 30), CDPoint(40, 50))}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolScene scene;
        scene.Use(c.make());
        scene.Play(c.steps);
        // Ending the tool comes after the steps, so a table added or lost at that moment would
        // show in the description.
        scene.Play({End()});
        EXPECT_EQ(scene.DescribeAll(), c.expected);
        const size_t n = scene.Elements().size();
        // As many undo steps as tables, so each table can be taken back by itself.
        EXPECT_EQ(scene.UndoAll(), static_cast<int>(n));
        EXPECT_TRUE(scene.Elements().empty());
    }
}

TEST(PlaceTools, APictureIsPlacedOnceAndFreedWhenNeverPlaced)
{
    ToolScene scene;
    auto* pTool = new CImageDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
    pTool->m_ImageRect = CDRect(0.0, 0.0, 20.0, 10.0);
    pTool->m_hImage = SmallPicture();
    scene.Use(pTool);
    // Only the first release counts: a 20 by 10 picture at 40,30 ends at 60,40, and the second
    // drag leaves nothing.
    scene.Play({Drag(CDPoint(10, 10), CDPoint(40, 30)), Drag(CDPoint(60, 60), CDPoint(80, 80)), End()});
    EXPECT_EQ(scene.DescribeAll(), "image 40.00,30.00 60.00,40.00");
    EXPECT_TRUE(scene.host.Doc().IsModified());

    ToolScene unused;
    auto* pUnused = new CImageDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
    // The handle is kept here because the test has to ask about it after the tool is gone.
    const HDIB hPicture = SmallPicture();
    pUnused->m_hImage = hPicture;
    unused.Use(pUnused);
    unused.Play({End()});
    // Taking the tool off the view is the step after which the unplaced picture must be freed.
    // GlobalSize then returns 0, as it does for a handle that is no longer valid.
    unused.host.ElementView().SetTool(nullptr);
    EXPECT_EQ(GlobalSize(hPicture), 0u);
    EXPECT_TRUE(unused.Elements().empty());
}

TEST(PlaceTools, TheOriginGoesToTheClickOrToTheNearestCandidate)
{
    struct Case {
        int nAnswer;
        CDPoint click;
        CDPoint origin;
    };
    // With No the origin is the click itself. With Yes it jumps to a candidate: 190,140 is about
    // 14 from 200,150, and 30,20 is about 36 from 0,0 but some 214 from 200,150.
    for (const Case& c : {Case{IDNO, CDPoint(33, 27), CDPoint(33, 27)}, Case{IDYES, CDPoint(190, 140), CDPoint(200, 150)},
                          Case{IDYES, CDPoint(30, 20), CDPoint(0, 0)}}) {
        ToolScene scene;
        // Has to exist before the click, as it answers the message box that the click brings up.
        testkit::MessageBoxRecorder boxes(c.nAnswer);
        scene.Use(new CDefPosOperator(nullptr, nullptr, ID_TOOL_ZOOMMOVE));
        scene.Play({Click(c.click)});
        EXPECT_NEAR(scene.host.Doc().m_UserOrg.x, c.origin.x, 1e-9);
        EXPECT_NEAR(scene.host.Doc().m_UserOrg.y, c.origin.y, 1e-9);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "是否将坐标原点自动归并到左上,左下,中心等特殊点上?");
        // The mask leaves out the icon and default button bits, so only the choice of buttons is
        // checked.
        EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        // The frame must hear of the new origin through its ruler message.
        EXPECT_FALSE(scene.host.Frame().Received(FM_RULERINFO).empty());
        EXPECT_TRUE(scene.Elements().empty());
    }
}

TEST(PlaceTools, EachDrillPointIsACircleWithItsEngravingData)
{
    ToolScene scene;
    auto* pTool = new CDefDrillPointOperator(nullptr, nullptr, ID_TOOL_ZOOMMOVE);
    pTool->m_Style.depth = 1.0;
    pTool->m_Style.mainMode = 14;
    pTool->m_Style.secondMode = -1;
    pTool->m_Style.mainStep = 2.5;
    pTool->m_Style.kind = 1;
    pTool->m_Knife.nID = 1;
    std::strcpy(pTool->m_Knife.szName, "V30");
    pTool->m_Knife.dA = 30.0;
    pTool->m_Knife.dW1 = 6.0;
    scene.Use(pTool);
    // The second step is a drag, and its release point 50,40 is where the circle goes.
    scene.Play({Click(CDPoint(30, 30)), Drag(CDPoint(10, 10), CDPoint(50, 40))});

    // Builds the expected circle directly in a graph set, 2.5 along both axes, the value given as
    // mainStep. Comparing descriptions avoids writing out the text of an ellipse.
    auto circle = [](CDPoint c) {
        return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable { return g.AddEllipse(0, c, 2.5, 2.5, 0.0, pAttr); };
    };
    EXPECT_EQ(scene.DescribeAll(), DescribeBuilt(circle(CDPoint(30, 30))) + " / " + DescribeBuilt(circle(CDPoint(50, 40))));
    const std::vector<int> ids = scene.Elements();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(scene.host.Pool().GetSelEleNumbers(), 1);
    // Each new circle takes over the selection, so only the last one is selected.
    EXPECT_EQ(scene.host.Pool().GetSelEleID(0), ids[1]);
    for (int id : ids) {
        CObArray records;
        // Looked up by element id, so each circle must have engraving data of its own and not
        // share that of the first.
        EXPECT_EQ(scene.host.Pool().GetGraveManager()->GetGraveData(id, records), 1);
    }
    EXPECT_TRUE(scene.host.Doc().IsModified());
    EXPECT_EQ(scene.UndoAll(), 2);
    EXPECT_TRUE(scene.Elements().empty());
}

TEST(PlaceTools, PartFillColoursTheRegionUnderTheClick)
{
    for (const bool bInside : {true, false}) {
        ToolScene scene;
        const int nID = scene.host.AddRectangle(CDPoint(10, 10), CDPoint(50, 40));
        // Adding the rectangle may have marked the document, so the flag is cleared to show only
        // what the tool does.
        scene.host.Doc().SetModifiedFlag(FALSE);
        scene.Use(new CPartFillOperator(nullptr, nullptr, ID_TOOL_PARTFILL));
        scene.Play({Click(bInside ? CDPoint(30, 25) : CDPoint(100, 100))});
        CItemPool& pool = scene.host.Pool();
        CWordArray values;
        pool.GetGraphSet()->GetGraph(pool.GetEleRecord(nID).nIndexInSet).pRings->GetAttrTypeArray(values);
        bool bFilled = false;
        // One ring attribute equal to the frame's current colour index is enough to count as
        // filled. The click at 100,100 lies outside the rectangle and must change neither colour,
        // selection nor the modified flag.
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            bFilled = bFilled || values[i] == scene.host.Frame().m_nCurColorIndex;
        EXPECT_EQ(bFilled, bInside);
        EXPECT_EQ(pool.GetSelEleNumbers(), bInside ? 1 : 0);
        EXPECT_EQ(scene.host.Doc().IsModified() != 0, bInside);
        // The fill changes the existing element and adds none.
        EXPECT_EQ(scene.Elements().size(), 1u);
    }
}
