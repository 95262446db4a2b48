// The design view's input and notifications driven through its window: selection tools,
// keys, the move and scale hooks, the deferred refresh and the editors it starts.
#include "CommandDocument.h"
#include "ShellHost.h"
#include "ShellMessages.h"

#include <classlib/Archive.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/LanguageTable.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>
#include <panelkit/KnotEditOperator.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>
#include <testkit/ScratchFile.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <vector>

using shellhost::ShellHost;

namespace {

// Each test runs on a fixture of its own, so the pool, the undo list, the selection and the
// message queue start fresh with the new host. The tests act on the view or frame by messages or
// direct calls, then read the result back through the pool, the undo list, the message queue or
// the window's pixels. Sent messages finish before the next line runs, while posted ones wait for
// a pump or for a handler that looks into the queue.
class ViewInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Selection mode comes first because the mouse and key tests below expect the selection
        // tools to answer.
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
        // Two pixels per millimetre with the page origin at zero: the arrow key test counts on
        // this scale when it takes one pixel as 0.5 mm.
        host.ShowAt(2, CDPoint(0.0, 0.0));
    }

    CItemPool& Pool() { return host.Pool(); }
    CUndoRedo& Undo() { return host.Doc()->m_UndoRedo; }
    CDRect Rect(int nID) { return Pool().GetEleRectOut(nID); }
    // Counts page 0 only, so blocks that stand on page 1 are not in the number.
    int Count()
    {
        CWordArray ids;
        return Pool().GetAllEleID(ids, 0);
    }
    // The refresh is sent and then the queue is pumped, so the window is up to date before a test
    // reads pixels or starts a drag.
    void Redraw()
    {
        host.View()->SendMessage(VM_REFRESH, 2, 0);
        host.Pump();
    }
    // Posts key messages for the view, as a held key leaves them in the queue.
    void PostKey(UINT message, UINT key) { PostMessageA(host.View()->m_hWnd, message, key, 1); }
    // Looks at the queue without taking the message out, so a later pump still delivers the
    // character. Zero means that no character waits.
    int QueuedChar()
    {
        MSG msg;
        return PeekMessageA(&msg, host.View()->m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) ? static_cast<int>(msg.wParam)
                                                                                       : 0;
    }

    ShellHost host;
};

// Compares side by side, so a failure names the edge that is off. The default tolerance only
// covers rounding; a caller whose box is not scaled exactly passes a wider one.
void ExpectRect(const CDRect& actual, const CDRect& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

} // namespace

TEST_F(ViewInput, APressAwayFromTheSelectionRunsTheRubberBandUntilTheRelease)
{
    const int nID = host.AddRectangle(CDPoint(20, 20), CDPoint(40, 40));
    Redraw();
    // The press at (10, 10) lies outside the rectangle, which starts at (20, 20), so it hits no
    // element and starts the band. The band then grows to (50, 50) and encloses the whole
    // rectangle, which the release selects.
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(10, 10), MK_LBUTTON);
    EXPECT_NE(host.View()->GetSlctTool(), nullptr);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(30, 30), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(50, 50), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(50, 50));
    EXPECT_EQ(host.View()->GetSlctTool(), nullptr);
    ASSERT_EQ(Pool().GetSelEleNumbers(), 1);
    EXPECT_EQ(Pool().GetSelEleID(0), nID);
}

TEST_F(ViewInput, APressOnASelectedElementGivesTheHandleToolTheOthersAsCompanions)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    const int b = host.AddRectangle(CDPoint(50, 10), CDPoint(70, 40));
    const int c = host.AddRectangle(CDPoint(90, 10), CDPoint(120, 50));
    // The element to be pressed is put first in the selection, so the companions are not simply
    // the leading entries of the list.
    host.Select({b, a, c});
    Redraw();
    // The point (60, 20) is inside b, which spans 50 to 70 across and 10 to 40 down, so b becomes
    // the tool's own element and the other two its companions.
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(60, 20), MK_LBUTTON);
    CRectEditTool* pTool = host.View()->GetEditTool();
    ASSERT_NE(pTool, nullptr);
    ASSERT_EQ(pTool->m_nRelativeNum, 2);
    // This index moves on only when an element other than b is met. The companions are thus
    // expected in selection order with the pressed element left out, without a gap in the array.
    int nCompanion = 0;
    for (int i = 0; i < Pool().GetSelEleNumbers(); ++i) {
        if (Pool().GetSelEleID(i) != b)
            ExpectRect(pTool->m_pRelativeRect[nCompanion++], Rect(Pool().GetSelEleID(i)));
    }
    // The left edges are 10 and 90, so companions in the wrong order could not pass the comparison
    // above.
    EXPECT_NE(Rect(a).left, Rect(c).left);
    host.SendMouse(WM_LBUTTONUP, CDPoint(60, 20));
    EXPECT_EQ(host.View()->GetEditTool(), nullptr);
}

TEST_F(ViewInput, DraggingWithControlMovesTheSelectionInOneUndoStepThatRestoresIt)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    const int b = host.AddRectangle(CDPoint(50, 10), CDPoint(70, 40));
    host.Select({a, b});
    Redraw();
    // Adding the rectangles may have set the flag, so it is cleared to let the check below speak
    // for the drag alone.
    host.Doc()->SetModifiedFlag(FALSE);
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(20, 20), MK_LBUTTON | MK_CONTROL);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(25, 30), MK_LBUTTON | MK_CONTROL);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(30, 40), MK_LBUTTON | MK_CONTROL);
    host.SendMouse(WM_LBUTTONUP, CDPoint(30, 40), MK_CONTROL);
    // The drag runs from (20, 20) to (30, 40), which is 10 across and 20 down, so a goes from
    // 10..30 to 20..40 across and from 10..30 to 30..50 down. The two mouse moves must add up to
    // this and not count the first part twice.
    ExpectRect(Rect(a), CDRect(20, 30, 40, 50));
    ExpectRect(Rect(b), CDRect(60, 30, 80, 60));
    EXPECT_TRUE(host.Doc()->IsModified());
    Undo().DoUndo();
    ExpectRect(Rect(a), CDRect(10, 10, 30, 30));
    ExpectRect(Rect(b), CDRect(50, 10, 70, 40));
    // One undo has to empty the list: both mouse moves and both elements belong to a single step,
    // and the rectangles the host added left no step of their own.
    EXPECT_FALSE(Undo().CanBeUndo());
}

TEST_F(ViewInput, MovingCopiesAddsOneMovedCopyPerSelectedElementInOneStep)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    const int b = host.AddRectangle(CDPoint(50, 10), CDPoint(70, 40));
    const int c = host.AddRectangle(CDPoint(90, 10), CDPoint(120, 50));
    host.Select({a, b, c});
    host.View()->MoveAllCopy(CDPoint(5.0, 100.0));
    EXPECT_EQ(Count(), 6);
    ASSERT_EQ(Pool().GetSelEleNumbers(), 3);
    // c is the original added last, so no selected number may lie above it: the selection stays
    // with the originals, and a keeps its place as well.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(Pool().GetSelEleID(i), c);
    ExpectRect(Rect(a), CDRect(10, 10, 30, 30));
    Undo().DoUndo();
    EXPECT_EQ(Count(), 3);
    EXPECT_FALSE(Undo().CanBeUndo());
}

TEST_F(ViewInput, ScalingTheSelectionMarksTheDocumentModified)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.Select({a});
    host.Doc()->SetModifiedFlag(FALSE);
    host.View()->StretchAll(CDPoint(10, 10), 2.0, 3.0);
    EXPECT_TRUE(host.Doc()->IsModified());
    // The scale is taken about the corner (10, 10), which stays fixed: the width 20 doubles to end
    // at 50, and the height 20 triples to end at 70.
    ExpectRect(Rect(a), CDRect(10, 10, 50, 70));
    Undo().DoUndo();
    ExpectRect(Rect(a), CDRect(10, 10, 30, 30));
}

TEST_F(ViewInput, HeldArrowKeysMoveOnePixelEachInOneStepAndLeaveTypedCharactersQueued)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.Select({a});
    Redraw();
    PostKey(WM_KEYDOWN, VK_RIGHT);
    PostKey(WM_KEYDOWN, VK_DOWN);
    // The character '%' has the code 0x25, which is also VK_LEFT, so a handler that took the
    // character for a key would show a step to the left.
    PostKey(WM_CHAR, '%');
    PostKey(WM_KEYDOWN, VK_RIGHT);
    // A sent message overtakes the posted ones. Its handler takes the waiting right and down keys
    // along, giving two steps right and one down, and halts at the character with the last right
    // key still queued behind it.
    host.View()->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    // Half a millimetre a pixel at two pixels per millimetre: the run stopped at the character.
    ExpectRect(Rect(a), CDRect(11.0, 10.5, 31.0, 30.5));
    EXPECT_EQ(QueuedChar(), '%');
    // The pump now delivers the key behind the character, which moves the element by another 0.5
    // mm. That is a second run, so it takes an undo of its own below.
    host.Pump();
    ExpectRect(Rect(a), CDRect(11.5, 10.5, 31.5, 30.5));
    Undo().DoUndo();
    ExpectRect(Rect(a), CDRect(11.0, 10.5, 31.0, 30.5));
    Undo().DoUndo();
    ExpectRect(Rect(a), CDRect(10, 10, 30, 30));
}

// With an empty selection neither an arrow nor Delete may leave an empty undo step behind, and the
// unselected rectangle has to stay.
TEST_F(ViewInput, ArrowKeysWithNothingSelectedRecordNothing)
{
    host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    Pool().ClearSelElements();
    host.View()->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    host.View()->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_FALSE(Undo().CanBeUndo());
    EXPECT_EQ(Count(), 1);
}

TEST_F(ViewInput, DeleteRemovesTheSelectionInOneStepAndTheScreenFollows)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.Select({a});
    Redraw();
    // The point (30, 20) lies halfway down the right edge, where the outline is drawn, so its
    // pixel is not white while the rectangle exists.
    const CPoint corner = host.ClientOf(CDPoint(30, 20));
    ASSERT_NE(testkit::ClientPixels(host.View()->m_hWnd).At(corner.x, corner.y), 0xFFFFFFu);
    host.View()->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(Count(), 0);
    // No redraw is asked for between the key and this look at the window, so the delete itself has
    // to clear the outline.
    EXPECT_EQ(testkit::ClientPixels(host.View()->m_hWnd).At(corner.x, corner.y), 0xFFFFFFu);
    Undo().DoUndo();
    EXPECT_EQ(Count(), 1);
    ExpectRect(Rect(a), CDRect(10, 10, 30, 30));
}

TEST_F(ViewInput, TheSpaceBarTurnsEachSelectedElementAboutItsOwnCentre)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 50));
    const int b = host.AddRectangle(CDPoint(100, 10), CDPoint(160, 20));
    host.Select({a, b});
    host.View()->SendMessage(WM_CHAR, ' ', 1);
    // A quarter turn swaps width and height about the centre. The first box is 20 x 40 about (20,
    // 30) and becomes 40 x 20, from 0 to 40 and 20 to 40. The second is 60 x 10 about (130, 15)
    // and becomes 10 x 60, so its top goes to -15 and is not held at zero.
    ExpectRect(Rect(a), CDRect(0, 20, 40, 40));
    ExpectRect(Rect(b), CDRect(125, -15, 135, 45));
    Undo().DoUndo();
    ExpectRect(Rect(a), CDRect(10, 10, 30, 50));
    ExpectRect(Rect(b), CDRect(100, 10, 160, 20));
}

TEST_F(ViewInput, ARefreshPutOffByWaitingKeysDoesAllOfItsWorkWhenItRuns)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    Pool().ClearSelElements();
    Redraw();
    const CPoint edge = host.ClientOf(CDPoint(10, 20));
    ASSERT_NE(testkit::ClientPixels(host.View()->m_hWnd).At(edge.x, edge.y), 0xFFFFFFu);
    // The element is taken from the pool behind the view's back, so its outline stays on the
    // screen until a refresh really redraws.
    Pool().RemoveEle(a);
    PostKey(WM_KEYUP, 'A');
    // A waiting key message makes the view put the refresh off: it answers 0 and remembers the
    // request.
    EXPECT_EQ(host.View()->SendMessage(VM_REFRESH, 2, 0), 0);
    EXPECT_TRUE(host.View()->IsRefreshPending());
    MSG msg;
    // The key message is removed without being dispatched, so nothing but the next request can set
    // off the deferred work.
    PeekMessageA(&msg, host.View()->m_hWnd, WM_KEYUP, WM_KEYUP, PM_REMOVE);
    // The idle request of level 0 serves the level-2 work that was put off.
    EXPECT_EQ(host.View()->SendMessage(VM_REFRESH, 0, 0), 1);
    EXPECT_FALSE(host.View()->IsRefreshPending());
    EXPECT_EQ(testkit::ClientPixels(host.View()->m_hWnd).At(edge.x, edge.y), 0xFFFFFFu);
    // With nothing pending a level 0 request still answers 1, so that answer does not tell whether
    // deferred work was done.
    EXPECT_EQ(host.View()->SendMessage(VM_REFRESH, 0, 0), 1);
}

TEST_F(ViewInput, MultiPageQueryAndSwitch)
{
    const LRESULT first = host.View()->SendMessage(VM_MULTIPAGE, 0, 0);
    // With a wParam of 0 the message only asks, so asking twice gives the same answer. With 1 it
    // switches, and two switches lead back to the start.
    EXPECT_EQ(host.View()->SendMessage(VM_MULTIPAGE, 0, 0), first);
    EXPECT_EQ(host.View()->SendMessage(VM_MULTIPAGE, 1, 0), 1);
    EXPECT_NE(host.View()->SendMessage(VM_MULTIPAGE, 0, 0), first);
    host.View()->SendMessage(VM_MULTIPAGE, 1, 0);
    EXPECT_EQ(host.View()->SendMessage(VM_MULTIPAGE, 0, 0), first);
}

TEST_F(ViewInput, RingsInAColourBecomeOneSelectedGraphInOneUndoStep)
{
    CRingArray rings;
    rings.AddRectangle(CDPoint(10, 10), CDPoint(40, 30), 0.0);
    // The array is passed by address, which holds because SendMessage returns only after the view
    // has dealt with it.
    host.View()->SendMessage(VM_ADDCOLORRINGS, RGB(10, 20, 30), reinterpret_cast<LPARAM>(&rings));
    Undo().DoUndo();
    // Counted after the undo. The colour has to outlive the undone graph, or sending it again
    // would enter it anew and raise this number.
    const int nColours = Pool().GetRGBColorNumbers();
    const COLORREF existing = RGB(10, 20, 30);
    host.Doc()->SetModifiedFlag(FALSE);
    EXPECT_EQ(host.View()->SendMessage(VM_ADDCOLORRINGS, existing, reinterpret_cast<LPARAM>(&rings)), 1);
    EXPECT_EQ(Pool().GetRGBColorNumbers(), nColours);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Pool().GetSelEleNumbers(), 1);
    EXPECT_TRUE(host.Doc()->IsModified());

    host.View()->SendMessage(VM_ADDCOLORRINGS, RGB(1, 2, 3), reinterpret_cast<LPARAM>(&rings));
    // This colour is new to the table, so it is appended, and its index equals the count taken
    // before.
    ASSERT_EQ(Pool().GetRGBColorNumbers(), nColours + 1);
    EXPECT_STREQ(Pool().GetRGBName(nColours), "AA");
    // Two graphs were added since the first undo, each as a step of its own, so two undos empty
    // the page.
    Undo().DoUndo();
    Undo().DoUndo();
    EXPECT_EQ(Count(), 0);
}

TEST_F(ViewInput, NodeEditingTakesTheElementOutAndPutsItBackWhenItEnds)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.Select({a});
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    ASSERT_NE(host.Frame().GetOperator(), nullptr);
    EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_KNOT);
    EXPECT_EQ(host.Frame().GetCurToolID(), static_cast<UINT>(ID_MODE_KNOTEDIT));
    EXPECT_EQ(Count(), 0);

    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
    EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_SELECT);
    CWordArray ids;
    // The number is read anew because the element that comes back need not have the one it was
    // taken out with.
    ASSERT_EQ(Pool().GetAllEleID(ids, 0), 1);
    ExpectRect(Rect(ids[0]), CDRect(10, 10, 30, 30));
    // Taking out and putting back make one step together: a single undo leaves one element on the
    // page and nothing more to undo.
    Undo().DoUndo();
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(Undo().CanBeUndo());
}

// The node editor's bar comes at the left-hand edge of the main window and goes again: the
// document window moves aside for it, the page stays where the user sees it.
TEST_F(ViewInput, NodeEditingLeavesThePageWhereItIsOnTheScreen)
{
    // Far enough in for the bar to leave it in sight.
    const int a = host.AddRectangle(CDPoint(30, 30), CDPoint(50, 50));
    host.Select({a});
    // Works in screen coordinates, since client coordinates alone would not show that the window
    // itself had moved under the page.
    const auto onScreen = [&](CDPoint page) {
        CPoint point = host.ClientOf(page);
        host.View()->ClientToScreen(&point);
        return point;
    };
    const auto viewLeft = [&] {
        CRect window;
        host.View()->GetWindowRect(&window);
        return window.left;
    };
    // Two corners are watched because a single point could stay in place while the scale changed
    // around it.
    const CDPoint corners[] = {CDPoint(30, 30), CDPoint(50, 50)};
    std::vector<CPoint> shown;
    for (const CDPoint& corner : corners)
        shown.push_back(onScreen(corner));
    const LONG nLeft = viewLeft();
    for (UINT nTool : {ID_MODE_KNOTEDIT, ID_MODE_SELECT}) {
        host.Frame().SendMessage(WM_COMMAND, nTool);
        host.Pump();
        // The view's left edge must differ from its start while the node editor is on and be back
        // there once selection mode returns, so the order of the two tools matters.
        EXPECT_EQ(viewLeft() != nLeft, nTool == ID_MODE_KNOTEDIT) << "the bar moves the view aside";
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(onScreen(corners[i]), shown[i]) << nTool;
    }
}

TEST_F(ViewInput, NodeCommandsAreEnabledOnlyWhileTheNodeEditorIsTheTool)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.Select({a});
    // No node editor is running yet, so the command finds no taker and the message answers zero.
    EXPECT_FALSE(host.Frame().SendMessage(WM_COMMAND, ID_KNOT_ADD));
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    // The cast is unchecked and holds only because node editing was switched on just before.
    auto* pEditor = static_cast<CKnotEditOperator*>(host.Frame().GetOperator());
    ASSERT_NE(pEditor, nullptr);
    host.Frame().SendMessage(WM_COMMAND, ID_KNOT_FREEHAND);
    EXPECT_NE(pEditor->GetDrawStatus(), 0);
    host.Frame().SendMessage(WM_COMMAND, ID_KNOT_SELECTDRAW);
    EXPECT_EQ(pEditor->GetDrawStatus(), 0);
}

TEST_F(ViewInput, ANodeCommandAsksItsDialogAndACancelChangesNothing)
{
    host.Select({host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30))});
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    auto* pEditor = static_cast<CKnotEditOperator*>(host.Frame().GetOperator());
    ASSERT_NE(pEditor, nullptr);
    CDRect all(0, 0, 50, 50);
    // The box from 0 to 50 encloses the whole rectangle, so its knots are selected for the
    // rounding command. The second run below relies on the same selection.
    pEditor->ResetSlctKnots(all, 0);
    CRingArray before;
    pEditor->GetCurrRingArray(before);
    // The command does not return while its dialog is open, so the click comes from a script that
    // runs meanwhile. One step run proves that the dialog did appear.
    testkit::DialogRun cancelled = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_KNOT_ROUND)); },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDCANCEL); }});
    EXPECT_EQ(cancelled.stepsRun, 1u);
    CRingArray after;
    pEditor->GetCurrRingArray(after);
    EXPECT_EQ(after.GetRingFigureNumber(0), before.GetRingFigureNumber(0));

    testkit::DialogRun accepted = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_KNOT_ROUND)); },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
    EXPECT_EQ(accepted.stepsRun, 1u);
    CRingArray rounded;
    pEditor->GetCurrRingArray(rounded);
    // Rounding puts more figures into the ring than it had, whereas the cancelled run kept the
    // number.
    EXPECT_GT(rounded.GetRingFigureNumber(0), before.GetRingFigureNumber(0));
}

TEST_F(ViewInput, RectangleStretchesOfTheCompanionsAreUndoneExactlyForEveryKind)
{
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    host.View()->SendMessage(VM_NEWTEXT, 0, reinterpret_cast<LPARAM>("Sign"));
    CWordArray ids;
    Pool().GetAllEleID(ids, 0);
    ASSERT_EQ(ids.GetSize(), 2);
    // The order in which the pool lists the two is not assumed: the text is whichever number is
    // not the rectangle's.
    const int text = ids[0] == a ? ids[1] : ids[0];
    host.Select({a, text});
    CDRect from[2] = {Rect(a), Rect(text)};
    CDRect to[2];
    // Each box is shifted by 40 and 25, doubled in width and made half as high again. The
    // rectangle 10..30 both ways becomes 50..90 across and 35..65 down.
    for (int i = 0; i < 2; ++i)
        to[i] = CDRect(from[i].left + 40, from[i].top + 25, from[i].left + 40 + from[i].Width() * 2,
                       from[i].top + 25 + from[i].Height() * 1.5);
    CDRect olds[2];
    CDRect news[2];
    // The old and new boxes are matched to elements by their place in the selection, so both
    // arrays are filled in selection order and not in the order of from and to.
    for (int i = 0, n = 0; i < Pool().GetSelEleNumbers(); ++i) {
        const int nID = Pool().GetSelEleID(i);
        olds[n] = nID == a ? from[0] : from[1];
        news[n++] = nID == a ? to[0] : to[1];
    }
    host.View()->StretchAll(-1, 8, 0, olds, news);
    ExpectRect(Rect(a), to[0]);
    Undo().DoUndo();
    ExpectRect(Rect(a), from[0]);
    ExpectRect(Rect(text), from[1]);
}

namespace viewinput {

// In a document of several pages: a 1 x 2 table on page 0 whose two cell texts are too long for
// their cells, and a text too long for its frame; each flows on into a block on page 1.
struct FlowingOn {
    int table;
    int text;
};

FlowingOn AddTableAndTextFlowingOn(CItemPool& pool)
{
    // Support for several pages has to be on before the texts are inserted, as there must be a
    // page 1 for them to flow on into.
    pool.ChangeSupportMorePage();
    CTextSet* texts = pool.GetTextSet();
    tagLANGUAGEINFO lang = {};
    CString latin("Liberation Sans");
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
    e.dWidth = e.dHeight = 8.0;
    e.nColorIndex = 1;
    CTableSet* tables = pool.GetTableSet();
    const int table = tables->AddAnTable(CDPoint(20, 150), CDSize(20, 10), 1, 2, 0.5, 0);
    // The text's number is not known yet, so -1 holds its place until the text is added at the
    // end.
    FlowingOn ids = {pool.AddAnEle(pool.GetTableSetIndex(), table, 0), -1};
    for (int col = 0; col < 2; ++col) {
        CString cell("Flowing on");
        // Each cell is 20 x 10 and starts at (20, 150) or (40, 150); the frame stays 0.1 inside
        // it, giving 20.1..39.9 for the first and 40.1..59.9 for the second.
        CDRect frame(20.1 + 20 * col, 150.1, 39.9 + 20 * col, 159.9);
        const int block = texts->InsertString(cell, frame, 0, &e, 0, 0);
        // A cell's text is entered as a single element and tied to row 0 and its column, so it
        // belongs to the table. The free text below goes in by AddAnEle and is tied to nothing.
        tables->AddAnRelTableObj(table, 0, col, pool.AddAnSingleEle(pool.GetTextSetIndex(), block));
    }
    CString text("Flowing on");
    CDRect frame(60, 20, 90, 30);
    ids.text = pool.AddAnEle(pool.GetTextSetIndex(), texts->InsertString(text, frame, 0, &e, 0, 0), 0);
    return ids;
}

// Pages 0 and 1, where the owners and the blocks they flow on into stand.
std::string PagesDump(CItemPool& pool)
{
    // Both pages go into one string, so comparing two dumps shows a change to an owner as well as
    // to a block it flows on into.
    return commanddocument::CommandDocument::PageDump(pool, 0) + commanddocument::CommandDocument::PageDump(pool, 1);
}

// The box under the corner drag: scaled 1.5 x 1.25 about the page point (10, 20).
CDRect Dragged(const CDRect& box)
{
    // A box from (20, 150) to (60, 160) becomes one from (25, 182.5) to (85, 195).
    return CDRect(10 + (box.left - 10) * 1.5, 20 + (box.top - 20) * 1.25, 10 + (box.right - 10) * 1.5,
                  20 + (box.bottom - 20) * 1.25);
}

} // namespace viewinput

// Blocks a text or a table's cell texts flow on into stand for that text or table: however many
// of them are selected, with their owner or without, a handle drag stretches the owner once, as
// one undo step, and the document reads back as shown.
TEST_F(ViewInput, AHandleDragStretchesTheOwnerOfSelectedContinuationsOnce)
{
    const viewinput::FlowingOn owners = viewinput::AddTableAndTextFlowingOn(Pool());
    CWordArray page1;
    ASSERT_EQ(Pool().GetAllEleID(page1, 1), 3) << "the cell texts and the text flow on into page 1";
    std::vector<int> cells;
    int textBlock = -1;
    for (INT_PTR i = 0; i < page1.GetSize(); ++i) {
        // The chain's owner tells the text's block from those of the cells, whatever order the
        // page lists them in.
        if (Pool().ChainOwner(page1[i]) == owners.text)
            textBlock = page1[i];
        else
            cells.push_back(page1[i]);
    }
    // The cases below index both entries, so the test stops here if one is absent.
    ASSERT_EQ(cells.size(), 2u);
    // A text's box keeps its margin of 0.1 mm about the stretched frame.
    const struct {
        const char* what;
        int owner;
        // The margin stays at 0.1 while Dragged scales it along to 0.15 across, so an edge of the
        // text may be 0.05 off, just under the 0.06 allowed.
        double tolerance;
        // A -1 marks an unused place and is skipped when the selection is filled.
        int selection[3];
    } cases[] = {{"both cell continuations", owners.table, 1e-4, {cells[0], cells[1], -1}},
                 {"cell continuations and their table", owners.table, 1e-4, {cells[1], owners.table, cells[0]}},
                 {"a text's continuation and the text", owners.text, 0.06, {textBlock, owners.text, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = viewinput::PagesDump(Pool());
        const CDRect ownerBox = Rect(c.owner);
        Pool().ClearSelElements();
        // The numbers go straight into the selection array, so continuations are selected as
        // listed, in that order, with or without their owner.
        for (int nID : c.selection)
            if (nID >= 0)
                Pool().m_SlctArray.Add(static_cast<WORD>(nID));
        CDRect olds[3];
        CDRect news[3];
        for (int i = 0; i < Pool().GetSelEleNumbers(); ++i) {
            olds[i] = Rect(Pool().GetSelEleID(i));
            news[i] = viewinput::Dragged(olds[i]);
        }
        host.View()->StretchAll(-1, 8, 0, olds, news);
        // A stretch repeated for each selected piece would show here: two of them would widen the
        // owner by 2.25 instead of 1.5.
        ExpectRect(Rect(c.owner), viewinput::Dragged(ownerBox), c.tolerance);
        const std::string shown = viewinput::PagesDump(Pool());
        // The stretched pool is archived, read into an empty pool and archived again. The dumps
        // must agree and so must the bytes, so nothing of the stretch may be lost on the way
        // through the file.
        const testkit::Bytes first = testkit::ArchivedBytes([&](CArchive& ar) { Pool().Serialize(ar); });
        CItemPool reloaded;
        ASSERT_EQ(testkit::ReadArchived(first, [&](CArchive& ar) { return reloaded.LoadFromFile(ar); }), 1);
        EXPECT_EQ(viewinput::PagesDump(reloaded), shown);
        EXPECT_TRUE(testkit::BytesEqual(testkit::ArchivedBytes([&](CArchive& ar) { reloaded.Serialize(ar); }), first));
        Undo().DoUndo();
        EXPECT_EQ(viewinput::PagesDump(Pool()), before);
        Undo().DoRedo();
        EXPECT_EQ(viewinput::PagesDump(Pool()), shown);
        // Puts the pool back as it was, since the next case starts from the same pages and uses
        // the same element numbers.
        Undo().DoUndo();
    }
}
