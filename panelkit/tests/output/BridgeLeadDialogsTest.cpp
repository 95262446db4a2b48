// The bridge and lead-in dialogs driven through their controls: the bytes 124 to 151 of the
// style they load and store, their enabling, spins, a refused count, and Cancel keeping the
// values held before.
#include "EngraveStyleFixtures.h"

#include <panelkit/BridgeLeadDialogs.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace bridgeleaddialogstest {

using namespace dialogtest;
using engravestylefixtures::ZeroStyle;

// Count and interval share one place in the style, so only one is written: the count for mode 1,
// the interval for modes 2 and 0. The argument for the other is ignored, which is why the cases
// pass 0 for it.
tagGRAVEKNIFESTYLE BridgeStyle(BYTE nMode, int nCount, float fInterval, float fLength, float fHeight)
{
    // Fields not set below keep the values of ZeroStyle, the same start that the stored result
    // gets, so the two can be compared byte by byte.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.bridgeMode = nMode;
    if (nMode == 1)
        style.bridgeCountOrInterval.count = nCount;
    else
        style.bridgeCountOrInterval.interval = fInterval;
    style.bridgeLength = fLength;
    style.bridgeHeight = fHeight;
    return style;
}

// One run of the dialog: stored is loaded, the inputs are played on the controls, and want is what
// must come out after OK.
struct BridgeCase {
    const char* name;
    tagGRAVEKNIFESTYLE stored;
    std::vector<Input> inputs;
    tagGRAVEKNIFESTYLE want;
};

// GoogleTest finds this by the argument type and uses it for the test names as well, so a name may
// hold only letters, digits and underscores and must not occur twice in the table.
void PrintTo(const BridgeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows without inputs check loading and storing alone. In count_typed the box is off at first, so
// the click turns bridges on, and the typed 6 is stored with mode 1. In off_keeps_interval the
// same click turns them off: the mode becomes 0 while 7.5 stays. A length of 0 is loaded but goes
// out as 0.1.
const BridgeCase BRIDGE_CASES[] = {
    {"interval_kept", BridgeStyle(2, 0, 12.5f, 2.0f, 0.5f), {}, BridgeStyle(2, 0, 12.5f, 2.0f, 0.5f)},
    {"count_kept", BridgeStyle(1, 4, 0.0f, 1.5f, 0.25f), {}, BridgeStyle(1, 4, 0.0f, 1.5f, 0.25f)},
    {"count_typed",
     BridgeStyle(0, 0, 0.0f, 1.0f, 0.0f),
     {Click(IDC_BRIDGE_ON), TypeIn(IDC_BRIDGE_COUNT, "6")},
     BridgeStyle(1, 6, 0.0f, 1.0f, 0.0f)},
    {"by_interval_typed",
     BridgeStyle(1, 3, 0.0f, 1.0f, 0.0f),
     {Click(IDC_BRIDGE_BY_INTERVAL), TypeIn(IDC_BRIDGE_INTERVAL, "20.25")},
     BridgeStyle(2, 0, 20.25f, 1.0f, 0.0f)},
    // Off, the radio still says which of the two the bytes at 140 hold.
    {"off_keeps_interval",
     BridgeStyle(2, 0, 7.5f, 1.0f, 0.0f),
     {Click(IDC_BRIDGE_ON)},
     BridgeStyle(0, 0, 7.5f, 1.0f, 0.0f)},
    {"length_0_becomes_tenth", BridgeStyle(1, 2, 0.0f, 0.0f, 0.0f), {}, BridgeStyle(1, 2, 0.0f, 0.1f, 0.0f)},
};

class BridgeRoundTrip : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(BridgeRoundTrip, StoresWhatTheControlsHold)
{
    const BridgeCase& c = GetParam();
    tagGRAVEKNIFESTYLE stored = c.stored;
    CDlgBridgeSet dialog;
    dialog.SetBridgeStyle(stored);
    // The dialog has to end with OK even for an empty list of inputs, otherwise there is no result
    // to compare.
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // The result is written into a fresh style and not into the loaded one, so a field that
    // GetBridgeStyle leaves out shows up as a difference.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    dialog.GetBridgeStyle(style);
    // Comparing bytes also catches a write to a field that does not belong to this dialog.
    EXPECT_TRUE(engravestylefixtures::SameBytes(style, c.want));
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeRoundTrip, ::testing::ValuesIn(BRIDGE_CASES), ::testing::PrintToStringParamName());

TEST(BridgeDialog, ShowsTheStoredIntervalAndEnablesByTheBoxAndTheRadio)
{
    tagGRAVEKNIFESTYLE stored = BridgeStyle(2, 0, 12.5f, 2.0f, 0.5f);
    CDlgBridgeSet dialog;
    dialog.SetBridgeStyle(stored);
    // The step runs while the dialog is open and has to close it itself, here with Cancel at its
    // end.
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_BRIDGE_ON));
                                     EXPECT_TRUE(Checked(d, IDC_BRIDGE_BY_INTERVAL));
                                     EXPECT_EQ(Text(d, IDC_BRIDGE_INTERVAL), "12.5");
                                     EXPECT_TRUE(Enabled(d, IDC_BRIDGE_INTERVAL));
                                     EXPECT_FALSE(Enabled(d, IDC_BRIDGE_COUNT));
                                     // Changing the radio swaps the two groups, and the spins
                                     // follow their edit fields.
                                     testkit::ClickButton(d, IDC_BRIDGE_BY_COUNT);
                                     EXPECT_TRUE(Enabled(d, IDC_BRIDGE_COUNT_SPIN));
                                     EXPECT_FALSE(Enabled(d, IDC_BRIDGE_INTERVAL_SPIN));
                                     // The box was ticked on opening, so this click clears it. The
                                     // fields must then be disabled whichever radio is chosen,
                                     // which is why the count, enabled a moment ago, is among
                                     // those checked.
                                     testkit::ClickButton(d, IDC_BRIDGE_ON);
                                     for (int nID : {IDC_BRIDGE_BY_COUNT, IDC_BRIDGE_COUNT, IDC_BRIDGE_LENGTH,
                                                     IDC_BRIDGE_HEIGHT_SPIN})
                                         EXPECT_FALSE(Enabled(d, nID)) << nID;
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
}

TEST(BridgeDialog, SpinsStopAtTheirBounds)
{
    CDlgBridgeSet dialog;
    // The members are set directly, without a stored style. Bridges must be on, or the spins would
    // be disabled.
    dialog.m_bBridge = 1;
    dialog.m_nCount = 2;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // Three steps down from 2 would lead to -1, but the count
                                     // stops at 1.
                                     testkit::ClickSpin(d, IDC_BRIDGE_COUNT_SPIN, -3);
                                     shown.push_back(Text(d, IDC_BRIDGE_COUNT));
                                     testkit::ClickSpin(d, IDC_BRIDGE_LENGTH_SPIN, 2);
                                     // One step more down than up, and the field ends at 0 and not
                                     // below it. The field may show 0 even though a length of 0 is
                                     // stored as 0.1.
                                     testkit::ClickSpin(d, IDC_BRIDGE_LENGTH_SPIN, -3);
                                     shown.push_back(Text(d, IDC_BRIDGE_LENGTH));
                                     testkit::ClickSpin(d, IDC_BRIDGE_HEIGHT_SPIN, 3);
                                     // The text has to be exactly 0.3. Adding 0.1 three times in
                                     // double gives slightly more, so the shown number must be
                                     // rounded.
                                     shown.push_back(Text(d, IDC_BRIDGE_HEIGHT));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0", "0.3"}));
}

TEST(BridgeDialog, ARefusedCountKeepsItOpenAndCancelKeepsTheValuesHeldBefore)
{
    // Must exist before the dialog runs, so that the message of the refused OK is recorded.
    testkit::MessageBoxRecorder boxes;
    CDlgBridgeSet dialog;
    dialog.m_nCount = 3;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_BRIDGE_ON);
                                     Type(d, IDC_BRIDGE_COUNT, "10001");
                                     // The dialog must still be open after this, as the next steps
                                     // go on using its controls.
                                     PressRefusedOK(d, boxes);
                                     // A valid count and the other radio are set before Cancel, so
                                     // there are three changes to drop: the box, the count and the
                                     // kind.
                                     Type(d, IDC_BRIDGE_COUNT, "8");
                                     testkit::ClickButton(d, IDC_BRIDGE_BY_INTERVAL);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Neither the refused OK nor Cancel may have changed the members: the box is off again, and
    // the count is 3, not 10001 or 8.
    EXPECT_EQ(dialog.m_bBridge, 0);
    EXPECT_EQ(dialog.m_nBridgeBy, CDlgBridgeSet::BY_COUNT);
    EXPECT_EQ(dialog.m_nCount, 3);
}

// In the cases below a kind of 0 is none, 1 an arc, 2 a plain line and 3 a line in 3D. One number
// thus holds both the radio and the 3D box of the dialog. The angles are whole numbers, so a typed
// fraction is lost on storing.
tagGRAVEKNIFESTYLE LeadStyle(BYTE nIn, short nInAngle, BYTE nOut, short nOutAngle, BYTE nCorner, BYTE nAll,
                             float fOverlap)
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.leadInKind = nIn;
    style.leadInAngle = nInAngle;
    style.leadOutKind = nOut;
    style.leadOutAngle = nOutAngle;
    style.leadCaptureCorner = nCorner;
    style.leadApplyAll = nAll;
    style.leadOverlap = fOverlap;
    return style;
}

// Used like BridgeCase, for the lead-in dialog.
struct LeadCase {
    const char* name;
    tagGRAVEKNIFESTYLE stored;
    std::vector<Input> inputs;
    tagGRAVEKNIFESTYLE want;
};

void PrintTo(const LeadCase& c, std::ostream* os)
{
    *os << c.name;
}

// In lines_in_3d both angles are typed as 30.7 and come out as 30 and 31. In plain_line_and_arc
// the 3D box is ticked at first, so the click clears it and kind 3 becomes 2, with the angle of 20
// kept. In arc_ignores_3d the box is not touched, yet the kind is 1, and the angle stays although
// an arc does not use it.
const LeadCase LEAD_CASES[] = {
    {"kept", LeadStyle(3, 45, 1, 10, 1, 0, 1.5f), {}, LeadStyle(3, 45, 1, 10, 1, 0, 1.5f)},
    // The lead-in angle is cut, the lead-out angle rounded.
    {"lines_in_3d",
     LeadStyle(0, 0, 0, 0, 0, 0, 0.0f),
     {Click(IDC_LEAD_IN_LINE), Click(IDC_LEAD_IN_3D), TypeIn(IDC_LEAD_IN_ANGLE, "30.7"), Click(IDC_LEAD_OUT_LINE),
      Click(IDC_LEAD_OUT_3D), TypeIn(IDC_LEAD_OUT_ANGLE, "30.7")},
     LeadStyle(3, 30, 3, 31, 0, 0, 0.0f)},
    {"plain_line_and_arc",
     LeadStyle(3, 20, 0, 0, 0, 0, 0.0f),
     {Click(IDC_LEAD_IN_3D), Click(IDC_LEAD_OUT_ARC), Click(IDC_LEAD_CAPTURE_CORNER), Click(IDC_LEAD_APPLY_ALL),
      TypeIn(IDC_LEAD_OVERLAP, "2.25")},
     LeadStyle(2, 20, 1, 0, 1, 1, 2.25f)},
    // The 3D box belongs to the straight segment only.
    {"arc_ignores_3d", LeadStyle(3, 20, 0, 0, 0, 0, 0.0f), {Click(IDC_LEAD_IN_ARC)}, LeadStyle(1, 20, 0, 0, 0, 0, 0.0f)},
};

class LeadRoundTrip : public ::testing::TestWithParam<LeadCase> {};

TEST_P(LeadRoundTrip, StoresWhatTheControlsHold)
{
    const LeadCase& c = GetParam();
    tagGRAVEKNIFESTYLE stored = c.stored;
    CDlgLeadInSet dialog;
    dialog.SetLeadStyle(stored);
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // As for the bridges, a fresh style shows exactly what GetLeadStyle writes.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    dialog.GetLeadStyle(style);
    EXPECT_TRUE(engravestylefixtures::SameBytes(style, c.want));
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadRoundTrip, ::testing::ValuesIn(LEAD_CASES), ::testing::PrintToStringParamName());

TEST(LeadDialog, AStored3DLineShowsItsBoxAndOnlyLinesTakeAngles)
{
    // The two sides differ on purpose: the lead-in is a 3D line and the lead-out an arc, so one
    // opening shows both the enabled and the disabled state.
    tagGRAVEKNIFESTYLE stored = LeadStyle(3, 45, 1, 0, 0, 0, 0.0f);
    CDlgLeadInSet dialog;
    dialog.SetLeadStyle(stored);
    std::vector<std::string> angles;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_LEAD_IN_LINE));
                                     EXPECT_TRUE(Checked(d, IDC_LEAD_IN_3D));
                                     EXPECT_TRUE(Enabled(d, IDC_LEAD_IN_ANGLE));
                                     EXPECT_TRUE(Checked(d, IDC_LEAD_OUT_ARC));
                                     // An arc takes neither an angle nor 3D, so both controls are
                                     // off until the line is chosen.
                                     EXPECT_FALSE(Enabled(d, IDC_LEAD_OUT_ANGLE));
                                     EXPECT_FALSE(Enabled(d, IDC_LEAD_OUT_3D));
                                     testkit::ClickButton(d, IDC_LEAD_OUT_LINE);
                                     EXPECT_TRUE(Enabled(d, IDC_LEAD_OUT_ANGLE_SPIN));
                                     // The stored lead-out angle is 0, so two steps down must
                                     // leave it there.
                                     testkit::ClickSpin(d, IDC_LEAD_OUT_ANGLE_SPIN, -2);
                                     angles.push_back(Text(d, IDC_LEAD_OUT_ANGLE));
                                     // One step is a whole unit: 45 becomes 47.
                                     testkit::ClickSpin(d, IDC_LEAD_IN_ANGLE_SPIN, 2);
                                     angles.push_back(Text(d, IDC_LEAD_IN_ANGLE));
                                     // With no lead-in at all the angle is disabled again, just as
                                     // for an arc.
                                     testkit::ClickButton(d, IDC_LEAD_IN_NONE);
                                     EXPECT_FALSE(Enabled(d, IDC_LEAD_IN_ANGLE_SPIN));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(angles, (std::vector<std::string>{"0", "47"}));
    // Cancel kept what the dialog held before.
    EXPECT_EQ(dialog.m_nLeadIn, CDlgLeadInSet::LEAD_LINE);
    // The radio stood on the line when Cancel was pressed, but the member still holds the arc that
    // was loaded.
    EXPECT_EQ(dialog.m_nLeadOut, CDlgLeadInSet::LEAD_ARC);
    // 45 and not 47, so the spin changed only the field. The stored kind 3 is held as LEAD_LINE,
    // with 3D kept apart from it.
    EXPECT_DOUBLE_EQ(dialog.m_dInAngle, 45.0);
}

} // namespace bridgeleaddialogstest
