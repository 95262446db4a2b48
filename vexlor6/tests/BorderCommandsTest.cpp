// The page border's commands on a document: a concentric copy, a border that grows the page,
// an emblem placed on the page, a text laid along the border with a band under it.
#include "ShellHost.h"
#include "ShellMessages.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <geomstore/BorderRing.h>
#include <geomstore/RingArray.h>
#include <itempool/TextBlock.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/ShowView.h>
#include <panelkit/UserLibFile.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shellhost::ShellHost;

namespace {

// Drives the border commands through their real dialogs in a hosted view and checks the resulting
// geometry in the element pool. A test sets up its document, sends the command with RunCommand,
// whose step fills in and closes the dialog, then finds what was added with OtherElements. Undo is
// then used to show that a command made exactly one step.
const int BORDER_DIALOG_WIDTH = 1057;
const int BORDER_DIALOG_HEIGHT = 1058;
const int FLAG_SIZE = 1538;
// The same numbers as the border dialog's boxes; control ids need to differ only within one
// dialog.
const int BOTTOMLINE_WIDTH = 1057;
const int BOTTOMLINE_DISTANCE = 1058;

// The material is the sheet the border lies on and may be larger than the border. Fields not set
// here stay zero.
tagBORDERPARA Border(int nKind, double dWidth, double dHeight, double dMaterialWidth, double dMaterialHeight)
{
    tagBORDERPARA border = {};
    border.nKind = nKind;
    border.dWidth = dWidth;
    border.dHeight = dHeight;
    border.dMaterialWidth = dMaterialWidth;
    border.dMaterialHeight = dMaterialHeight;
    return border;
}

// The document's page and border of the given sizes.
void SetBorder(ShellHost& host, tagBORDERPARA border)
{
    // The page takes the material's size, not the border's, and the height is passed before the
    // width.
    host.Doc()->ChangePageSize(border.dMaterialHeight, border.dMaterialWidth);
    host.Pool().SetNewBorder(border);
}

// Keeps the pool's order, which the last test relies on when it takes the new band from the back.
std::vector<int> OtherElements(ShellHost& host)
{
    CWordArray ids;
    host.Pool().GetAllEleID(ids, 0);
    std::vector<int> out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] != host.Pool().GetBorderID())
            out.push_back(ids[i]);
    }
    return out;
}

// Runs the view's command while the step drives its dialog; the number of steps that ran.
size_t RunCommand(ShellHost& host, UINT nCommand, testkit::DialogStep step)
{
    // The command does not return while its modal dialog is open, so each step has to end by
    // pressing a button. A result of 0 means that no dialog came up.
    const testkit::DialogRun run =
        testkit::RunDialogScript([&] { return host.View()->SendMessage(WM_COMMAND, nCommand); }, {step}, 4000);
    EXPECT_FALSE(run.timedOut);
    return run.stepsRun;
}

void ExpectRect(const CDRect& rect, double l, double t, double r, double b, const char* what)
{
    EXPECT_NEAR(rect.left, l, 0.01) << what;
    EXPECT_NEAR(rect.top, t, 0.01) << what;
    EXPECT_NEAR(rect.right, r, 0.01) << what;
    EXPECT_NEAR(rect.bottom, b, 0.01) << what;
}

} // namespace

TEST(BorderCommands, AConcentricCopyIsCentredOnTheMaterialAsOneUndoStep)
{
    ShellHost host;
    // Without a border the command does nothing.
    EXPECT_EQ(RunCommand(host, ID_BORDER_CONCENTRIC, [](HWND d) { testkit::ClickButton(d, IDCANCEL); }), 0u);
    SetBorder(host, Border(BORDER_RECTANGLE, 100.0, 60.0, 120.0, 80.0));
    EXPECT_EQ(RunCommand(host, ID_BORDER_CONCENTRIC, [](HWND d) { testkit::ClickButton(d, IDOK); }), 1u);
    const std::vector<int> ids = OtherElements(host);
    ASSERT_EQ(ids.size(), 1u);
    // The material's centre is 60, 40. Half of the 100 by 60 border is 50 by 30, so the copy
    // reaches 25 to each side and 15 up and down: 35 to 85 and 25 to 55.
    ExpectRect(host.Pool().GetEleRectOut(ids[0]), 35.0, 25.0, 85.0, 55.0, "at 50 %");
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_TRUE(OtherElements(host).empty());
}

TEST(BorderCommands, ALargerBorderGrowsThePageAndKeepsTheDrawingCentred)
{
    ShellHost host;
    SetBorder(host, Border(BORDER_RECTANGLE, 100.0, 100.0, 100.0, 100.0));
    const int nID = host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    // Cleared after the rectangle is added, so that the check at the end sees only the change made
    // by the command.
    host.Doc()->SetModifiedFlag(FALSE);
    EXPECT_EQ(RunCommand(host, ID_BORDER_MODIFY,
                         [](HWND d) {
                             testkit::SetItemText(d, BORDER_DIALOG_WIDTH, "150");
                             testkit::SetItemText(d, BORDER_DIALOG_HEIGHT, "120");
                             testkit::ClickButton(d, IDOK);
                         }),
              1u);
    CDRect page;
    host.Doc()->GetPageRect(&page);
    ExpectRect(page, 0.0, 0.0, 150.0, 120.0, "page");
    // The page grows by 50 and 20, and the drawing moves by half of that, 25 and 10: 10 to 20
    // becomes 35 to 45 across and 20 to 30 down.
    ExpectRect(host.Pool().GetEleRectOut(nID), 35.0, 20.0, 45.0, 30.0, "element");
    const tagBORDERPARA border = host.Pool().GetBorderPara();
    EXPECT_DOUBLE_EQ(border.dWidth, 150.0);
    EXPECT_DOUBLE_EQ(border.dMaterialHeight, 120.0);
    EXPECT_TRUE(host.Doc()->IsModified());
}

TEST(BorderCommands, AnEmblemIsScaledToTheSizeAndCentredOnThePage)
{
    ProgramSettingsFile emblems("crestset.smb", "");
    CString path = emblems.Path().c_str();
    CreateNullUserLib(path);
    CRingArray emblem;
    // Twice as wide as high, so the result shows that the typed size goes to the width and the
    // height follows: 40 makes it 40 by 20, which is 20 and 10 to each side of the page's centre.
    emblem.AddRectangle(CDPoint(0, 0), CDPoint(20, 10), 0.0);
    AddUserLib(path, emblem);
    ShellHost host;
    CDRect page;
    host.Doc()->GetPageRect(&page);
    EXPECT_EQ(RunCommand(host, ID_BORDER_BADGE,
                         [](HWND d) {
                             testkit::SetItemText(d, FLAG_SIZE, "40");
                             testkit::ClickButton(d, IDOK);
                         }),
              1u);
    const std::vector<int> ids = OtherElements(host);
    ASSERT_EQ(ids.size(), 1u);
    const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
    ExpectRect(rect, page.right / 2 - 20.0, page.bottom / 2 - 10.0, page.right / 2 + 20.0, page.bottom / 2 + 10.0,
               "emblem");
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_TRUE(OtherElements(host).empty());
}

TEST(BorderCommands, ATextLaidAlongTheBorderTakesABandUnderIt)
{
    ShellHost host;
    SetBorder(host, Border(BORDER_CIRCLE, 60.0, 60.0, 60.0, 60.0));
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    char text[] = "ABCD";
    host.View()->SendMessage(VM_NEWTEXT, 0, reinterpret_cast<LPARAM>(text));
    CWordArray ids;
    // The border counts as an element too, so the border and the new text make two.
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 2);
    // Picks the text by ruling out the border, without relying on the order of the ids.
    const int nText = ids[0] == host.Pool().GetBorderID() ? ids[1] : ids[0];
    // The block's id is kept because the later steps find the text through it: its settings, and
    // its element when it is selected again.
    const int nBlock = host.Pool().GetRelTextID(nText);
    host.Select({nText});
    EXPECT_EQ(RunCommand(host, ID_BORDER_ARRANGE, [](HWND d) { testkit::ClickButton(d, IDOK); }), 1u);
    tagSTRINGINPUT input;
    host.Pool().GetTextSet()->GetTextPara(nBlock, input);
    // Style 5 is the sign that the text lies along the border; the last check uses it the other
    // way round.
    ASSERT_EQ(input.nAdvStyle, 5);
    EXPECT_EQ(input.curvePara.nEndAlign, 1);
    EXPECT_EQ(host.Pool().GetSelEleNumbers(), 0);

    // The command before left nothing selected, so the text must be selected again for the band.
    host.Select({host.Pool().GetTextRelEleID(nBlock)});
    const size_t nBefore = OtherElements(host).size();
    EXPECT_EQ(RunCommand(host, ID_BORDER_BOTTOMLINE,
                         [](HWND d) {
                             testkit::SetItemText(d, BOTTOMLINE_WIDTH, "2");
                             testkit::SetItemText(d, BOTTOMLINE_DISTANCE, "1");
                             testkit::ClickButton(d, IDOK);
                         }),
              1u);
    const std::vector<int> after = OtherElements(host);
    // Asserted, not just expected, because the lines below take the last element as the band.
    ASSERT_EQ(after.size(), nBefore + 1);
    CRingArray band;
    host.Pool().GetRealPureGraphRing(band, after.back());
    EXPECT_EQ(band.GetRingNumbers(), 1);
    EXPECT_TRUE(band.IsClose());
    // Takes back the band alone; the text is still on the border after it.
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(OtherElements(host).size(), nBefore);
    // One more undo brings the text back off the border.
    host.Doc()->m_UndoRedo.DoUndo();
    host.Pool().GetTextSet()->GetTextPara(nBlock, input);
    EXPECT_NE(input.nAdvStyle, 5);
}
