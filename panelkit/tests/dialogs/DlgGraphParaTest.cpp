// The graph dialogs: the detail dialog's fields per shape kind, its rounding and actions and
// the record it hands back through the main window; the panel version of the graph bar; the
// frame size adjustment.
#include "BarHost.h"
#include "BarSettings.h"
#include "DialogDrive.h"

#include <panelkit/BarMessages.h>
#include <panelkit/DlgGraphPara.h>

#include "PanelkitRes.h"

#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dlggraphparatest {

using barhost::TextOf;
using dialogdrive::Shown;

// The labels are listed in control order, and their number is the number of value fields the kind
// uses. An empty list also means that the add, change and delete buttons are hidden. bDirection
// tells whether the direction control is shown.
struct KindCase {
    int nKind;
    std::vector<std::string> labels;
    bool bDirection;
};

TEST(GraphDetail, ShowsTheFieldsOfEachKind)
{
    const std::vector<std::string> rectangle = {"左上X", "左上Y", "宽", "高", "倾角"};
    const std::vector<std::string> ellipse = {"圆心X", "圆心Y", "长轴:", "短轴:", "倾角"};
    const std::vector<std::string> arc = {"圆心X", "圆心Y", "长轴:", "短轴:", "倾角", "起始角:", "终止角:"};
    // Direction does not depend on having fields: kinds 9 and 12 show it with no labels at all,
    // while kind 8 has the same seven labels as 6 and 7 but no direction. Kind -1 stands for no
    // valid kind and shows neither.
    const KindCase cases[] = {
        {0, {"起点X", "起点Y", "终点X", "终点Y"}, false},
        {1, {}, false},
        {2, rectangle, false},
        {3, {"左上X", "左上Y", "宽", "高", "倾角", "圆角半径"}, false},
        {4, {"左上X", "左上Y", "宽", "高", "倾角", "圆角半径"}, false},
        {5, ellipse, true},
        {6, arc, true},
        {7, arc, true},
        {8, arc, false},
        {9, {}, true},
        {10, {"中心X:", "中心Y:", "半径:", "起始角:"}, true},
        {11, {"中心X:", "中心Y:", "半径:", "起始角:", "内环半径"}, true},
        {12, {}, true},
        {13, {"宽", "高"}, false},
        {-1, {}, false},
    };
    barhost::BarHost host;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        CDlgGraphDtail dialog;
        dialog.m_nKind = c.nKind;
        dialogdrive::RunDialog(dialog, {[&](HWND hDialog) {
                                      std::vector<std::string> labels;
                                      // Label and value IDs alternate, so pair i lies 2 * i above
                                      // each base. All eight pairs are visited, since the unused
                                      // ones must be hidden as well.
                                      for (int i = 0; i < 8; ++i) {
                                          const bool bLabel = Shown(hDialog, IDC_GRAPHDTL_LABEL0 + 2 * i);
                                          // A value field has to be visible exactly when its label
                                          // is, or a person would see a box without a name or a
                                          // name without a box.
                                          EXPECT_EQ(Shown(hDialog, IDC_GRAPHDTL_VALUE0 + 2 * i), bLabel);
                                          if (bLabel)
                                              labels.push_back(TextOf(GetDlgItem(hDialog, IDC_GRAPHDTL_LABEL0 + 2 * i)));
                                      }
                                      EXPECT_EQ(labels, c.labels);
                                      for (int nID : {IDC_GRAPHDTL_ADD, IDC_GRAPHDTL_CHANGE, IDC_GRAPHDTL_DELETE})
                                          EXPECT_EQ(Shown(hDialog, nID), !c.labels.empty());
                                      // Cancel stays available for every kind; for those without
                                      // fields the three action buttons are hidden.
                                      EXPECT_TRUE(Shown(hDialog, IDCANCEL));
                                      EXPECT_EQ(Shown(hDialog, IDC_GRAPHDTL_CCW), c.bDirection);
                                      // The focus is expected on the first value field for every
                                      // kind, even those where that field is hidden.
                                      EXPECT_EQ(GetFocus(), GetDlgItem(hDialog, IDC_GRAPHDTL_VALUE0));
                                      testkit::ClickButton(hDialog, IDCANCEL);
                                  }});
    }
}

TEST(GraphDetail, RoundsItsValuesToHundredthsAndEndsWithTheButtonsAction)
{
    barhost::BarHost host;
    const struct {
        int nButton;
        int nAction;
    } buttons[] = {{IDC_GRAPHDTL_ADD, GRAPHACTION_ADD},
                   {IDC_GRAPHDTL_CHANGE, GRAPHACTION_CHANGE},
                   {IDC_GRAPHDTL_DELETE, GRAPHACTION_DELETE}};
    for (const auto& button : buttons) {
        CDlgGraphDtail dialog;
        // Kind 3 uses six fields, so index 5, the corner radius, is its last. Its edit is
        // therefore VALUE0 + 10.
        dialog.m_nKind = 3;
        dialog.m_dValue[5] = 3.14159;
        std::string shown;
        const testkit::DialogRun run = dialogdrive::RunDialog(dialog, {[&](HWND hDialog) {
                shown = TextOf(GetDlgItem(hDialog, IDC_GRAPHDTL_VALUE0 + 10));
                // Both typed values have a third decimal to lose: 12.346 goes up to 12.35 and
                // -1.234 goes to -1.23.
                testkit::SetItemText(hDialog, IDC_GRAPHDTL_VALUE0, "12.346");
                testkit::SetItemText(hDialog, IDC_GRAPHDTL_VALUE0 + 2, "-1.234");
                testkit::ClickButton(hDialog, button.nButton);
            }});
        // All three buttons end the dialog with IDOK, so only m_nAction tells them apart.
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(shown, "3.14");
        EXPECT_EQ(dialog.m_nAction, button.nAction);
        EXPECT_DOUBLE_EQ(dialog.m_dValue[0], 12.35);
        // Negative values round as positive ones do.
        EXPECT_DOUBLE_EQ(dialog.m_dValue[1], -1.23);
        // This field was never typed into, yet 3.14159 comes back as 3.14: OK hands back the
        // rounded text of each field, not the value first put in.
        EXPECT_DOUBLE_EQ(dialog.m_dValue[5], 3.14);
    }
}

// A rectangle 30 wide and 40 high with its corner at 10, 20. The first value, 10.004, is not a
// whole hundredth, so a test can tell whether the record went through the dialog's rounding.
// Fields not set here are zero.
tagGRAPHPARA Rectangle()
{
    tagGRAPHPARA para = {};
    para.nType = 2;
    para.dValue[0] = 10.004;
    para.dValue[2] = 30.0;
    para.dWidth = 0.5;
    para.nFlag = 0;
    para.rect = CDRect(10.0, 20.0, 40.0, 60.0);
    return para;
}

TEST(GraphDetail, RunsOnAShapesRecordAndSendsItsAction)
{
    barhost::BarHost host;
    tagGRAPHPARA para = Rectangle();
    // Cancel returns 0, sends nothing to the main window and leaves the caller's record alone:
    // 10.004 is still unrounded afterwards.
    EXPECT_EQ(testkit::RunDialogScript([&] { return INT_PTR(RunGraphDetail(para, nullptr)); },
                                       {[](HWND hDialog) { testkit::ClickButton(hDialog, IDCANCEL); }})
                  .result,
              0);
    EXPECT_TRUE(host.Frame().Received(MM_GRAPHACTION).empty());
    EXPECT_DOUBLE_EQ(para.dValue[0], 10.004);

    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return INT_PTR(RunGraphDetail(para, nullptr)); },
        {[](HWND hDialog) {
            // VALUE0 + 4 is the edit of index 2, the width, which held 30.
            testkit::SetItemText(hDialog, IDC_GRAPHDTL_VALUE0 + 4, "45.5");
            testkit::ClickButton(hDialog, IDC_GRAPHDTL_CHANGE);
        }});
    EXPECT_EQ(run.result, GRAPHACTION_CHANGE);
    // The main window gets one message, with the action in wParam and the whole record as its
    // payload.
    const std::vector<barhost::Sent> sent = host.Frame().Received(MM_GRAPHACTION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(GRAPHACTION_CHANGE));
    // The expected record differs in two values only: 10.004 was rounded to 10.0 and the width is
    // the typed 45.5. The bounding rectangle keeps its old size, so the detail dialog does not
    // recompute it.
    tagGRAPHPARA expected = Rectangle();
    expected.dValue[0] = 10.0;
    expected.dValue[2] = 45.5;
    // The comparison covers the whole record, so a change to any other field fails it too.
    EXPECT_EQ(std::memcmp(sent[0].payload.data(), &expected, sizeof(expected)), 0);
}

// The settings must exist before the host is made, so SetUp creates them in that order. As members
// are destroyed in reverse order of declaration, the host also goes first at the end; keep the two
// declarations in this order.
class GraphPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.reset(new barsettings::Settings("[LINEWIDTH]\r\n0毫米=0\r\n1毫米=1\r\n", "", {}));
        m_host.reset(new barhost::BarHost);
    }
    std::vector<barhost::Sent> Actions() const { return m_host->Frame().Received(MM_GRAPHACTION); }
    static tagGRAPHPARA RecordOf(const barhost::Sent& sent)
    {
        // The payload is raw bytes, so it is copied into a real record instead of being read
        // through a cast pointer. It must hold at least one full record.
        tagGRAPHPARA para;
        std::memcpy(&para, sent.payload.data(), sizeof(para));
        return para;
    }

    std::unique_ptr<barsettings::Settings> m_settings;
    std::unique_ptr<barhost::BarHost> m_host;
};

TEST_F(GraphPanel, ShowsAShapeAndSendsEachChange)
{
    CDlgGraphPara dialog;
    tagGRAPHPARA para = Rectangle();
    // 2.7 matches no width in the settings, and the field is expected to show it cut to whole
    // millimetres, as 2毫米.
    para.dWidth = 2.7;
    dialog.SetDlgData(&para);
    std::string width, lineWidth;
    // It starts as TRUE so that the later check for a disabled button cannot pass without the read
    // in the step.
    BOOL bChange = TRUE;
    dialogdrive::RunDialog(dialog, {[&](HWND hDialog) {
            width = TextOf(GetDlgItem(hDialog, IDC_GRAPHPARA_WIDTH));
            lineWidth = TextOf(barhost::FieldOf(dialog.m_cmbLineWidth));
            // Choosing a kind sends a command to the main window, not a graph action, and disables
            // the change button.
            barhost::ChooseIn(hDialog, IDC_GRAPHPARA_KIND, 8);
            bChange = IsWindowEnabled(GetDlgItem(hDialog, IDC_GRAPHPARA_CHANGE));
            barhost::ChooseIn(hDialog, IDC_GRAPHPARA_LINEWIDTH, 2);
            // Enter in the width field resizes the shape; the dialog stays open.
            SetFocus(GetDlgItem(hDialog, IDC_GRAPHPARA_WIDTH));
            testkit::SetItemText(hDialog, IDC_GRAPHPARA_WIDTH, "50");
            // IDOK is sent directly, as Enter would cause it. What it does depends on the focused
            // field, so the focus is set before each of the two sends.
            SendMessageA(hDialog, WM_COMMAND, IDOK, 0);
            SetFocus(barhost::FieldOf(dialog.m_cmbLineWidth));
            // The width is typed without its unit, and the bare number must be accepted as 3.0.
            SetWindowTextA(barhost::FieldOf(dialog.m_cmbLineWidth), "3");
            SendMessageA(hDialog, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(IsWindowVisible(hDialog));
            testkit::ClickButton(hDialog, IDCANCEL);
        }});
    EXPECT_EQ(width, "30");
    EXPECT_EQ(lineWidth, "2毫米");
    EXPECT_FALSE(bChange);
    const std::vector<barhost::Sent> commands = m_host->Frame().Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 32794u);
    const std::vector<barhost::Sent> sent = Actions();
    // Three actions in the order they were made: the line width chosen from the list, the resize,
    // the typed line width. The choice of kind adds none.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(GRAPHACTION_CHANGE));
    EXPECT_DOUBLE_EQ(RecordOf(sent[0]).dWidth, 1.0);
    EXPECT_EQ(sent[1].wParam, static_cast<WPARAM>(GRAPHACTION_RESIZE));
    // The left edge stays at 10, so a width of 50 puts the right edge at 60. The bottom was 60
    // already and must not move.
    EXPECT_DOUBLE_EQ(RecordOf(sent[1]).rect.right, 60.0);
    EXPECT_DOUBLE_EQ(RecordOf(sent[1]).rect.bottom, 60.0);
    EXPECT_EQ(sent[2].wParam, static_cast<WPARAM>(GRAPHACTION_CHANGE));
    EXPECT_DOUBLE_EQ(RecordOf(sent[2]).dWidth, 3.0);
    EXPECT_DOUBLE_EQ(dialog.GetCurrLineWidth(), 3.0);
}

TEST_F(GraphPanel, TheEndOfASpinsScrollResizesTheShape)
{
    CDlgGraphPara dialog;
    tagGRAPHPARA para = Rectangle();
    dialog.SetDlgData(&para);
    dialogdrive::RunDialog(dialog, {[&](HWND hDialog) {
                                 // One press of the up arrow takes the height from 40 to 41. The
                                 // top stays at 20, so the bottom becomes 61, and the press must
                                 // send a single resize.
                                 dialogdrive::PressSpin(hDialog, IDC_GRAPHPARA_HEIGHTSPIN, true);
                                 testkit::ClickButton(hDialog, IDCANCEL);
                             }});
    EXPECT_DOUBLE_EQ(dialog.m_dHeight, 41.0);
    const std::vector<barhost::Sent> sent = Actions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(GRAPHACTION_RESIZE));
    EXPECT_DOUBLE_EQ(RecordOf(sent[0]).rect.bottom, 61.0);
}

TEST(GraphAddBorder, StepsAndRoundsTheAdjustment)
{
    barhost::BarHost host;
    CDlgGraphAddBorder dialog;
    dialog.m_dAdjust = 1.234;
    std::string shown;
    dialogdrive::RunDialog(dialog, {[&](HWND hDialog) {
                                 shown = TextOf(GetDlgItem(hDialog, IDC_BORDER_ADJUST));
                                 // The spin's notification is built by hand and sent to the
                                 // dialog, which has to apply the step itself. A delta of 1 lowers
                                 // the value by 1, so the shown 1.23 ends as 0.23.
                                 NMUPDOWN step = {};
                                 step.hdr.hwndFrom = GetDlgItem(hDialog, IDC_BORDER_ADJUSTSPIN);
                                 step.hdr.idFrom = IDC_BORDER_ADJUSTSPIN;
                                 step.hdr.code = UDN_DELTAPOS;
                                 step.iDelta = 1;
                                 SendMessageA(hDialog, WM_NOTIFY, IDC_BORDER_ADJUSTSPIN, reinterpret_cast<LPARAM>(&step));
                                 testkit::ClickButton(hDialog, IDOK);
                             }});
    EXPECT_EQ(shown, "1.23");
    EXPECT_DOUBLE_EQ(dialog.m_dAdjust, 0.23);
}

} // namespace dlggraphparatest
