// The drawing-aid and small settings dialogs as a user drives them (inputs typed and clicked,
// the values handed back, refusals), and the main window's commands that run them.
#include "DialogSteps.h"
#include "DlgDrawingAids.h"
#include "DlgSettings.h"
#include "ShellHost.h"

#include <panelkit/ArcOperators.h>
#include <panelkit/EllipseOperators.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <typeinfo>

using shellhost::ShellHost;

namespace {

// The nine candidate origins of a page 200 x 100: rows top, middle, bottom.
void FillCandidates(CDlgBackGrid& dialog)
{
    // Candidates go in row by row, so the index is row * 3 + column: row 2, column 0 is number 6
    // at (0.7, 100.7), the bottom-left corner. The extra 0.7 tells cutting from rounding: 100.7
    // has to show as 100, where rounding would give 101.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            dialog.m_Candidates.Add(CDPoint(100.0 * column + 0.7, 50.0 * row + 0.7));
}

// Names and colours are parallel arrays, and the dialogs' m_nColorIndex is a position in both: 1
// is red, 2 is blue. Tests below rely on this order and on there being three entries.
void FillColors(CStringArray& names, CDWordArray& colours)
{
    const char* const pszNames[] = {"black", "red", "blue"};
    const COLORREF values[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        names.Add(pszNames[i]);
        colours.Add(values[i]);
    }
}

} // namespace

TEST(BackGridDialog, CentrePositionsFillTheBoxesAndSpinsKeepOneMillimetre)
{
    // The keys follow the position numbers used below: Prop3 is the bottom-left corner, and
    // choosing item 3 must give (0, 100). The object stays in scope for the whole test because the
    // second dialog chooses from the same positions.
    dialogsteps::SettingsSection places(
        "BACKGRID", {{"Prop0", "自定义"}, {"Prop1", "中心"}, {"Prop2", "左上"}, {"Prop3", "左下"}, {"Prop4", "右上"}, {"Prop5", "右下"}},
        true);
    // Position 0, the typed one, is not in the table, so bTyped is false in each row; the second
    // dialog covers the editable state.
    struct Case {
        int nPosition;
        int x, y;
        bool bTyped;
    };
    // The first position is typed; the others are the centre and the four corners.
    const Case cases[] = {{1, 100, 50, false}, {2, 0, 0, false}, {3, 0, 100, false},
                          {4, 200, 0, false},  {5, 200, 100, false}};
    for (const Case& c : cases) {
        CDlgBackGrid dialog;
        FillCandidates(dialog);
        FillColors(dialog.m_ColorNames, dialog.m_Colors);
        // 7 and 8 match no expected coordinate, so a row passes only if the choice really replaced
        // them.
        dialog.m_nCenterX = 7;
        dialog.m_nCenterY = 8;
        // Starts as the opposite of what the rows expect, so a step that never ran fails the
        // check.
        bool bXEnabled = true;
        std::string x, y;
        // The boxes exist only while the dialog is open, so the step copies their state into
        // locals before it presses OK. The members are compared after the dialog has closed.
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  dialogsteps::ChooseItem(hDialog, IDC_GRID_CENTER, c.nPosition);
                                  bXEnabled = dialogtest::Enabled(hDialog, IDC_GRID_X);
                                  x = dialogtest::Text(hDialog, IDC_GRID_X);
                                  y = dialogtest::Text(hDialog, IDC_GRID_Y);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(bXEnabled, c.bTyped) << c.nPosition;
        EXPECT_EQ(x, std::to_string(c.x)) << c.nPosition;
        EXPECT_EQ(y, std::to_string(c.y)) << c.nPosition;
        EXPECT_EQ(dialog.m_nCenterKind, c.nPosition);
        EXPECT_EQ(dialog.m_nCenterX, c.x);
    }

    // Back to the typed position the boxes are editable again with the last values; spacings
    // of 0 open as 50, spins stop at 1, a colour outside the list opens on the first.
    CDlgBackGrid dialog;
    FillCandidates(dialog);
    FillColors(dialog.m_ColorNames, dialog.m_Colors);
    // Three starting values outside or near a limit: 0 is replaced by 50 on opening, 2 is one
    // above the lowest spacing, and 9 lies past the last colour index, 2.
    dialog.m_nHorzSpace = 0;
    dialog.m_nVertSpace = 2;
    dialog.m_nColorIndex = 9;
    std::string hShown;
    int nColorShown = -1;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              hShown = dialogtest::Text(hDialog, IDC_GRID_HSPACE);
                              nColorShown = static_cast<int>(SendDlgItemMessageA(hDialog, IDC_GRID_COLOR, CB_GETCURSEL, 0, 0));
                              // Choosing the corner first puts 0 and 100 in the boxes. Going back
                              // to position 0 must then unlock them without bringing back older
                              // numbers, which choosing 0 alone would not show.
                              dialogsteps::ChooseItem(hDialog, IDC_GRID_CENTER, 3);
                              dialogsteps::ChooseItem(hDialog, IDC_GRID_CENTER, 0);
                              // An EXPECT and not an ASSERT: a failing ASSERT would return from
                              // the step before OK is clicked and leave the dialog open.
                              EXPECT_TRUE(dialogtest::Enabled(hDialog, IDC_GRID_X));
                              // Five steps down from 2 would pass zero; the spin has to stop at 1.
                              testkit::ClickSpin(hDialog, IDC_GRID_VSPIN, -5);
                              // CB_SETCURSEL sends the parent no selection notice, so the 2 that
                              // comes back must have been read from the list itself when OK was
                              // pressed.
                              SendDlgItemMessageA(hDialog, IDC_GRID_COLOR, CB_SETCURSEL, 2, 0);
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_EQ(hShown, "50");
    EXPECT_EQ(nColorShown, 0);
    EXPECT_EQ(dialog.m_nCenterKind, 0);
    EXPECT_EQ(dialog.m_nCenterX, 0) << "the bottom-left point stays in the boxes";
    EXPECT_EQ(dialog.m_nCenterY, 100);
    EXPECT_EQ(dialog.m_nVertSpace, 1);
    EXPECT_EQ(dialog.m_nColorIndex, 2);
}

TEST(CaptureDialogs, TheValuesComeBackAndTheMarkerGrowsWithTheDistance)
{
    CDlgCaptureDist distance;
    distance.m_nDistance = 3;
    dialogtest::RunDialog(distance, {[](HWND hDialog) {
                              testkit::SetItemText(hDialog, IDC_CAPTURE_DIST, "12");
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_EQ(distance.m_nDistance, 12);

    // The preview's marker pixels for each distance: a square of side 2d + 1 around the cross.
    struct Case {
        int nDistance;
        int nMarkerPixels;
    };
    // The counts are the outline of the square, 8d pixels: for d = 1 a 3 x 3 square has 8 border
    // pixels, for d = 4 a 9 x 9 square has 32. A distance of 0 must draw no marker at all, not a
    // single dot.
    const Case cases[] = {{0, 0}, {1, 8}, {4, 32}};
    for (const Case& c : cases) {
        CDlgCapturePara dialog;
        FillColors(dialog.m_ColorNames, dialog.m_Colors);
        dialog.m_nDistance = c.nDistance;
        // Entry 1 of FillColors is red, which the pixel count below depends on. The count takes
        // red as 0xFF0000, while a COLORREF keeps red in its lowest byte.
        dialog.m_nColorIndex = 1;
        // Set before opening and never clicked, so it must come through unchanged while the click
        // in the step turns on the end points.
        dialog.m_bCentres = 1;
        testkit::Pixels preview;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  testkit::ClickButton(hDialog, IDC_CAPTURE_END);
                                  // UpdateWindow sends a pending WM_PAINT straight to the dialog
                                  // instead of leaving it to the message loop, as the pixels are
                                  // read on the next line.
                                  UpdateWindow(hDialog);
                                  preview = testkit::ClientPixels(GetDlgItem(hDialog, IDC_CAPTURE_PREVIEW));
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        // Red pixels: the square is drawn over the cross.
        EXPECT_EQ(preview.Count(0xFF0000), c.nMarkerPixels) << c.nDistance;
        // A single one-pixel line across the preview has at most width pixels, so a larger count
        // needs the other arm of the cross too.
        EXPECT_GT(preview.Count(0x000000), preview.width) << "the cross";
        EXPECT_EQ(dialog.m_bCentres, 1);
        EXPECT_EQ(dialog.m_bEndPoints, 1);
        EXPECT_EQ(dialog.m_nColorIndex, 1);
        EXPECT_EQ(dialog.m_nDistance, c.nDistance);
    }
}

TEST(CaptureDialogs, ReleasingTheSliderTakesItsDistance)
{
    CDlgCapturePara dialog;
    FillColors(dialog.m_ColorNames, dialog.m_Colors);
    dialog.m_nDistance = 6;
    int nShownMax = -1;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              HWND slider = GetDlgItem(hDialog, IDC_CAPTURE_SLIDER);
                              nShownMax = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
                              // TBM_SETPOS moves the thumb without telling the parent, so the
                              // dialog learns of the 9 only through the release notice sent next.
                              SendMessageA(slider, TBM_SETPOS, TRUE, 9);
                              // The notice can live on the stack because SendMessage returns only
                              // after the dialog has handled it.
                              NMHDR release = {slider, static_cast<UINT_PTR>(IDC_CAPTURE_SLIDER),
                                               static_cast<UINT>(NM_RELEASEDCAPTURE)};
                              SendMessageA(hDialog, WM_NOTIFY, IDC_CAPTURE_SLIDER, reinterpret_cast<LPARAM>(&release));
                              // Leaving by Cancel shows that the release itself stored the
                              // distance: the member goes from 6 to 9 although OK never ran.
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    EXPECT_EQ(nShownMax, 25);
    EXPECT_EQ(dialog.m_nDistance, 9) << "the release read the slider";
}

TEST(SmallDialogs, EachHandsBackWhatWasChosen)
{
    CDlgLockEle lock;
    // In these members 1 is unlocked and 0 is locked. The hint lines start at 1 and are clicked to
    // 0; the objects are left alone and must hand back the 1 they opened with.
    lock.m_nHintLines = 1;
    bool bObjectsUnlocked = false;
    dialogtest::RunDialog(lock, {[&](HWND hDialog) {
                              bObjectsUnlocked = dialogtest::Checked(hDialog, IDC_LOCK_OBJECT_UNLOCK);
                              testkit::ClickButton(hDialog, IDC_LOCK_HINT_LOCK);
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_TRUE(bObjectsUnlocked) << "objects open on unlock";
    EXPECT_EQ(lock.m_nHintLines, 0);
    EXPECT_EQ(lock.m_nObjects, 1);

    CDlgFlatBottomComp flat;
    // The third decimal is lost on the way through the box: 1.234 is shown as 1.23, and OK hands
    // back the shown text, not the old value. The comparison below is exact, so the result has to
    // be the same double as the literal 1.23.
    flat.m_dHeight = 1.234;
    std::string shown;
    dialogtest::RunDialog(flat, {[&](HWND hDialog) {
                              shown = dialogtest::Text(hDialog, IDC_FLAT_BOTTOM_HEIGHT);
                              testkit::ClickButton(hDialog, IDC_FLAT_BOTTOM_ON);
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_EQ(shown, "1.23");
    EXPECT_EQ(flat.m_bUseHeight, 0);
    EXPECT_EQ(flat.m_dHeight, 1.23);
}

TEST(SmallDialogs, ALineWidthOutOfRangeIsRefusedAndTheDialogStays)
{
    // Declared before the dialog runs so that it is in place when the refusal comes. The single
    // box counted at the end also shows that the second, valid width raised none.
    testkit::MessageBoxRecorder boxes;
    CDlgLineWidth dialog;
    bool bStillOpen = false;
    // The first step enters a width that OK must refuse. The second alone sets bStillOpen, then
    // corrects the width in the same dialog so that it can close with IDOK.
    const INT_PTR result = dialogtest::RunDialog(dialog, {[](HWND hDialog) {
                                                      testkit::SetItemText(hDialog, IDC_LINE_WIDTH, "10000.5");
                                                      testkit::ClickButton(hDialog, IDOK);
                                                  },
                                                  [&](HWND hDialog) {
                                                      bStillOpen = true;
                                                      // 0.456 comes back as 0.46, so the width is rounded
                                                      // to two decimals; cutting it off would give 0.45.
                                                      testkit::SetItemText(hDialog, IDC_LINE_WIDTH, "0.456");
                                                      testkit::ClickButton(hDialog, IDOK);
                                                  }});
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_dMinWidth, 0.46);
}

TEST(SmallDialogs, ColumnSpinsKeepOneColumnAndMoveTheGapByMillimetres)
{
    CDlgColumns dialog;
    dialogtest::RunDialog(dialog, {[](HWND hDialog) {
                              // Both spins are driven below zero from the dialog's own defaults.
                              // The column count has to stop at 1, while the gap goes on to -2.0.
                              testkit::ClickSpin(hDialog, IDC_COLUMNS_COUNT_SPIN, -4);
                              testkit::ClickSpin(hDialog, IDC_COLUMNS_GAP_SPIN, -7);
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_EQ(dialog.m_nColumns, 1);
    EXPECT_EQ(dialog.m_dGap, -2.0) << "the gap is not bounded";
}

TEST(SmallDialogs, TheForbiddenAreaOpensEmptyAndItsChecksGreyTheSides)
{
    // The clicks are made in order on a fresh dialog, and the three flags are the enabled states
    // expected afterwards: the two whole-side checks, left with right, and top with bottom.
    struct Case {
        std::vector<int> clicks;
        bool bWholeChecks, bLeftRight, bTopBottom;
    };
    // Each whole-side check greys only its own pair: whole width greys left and right. The "none"
    // check greys all three groups, whatever was ticked before, and a second click on it enables
    // them again.
    const Case cases[] = {
        {{}, true, true, true},
        {{IDC_FORBID_NONE}, false, false, false},
        {{IDC_FORBID_NONE, IDC_FORBID_NONE}, true, true, true},
        {{IDC_FORBID_WHOLE_WIDTH}, true, false, true},
        {{IDC_FORBID_WHOLE_HEIGHT}, true, true, false},
        {{IDC_FORBID_WHOLE_WIDTH, IDC_FORBID_NONE}, false, false, false},
    };
    for (const Case& c : cases) {
        CDlgForbidArea dialog;
        bool bWhole = false, bLeftRight = false, bTopBottom = false;
        std::string shown;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  // Read before the clicks, so this is the text the box opens
                                  // with.
                                  shown = dialogtest::Text(hDialog, IDC_FORBID_LEFT);
                                  for (int nID : c.clicks)
                                      testkit::ClickButton(hDialog, nID);
                                  bWhole = dialogtest::Enabled(hDialog, IDC_FORBID_WHOLE_WIDTH) &&
                                           dialogtest::Enabled(hDialog, IDC_FORBID_WHOLE_HEIGHT);
                                  bLeftRight = dialogtest::Enabled(hDialog, IDC_FORBID_LEFT) &&
                                               dialogtest::Enabled(hDialog, IDC_FORBID_RIGHT);
                                  bTopBottom = dialogtest::Enabled(hDialog, IDC_FORBID_TOP) &&
                                               dialogtest::Enabled(hDialog, IDC_FORBID_BOTTOM);
                                  // Entered in each row, also where the bottom side is greyed.
                                  // Those rows must hand back 4.5 as well, so greying a box does
                                  // not clear its value.
                                  testkit::SetItemText(hDialog, IDC_FORBID_BOTTOM, "4.5");
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(shown, "0");
        EXPECT_EQ(bWhole, c.bWholeChecks) << c.clicks.size();
        EXPECT_EQ(bLeftRight, c.bLeftRight) << c.clicks.size();
        EXPECT_EQ(bTopBottom, c.bTopBottom) << c.clicks.size();
        tagFORBIDPARA para = {};
        // Called after the dialog has closed, so the values must come from its members and not
        // from the boxes.
        dialog.GetForbidPara(para);
        EXPECT_EQ(para.dBottom, 4.5);
    }
}

TEST(FrameSettings, TheCircleModeChoosesTheToolsOfTheShapeCommands)
{
    ShellHost host;
    // The command is sent inside the script's callable because SendMessage does not return until
    // the modal dialog closes; the clicks have to come from the script meanwhile.
    testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_TOOL_CIRCLEMODE)); },
        {[](HWND dialog) {
            testkit::ClickButton(dialog, IDC_CIRCLE_MODE_CENTER);
            testkit::ClickButton(dialog, IDC_ARC_MODE_CENTER);
            testkit::ClickButton(dialog, IDOK);
        }});
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_ELLIPSE);
    // typeid on the dereferenced pointer gives the operator's actual class, so the match is exact
    // and a class derived from the expected one would fail.
    EXPECT_EQ(typeid(*host.Frame().GetOperator()), typeid(CEllpCenterOperator));
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_SECTOR);
    EXPECT_EQ(typeid(*host.Frame().GetOperator()), typeid(CFanCenterOperator));
    // Cancel keeps the modes.
    testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_TOOL_CIRCLEMODE)); },
        {[](HWND dialog) {
            testkit::ClickButton(dialog, IDC_CIRCLE_MODE_3PT);
            testkit::ClickButton(dialog, IDCANCEL);
        }});
    // The sector tool is current at this point, so the check passes only if this command builds a
    // new ellipse operator from the modes still in force.
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_ELLIPSE);
    EXPECT_EQ(typeid(*host.Frame().GetOperator()), typeid(CEllpCenterOperator));
}

TEST(FrameSettings, AnIntervalNotOfferedOpensOnTheFirstAndIsKept)
{
    // Backups start switched on with 7 minutes, an interval the list does not offer.
    ShellHost host(true, 7);
    int nShown = -1;
    testkit::RunDialogScript([&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_SET_AUTOSAVE)); },
                             {[&](HWND dialog) {
                                 nShown = static_cast<int>(
                                     SendDlgItemMessageA(dialog, IDC_AUTOSAVE_INTERVAL, CB_GETCURSEL, 0, 0));
                                 testkit::ClickButton(dialog, IDOK);
                             }});
    EXPECT_EQ(nShown, 0);
    int nMinutes = 0;
    // Confirming without touching the list takes the entry shown, so the interval is now 1 minute
    // and no longer 7, and backups remain on.
    EXPECT_EQ(host.Frame().GetAutoSave(nMinutes), 1);
    EXPECT_EQ(nMinutes, 1);
}

TEST(FrameSettings, TheToolBarChoiceShowsAndHidesTheBarsButNeverTheEngravingBar)
{
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    bool bEngraveShown = true;
    testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_VIEW_TOOLBARCHOICE)); },
        {[&](HWND dialog) {
            bEngraveShown = IsWindowVisible(GetDlgItem(dialog, IDC_BARS_ENGRAVE)) != FALSE;
            EXPECT_TRUE(dialogtest::Checked(dialog, IDC_BARS_STANDARD));
            EXPECT_FALSE(dialogtest::Checked(dialog, IDC_BARS_PALETTE));
            // The standard box opens ticked and the palette box unticked, so one click each hides
            // the first and shows the second. The engraving box is hidden but is clicked all the
            // same, to show that even then its bar stays away.
            testkit::ClickButton(dialog, IDC_BARS_STANDARD);
            testkit::ClickButton(dialog, IDC_BARS_TABLE);
            testkit::ClickButton(dialog, IDC_BARS_PALETTE);
            testkit::ClickButton(dialog, IDC_BARS_ENGRAVE);
            testkit::ClickButton(dialog, IDOK);
        }});
    EXPECT_FALSE(bEngraveShown);
    // The palette is missing from both lists because it is reached through its own reference, not
    // by a control bar number.
    const UINT shownAfter[] = {ID_BAR_TABLE};
    const UINT hiddenAfter[] = {ID_VIEW_TOOLBAR, ID_BAR_ENGRAVE};
    for (UINT nBar : shownAfter) {
        CControlBar* pBar = host.Frame().GetControlBar(nBar);
        // ASSERT ends the test here, before a missing bar would be used through a null pointer.
        ASSERT_NE(pBar, nullptr) << nBar;
        EXPECT_TRUE(pBar->IsWindowVisible()) << nBar;
    }
    for (UINT nBar : hiddenAfter) {
        CControlBar* pBar = host.Frame().GetControlBar(nBar);
        ASSERT_NE(pBar, nullptr) << nBar;
        EXPECT_FALSE(pBar->IsWindowVisible()) << nBar;
    }
    EXPECT_TRUE(palette.IsWindowVisible());
}
