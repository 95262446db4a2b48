// The graph parameter bar and the path-edit and open-ring bars in a real frame: the commands
// and records they send to the main window, and the lengths typed into them.
#include "BarHost.h"
#include "BarSettings.h"

#include <panelkit/BarMessages.h>
#include <panelkit/GraphParaToolBar.h>
#include <panelkit/PathEditToolBars.h>

#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace graphbartest {

using barhost::Entries;
using barhost::FieldOf;
using barhost::TextOf;

// Fixture that puts a CGraphParaToolBar in a host frame with known line widths. Members are
// destroyed in reverse order of declaration, so the bar goes first, then the host whose frame it
// sits in, then the settings. Keep that order when adding members.
class GraphBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings must exist before the bar is created, because the tests expect its width
        // list to hold these three entries. Their spelling matters: "1.00毫米" has the form the bar
        // gives a typed width, while "2毫米" does not, and the Enter test relies on that difference.
        m_settings.reset(new barsettings::Settings("[LINEWIDTH]\r\n0毫米=0\r\n1.00毫米=1\r\n2毫米=2\r\n", "", {}));
        m_host.reset(new barhost::BarHost);
        ASSERT_TRUE(m_host->CreateBar(m_bar, IDR_GRAPHBAR, 33077));
        // Drops whatever the frame recorded during creation, so each test counts only what it
        // causes itself.
        m_host->Frame().m_Sent.clear();
    }

    // Keeps only the MM_GRAPHACTION messages, so other traffic to the frame does not disturb the
    // counts. Each call asks the frame again, so the result is current at the time of the call.
    std::vector<barhost::Sent> GraphActions() const { return m_host->Frame().Received(MM_GRAPHACTION); }
    // Copies the payload bytes into a real record before reading the width. The message must carry
    // a whole tagGRAPHPARA, so pass only entries from GraphActions().
    static double WidthOf(const barhost::Sent& sent)
    {
        tagGRAPHPARA para;
        std::memcpy(&para, sent.payload.data(), sizeof(para));
        return para.dWidth;
    }

    std::unique_ptr<barsettings::Settings> m_settings;
    std::unique_ptr<barhost::BarHost> m_host;
    CGraphParaToolBar m_bar;
};

TEST_F(GraphBar, OffersTheShapeKindsAndTheLineWidthsOfTheSettings)
{
    // Pairs of item index and expected width.
    const int slots[][2] = {{0, 90}, {2, 72}};
    for (const auto& slot : slots) {
        CRect item;
        m_bar.GetItemRect(slot[0], &item);
        EXPECT_EQ(item.Width(), slot[1]);
    }
    EXPECT_EQ(m_bar.GetItemID(4), static_cast<UINT>(ID_GRAPHBAR_EDITPARA));
    EXPECT_EQ(m_bar.GetItemID(5), static_cast<UINT>(ID_GRAPHBAR_ADDFRAME));
    EXPECT_EQ(m_bar.m_cmbGraphType.GetCount(), 14);
    EXPECT_EQ(m_bar.m_cmbGraphType.GetCurSel(), 2);
    // The list already shows entry 2, yet the record holds no kind until one is chosen.
    EXPECT_EQ(m_bar.m_GraphPara.nType, -1);
    EXPECT_EQ(Entries(m_bar.m_cmbLineWidth), (std::vector<std::string>{"0毫米", "1.00毫米", "2毫米"}));
    // Item data holds the width in hundredths of a millimetre: 2 mm gives 200.
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetItemData(2), 200u);
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetCurSel(), 0);
}

TEST_F(GraphBar, EachKindStartsItsDrawingToolButTheComplexShape)
{
    // Indexed by kind, with 13 entries for kinds 0 to 12. Kind 13, the complex shape, has no
    // command, so the loop must leave that pass before the lookup.
    const UINT commands[] = {32786, 32787, 32789, 32790, 32960, 32791, 32792,
                             32793, 32794, 32795, 32961, 32962, 32788};
    for (int nKind = 0; nKind < 14; ++nKind) {
        m_host->Frame().m_Sent.clear();
        barhost::Choose(m_bar.m_cmbGraphType, nKind);
        EXPECT_EQ(m_bar.m_GraphPara.nType, nKind);
        const std::vector<barhost::Sent> sent = m_host->Frame().Commands();
        if (nKind == 13) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << nKind;
        EXPECT_EQ(sent[0].wParam, commands[nKind]);
        EXPECT_EQ(sent[0].lParam, 0);
    }
    // Starting the tool again does what choosing the kind does.
    m_bar.m_cmbGraphType.SetCurSel(5);
    m_host->Frame().m_Sent.clear();
    // SetCurSel sends no selection notice, and the loop left the record at kind 13. Getting 32791,
    // the command of kind 5, therefore shows that the tool is taken from the list's selection.
    m_bar.SetCurOperator();
    ASSERT_EQ(m_host->Frame().Commands().size(), 1u);
    EXPECT_EQ(m_host->Frame().Commands()[0].wParam, 32791u);
}

TEST_F(GraphBar, AChosenWidthIsSentOnlyWhenItChangesAndEnterAlways)
{
    // Entry 0 is already current after creation, so choosing it changes nothing and sends nothing.
    barhost::Choose(m_bar.m_cmbLineWidth, 0);
    EXPECT_TRUE(GraphActions().empty());
    barhost::Choose(m_bar.m_cmbLineWidth, 2);
    ASSERT_EQ(GraphActions().size(), 1u);
    EXPECT_EQ(GraphActions()[0].wParam, static_cast<WPARAM>(GRAPHACTION_CHANGE));
    EXPECT_DOUBLE_EQ(WidthOf(GraphActions()[0]), 2.0);
    barhost::Choose(m_bar.m_cmbLineWidth, 2);
    EXPECT_EQ(GraphActions().size(), 1u);

    // Enter sends even the same width; a new text joins the list at its top.
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbLineWidth), "2");
    barhost::PressEnter(*m_host, FieldOf(m_bar.m_cmbLineWidth));
    ASSERT_EQ(GraphActions().size(), 2u);
    EXPECT_DOUBLE_EQ(WidthOf(GraphActions()[1]), 2.0);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbLineWidth)), "2.00毫米");
    // Entries are matched by text, not by value: "2.00毫米" is added although "2毫米" also stands for
    // 200. The list is now 2.00, 0, 1.00, 2.
    EXPECT_EQ(m_bar.m_cmbLineWidth.FindStringExact(-1, "2.00毫米"), 0);
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetItemData(0), 200u);
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbLineWidth), "1");
    barhost::PressEnter(*m_host, FieldOf(m_bar.m_cmbLineWidth));
    ASSERT_EQ(GraphActions().size(), 3u);
    EXPECT_DOUBLE_EQ(WidthOf(GraphActions()[2]), 1.0);
    // Typed "1" becomes "1.00毫米", which the list already holds, so the count stays at 4.
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetCount(), 4);
    EXPECT_DOUBLE_EQ(m_bar.GetCurrLineWidth(), 1.0);
}

TEST_F(GraphBar, ShowsTheSelectedShapesKindAndWidth)
{
    tagGRAPHPARA para = {};
    para.nType = 6;
    para.dWidth = 0.35;
    para.dValue[3] = 7.5;
    m_bar.SetDlgData(&para);
    EXPECT_EQ(m_bar.m_cmbGraphType.GetCurSel(), 6);
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetCurSel(), 0);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbLineWidth)), "0.35毫米");
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetItemData(0), 35u);
    // A value the bar does not show is kept in its record too.
    EXPECT_DOUBLE_EQ(m_bar.m_GraphPara.dValue[3], 7.5);
    // A width the list holds is selected, not added.
    para.dWidth = 1.0;
    m_bar.SetDlgData(&para);
    // The 0.35 entry added at the top moved "1.00毫米" from index 1 to index 2.
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetCurSel(), 2);
    EXPECT_EQ(m_bar.m_cmbLineWidth.GetCount(), 4);
    // Showing a selected shape must not send a change back to the main window as if the user had
    // edited it.
    EXPECT_TRUE(GraphActions().empty());
}

// The two bars with a length field.
class LengthBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateBar(pathBar, IDR_PATHEDITBAR, 32780));
        ASSERT_TRUE(host.CreateBar(ringBar, IDR_OPENRINGBAR, 32780));
        host.Frame().m_Sent.clear();
    }

    // Declared before the bars so that it is destroyed after them.
    barhost::BarHost host;
    CGravePathEditToolBar pathBar;
    COpenRingEditToolBar ringBar;
};

TEST_F(LengthBars, ShowTheirLengthAndReadItBack)
{
    EXPECT_EQ(TextOf(pathBar.m_edtLength.m_hWnd), "0.10毫米");
    EXPECT_EQ(TextOf(ringBar.m_edtLength.m_hWnd), "3.00毫米");
    EXPECT_EQ(pathBar.m_edtLength.GetDlgCtrlID(), IDC_PATHEDIT_LENGTH);
    EXPECT_EQ(ringBar.m_edtLength.GetDlgCtrlID(), IDC_OPENRING_WIDTH);
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (CLengthEditToolBar* pBar : {static_cast<CLengthEditToolBar*>(&pathBar), static_cast<CLengthEditToolBar*>(&ringBar)}) {
        CRect item;
        pBar->GetItemRect(4, &item);
        EXPECT_EQ(item.Width(), 72);
        EXPECT_EQ(pBar->GetButtonStyle(4) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));
    }
    EXPECT_EQ(pathBar.GetItemID(8), static_cast<UINT>(ID_PATHEDIT_SAVE));
    EXPECT_EQ(ringBar.GetItemID(7), static_cast<UINT>(ID_OPENRING_OTHER));

    const struct {
        const char* text;
        // Text without a number, a negative length and zero all read as 0.01. That is a fallback
        // and not a lower limit: 0.00002 is positive and comes back unchanged.
        double dLength;
    } lengths[] = {{"2.5毫米", 2.5}, {"abc", 0.01}, {"-3", 0.01}, {"0", 0.01}, {"0.00002", 0.00002}};
    for (const auto& length : lengths) {
        // No Enter follows, so GetSplitDist must read the field's text at the time of the call.
        pathBar.m_edtLength.SetWindowText(length.text);
        EXPECT_DOUBLE_EQ(pathBar.GetSplitDist(), length.dLength) << length.text;
    }
}

TEST_F(LengthBars, EnterFormatsTheLengthAndOnlyTheOpenRingBarCutsAgain)
{
    barhost::Type(host, pathBar.m_edtLength.m_hWnd, "2");
    barhost::PressEnter(host, pathBar.m_edtLength.m_hWnd);
    EXPECT_EQ(TextOf(pathBar.m_edtLength.m_hWnd), "2.00毫米");
    EXPECT_DOUBLE_EQ(pathBar.GetSplitDist(), 2.0);
    // On the path bar Enter only rewrites the text; the length is fetched through GetSplitDist.
    EXPECT_TRUE(host.Frame().Commands().empty());
    // Nothing is typed between the two presses, so two commands prove that an unchanged length is
    // sent again.
    for (int i = 0; i < 2; ++i)
        barhost::PressEnter(host, ringBar.m_edtLength.m_hWnd);
    const std::vector<barhost::Sent> sent = host.Frame().Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(IDC_OPENRING_WIDTH));
    EXPECT_EQ(sent[0].lParam, 0);
    EXPECT_EQ(TextOf(ringBar.m_edtLength.m_hWnd), "3.00毫米");
}

} // namespace graphbartest
