/*
 * Drives the tool base class through a subclass that records its calls, and checks the order of
 * those calls, the mouse capture and what ending a tool leaves in the document. Each tool is bound
 * to a view and document by SetViewAndDoc before its mouse handlers are called directly, without
 * window messages. An element appears only when a new graph index has been set before EndOperator.
 * The last test stands apart and checks the cursors for tool ids and handle kinds.
 */
#include "ViewHost.h"

#include <panelkit/Operator.h>
#include <panelkit/ViewMessages.h>

#include <classlib/WinApp.h>
#include <itempool/GraphSet.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using viewhost::ViewHost;

namespace {

// A tool that writes down which of its slots the base's protocol called.
class RecordingTool : public COperator {
public:
    // View and document start as null, so a test has to call SetViewAndDoc before it uses the
    // tool.
    RecordingTool() : COperator(nullptr, nullptr, ID_TOOL_RECT) {}

    void SaveDownData(CDPoint) override { calls.push_back("down"); }
    void SaveUpData(CDPoint) override { calls.push_back("up"); }
    void SaveMoveData(CDPoint) override { calls.push_back("move"); }
    void OnDraw(CDC*) override { calls.push_back("draw"); }
    void OnPaint(CDC*, CDRect) override { calls.push_back("paint"); }
    void EndTrack() override
    {
        // The base runs first here and in StartOperator, so slots it calls on the way would be
        // listed before this entry. EndOperator records first, so "end" precedes all that the base
        // does.
        COperator::EndTrack();
        calls.push_back("endtrack");
    }
    void StartOperator() override
    {
        COperator::StartOperator();
        calls.push_back("start");
    }
    void EndOperator(int n) override
    {
        calls.push_back("end");
        COperator::EndOperator(n);
    }
    // Sets the graph index that EndOperator turns into an element, without a drag to draw it.
    void SetNewElement(int nIndex) { m_nNewEle = nIndex; }
    int Tracking() const { return m_bTracking; }

    std::vector<std::string> calls;
};

std::string Joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : " ") + call;
    return text;
}

} // namespace

TEST(ToolBase, TheDragProtocolErasesOnlyWhatItDrew)
{
    ViewHost host;
    struct Case {
        // Each move adds "move draw draw" to the list, while the press adds "down paint" and the
        // release "up endtrack paint" however many moves lie between.
        int nMoves;
        const char* expected;
    };
    const Case cases[] = {
        {0, "down paint up endtrack paint"},
        {1, "down paint move draw draw up endtrack paint"},
        {2, "down paint move draw draw move draw draw up endtrack paint"},
    };
    for (const Case& c : cases) {
        // A new tool for each case, so that its list starts empty and no tracking is carried over.
        RecordingTool tool;
        tool.SetViewAndDoc(&host.View(), &host.Doc());
        tool.OnLButtonDown(&host.View(), 0, CDPoint(10, 10));
        EXPECT_EQ(CWnd::GetCapture(), &host.View());
        // The x grows with i, so no two moves are at the same point.
        for (int i = 0; i < c.nMoves; ++i)
            tool.OnMouseMove(&host.View(), MK_LBUTTON, CDPoint(20 + i, 20));
        tool.OnLButtonUp(&host.View(), 0, CDPoint(30, 30));
        EXPECT_EQ(Joined(tool.calls), c.expected);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(tool.Tracking(), 0);
    }
}

TEST(ToolBase, AReleaseWithoutAPressOnlyLetsTheMouseGo)
{
    ViewHost host;
    RecordingTool tool;
    tool.SetViewAndDoc(&host.View(), &host.Doc());
    // Captured by hand, because no press has done it; the release must let go even though the tool
    // was not tracking.
    host.View().SetCapture();
    tool.OnMouseMove(&host.View(), 0, CDPoint(5, 5));
    tool.OnLButtonUp(&host.View(), 0, CDPoint(5, 5));
    EXPECT_TRUE(tool.calls.empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(ToolBase, APressInAnotherViewEndsTheWorkInTheFirst)
{
    ViewHost first;
    ViewHost second;
    RecordingTool tool;
    tool.SetViewAndDoc(&first.View(), &first.Doc());
    tool.OnLButtonDown(&second.View(), 0, CDPoint(1, 1));
    // The tool leaves the first view, starts in the second and only then takes the press, so the
    // point is saved for the new view. No paint follows, unlike a press in the tool's own view.
    EXPECT_EQ(Joined(tool.calls), "end start down");
    EXPECT_EQ(tool.GetView(), &second.View());
    // Ends the drag, so that the mouse is not left captured when the two hosts go.
    tool.OnLButtonUp(&second.View(), 0, CDPoint(1, 1));
}

TEST(ToolBase, EndingWithoutANewGraphChangesNothing)
{
    ViewHost host;
    // Cleared first, so that a modified document at the end could only be the tool's doing.
    host.Doc().SetModifiedFlag(FALSE);
    RecordingTool tool;
    tool.SetViewAndDoc(&host.View(), &host.Doc());
    tool.EndOperator(1);
    CWordArray ids;
    EXPECT_EQ(host.Pool().GetAllEleID(ids, 0), 0);
    EXPECT_FALSE(host.Doc().m_UndoRedo.CanBeUndo());
    EXPECT_FALSE(host.Doc().IsModified());
}

TEST(ToolBase, ANewGraphBecomesOneUndoableSelectedElement)
{
    ViewHost host;
    const int nOld = host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    // The old rectangle is selected beforehand, so the checks below show that the new element
    // replaces the selection and does not join it.
    host.Pool().AppendNewSelEleID(nOld);
    host.Doc().SetModifiedFlag(FALSE);
    // Drops the messages sent while the scene was set up, so the single MM_GRAPHPARA counted below
    // comes from EndOperator.
    host.Frame().ClearReceived();

    RecordingTool tool;
    tool.SetViewAndDoc(&host.View(), &host.Doc());
    tagELEATTRIBUTE attribute = {1, 0, 0.0};
    CDPoint a(100, 100), b(200, 150);
    // This puts a graph into the set only. It becomes an element of the pool when EndOperator
    // runs.
    tool.SetNewElement(host.Pool().GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute));
    tool.EndOperator(1);

    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 2);
    ASSERT_EQ(host.Pool().GetSelEleNumbers(), 1);
    EXPECT_NE(host.Pool().GetSelEleID(0), nOld);
    EXPECT_TRUE(host.Doc().IsModified());
    ASSERT_EQ(host.Frame().Received(MM_GRAPHPARA).size(), 1u);
    EXPECT_FALSE(host.Frame().Received(MM_GRAPHPARA)[0].payload.empty());

    host.Doc().m_UndoRedo.DoUndo();
    CWordArray left;
    // One undo takes away the new element and leaves the old one, and nothing is left to undo, so
    // the tool made exactly one step.
    EXPECT_EQ(host.Pool().GetAllEleID(left, 0), 1);
    EXPECT_FALSE(host.Doc().m_UndoRedo.CanBeUndo());
}

TEST(ToolCursors, ToolIdsAndHandleKindsNameTheirCursors)
{
    struct Name {
        UINT nID;
        const char* name;
    };
    const Name names[] = {{ID_TOOL_LINE, "CURLINE"},          {ID_TOOL_SPLITLINE, "CURLINE"},
                          {ID_TOOL_CONTINUOUS, "CURLINE"},     {ID_TOOL_STAR, "CURPOLYGON"},
                          {ID_TOOL_ORIGIN, "ZOOMMOVE"},        {ID_TOOL_PERSPECTIVE, "CURDOTEDIT"},
                          {ID_TOOL_ZOOMOUT2, "ZOOMDIVIDE2"},   {ID_TOOL_PARTFILL, "PARTFILL"},
                          {ID_TOOL_TRANSFORM, ""},             {12345, ""}};
    for (const Name& n : names) {
        // Starts as "x" so that an empty result proves the function cleared the name for an id
        // without a cursor.
        CString name = "x";
        GetOperatorStrName(n.nID, name);
        EXPECT_STREQ(static_cast<LPCSTR>(name), n.name) << n.nID;
        if (*n.name != '\0') {
            EXPECT_NE(LoadOperatorCursor(n.nID), nullptr) << n.name;
        }
    }

    struct Kind {
        int nKind;
        UINT nCursor;
    };
    const Kind kinds[] = {{1, 30988}, {14, 30988}, {11, 30988}, {2, 30983}, {8, 30983}, {4, 30984},
                          {6, 30984}, {3, 30986},  {10, 30985}, {20, 106},  {21, 105},  {22, 114}};
    for (const Kind& k : kinds) {
        SetCurrCursorStatus(k.nKind);
        HCURSOR expected = AfxLoadCursor(MAKEINTRESOURCEA(k.nCursor));
        // Without this a cursor missing from the resources would give null on both sides and could
        // pass as equal.
        ASSERT_NE(expected, nullptr) << k.nCursor;
        EXPECT_EQ(GetCursor(), expected) << k.nKind;
    }
    // The loop left another cursor set, so the cross must come from this call.
    SetCurrCursorStatus(0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
}
