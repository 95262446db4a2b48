// The update handlers of the design view's commands: which commands are enabled and checked for
// the selection, the edit mode and the state of the document.
#include "CommandDocument.h"

#include <panelkit/LineArcOperator.h>
#include <testkit/WindowPixels.h>

#include <commctrl.h>

#include <set>

#include <gtest/gtest.h>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace commandupdatetest {

struct UiState {
    BOOL bEnabled;
    int nCheck;
};

// Asks for a command's state by sending an update request through the main window, without running
// the command. The TRUE asks, as in MFC, that a command nobody handles count as disabled.
UiState StateOf(CommandDocument& doc, UINT nCommand)
{
    CTestCmdUI ui;
    ui.m_nID = nCommand;
    ui.DoUpdate(&doc.host.Frame(), TRUE);
    return {ui.m_bEnabled, ui.m_nCheck};
}


TEST(CommandUpdates, SelectionCommandsNeedTheNumberOfElementsTheyWorkOn)
{
    struct Row {
        UINT nCommand;
        BOOL enabled[4]; // with 0, 1, 2 and 3 elements selected
    };
    // Two kinds of limit show in the columns: union takes two elements or more, while intersect,
    // xor and diff take exactly two and go off again at three. Some rows are zero throughout
    // because the test's elements are plain rectangles: none is a text or part of a group. Undo is
    // among them since the elements are added directly and not by a command.
    const Row rows[] = {
        {ID_ALIGN_LEFT, {0, 0, 1, 1}},        {ID_ALIGN_CIRCLE, {0, 0, 1, 1}},
        {ID_SAMESIZE_ALL, {0, 0, 1, 1}},      {ID_ALIGN_PAGEHORZ, {0, 1, 1, 1}},
        {ID_ALIGN_PAGEVERT, {0, 1, 1, 1}},    {ID_ALIGN_SPACEHORZ, {0, 0, 1, 1}},
        {ID_BOOL_UNION, {0, 0, 1, 1}},        {ID_BOOL_INTERSECT, {0, 0, 1, 0}},
        {ID_BOOL_XOR, {0, 0, 1, 0}},          {ID_BOOL_DIFF, {0, 0, 1, 0}},
        {ID_SPLIT_LINES, {0, 1, 1, 1}},       {ID_SPLIT_RINGS, {0, 1, 1, 1}},
        {ID_ARRANGE_GROUP, {0, 0, 1, 1}},     {ID_ARRANGE_UNGROUP, {0, 0, 0, 0}},
        {ID_ARRANGE_COMBINE, {0, 0, 1, 1}},   {ID_ARRANGE_BREAK, {0, 1, 1, 1}},
        {ID_TRANS_MOVE, {0, 1, 1, 1}},
        {ID_TRANS_SIZE, {0, 1, 1, 1}},        {ID_TRANS_CYLINDER, {0, 1, 1, 1}},
        {ID_TRANS_BYNUMBER, {0, 1, 1, 1}},    {ID_GRAPH_PARAM, {0, 1, 1, 1}},
        {ID_SET_FORBID, {0, 1, 1, 1}},        {ID_EDIT_COPY, {0, 1, 1, 1}},
        {ID_EDIT_DELETE, {0, 1, 1, 1}},       {ID_EDIT_MULTICOPY, {0, 1, 1, 1}},
        {ID_ORDER_TOP, {0, 1, 1, 1}},         {ID_OUTLINE_BOLD, {0, 1, 1, 1}},
        {ID_TEXT_FONT, {0, 0, 0, 0}},         {ID_EDIT_REPLACECOPY, {0, 0, 0, 0}},
        {ID_TRANS_CANCEL, {0, 0, 0, 0}},      {ID_OUTLINE_CANCELFILL, {0, 0, 0, 0}},
        {ID_TABLE_MERGE, {0, 0, 0, 0}},       {ID_EDIT_UNDO, {0, 0, 0, 0}},
        {ID_TEXT_TOGRAPH, {1, 1, 1, 1}},      {ID_SET_BACKGRID, {1, 1, 1, 1}},
    };
    CommandDocument doc;
    const int ids[3] = {doc.AddRect(10, 10, 30, 30), doc.AddRect(50, 20, 70, 50), doc.AddRect(100, 5, 110, 15)};
    // Selects the first n elements from an emptied selection, so no pass depends on the one before
    // it.
    const auto select = [&](int n) {
        doc.Pool().ClearSelElements();
        for (int i = 0; i < n; ++i)
            doc.Pool().m_SlctArray.Add(static_cast<WORD>(ids[i]));
    };
    // n is both the number of selected elements and the column of the table it is compared with.
    for (int n = 0; n <= 3; ++n) {
        select(n);
        for (const Row& row : rows)
            EXPECT_EQ(StateOf(doc, row.nCommand).bEnabled, row.enabled[n]) << row.nCommand << " with " << n;
    }
    // The commands of select mode are off in the other modes, whatever is selected.
    doc.host.Frame().SendMessage(WM_COMMAND, ID_MODE_TEXT);
    // Two elements are selected again after the mode change. In select mode that enables all four
    // commands below, as their rows show, so it is the mode that turns them off here.
    select(2);
    for (UINT nCommand : {ID_TRANS_MOVE, ID_ORDER_TOP, ID_OUTLINE_BOLD, ID_EDIT_MULTICOPY})
        EXPECT_FALSE(StateOf(doc, nCommand).bEnabled) << nCommand;
    EXPECT_FALSE(StateOf(doc, ID_EDIT_PASTELINE).bEnabled);
}

TEST(CommandUpdates, TextCommandsFollowTheTextAndCheckItsSettings)
{
    CommandDocument doc;
    const int rect = doc.AddRect(10, 10, 30, 30);
    const int text = doc.AddText(50, 50, "AB");
    doc.Select({rect});
    for (UINT nCommand : {ID_TEXT_FONT, ID_TEXT_ATTRIBUTE, ID_TEXT_HORZ, ID_TEXT_ARC, ID_TEXT_WHOLETOP,
                          ID_EDIT_REPLACECOPY})
        EXPECT_FALSE(StateOf(doc, nCommand).bEnabled) << nCommand;
    // The rectangle is entry 0 and the text comes second: the text need not be first in the
    // selection for its commands to be enabled.
    doc.Select({rect, text});
    for (UINT nCommand : {ID_TEXT_FONT, ID_TEXT_ATTRIBUTE, ID_TEXT_ALIGNLEFT, ID_TEXT_HORZ, ID_TEXT_ARC,
                          ID_TEXT_WHOLETOP, ID_EDIT_REPLACECOPY})
        EXPECT_TRUE(StateOf(doc, nCommand).bEnabled) << nCommand;
    // A new horizontal text: left aligned, along rows from the left, gathered at the top.
    EXPECT_EQ(StateOf(doc, ID_TEXT_HORZ).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_TEXT_VERT).nCheck, 0);
    EXPECT_EQ(StateOf(doc, ID_TEXT_ALIGNLEFT).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_TEXT_ALIGNCENTER).nCheck, 0);
    EXPECT_EQ(StateOf(doc, ID_TEXT_WHOLETOP).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_TEXT_WHOLEFILL).nCheck, 0);
    // The alignment is written straight into the text's settings, with no command run, so the
    // check marks have to be read from the text at each update. The value 2 is right alignment.
    doc.Pool().GetTextSet()->GetCurrEditInfo()->nAlign = 2;
    EXPECT_EQ(StateOf(doc, ID_TEXT_ALIGNRIGHT).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_TEXT_ALIGNLEFT).nCheck, 0);
    // A page border stops the replace copy.
    tagBORDERPARA border = {};
    border.nKind = 1;
    border.dWidth = border.dHeight = 50.0;
    // The selection is still the one that enabled the replace copy above; the border is what turns
    // it off.
    doc.Pool().SetNewBorder(border);
    EXPECT_FALSE(StateOf(doc, ID_EDIT_REPLACECOPY).bEnabled);
    // In text mode the attribute commands work on the text being edited, without a selection.
    doc.host.Frame().SendMessage(WM_COMMAND, ID_MODE_TEXT);
    doc.Pool().ClearSelElements();
    EXPECT_TRUE(StateOf(doc, ID_TEXT_FONT).bEnabled);
}

TEST(CommandUpdates, DisplayAndSnapSwitchesShowTheirState)
{
    CommandDocument doc;
    for (UINT nCommand : {ID_VIEW_PREVIEW, ID_VIEW_BASELINE, ID_VIEW_BACKGROUND, ID_SNAP_KEYPOINTS}) {
        // The starting state is read and not assumed, since a switch may begin on or off. With 0
        // before, the first run must give 1 and the second 0 again, which also leaves each switch
        // as it was found.
        const int nBefore = StateOf(doc, nCommand).nCheck;
        doc.Run(nCommand);
        EXPECT_EQ(StateOf(doc, nCommand).nCheck, !nBefore) << nCommand;
        doc.Run(nCommand);
        EXPECT_EQ(StateOf(doc, nCommand).nCheck, nBefore) << nCommand;
    }
    // No preview while nodes are edited.
    doc.host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    doc.Run(ID_VIEW_PREVIEW);
    EXPECT_EQ(StateOf(doc, ID_VIEW_PREVIEW).nCheck, 0);
}

TEST(CommandUpdates, ContinuousDrawingStylesAreCheckedAndEndTheTool)
{
    CommandDocument doc;
    EXPECT_FALSE(StateOf(doc, ID_LINEARC_HORZ).bEnabled);
    // Starting the tool opens a dialog, so the command is run through the dialog driver, which
    // presses OK.
    testkit::RunDialogScript([&] { return static_cast<INT_PTR>(doc.Run(ID_TOOL_CONTINUOUS)); },
                             {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
    // The pointer is the frame's current operator and is not owned here. It must not be used after
    // ID_LINEARC_END, which leaves the frame without an operator.
    auto* pTool = dynamic_cast<CLineArcOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pTool, nullptr);
    doc.Run(ID_LINEARC_3PT);
    EXPECT_EQ(pTool->m_nDrawStyle, 3);
    EXPECT_EQ(StateOf(doc, ID_LINEARC_3PT).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_LINEARC_HORZ).nCheck, 0);
    // Open is checked although no command chose it: it is the state the tool starts with.
    EXPECT_EQ(StateOf(doc, ID_LINEARC_OPEN).nCheck, 1);
    EXPECT_EQ(StateOf(doc, ID_LINEARC_CLOSE).nCheck, 0);
    doc.Run(ID_LINEARC_END);
    EXPECT_EQ(doc.host.Frame().GetOperator(), nullptr);
    EXPECT_EQ(doc.host.Frame().GetEditMode(), EDITMODE_SELECT);
}

// Callback for EnumChildWindows: TRUE goes on to the next window, FALSE stops at the bar found,
// whose handle is stored through lParam. The class is compared first because toolbar message
// numbers can mean something else to other window classes. TB_COMMANDTOINDEX gives -1 when the bar
// has no such button. If no bar matches, the caller's handle stays null.
BOOL CALLBACK FindPasteBar(HWND hWnd, LPARAM lParam)
{
    char name[32] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    if (lstrcmpiA(name, TOOLBARCLASSNAMEA) != 0 || SendMessageA(hWnd, TB_COMMANDTOINDEX, ID_EDIT_PASTE, 0) < 0)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// A disabled button shows the greyed shape of its picture, not a square of one colour.
TEST(CommandUpdates, ADisabledToolBarButtonShowsItsPictureGreyed)
{
    CommandDocument doc;
    HWND hBar = nullptr;
    EnumChildWindows(doc.host.Frame().m_hWnd, FindPasteBar, reinterpret_cast<LPARAM>(&hBar));
    ASSERT_NE(hBar, nullptr);
    SendMessageA(hBar, TB_ENABLEBUTTON, ID_EDIT_PASTE, FALSE);
    // RDW_UPDATENOW has the bar painted before the call returns, so the pixels read below show the
    // disabled button.
    RedrawWindow(hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT button = {};
    ASSERT_TRUE(SendMessageA(hBar, TB_GETRECT, ID_EDIT_PASTE, reinterpret_cast<LPARAM>(&button)));
    const testkit::Pixels pixels = testkit::ClientPixels(hBar);
    std::set<DWORD> colours;
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    // Samples the 13 by 13 pixels around the button's centre, where the picture is. A square of
    // one flat colour would leave a single entry in the set, while a greyed shape on its
    // background gives at least two.
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = cx - 6; x <= cx + 6; ++x)
            colours.insert(pixels.At(x, y));
    }
    EXPECT_GE(colours.size(), 2u);
    testkit::WritePng(testkit::TestOutputPath("disabled-paste-button.png"), pixels);
}

} // namespace commandupdatetest
