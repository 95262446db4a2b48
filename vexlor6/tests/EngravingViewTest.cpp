// The engraving path editor as the main program starts and commands it, and the realistic
// view in the document window's pane.
#include "ShellHost.h"

#include <itempool/GraveManager.h>
#include <panelkit/GravePathEditOperator.h>
#include <panelkit/Show3DView.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include "../../itempool/tests/GravePathLists.h"

using shellhost::ShellHost;

namespace {

const int MODE_VCARVE = 6;

// Files the element's engraving records, made with the style of the mode.
void Engrave(ShellHost& host, int nID, int nMode)
{
    tagGRAVEKNIFESTYLE style = gravepathlists::VCarveStyle(20.0);
    style.mainMode = nMode;
    tagGRAVEKNIFEPARA knife = gravepathlists::PointedTool();
    CRingArray rings;
    host.Pool().GetRealPureGraphRing(rings, nID);
    ASSERT_EQ(host.Pool().GetGraveManager()->PrepareGraveData(nullptr, rings, nID, style, knife, knife, 0, 0.0, 1), 1);
}

void Click(ShellHost& host, CDPoint page)
{
    host.SendMouse(WM_LBUTTONDOWN, page, MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, page);
}

} // namespace

// The mode command starts the path editor on the selected element's records; the path
// commands reach it through the main frame, enabled by its tests, and the edit goes back into
// the element's record.
TEST(EngravingPathEdit, TheModeCommandStartsTheEditorAndThePathCommandsDriveIt)
{
    ShellHost host;
    host.ShowAt(4, CDPoint(-10, -10));
    const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
    Engrave(host, a, 4);
    CObArray records;
    host.Pool().GetGraveManager()->GetGraveData(a, records);
    ASSERT_EQ(records.GetSize(), 1);
    tagGRAVEDATA& data = *static_cast<tagGRAVEDATA*>(records[0]);
    CFigureArray ring;
    data.Rings.GetRing(ring, 0);
    const int nDirection = ring.GetAdvDirection();
    host.Select({a});
    host.Doc()->SetModifiedFlag(0);

    host.Frame().SendMessage(WM_COMMAND, ID_MODE_GRAVEPATH);
    auto* pEditor = dynamic_cast<CGravePathEditOperator*>(host.Frame().GetOperator());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_KNOT);
    EXPECT_EQ(host.Frame().GetNodeEditKind(), 1);
    EXPECT_EQ(host.Pool().GetSelEleNumbers(), 0);

    host.Frame().SendMessage(WM_COMMAND, ID_PATH_SELECT);
    auto* pStatus = static_cast<CStatusBar*>(host.Frame().GetMessageBar());
    ASSERT_NE(pStatus, nullptr);
    EXPECT_STREQ(pStatus->GetPaneText(0), "请选择所要编辑的路径组!");
    EXPECT_FALSE(host.CommandEnabled(ID_PATH_SAVE));

    Click(host, CDPoint(20, 10.2));
    ASSERT_EQ(pEditor->GetCurrRecord(), 0);
    EXPECT_FALSE(host.CommandEnabled(ID_PATH_SELECT));
    EXPECT_FALSE(host.CommandEnabled(ID_PATH_START));
    EXPECT_TRUE(host.CommandEnabled(ID_PATH_REVERSE));
    EXPECT_TRUE(host.CommandEnabled(ID_PATH_SAVE));
    Click(host, CDPoint(30, 30));
    EXPECT_TRUE(host.CommandEnabled(ID_PATH_START));
    host.Frame().SendMessage(WM_COMMAND, ID_PATH_REVERSE);
    const testkit::DialogRun order = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_PATH_SORT)); },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
    EXPECT_EQ(order.stepsRun, 1u);
    host.Frame().SendMessage(WM_COMMAND, ID_PATH_SAVE);
    EXPECT_EQ(pEditor->GetCurrRecord(), -1);
    EXPECT_TRUE(host.CommandEnabled(ID_PATH_SELECT));

    data.Rings.GetRing(ring, 0);
    EXPECT_NE(ring.GetAdvDirection(), nDirection);
    EXPECT_TRUE(host.Doc()->IsModified());
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
    CWordArray ids;
    EXPECT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
}

// Without an element, without records, or with V-carve records only, there is nothing to
// edit: the mode falls back to selection.
TEST(EngravingPathEdit, NothingToEditLeavesSelectionMode)
{
    const int modes[] = {-2, -1, MODE_VCARVE};
    for (int nMode : modes) {
        ShellHost host;
        const int a = host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30));
        if (nMode >= 0)
            Engrave(host, a, nMode);
        if (nMode != -2)
            host.Select({a});
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_GRAVEPATH);
        EXPECT_EQ(host.Frame().GetOperator(), nullptr) << nMode;
        EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_SELECT) << nMode;
    }
}

// The realistic view takes the pane once and keeps it; the design view gets it back with its
// rulers; the preview's commands reach it through the main frame.
TEST(RealisticPane, TheChildFrameSwitchesToTheRealisticViewAndBack)
{
    ShellHost host;
    CChildFrame* pChild = host.Child();
    CVexlor6View* pDesign = host.View();
    CDRect page;
    host.Doc()->GetPageRect(&page);
    pChild->SendMessage(WM_COMMAND, ID_VIEW_REALISTIC);
    host.Pump();
    auto* pReal = dynamic_cast<CRealShowView*>(pChild->GetActiveView());
    ASSERT_NE(pReal, nullptr);
    EXPECT_EQ(pReal->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_NE(pReal->GetRenderingContext(), nullptr);
    EXPECT_FALSE(pChild->HorzRuler().IsWindowVisible());
    EXPECT_EQ(host.Frame().GetActiveDesignView(), nullptr);
    EXPECT_DOUBLE_EQ(pReal->GetCentre().x, page.Width() / 2);

    const double distance = pReal->GetCameraDistance();
    host.Frame().SendMessage(WM_COMMAND, ID_3D_NEARER);
    EXPECT_LT(pReal->GetCameraDistance(), distance);

    pChild->SendMessage(WM_COMMAND, ID_VIEW_DESIGN);
    EXPECT_EQ(pChild->GetActiveView(), pDesign);
    EXPECT_TRUE(pChild->HorzRuler().IsWindowVisible());
    pChild->SendMessage(WM_COMMAND, ID_VIEW_REALISTIC);
    EXPECT_EQ(pChild->GetActiveView(), pReal);
}
