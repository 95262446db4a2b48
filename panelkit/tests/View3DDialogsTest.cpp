// The dialogs that steer the 3D preview while they are open, each change sent at once to the
// preview window, and the path order dialog.
#include <panelkit/DlgPathOrder.h>
#include <panelkit/View3DDialogs.h>

#include "PanelkitRes.h"

#include <classlib/Frame.h>
#include <classlib/WinApp.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <string>
#include <vector>

namespace view3ddialogstest {

// Stands in for the preview: keeps what every message carried when it came.
class CPreviewStandIn : public CFrameWnd {
public:
    CPreviewStandIn() { Create(nullptr, "preview"); }
    // The wParam of both messages is the address of the value, which is read only while the
    // message is handled, so the value itself is copied into the list. The 1 returned marks the
    // message as taken; all others go on to the frame window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == V3M_ROTATE) {
            m_Rotations.push_back(*reinterpret_cast<const C3DDPoint*>(wParam));
            return 1;
        }
        if (message == V3M_VIEWANGLE) {
            m_ViewAngles.push_back(*reinterpret_cast<const float*>(wParam));
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<C3DDPoint> m_Rotations;
    std::vector<float> m_ViewAngles;
};

std::string Text(HWND dialog, int nID)
{
    // Building the string from a plain character pointer ends it at the first zero, so it compares
    // equal to a literal.
    return testkit::ItemText(dialog, nID).data();
}

int BarPos(HWND dialog, int nID)
{
    return GetScrollPos(GetDlgItem(dialog, nID), SB_CTL);
}

// Only tells the dialog of the scroll, as the bar would; the bar itself is not moved, so a new
// position has to come from the dialog's handler. nPos matters only for the thumb codes.
void Scroll(HWND dialog, int nBar, int nCode, int nPos = 0)
{
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(nCode, nPos), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nBar)));
}

// The application object is declared first, so it exists before the frame window is made and is
// still there when the destructor destroys that window.
struct Fixture {
    CWinApp app{"View3DDialogs"};
    CPreviewStandIn* preview = new CPreviewStandIn;
    ~Fixture() { preview->DestroyWindow(); }
};

TEST(RotateAxisDialog, OpensOnTheAnglesCutForTheBars)
{
    Fixture f;
    CDlgRotateAxis dialog;
    dialog.m_pView = f.preview;
    // The fractions tell cutting from rounding: 359.9 must put its bar at 359, not 360, while the
    // edits keep the full angle.
    dialog.m_ptRotate = C3DDPoint(30.7, 0, 359.9);
    std::vector<int> bars;
    std::vector<std::string> edits;
    // The controls can be read only while the dialog is open, so the step copies their values out
    // and then presses Cancel to end DoModal.
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                                            {[&](HWND d) {
                                                                bars = {BarPos(d, IDC_ROTATE_X_BAR),
                                                                        BarPos(d, IDC_ROTATE_Y_BAR),
                                                                        BarPos(d, IDC_ROTATE_Z_BAR)};
                                                                edits = {Text(d, IDC_ROTATE_X_EDIT),
                                                                         Text(d, IDC_ROTATE_Y_EDIT),
                                                                         Text(d, IDC_ROTATE_Z_EDIT)};
                                                                testkit::ClickButton(d, IDCANCEL);
                                                            }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(bars, (std::vector<int>{30, 0, 359}));
    EXPECT_EQ(edits, (std::vector<std::string>{"30.7", "0", "359.9"}));
    // Neither opening the dialog nor cancelling it sends an angle.
    EXPECT_TRUE(f.preview->m_Rotations.empty());
}

// Each scroll code moves its bar within 0 to 360; every change sends all three angles.
TEST(RotateAxisDialog, EveryScrollSendsTheThreeAngles)
{
    // A line moves by 1 (5 to 4). A page must stop at the ends (5 to 0, 355 to 360), and so must a
    // line at 360. SB_LEFT and SB_RIGHT jump to 0 and 360, and SB_ENDSCROLL keeps 200 but still
    // sends.
    const struct {
        int nBar;
        double start;
        int nCode;
        int nPos;
        C3DDPoint sent;
    } cases[] = {
        {IDC_ROTATE_X_BAR, 360, SB_LINERIGHT, 0, C3DDPoint(360, 10, 20)},
        {IDC_ROTATE_Y_BAR, 5, SB_PAGELEFT, 0, C3DDPoint(100, 0, 20)},
        {IDC_ROTATE_Z_BAR, 5, SB_LINELEFT, 0, C3DDPoint(100, 10, 4)},
        {IDC_ROTATE_X_BAR, 355, SB_PAGERIGHT, 0, C3DDPoint(360, 10, 20)},
        {IDC_ROTATE_Y_BAR, 5, SB_THUMBTRACK, 77, C3DDPoint(100, 77, 20)},
        {IDC_ROTATE_Z_BAR, 5, SB_RIGHT, 0, C3DDPoint(100, 10, 360)},
        {IDC_ROTATE_X_BAR, 200, SB_LEFT, 0, C3DDPoint(0, 10, 20)},
        {IDC_ROTATE_X_BAR, 200, SB_ENDSCROLL, 0, C3DDPoint(200, 10, 20)},
    };
    for (const auto& c : cases) {
        Fixture f;
        CDlgRotateAxis dialog;
        dialog.m_pView = f.preview;
        // Only the bar under test opens at c.start; the others hold 100, 10 and 20 for x, y and z.
        // Paging y left from 5 must therefore send (100, 0, 20).
        dialog.m_ptRotate = C3DDPoint(c.nBar == IDC_ROTATE_X_BAR ? c.start : 100,
                                      c.nBar == IDC_ROTATE_Y_BAR ? c.start : 10,
                                      c.nBar == IDC_ROTATE_Z_BAR ? c.start : 20);
        std::string edit;
        testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                 {[&](HWND d) {
                                     Scroll(d, c.nBar, c.nCode, c.nPos);
                                     // The edit is found by its bar's distance from the x bar, so
                                     // the ids of the bars and of the edits must run in the same
                                     // order without gaps.
                                     edit = Text(d, c.nBar - IDC_ROTATE_X_BAR + IDC_ROTATE_X_EDIT);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }});
        // Exactly one message is expected, even where the bar could not move. The test stops here
        // otherwise, since the next line reads the first entry.
        ASSERT_EQ(f.preview->m_Rotations.size(), 1u) << c.nCode;
        const C3DDPoint sent = f.preview->m_Rotations[0];
        EXPECT_EQ(sent.x, c.sent.x) << c.nCode;
        EXPECT_EQ(sent.y, c.sent.y) << c.nCode;
        EXPECT_EQ(sent.z, c.sent.z) << c.nCode;
        const double moved = c.nBar == IDC_ROTATE_X_BAR ? c.sent.x : (c.nBar == IDC_ROTATE_Y_BAR ? c.sent.y : c.sent.z);
        // The bars hold whole degrees, so the edit of the scrolled axis shows the angle without a
        // decimal point, and the cast loses nothing.
        EXPECT_EQ(edit, std::to_string(static_cast<int>(moved))) << c.nCode;
    }
}

TEST(RotateAxisDialog, ApplyTakesTheTypedAnglesAndRefusesOnesOutOfRange)
{
    Fixture f;
    CDlgRotateAxis dialog;
    dialog.m_pView = f.preview;
    testkit::MessageBoxRecorder boxes;
    std::vector<int> bars;
    testkit::RunDialogScript([&] { return dialog.DoModal(); },
                             {[&](HWND d) {
                                 testkit::SetItemText(d, IDC_ROTATE_X_EDIT, "12.5");
                                 testkit::SetItemText(d, IDC_ROTATE_Y_EDIT, "90");
                                 testkit::SetItemText(d, IDC_ROTATE_Z_EDIT, "359");
                                 testkit::ClickButton(d, IDC_ROTATE_APPLY);
                                 // Read before the 400 is typed, so these are the positions after
                                 // the first Apply: 12.5 is cut to 12 for the bar, although the
                                 // preview gets 12.5.
                                 bars = {BarPos(d, IDC_ROTATE_X_BAR), BarPos(d, IDC_ROTATE_Y_BAR),
                                         BarPos(d, IDC_ROTATE_Z_BAR)};
                                 testkit::SetItemText(d, IDC_ROTATE_Y_EDIT, "400");
                                 testkit::ClickButton(d, IDC_ROTATE_APPLY);
                                 testkit::ClickButton(d, IDCANCEL);
                             }});
    EXPECT_EQ(bars, (std::vector<int>{12, 90, 359}));
    ASSERT_GE(f.preview->m_Rotations.size(), 1u);
    EXPECT_EQ(f.preview->m_Rotations[0].x, 12.5);
    EXPECT_EQ(f.preview->m_Rotations[0].y, 90.0);
    EXPECT_EQ(f.preview->m_Rotations[0].z, 359.0);
    // Two Applies give one box in all: the first set of angles passes silently and the 400 is
    // refused.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(ViewAngleDialog, SpinAndApplySendTheAngleWithinItsRange)
{
    // The step starts from the typed text, not from the angle the dialog opened with: 45 and one
    // step up give 46, where the opening 30 would give 31. At 180 and 0 the angle stays at its
    // limit and is sent all the same.
    const struct {
        const char* typed;
        int nSteps;
        float sent;
    } cases[] = {
        {"45", 1, 46.0f},
        {"45", -1, 44.0f},
        {"180", 1, 180.0f},
        {"0", -1, 0.0f},
    };
    for (const auto& c : cases) {
        Fixture f;
        CDlgViewAngle dialog;
        dialog.m_pView = f.preview;
        dialog.m_fViewAngle = 30.0f;
        std::string shown;
        std::string opened;
        testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                 {[&](HWND d) {
                                     opened = Text(d, IDC_VIEWANGLE_EDIT);
                                     testkit::SetItemText(d, IDC_VIEWANGLE_EDIT, c.typed);
                                     testkit::ClickSpin(d, IDC_VIEWANGLE_SPIN, c.nSteps);
                                     shown = Text(d, IDC_VIEWANGLE_EDIT);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }});
        EXPECT_EQ(opened, "30");
        // One message for the whole script also shows that typing alone sends nothing; the angle
        // goes out with the spin.
        ASSERT_EQ(f.preview->m_ViewAngles.size(), 1u) << c.typed << " " << c.nSteps;
        EXPECT_EQ(f.preview->m_ViewAngles[0], c.sent) << c.typed << " " << c.nSteps;
        EXPECT_EQ(shown, std::to_string(static_cast<int>(c.sent)));
    }
}

// Apply and Enter send the typed angle and keep the dialog open; Cancel closes it.
TEST(ViewAngleDialog, ApplyAndEnterKeepTheDialogOpen)
{
    Fixture f;
    CDlgViewAngle dialog;
    dialog.m_pView = f.preview;
    // The second step finds the dialog still open after Apply and Enter and closes it with Cancel.
    // Had either ended the dialog, stepsRun or the result would differ.
    const testkit::DialogRun run =
        testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                 {[&](HWND d) {
                                      testkit::SetItemText(d, IDC_VIEWANGLE_EDIT, "60");
                                      testkit::ClickButton(d, IDC_VIEWANGLE_APPLY);
                                      testkit::SetItemText(d, IDC_VIEWANGLE_EDIT, "12.5");
                                      // Enter in a dialog arrives as the IDOK command, so it is
                                      // sent directly instead of through a button.
                                      SendMessageA(d, WM_COMMAND, IDOK, 0);
                                  },
                                  [&](HWND d) { testkit::ClickButton(d, IDCANCEL); }});
    EXPECT_EQ(run.stepsRun, 2u);
    EXPECT_EQ(run.result, IDCANCEL);
    // Both values have an exact float form, so comparing them for equality is sound.
    EXPECT_EQ(f.preview->m_ViewAngles, (std::vector<float>{60.0f, 12.5f}));
}

// Each move as a button press on a selected entry, and the order OK hands back.
TEST(PathOrderDialog, MovesAndTheOrderGivenBack)
{
    // The order lists the original path numbers by their new place: moving path 2 of 4 to the
    // front gives {2, 0, 1, 3}. The selection follows the moved path, here to 0. A move past
    // either end, one with nothing selected (-1) and one in an empty list change nothing.
    const struct {
        int nPaths;
        int nSelect;
        int nButton;
        std::vector<WORD> order;
        int nSelectedAfter;
    } cases[] = {
        {4, 2, IDC_PATHORDER_FIRST, {2, 0, 1, 3}, 0},
        {4, 2, IDC_PATHORDER_UP, {0, 2, 1, 3}, 1},
        {4, 1, IDC_PATHORDER_DOWN, {0, 2, 1, 3}, 2},
        {4, 0, IDC_PATHORDER_LAST, {1, 2, 3, 0}, 3},
        {4, 0, IDC_PATHORDER_UP, {0, 1, 2, 3}, 0},
        {4, 3, IDC_PATHORDER_DOWN, {0, 1, 2, 3}, 3},
        {4, -1, IDC_PATHORDER_FIRST, {0, 1, 2, 3}, -1},
        {1, 0, IDC_PATHORDER_LAST, {0}, 0},
        {1, 0, IDC_PATHORDER_FIRST, {0}, 0},
        {0, -1, IDC_PATHORDER_DOWN, {}, -1},
    };
    for (const auto& c : cases) {
        CWinApp app("PathOrder");
        CDlgPathOrder dialog;
        dialog.SetPathNumber(c.nPaths);
        // Starts at -2, because -1 is what the list box answers when nothing is selected; a script
        // that never ran cannot pass for that.
        int nSelected = -2;
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&] { return dialog.DoModal(); },
            {[&](HWND d) {
                const HWND list = GetDlgItem(d, IDC_PATHORDER_LIST);
                // An index of -1 takes the selection away, which the cases without a selected path
                // need.
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.nSelect), 0);
                testkit::ClickButton(d, c.nButton);
                // Asked before OK is pressed, as the list goes away with the dialog.
                nSelected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
                testkit::ClickButton(d, IDOK);
            }});
        EXPECT_EQ(run.result, IDOK);
        CWordArray order;
        dialog.GetPathOrder(order);
        EXPECT_EQ(std::vector<WORD>(order.GetData(), order.GetData() + order.GetSize()), c.order)
            << c.nPaths << " " << c.nSelect << " " << c.nButton;
        EXPECT_EQ(nSelected, c.nSelectedAfter) << c.nPaths << " " << c.nSelect << " " << c.nButton;
    }
}

TEST(PathOrderDialog, CancelGivesNoOrder)
{
    CWinApp app("PathOrder");
    CDlgPathOrder dialog;
    dialog.SetPathNumber(3);
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dialog.DoModal(); }, {[](HWND d) {
            // Moves the last path to the front before cancelling, so there is a changed order that
            // Cancel has to hold back. The array passed in starts empty and must stay so.
            SendMessageA(GetDlgItem(d, IDC_PATHORDER_LIST), LB_SETCURSEL, 2, 0);
            testkit::ClickButton(d, IDC_PATHORDER_FIRST);
            testkit::ClickButton(d, IDCANCEL);
        }});
    EXPECT_EQ(run.result, IDCANCEL);
    CWordArray order;
    dialog.GetPathOrder(order);
    EXPECT_EQ(order.GetSize(), 0);
}

} // namespace view3ddialogstest
