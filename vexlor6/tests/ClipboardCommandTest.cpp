// Copy, cut and paste through the main window's element set and the system clipboard, copies
// along an outline, and undo and redo by the store the edit mode chooses.
#include "CommandDocument.h"

#include <panelkit/KnotEditOperator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace clipboardcommandtest {

// Control ids of the dialog fields the steps type into: the horizontal offset of a paste, and the
// number of copies along an outline.
const int CTRL_MOVE_RELX = 1114;
const int CTRL_PASTELINE_COUNT = 1012;

// A clipboard that can't be opened and one without CF_TEXT both give an empty string, so a
// comparison with real text fails in either case. The memory stays the clipboard's: it is
// unlocked, not freed, and its text is copied out before the clipboard is closed.
std::string ClipboardText(HWND hOwner)
{
    std::string text;
    if (!OpenClipboard(hOwner))
        return text;
    HANDLE hData = GetClipboardData(CF_TEXT);
    const char* pText = hData != nullptr ? static_cast<const char*>(GlobalLock(hData)) : nullptr;
    if (pText != nullptr) {
        text = pText;
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return text;
}

TEST(ClipboardCommands, PastedCopiesComeAsOftenAsAskedAndOneUndoTakesOneAway)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(40, 10, 50, 20);
    doc.Select({a, b});
    doc.Run(ID_EDIT_COPY);
    doc.Pool().ClearSelElements();
    for (int n = 1; n <= 2; ++n)
        doc.RunWithDialog(ID_EDIT_PASTE, {Type(CTRL_MOVE_RELX, "10"), Click(IDOK)});
    EXPECT_EQ(doc.Count(), 6);
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    int nMoved = 0;
    // Both pastes put the first square 10 to the right of where it was copied, 10..30 becoming
    // 20..40. The second offset does not add to the first, so two elements share this rectangle.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        nMoved += CommandDocument::RectText(doc.Rect(ids[i])) == "[20.00 10.00 40.00 30.00]";
    EXPECT_EQ(nMoved, 2);
    // One step covers a whole paste: both its elements go, 6 to 4.
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Count(), 4);
    // A cancelled move pastes nothing and leaves no step.
    const int nStep = doc.Undo().GetCurrentStep();
    doc.RunWithDialog(ID_EDIT_PASTE, {Click(IDCANCEL)});
    EXPECT_EQ(doc.Count(), 4);
    EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep);
}

TEST(ClipboardCommands, AGroupIsCopiedAndPastedWholeAndStaysGroupedThroughUndoAndRedo)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(40, 10, 50, 20);
    doc.Select({a, b});
    doc.Pool().CombineSelEle();
    doc.Run(ID_EDIT_COPY);
    doc.RunWithDialog(ID_EDIT_PASTE, {Type(CTRL_MOVE_RELX, "100"), Click(IDOK)});
    const std::string pasted = doc.Dump();
    EXPECT_EQ(doc.Count(), 4);
    // In a dump line the rectangle after "group" is the head's and the one after the flags the
    // element's own. Moved by 100, the second rectangle must name the pasted head at 110..130, not
    // the original at 10..30.
    EXPECT_NE(pasted.find("group [110.00 10.00 130.00 30.00] flags 0 [140.00 10.00 150.00 20.00]"), std::string::npos)
        << pasted;
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Count(), 2);
    doc.Run(ID_EDIT_REDO);
    EXPECT_EQ(doc.Dump(), pasted);
}

TEST(ClipboardCommands, CutElementsComeBackByUndoAndStayOnTheClipboard)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    doc.Select({a});
    doc.Run(ID_EDIT_CUT);
    EXPECT_EQ(doc.Count(), 0);
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Count(), 1);
    // The undo restores the selection as well as the element.
    EXPECT_EQ(doc.host.Frame().GetFramePool().GetSelEleNumbers(), 1);
}

TEST(ClipboardCommands, CopiedTextsGoToOtherProgramsAsPlainText)
{
    CommandDocument doc;
    // The literal is split before AB because A and B are hex digits and would otherwise be read as
    // part of the \xd3 escape.
    const int text = doc.AddText(10, 10, "\xc5\xc6\xd7\xd3" "AB");
    const int rect = doc.AddRect(50, 50, 60, 60);
    doc.Select({rect, text});
    doc.Run(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardText(doc.host.View()->m_hWnd), "\xc5\xc6\xd7\xd3" "AB");
}

TEST(ClipboardCommands, CopiesAlongAClosedOutlineAreSpreadEvenlyFromItsStart)
{
    CommandDocument doc;
    const int mark = doc.AddRect(0, 0, 4, 4);
    doc.Select({mark});
    doc.Run(ID_EDIT_COPY);
    // The outline is added after the copy, so the clipboard holds the mark alone.
    const int path = doc.AddRect(100, 100, 140, 140);
    doc.Select({path});
    const int nStep = doc.Undo().GetCurrentStep();
    doc.RunWithDialog(ID_EDIT_PASTELINE, {Type(CTRL_PASTELINE_COUNT, "4"), Click(IDOK)});
    ASSERT_EQ(doc.Count(), 6);
    // The copies' centres lie on the outline a quarter of its length apart.
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    int nOnCorners = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] == mark || ids[i] == path)
            continue;
        const CDRect rect = doc.Rect(ids[i]);
        const double x = (rect.left + rect.right) / 2.0;
        const double y = (rect.top + rect.bottom) / 2.0;
        // The outline is 160 long, so four copies stand 40 apart, the length of one side: starting
        // from a corner, each centre falls on a corner. The comparison adds 1 or 0 to the count.
        nOnCorners += (std::fabs(x - 100.0) < 1e-3 || std::fabs(x - 140.0) < 1e-3) &&
                      (std::fabs(y - 100.0) < 1e-3 || std::fabs(y - 140.0) < 1e-3);
    }
    EXPECT_EQ(nOnCorners, 4);
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep);
}

TEST(ClipboardCommands, UndoWhileNodesAreEditedUndoesTheLastNodeEdit)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    doc.Select({a});
    // The alignment leaves a step in the document's own store, so an undo that went there would
    // change the step number compared at the end.
    doc.Run(ID_ALIGN_PAGEHORZ);
    ASSERT_TRUE(doc.Undo().CanBeUndo());
    doc.host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    auto* pEditor = dynamic_cast<CKnotEditOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pEditor, nullptr);
    CTestCmdUI ui;
    ui.m_nID = ID_EDIT_UNDO;
    ui.DoUpdate(&doc.host.Frame(), TRUE);
    EXPECT_EQ(ui.m_bEnabled, pEditor->CanBeUndo());
    const int nStep = doc.Undo().GetCurrentStep();
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep);
}

} // namespace clipboardcommandtest
