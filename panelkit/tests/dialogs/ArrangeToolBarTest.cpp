// The arrangement tool bar and the arc layout dialog: the alignment list per arrangement, the
// messages each choice sends, the arc dialog's values, steps, apply and preview.
#include "BarHost.h"
#include "DialogDrive.h"

#include <panelkit/ArrangeToolBar.h>
#include <panelkit/BarMessages.h>

#include "PanelkitRes.h"

#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace arrangebartest {

using barhost::Entries;
using barhost::TextOf;
using dialogdrive::PressSpin;

// The entries expected in the alignment box, in list order, for arrangements 0 and 2; the next
// constant is for 1 and 3. An entry's index is what the bar stores in nAlign. The two lists share
// entry 1 and differ in the other three, so a box left with the wrong list fails the comparison.
const std::vector<std::string> ROW_ALIGNMENTS = {"集上", "集中", "集下", "充满"};
const std::vector<std::string> COLUMN_ALIGNMENTS = {"集左", "集中", "集右", "撑满"};

class ArrangeBar : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a bar that
    // was not created.
    void SetUp() override
    {
        m_host.reset(new barhost::BarHost);
        ASSERT_TRUE(m_host->CreateBar(m_bar, IDR_ARRANGEBAR, 33074));
        // Creating and placing the bar may already have sent messages to the frame. They are
        // dropped here so that the tests count from zero.
        m_host->Frame().m_Sent.clear();
    }

    std::vector<barhost::Sent> Arranged() const { return m_host->Frame().Received(MM_ARRANGE); }

    // Declared before m_bar and therefore destroyed after it: the bar goes while its parent frame
    // still exists. The host is made in SetUp, later than the bar object but before the bar's
    // window.
    std::unique_ptr<barhost::BarHost> m_host;
    CArrangeToolBar m_bar;
};

TEST_F(ArrangeBar, PlacesItsListsAndOffersTheArrangements)
{
    // Items 0 and 1 of the bar are the places over which the two combo boxes lie, so each box must
    // start at its item's left edge.
    for (int nSlot : {0, 1}) {
        CRect item;
        m_bar.GetItemRect(nSlot, &item);
        EXPECT_EQ(item.Width(), 120);
        CComboBox& list = nSlot == 0 ? m_bar.m_cmbArrange : m_bar.m_cmbAlign;
        CRect control;
        list.GetWindowRect(&control);
        // GetWindowRect answers in screen coordinates and GetItemRect in those of the bar, so the
        // box is converted before the two are compared.
        m_bar.ScreenToClient(&control);
        EXPECT_EQ(control.left, item.left);
        EXPECT_TRUE(list.IsWindowVisible());
    }
    EXPECT_EQ(m_bar.GetItemID(3), static_cast<UINT>(ID_ARRANGEBAR_FORBIDRULE));
    EXPECT_EQ(Entries(m_bar.m_cmbArrange),
              (std::vector<std::string>{"正向横排", "正向竖排", "反向横排", "反向竖排", "弧型排列", "沿线排版"}));
    EXPECT_EQ(Entries(m_bar.m_cmbAlign), ROW_ALIGNMENTS);
    // The record holds usable arc values before any choice is made; the arc test below relies on
    // this width of 100 when it reads the dialog's field.
    EXPECT_EQ(m_bar.m_StringInput.dWidth, 100.0);
    EXPECT_EQ(m_bar.m_StringInput.curvePara.nStyle, 1);
}

TEST_F(ArrangeBar, EachArrangementHasItsAlignmentsAndIsSent)
{
    // The bar starts with arrangement 0, so this order switches between row and column lists at
    // each step. A box that is not refilled would fail at the next case, and ending with 0 also
    // covers the way back to the start.
    const struct {
        int nArrange;
        std::vector<std::string> alignments;
    } cases[] = {{1, COLUMN_ALIGNMENTS}, {2, ROW_ALIGNMENTS}, {3, COLUMN_ALIGNMENTS}, {0, ROW_ALIGNMENTS}};
    for (const auto& c : cases) {
        barhost::Choose(m_bar.m_cmbArrange, c.nArrange);
        EXPECT_EQ(Entries(m_bar.m_cmbAlign), c.alignments) << c.nArrange;
    }
    // One message per choice, in the order of the cases. For ARRANGE_DIRECTION lParam is the
    // arrangement's number itself, not a pointer to a record.
    const std::vector<barhost::Sent> sent = Arranged();
    ASSERT_EQ(sent.size(), 4u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].wParam, static_cast<WPARAM>(ARRANGE_DIRECTION));
        EXPECT_EQ(sent[i].lParam, cases[i].nArrange);
    }
    // Entry 2 goes both into the bar's record and out as the fifth message, again as a plain
    // number in lParam.
    barhost::Choose(m_bar.m_cmbAlign, 2);
    EXPECT_EQ(m_bar.m_StringInput.nAlign, 2);
    ASSERT_EQ(Arranged().size(), 5u);
    EXPECT_EQ(Arranged()[4].wParam, static_cast<WPARAM>(ARRANGE_ALIGN));
    EXPECT_EQ(Arranged()[4].lParam, 2);
}

TEST_F(ArrangeBar, AlongALineCommandsTheActiveViewAndSendsNoArrangement)
{
    // Entry 5 takes another path than the first four: the command reaches the view through
    // OnCmdMsg, where CRecorderView notes it, and the frame gets neither MM_ARRANGE nor a
    // WM_COMMAND without a control.
    barhost::Choose(m_bar.m_cmbArrange, 5);
    EXPECT_TRUE(Arranged().empty());
    EXPECT_TRUE(m_bar.m_cmbAlign.GetCount() == 0);
    ASSERT_EQ(m_host->View().m_Commands.size(), 1u);
    EXPECT_EQ(m_host->View().m_Commands[0], static_cast<UINT>(ID_TEXT_ALONG_CURVE));
    EXPECT_TRUE(m_host->Frame().Commands().empty());
}

TEST_F(ArrangeBar, AnArcIsSentOnlyWhenItsDialogEndsWithOK)
{
    m_bar.m_StringInput.strText = "弧上的字";
    m_bar.m_StringInput.curvePara.nArcKind = 1;
    m_bar.m_StringInput.curvePara.dAngle = 90.0;
    m_bar.m_StringInput.curvePara.nDirectMode = 1;
    std::string shownWidth, shownAngle;
    // Cancel comes first, so the second pass also proves that nothing typed in the first was kept.
    // The texts read last are those of the OK pass, and they must still be 100 and 90 although 80
    // and 180 were typed before Cancel.
    for (const int nClose : {IDCANCEL, IDOK}) {
        // The first function makes the choice that opens the dialog; the second gets the open
        // dialog's window, and its last click has to end the dialog.
        testkit::RunDialogScript(
            [&] {
                barhost::Choose(m_bar.m_cmbArrange, 4);
                return INT_PTR(0);
            },
            {[&](HWND dialog) {
                 shownWidth = TextOf(GetDlgItem(dialog, IDC_ARC_WIDTH));
                 shownAngle = TextOf(GetDlgItem(dialog, IDC_ARC_NORMALANGLE));
                 // The record set above must come back as button states: nArcKind 1 as the upward
                 // arc, nDirectMode 1 as rotation to the normal, and a bReverse that was never set
                 // as left to right.
                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ARC_LEFTTORIGHT), BST_CHECKED);
                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ARC_UPWARD), BST_CHECKED);
                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ARC_TONORMAL), BST_CHECKED);
                 testkit::SetItemText(dialog, IDC_ARC_WIDTH, "80");
                 // Three decimals are typed on purpose: the record is expected to hold 30.46,
                 // rounded to two.
                 testkit::SetItemText(dialog, IDC_ARC_HEIGHT, "30.456");
                 CheckDlgButton(dialog, IDC_ARC_LEFTTORIGHT, BST_UNCHECKED);
                 // Checks the last button of the id range and clears the others. No click is
                 // notified this way, so the values expected below must come from the buttons'
                 // states.
                 CheckRadioButton(dialog, IDC_ARC_CENTRED, IDC_ARC_INNER, IDC_ARC_INNER);
                 CheckRadioButton(dialog, IDC_ARC_LETTERS, IDC_ARC_WORDS, IDC_ARC_WORDS);
                 testkit::SetItemText(dialog, IDC_ARC_NORMALANGLE, "180");
                 testkit::ClickButton(dialog, nClose);
             }});
        // The alignment box is empty after Cancel as well as after OK, since the arrangement
        // chosen in the bar is the arc in both passes.
        EXPECT_TRUE(m_bar.m_cmbAlign.GetCount() == 0);
        if (nClose == IDCANCEL) {
            EXPECT_TRUE(Arranged().empty());
        }
    }
    EXPECT_EQ(shownWidth, "100");
    EXPECT_EQ(shownAngle, "90");
    const std::vector<barhost::Sent> sent = Arranged();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(ARRANGE_ARC));
    // This is the copy the frame took while the message was being handled. The pointer in lParam
    // is not followed here, because the sender's record may have changed or gone by now.
    const tagSTRINGINPUT& input = sent[0].input;
    EXPECT_STREQ(input.strText, "弧上的字");
    EXPECT_DOUBLE_EQ(input.dWidth, 80.0);
    EXPECT_DOUBLE_EQ(input.dHeight, 30.46);
    const tagCURVELAYOUTPARA& curve = input.curvePara;
    EXPECT_EQ(curve.nStyle, 1);
    EXPECT_EQ(curve.bReverse, 1);
    EXPECT_EQ(curve.nArcKind, 1);
    EXPECT_EQ(curve.nEndAlign, 1);
    EXPECT_EQ(curve.nDirectMode, 1);
    EXPECT_EQ(curve.nWordMode, 1);
    EXPECT_EQ(curve.nBaseLine, 0);
    EXPECT_DOUBLE_EQ(curve.dAngle, 180.0);
}

// Covers the opposite direction: a record given to the bar sets both boxes and replaces the bar's
// own record, including the fields that no box shows.
TEST_F(ArrangeBar, ShowsTheArrangementOfTheSelectedText)
{
    tagSTRINGINPUT input;
    input.nAdvStyle = 3;
    input.nAlign = 2;
    input.nReserved = 1;
    input.dWidth = 55.0;
    input.curvePara.dAngle = 45.0;
    m_bar.SetFontArrangePara(&input);
    EXPECT_EQ(m_bar.m_cmbArrange.GetCurSel(), 3);
    EXPECT_EQ(Entries(m_bar.m_cmbAlign), COLUMN_ALIGNMENTS);
    EXPECT_EQ(m_bar.m_cmbAlign.GetCurSel(), 2);
    EXPECT_EQ(m_bar.m_StringInput.nReserved, 1);
    EXPECT_EQ(m_bar.m_StringInput.dWidth, 55.0);
    EXPECT_EQ(m_bar.m_StringInput.curvePara.dAngle, 45.0);
    input.nAdvStyle = 5;
    m_bar.SetFontArrangePara(&input);
    EXPECT_EQ(m_bar.m_cmbArrange.GetCurSel(), 5);
    EXPECT_EQ(m_bar.m_cmbAlign.GetCount(), 0);
    // Showing a selection must not send anything, or merely selecting text would arrange it again.
    EXPECT_TRUE(Arranged().empty());
}

// The arc layout dialog on its own.
class ArcLayout : public ::testing::Test {
protected:
    // Runs m_dialog with a single step. The step has to end the dialog itself, with OK or Cancel,
    // as each caller here does.
    testkit::DialogRun Run(const std::function<void(HWND)>& step) { return dialogdrive::RunDialog(m_dialog, step); }

    std::vector<barhost::Sent> Arranged() { return m_host.Frame().Received(MM_ARRANGE); }

    // Built before the dialog and destroyed after it, so the frame that receives the Apply
    // messages exists for the dialog's whole life.
    barhost::BarHost m_host;
    CDlgArcLayoutPara m_dialog;
};

TEST_F(ArcLayout, SpinsStepByOneAndNeverBelowTheFloor)
{
    m_dialog.m_dWidth = 20.0;
    m_dialog.m_dHeight = 0.5;
    std::vector<std::string> heights;
    Run([&](HWND dialog) {
        // From 0.5 one step up gives 1.5. The two steps down would pass 0.5 but stop at 1 and stay
        // there, so the texts are 1.5 and 1. A start value below the floor is left alone until a
        // spin is pressed.
        PressSpin(dialog, IDC_ARC_HEIGHTSPIN, true);
        heights.push_back(TextOf(GetDlgItem(dialog, IDC_ARC_HEIGHT)));
        PressSpin(dialog, IDC_ARC_HEIGHTSPIN, false);
        PressSpin(dialog, IDC_ARC_HEIGHTSPIN, false);
        heights.push_back(TextOf(GetDlgItem(dialog, IDC_ARC_HEIGHT)));
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(heights, (std::vector<std::string>{"1.5", "1"}));
    EXPECT_DOUBLE_EQ(m_dialog.m_dHeight, 1.0);
    EXPECT_DOUBLE_EQ(m_dialog.m_dWidth, 20.0);
}

TEST_F(ArcLayout, ApplySendsTheDialogsRecordAndStaysOpen)
{
    m_dialog.m_dWidth = 40.0;
    m_dialog.m_dHeight = 10.0;
    m_dialog.m_nRotateMode = 2;
    // The apply mode decides what is sent: 1 gives ARRANGE_ARC and 0 gives ARRANGE_TOCURVES. The
    // same dialog object runs twice, so its sizes and rotation mode carry over.
    for (const int nApplyMode : {1, 0}) {
        m_dialog.m_nApplyMode = nApplyMode;
        bool bOpen = false;
        Run([&](HWND dialog) {
            // The two angle lists get different values, so the record shows which one was read:
            // rotation mode 2 must give 270 and not 90.
            testkit::SetItemText(dialog, IDC_ARC_NORMALANGLE, "90");
            testkit::SetItemText(dialog, IDC_ARC_RADIUSANGLE, "270");
            testkit::ClickButton(dialog, IDC_ARC_APPLY);
            // Read before Cancel closes the window; afterwards it would say nothing about Apply.
            // Cancel does not take back the message already sent.
            bOpen = IsWindowVisible(dialog) != FALSE;
            testkit::ClickButton(dialog, IDCANCEL);
        });
        EXPECT_TRUE(bOpen);
    }
    const std::vector<barhost::Sent> sent = Arranged();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(ARRANGE_ARC));
    EXPECT_EQ(sent[1].wParam, static_cast<WPARAM>(ARRANGE_TOCURVES));
    const tagCURVELAYOUTPARA& curve = sent[1].input.curvePara;
    EXPECT_DOUBLE_EQ(sent[1].input.dWidth, 40.0);
    EXPECT_EQ(curve.nStyle, 1);
    EXPECT_EQ(curve.nDirectMode, 2);
    EXPECT_EQ(curve.bReverse, 0);
    EXPECT_EQ(curve.nArcKind, 1);
    EXPECT_DOUBLE_EQ(curve.dAngle, 270.0);
}

TEST_F(ArcLayout, EnterInAFieldMovesOnAndOKOnAButtonEnds)
{
    m_dialog.m_dWidth = 40.0;
    m_dialog.m_dHeight = 10.0;
    HWND focus = nullptr;
    bool bOpen = false;
    const testkit::DialogRun run = Run([&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, IDC_ARC_WIDTH));
        testkit::SetItemText(dialog, IDC_ARC_WIDTH, "25.555");
        // Enter reaches a dialog as an IDOK command. With the focus in the width field it must
        // only move on, while the click on the OK button further down ends the dialog.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        focus = GetFocus();
        bOpen = IsWindowVisible(dialog) != FALSE;
        testkit::SetItemText(dialog, IDC_ARC_NORMALANGLE, "90");
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_TRUE(bOpen);
    EXPECT_NE(focus, nullptr);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_DOUBLE_EQ(m_dialog.m_dWidth, 25.56);
    // Without rotation the angle is 0 whatever the lists hold.
    EXPECT_EQ(m_dialog.m_nRotateMode, 0);
    EXPECT_DOUBLE_EQ(m_dialog.m_dAngle, 0.0);
}

TEST_F(ArcLayout, RotationChoicesEnableTheirAngle)
{
    struct Step {
        int nChoice;
        BOOL bNormal;
        BOOL bRadius;
    };
    // No rotation comes last, so that the drop-down below starts from it. It leaves the radius
    // angle enabled, which lets the user open that list directly.
    const Step steps[] = {{IDC_ARC_TONORMAL, TRUE, FALSE}, {IDC_ARC_TORADIUS, FALSE, TRUE},
                          {IDC_ARC_NOROTATE, FALSE, TRUE}};
    int nDropped = -1;
    Run([&](HWND dialog) {
        for (const Step& step : steps) {
            testkit::ClickButton(dialog, step.nChoice);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_ARC_NORMALANGLE)), step.bNormal) << step.nChoice;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_ARC_RADIUSANGLE)), step.bRadius) << step.nChoice;
        }
        // Only the notification is sent; the list does not really open. It must switch the choice
        // from no rotation to the radius, which is mode 2, and OK then takes the angle from that
        // list.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ARC_RADIUSANGLE, CBN_DROPDOWN),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ARC_RADIUSANGLE)));
        nDropped = IsDlgButtonChecked(dialog, IDC_ARC_TORADIUS);
        testkit::SetItemText(dialog, IDC_ARC_RADIUSANGLE, "180");
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(nDropped, BST_CHECKED);
    EXPECT_EQ(m_dialog.m_nRotateMode, 2);
    EXPECT_DOUBLE_EQ(m_dialog.m_dAngle, 180.0);
}

// An arc across a box 100 wide and 20 high, opening upwards, fitted into the preview button:
// the arc's end points lie on its top corners and its lower half is drawn, not the rest of the
// circle.
TEST_F(ArcLayout, PreviewFitsTheArcIntoTheButton)
{
    m_dialog.m_dWidth = 100.0;
    m_dialog.m_dHeight = 20.0;
    testkit::Pixels pixels;
    Run([&](HWND dialog) {
        HWND preview = GetDlgItem(dialog, IDC_ARC_PREVIEW);
        // Forces the pending paint now, so that the pixels read next hold the arc. They have to be
        // read before Cancel destroys the button.
        UpdateWindow(preview);
        pixels = testkit::ClientPixels(preview);
        testkit::ClickButton(dialog, IDCANCEL);
    });
    ASSERT_GT(pixels.width, 0);
    // The smaller ratio lets the whole box fit, and what height is left over is split above and
    // below. A button of 200 by 100 gives a scale of 2 and a top margin of 30. No left margin is
    // added, so the figures hold for a button at most five times as wide as high.
    const double dScale = std::min(pixels.width / 100.0, pixels.height / 20.0);
    const double dTop = (pixels.height - 20.0 * dScale) / 2;
    // Takes a point in box units and looks for red in the 5 by 5 pixels around it, which absorbs
    // rounding and the width of the pen. Pixels outside the button are skipped.
    auto redNear = [&](double x, double y) {
        const int cx = static_cast<int>(x * dScale);
        const int cy = static_cast<int>(dTop + y * dScale);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = cx + dx;
                const int py = cy + dy;
                if (px >= 0 && py >= 0 && px < pixels.width && py < pixels.height && pixels.At(px, py) == 0xFF0000)
                    return true;
            }
        }
        return false;
    };
    // The circle through (0, 0), (50, 20) and (100, 0): centre (50, -52.5), radius 72.5.
    const double yQuarter = -52.5 + std::sqrt(72.5 * 72.5 - 25.0 * 25.0);
    EXPECT_TRUE(redNear(25.0, yQuarter));
    EXPECT_TRUE(redNear(75.0, yQuarter));
    EXPECT_TRUE(redNear(50.0, 20.0));
    // Both points lie inside the box but above the arc. Red there would mean a filled shape or a
    // wrong curve.
    EXPECT_FALSE(redNear(25.0, 5.0));
    EXPECT_FALSE(redNear(50.0, 10.0));
}

} // namespace arrangebartest
