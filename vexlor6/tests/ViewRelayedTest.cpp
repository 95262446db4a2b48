// What the design view does with the graph parameter and text attribute messages that the bars
// and dialogs send through the main window: the document after each, one undo step that brings
// the document back, and the modified flag.
#include "ShellHost.h"
#include "ShellMessages.h"

#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/BarMessages.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

using shellhost::ShellHost;

namespace {

// The record as the graph bar sends it: kind less one, parameters in user coordinates.
tagGRAPHPARA Record(CVexlor6View& view, int nKind, std::initializer_list<double> values, int nCount = 0)
{
    // Zeroing first means that values a test leaves out, and the rectangle that only some tests
    // set, are 0 rather than stack contents.
    tagGRAPHPARA para = {};
    para.nType = nKind - 1;
    para.nFlag = 1;
    int i = 0;
    for (double v : values)
        para.dValue[i++] = v;
    para.nCount = nCount;
    // The view converts the record in place, so the values have to be in it by now. What a test
    // sets afterwards, such as para.rect, does not pass through this conversion.
    view.PPtoUP(para);
    return para;
}

CDRect Rect(CItemPool& pool, int nID)
{
    return pool.GetEleRectOut(nID);
}

// Reads a graph element's parameters back from the pool. An element ID is not an index into the
// graph set, so GetEleTypeID translates it first. The nType that comes back is the kind less one,
// so callers add 1 before comparing.
tagGRAPHPARA ParaOf(CItemPool& pool, int nID)
{
    tagGRAPHPARA para = {};
    pool.GetGraphSet()->GetGraphPara(pool.GetEleTypeID(nID), para);
    return para;
}

// Element rectangles carry a margin of a few hundred-thousandths.
void ExpectRect(const CDRect& rect, double l, double t, double r, double b)
{
    // The tolerance is wider than that margin yet far below any size tested: an edge at 39.99997
    // passes for 40, one at 39.99 fails.
    EXPECT_NEAR(rect.left, l, 1e-4);
    EXPECT_NEAR(rect.top, t, 1e-4);
    EXPECT_NEAR(rect.right, r, 1e-4);
    EXPECT_NEAR(rect.bottom, b, 1e-4);
}

int Count(CItemPool& pool)
{
    CWordArray ids;
    return pool.GetAllEleID(ids, 0);
}

// The ID at the end of the pool's list, taken as the newest element, or -1 when the pool is empty.
int LastElement(CItemPool& pool)
{
    CWordArray ids;
    const int n = pool.GetAllEleID(ids, 0);
    return n > 0 ? ids[n - 1] : -1;
}

// The record travels as a pointer in LPARAM. SendMessage returns only after the message is
// handled, so a caller's local record lives long enough. The answer depends on the action: the new
// element's ID for an add that builds something, otherwise 1 or 0 as the tests expect.
LRESULT SendGraph(ShellHost& host, WPARAM nAction, tagGRAPHPARA& para)
{
    return host.Frame().SendMessage(MM_GRAPHACTION, nAction, reinterpret_cast<LPARAM>(&para));
}

} // namespace

TEST(GraphParameters, AddingBuildsEachKindFromItsParameters)
{
    struct Case {
        int nKind;
        std::initializer_list<double> values;
        int nCount;
        int nGraphKind;  // 0: nothing is built
        CDRect rect;
    };
    // A line's values are its two end points; a rectangle's begin with left, top, width and
    // height, so 10, 20, 30, 40 ends at 10 + 30 = 40 and 20 + 40 = 60. Ellipse and polygon values
    // begin with the centre: a radius of 10 about 100 spans 90 to 110.
    const Case cases[] = {
        {GRAPH_LINE, {10, 20, 50, 60}, 0, GRAPH_LINE, CDRect(10, 20, 50, 60)},
        {GRAPH_RECTANGLE, {10, 20, 30, 40, 0}, 0, GRAPH_RECTANGLE, CDRect(10, 20, 40, 60)},
        {GRAPH_ROUNDRECT, {10, 20, 30, 40, 0, 5}, 0, GRAPH_ROUNDRECT, CDRect(10, 20, 40, 60)},
        // The larger radius comes first: the ellipse is turned by a quarter instead.
        {GRAPH_ELLIPSE, {100, 100, 10, 20, 0}, 0, GRAPH_ELLIPSE, CDRect(90, 80, 110, 120)},
        {GRAPH_ELLIPSE, {100, 100, 15, 15, 0}, 0, GRAPH_ELLIPSE, CDRect(85, 85, 115, 115)},
        {GRAPH_REGULARPOLYGON, {100, 100, 10, 0}, 4, GRAPH_REGULARPOLYGON, CDRect(90, 90, 110, 110)},
        {GRAPH_BEZIER, {1, 2, 3, 4}, 0, 0, CDRect()},
    };
    ShellHost host;
    CItemPool& pool = host.Pool();
    const int nSelected = host.AddRectangle(CDPoint(150, 150), CDPoint(160, 160));
    for (const Case& c : cases) {
        // Selected again for each case, so that every add starts from the same selection whatever
        // the one before left behind.
        host.Select({nSelected});
        // Counted per case because the shapes pile up in one document: the first case goes from 1
        // element to 2, the second from 2 to 3.
        const int nBefore = Count(pool);
        tagGRAPHPARA para = Record(*host.View(), c.nKind, c.values, c.nCount);
        const LRESULT nAnswer = SendGraph(host, GRAPHACTION_ADD, para);
        // The answer of 1 does not tell that nothing was built, so the element count has to show
        // it.
        if (c.nGraphKind == 0) {
            EXPECT_EQ(nAnswer, 1);
            EXPECT_EQ(Count(pool), nBefore) << c.nKind;
            continue;
        }
        ASSERT_EQ(Count(pool), nBefore + 1) << c.nKind;
        const int nNew = static_cast<int>(nAnswer);
        EXPECT_EQ(nNew, LastElement(pool));
        EXPECT_EQ(ParaOf(pool, nNew).nType + 1, c.nGraphKind);
        ExpectRect(Rect(pool, nNew), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    }
}

TEST(GraphParameters, NothingSelectedChangesNothingAndAnswersZero)
{
    ShellHost host;
    tagGRAPHPARA para = Record(*host.View(), GRAPH_LINE, {0, 0, 10, 10});
    for (WPARAM nAction : {1, 2, 3, 4}) {
        EXPECT_EQ(SendGraph(host, nAction, para), 0) << nAction;
        EXPECT_EQ(Count(host.Pool()), 0);
    }
    // The flag is not cleared beforehand: the test relies on a new host's document starting
    // unmodified.
    EXPECT_FALSE(host.Doc()->IsModified());
}

TEST(GraphParameters, ChangeResizeAndDeleteAreEachOneUndoStep)
{
    struct Case {
        WPARAM nAction;
        int nKind;
        std::initializer_list<double> values;
        CDRect target;
    };
    const Case cases[] = {
        {GRAPHACTION_CHANGE, GRAPH_ELLIPSE, {30, 25, 10, 5, 0}, CDRect(20, 20, 40, 30)},
        // Twice as wide, half as high, about the centre.
        {GRAPHACTION_RESIZE, GRAPH_RECTANGLE, {20, 20, 20, 10, 0}, CDRect(10.0, 22.5, 50.0, 27.5)},
        {GRAPHACTION_DELETE, GRAPH_RECTANGLE, {20, 20, 20, 10, 0}, CDRect()},
    };
    for (const Case& c : cases) {
        // A new host for each case keeps one case's elements and undo steps out of the next.
        ShellHost host;
        CItemPool& pool = host.Pool();
        const int nID = host.AddRectangle(CDPoint(20, 20), CDPoint(40, 30));
        host.Select({nID});
        // Drawing the rectangle may already have set the flag; cleared here, it can only be set
        // again by the message under test.
        host.Doc()->SetModifiedFlag(FALSE);
        tagGRAPHPARA para = Record(*host.View(), c.nKind, c.values);
        // The size asked of the resize. The 20 by 10 rectangle has its centre at 30, 25, so 40 by
        // 5 gives 30 ± 20 across and 25 ± 2.5 down.
        para.rect = CDRect(0, 0, 40, 5);
        EXPECT_EQ(SendGraph(host, c.nAction, para), 1) << c.nAction;
        EXPECT_TRUE(host.Doc()->IsModified()) << c.nAction;
        if (c.nAction == GRAPHACTION_DELETE) {
            EXPECT_EQ(Count(pool), 0);
            EXPECT_EQ(pool.GetSelEleNumbers(), 0);
        } else {
            ASSERT_EQ(Count(pool), 1);
            ExpectRect(Rect(pool, nID), c.target.left, c.target.top, c.target.right, c.target.bottom);
        }
        // The ellipse, 30 ± 10 by 25 ± 5, fills the same box as the old rectangle, so only the
        // kind shows that the change took place.
        if (c.nAction == GRAPHACTION_CHANGE) {
            EXPECT_EQ(ParaOf(pool, nID).nType + 1, GRAPH_ELLIPSE);
        }
        // Undone exactly once: an action recorded as two steps would come back only in part.
        host.Doc()->m_UndoRedo.DoUndo();
        ASSERT_EQ(Count(pool), 1) << c.nAction;
        // Looked up afresh, so the check does not depend on a deleted element returning under its
        // old ID.
        ExpectRect(Rect(pool, LastElement(pool)), 20, 20, 40, 30);
    }
}

TEST(GraphParameters, ResizingALineOfNoHeightKeepsItsHeight)
{
    ShellHost host;
    CItemPool& pool = host.Pool();
    CDPoint a(10, 50), b(30, 50);
    tagELEATTRIBUTE attribute = {};
    // The graph set stores the line and returns its index; the pool then makes an element that
    // refers to that index.
    const int nIndex = pool.GetGraphSet()->AddLine(0, a, b, &attribute);
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
    host.Select({nID});
    tagGRAPHPARA para = Record(*host.View(), GRAPH_LINE, {10, 50, 30, 50});
    // The width doubles from 20 to 40 about x 20, giving 0 to 40. No factor can turn a height of 0
    // into 7, so y stays at 50.
    para.rect = CDRect(0, 0, 40, 7);
    SendGraph(host, GRAPHACTION_RESIZE, para);
    ExpectRect(Rect(pool, nID), 0, 50, 40, 50);
}

namespace {

// A text block made as the quick input makes it, selected.
int AddSelectedText(ShellHost& host, const char* pszText)
{
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.View()->SendMessage(VM_NEWTEXT, 0, reinterpret_cast<LPARAM>(pszText));
    const int nID = LastElement(host.Pool());
    host.Select({nID});
    return nID;
}

// Returns a copy of the block's attributes, so a value taken before a message can still be
// compared after it.
EDITINFO TextStart(ShellHost& host, int nID)
{
    EDITINFO info;
    host.Pool().GetTextSet()->GetTextAttribute(&info, host.Pool().GetRelTextID(nID));
    return info;
}

} // namespace

TEST(TextAttributes, SizeKindsChangeHeightWidthOrBothInOneUndoStep)
{
    struct Case {
        WPARAM nKind;
        bool bHeight;
        bool bWidth;
    };
    // Kind 13 matches none of the three: the message still answers 1 and marks the document
    // modified, but both sizes stay.
    const Case cases[] = {{TEXTSIZE_HEIGHT, true, false}, {TEXTSIZE_WIDTH, false, true}, {TEXTSIZE_BOTH, true, true},
                          {13, false, false}};
    for (const Case& c : cases) {
        ShellHost host;
        const int nID = AddSelectedText(host, "AB");
        const EDITINFO before = TextStart(host, nID);
        host.Doc()->SetModifiedFlag(FALSE);
        double dSize = 7.5;
        EXPECT_EQ(host.Frame().SendMessage(MM_SETTEXTSIZE, c.nKind, reinterpret_cast<LPARAM>(&dSize)), 1);
        const EDITINFO after = TextStart(host, nID);
        EXPECT_NEAR(after.dHeight, c.bHeight ? 7.5 : before.dHeight, 1e-9) << c.nKind;
        EXPECT_NEAR(after.dWidth, c.bWidth ? 7.5 : before.dWidth, 1e-9) << c.nKind;
        EXPECT_TRUE(host.Doc()->IsModified());
        // With no size changed there is nothing for an undo to bring back.
        if (!c.bHeight && !c.bWidth)
            continue;
        host.Doc()->m_UndoRedo.DoUndo();
        const EDITINFO undone = TextStart(host, nID);
        EXPECT_NEAR(undone.dHeight, before.dHeight, 1e-9) << c.nKind;
        EXPECT_NEAR(undone.dWidth, before.dWidth, 1e-9) << c.nKind;
    }
}

TEST(TextAttributes, TheArrangementAlignmentEntryPicksTheWholeAlignment)
{
    struct Case {
        LPARAM nEntry;
        int nStyle;
    };
    // Entries 0 to 2 give the style of the same number; 3 gives 4, and so does 7. The cases share
    // one text, so 2 following 1 must give 2 and not 3: each entry replaces the alignment instead
    // of adding bits to it.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {7, 4}};
    ShellHost host;
    const int nID = AddSelectedText(host, "AB");
    const int nBlock = host.Pool().GetRelTextID(nID);
    for (const Case& c : cases) {
        host.Frame().SendMessage(MM_ARRANGE, ARRANGE_ALIGN, c.nEntry);
        EXPECT_EQ(host.Pool().GetTextSet()->GetBlockWholeAlign(nBlock), c.nStyle) << c.nEntry;
    }
}

TEST(TextAttributes, AlignmentBitsAreUndoneWithTheirStep)
{
    ShellHost host;
    const int nID = AddSelectedText(host, "AB");
    const int nBefore = TextStart(host, nID).nAlign;
    host.Doc()->SetModifiedFlag(FALSE);
    host.Frame().SendMessage(MM_SETALIGNBITS, 4, 0);
    EXPECT_EQ(TextStart(host, nID).nAlign, 4);
    EXPECT_TRUE(host.Doc()->IsModified());
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(TextStart(host, nID).nAlign, nBefore);
}

TEST(TextAttributes, TheColumnsCommandLaysThePageWideTextInColumns)
{
    ShellHost host;
    CItemPool& pool = host.Pool();
    auto runColumns = [&host](const char* pszCount, const char* pszGap) {
        // The first function opens the dialog, and its SendMessage returns only once the dialog
        // has closed; the second fills in the fields and presses OK while it is open.
        testkit::RunDialogScript(
            [&] { return static_cast<INT_PTR>(host.View()->SendMessage(WM_COMMAND, ID_TEXT_COLUMNS)); },
            {[=](HWND dialog) {
                testkit::SetItemText(dialog, IDC_COLUMNS_COUNT, pszCount);
                testkit::SetItemText(dialog, IDC_COLUMNS_GAP, pszGap);
                testkit::ClickButton(dialog, IDOK);
            }});
    };
    // Without a page-wide text nothing changes.
    runColumns("3", "4");
    // The dialog was confirmed with the same entries as in the second run, so the missing
    // page-wide text is the only difference.
    EXPECT_FALSE(host.Doc()->IsModified());
    CDRect frame(10, 10, 200, 280);
    pool.SetNewWholeText(frame);
    // Two lookups: the page gives the element ID of its page-wide text, and that ID gives the
    // block index. The index is checked before GetBlock uses it.
    const int nBlock = pool.GetRelTextID(pool.GetCurrPageWholeTextID(0));
    ASSERT_GE(nBlock, 0);
    host.Doc()->SetModifiedFlag(FALSE);
    runColumns("3", "4");
    EXPECT_EQ(pool.GetTextSet()->GetBlock(nBlock).nColumns, 3);
    EXPECT_EQ(pool.GetTextSet()->GetBlock(nBlock).dColumnGap, 4.0);
    EXPECT_TRUE(host.Doc()->IsModified());
}
