// The bars and dialogs on the lists a new installation comes with: the settings files as they
// ship (vexlor6/install/files) beside the test program, no language registered.
#include "BarHost.h"
#include "BarSettings.h"
#include "DialogTestKit.h"

#include <panelkit/BarMessages.h>
#include <panelkit/DlgSlctFont.h>
#include <panelkit/DlgTextAttribute.h>
#include <panelkit/FontToolBar.h>
#include <panelkit/GraphParaToolBar.h>
#include <panelkit/TableDialogs.h>

#include <itempool/ItemPool.h>
#include <itempool/Table.h>

#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace installedliststest {

using barhost::Entries;
using barhost::TextOf;

class InstalledLists : public ::testing::Test {
protected:
    barsettings::Settings m_settings{ShippedFileText("vexlor6.ini"), ShippedFileText("dialog.ini"), {}};
    barhost::BarHost m_host;
};

// The entries whose text is not the one the bar writes for the size it keeps (hundredths of a
// millimetre): the bar would list such a size a second time when it shows it.
template <class List>
std::vector<std::string> NotInTheBarsOwnText(const List& list)
{
    std::vector<std::string> odd;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        char own[32];
        std::snprintf(own, sizeof(own), "%.2f毫米", static_cast<double>(list.GetItemData(i)) / 100.0);
        if (std::string(own) != LPCSTR(text))
            odd.emplace_back(LPCSTR(text));
    }
    return odd;
}

bool Lists(const std::vector<std::string>& entries, const char* pszEntry)
{
    return std::find(entries.begin(), entries.end(), pszEntry) != entries.end();
}

TEST_F(InstalledLists, TheSizeListsHoldEachSizeAsTheBarsShowIt)
{
    CFontToolBar fontBar;
    ASSERT_TRUE(m_host.CreateBar(fontBar, IDR_FONTBAR, 32780));
    CGraphParaToolBar graphBar;
    ASSERT_TRUE(m_host.CreateBar(graphBar, IDR_GRAPHBAR, 33077));
    const struct {
        const char* list;
        CComboBox& box;
        size_t nAtLeast;
    } lists[] = {{"heights", fontBar.m_cmbFontHeight, 15},
                 {"widths", fontBar.m_cmbFontWidth, 15},
                 {"line widths", graphBar.m_cmbLineWidth, 8}};
    for (const auto& l : lists) {
        EXPECT_GE(static_cast<size_t>(l.box.GetCount()), l.nAtLeast) << l.list;
        EXPECT_EQ(NotInTheBarsOwnText(l.box), std::vector<std::string>()) << l.list;
    }
    // The bar's first letter size (40 mm) is one of the list's, not added in front of it.
    CString shown;
    fontBar.m_cmbFontHeight.GetLBText(fontBar.m_cmbFontHeight.GetCurSel(), shown);
    EXPECT_EQ(std::string(shown), "40.00毫米");
    EXPECT_EQ(fontBar.m_cmbFontHeight.GetCount(), fontBar.m_cmbFontWidth.GetCount());
    // New shapes start as plain outlines; a width the list has is shown by its entry.
    EXPECT_EQ(graphBar.m_cmbLineWidth.GetCurSel(), 0);
    EXPECT_EQ(graphBar.GetCurrLineWidth(), 0.0);
    const int nWidths = graphBar.m_cmbLineWidth.GetCount();
    tagGRAPHPARA para = graphBar.m_GraphPara;
    para.dWidth = 2.0;
    graphBar.SetDlgData(&para);
    EXPECT_EQ(graphBar.m_cmbLineWidth.GetCount(), nWidths);
    graphBar.m_cmbLineWidth.GetLBText(graphBar.m_cmbLineWidth.GetCurSel(), shown);
    EXPECT_EQ(std::string(shown), "2.00毫米");
}

TEST_F(InstalledLists, TheFontsStartOnTheSystemsChineseFacesWithDefaultsItHas)
{
    CFontToolBar bar;
    ASSERT_TRUE(m_host.CreateBar(bar, IDR_FONTBAR, 32780));
    EXPECT_EQ(Entries(bar.m_cmbFontGroup), (std::vector<std::string>{"系统中文字体", "系统英文字体"}));
    EXPECT_EQ(bar.m_cmbFontGroup.GetCurSel(), 0);
    const std::vector<std::string> chinese = Entries(bar.m_cmbFontName);
    EXPECT_TRUE(Lists(chinese, "文泉驿正黑")) << "the default Chinese font is a face of the system";
    EXPECT_EQ(std::string(bar.m_FontStruct[0].szFaceName), "文泉驿正黑");
    // The name list names the face the first text takes, whichever face the machine lists first.
    EXPECT_EQ(TextOf(bar.m_cmbFontName.m_hWnd), "文泉驿正黑");
    EXPECT_EQ(bar.m_FontStruct[0].nFontKind, 0) << "a TrueType face";
    EXPECT_EQ(std::string(bar.m_FontStruct[1].szFaceName), "Liberation Sans");
    EXPECT_EQ(bar.m_FontStruct[1].nFontKind, 0);

    // The font dialog names the same two groups; the Latin one has the default Latin font.
    CDlgSlctFont dialog;
    dialog.m_nGroupIndex = 1;
    std::vector<std::string> groups, latin;
    std::vector<DWORD_PTR> kinds;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              groups = Entries(dialog.m_cmbGroup);
                              for (int i = 0; i < dialog.m_cmbGroup.GetCount(); ++i)
                                  kinds.push_back(dialog.m_cmbGroup.GetItemData(i));
                              latin = Entries(dialog.m_lstFonts);
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    EXPECT_EQ(groups, Entries(bar.m_cmbFontGroup));
    EXPECT_EQ(kinds, (std::vector<DWORD_PTR>{0, 1}));
    EXPECT_TRUE(Lists(latin, "Liberation Sans"));
}

TEST_F(InstalledLists, EachTextAlignmentIsSentAsItsCode)
{
    // The view takes 0 for the start of the line, 1 centred, 2 the end, 4 both ends.
    const struct {
        const char* alignment;
        WPARAM nCode;
    } cases[] = {{"居中", 1}, {"右(下)对齐", 2}, {"两端对齐", 4}, {"左(上)对齐", 0}};
    CDlgFontDtail dialog;
    std::vector<std::string> offered;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              offered = Entries(*static_cast<CComboBox*>(dialog.GetDlgItem(IDC_FONTDTL_ALIGN)));
                              for (const auto& c : cases) {
                                  const LRESULT nEntry =
                                      SendDlgItemMessageA(hDialog, IDC_FONTDTL_ALIGN, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.alignment));
                                  barhost::ChooseIn(hDialog, IDC_FONTDTL_ALIGN, static_cast<int>(nEntry));
                              }
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    ASSERT_EQ(offered.size(), sizeof(cases) / sizeof(cases[0]));
    const std::vector<barhost::Sent> sent = m_host.Frame().Received(MM_SETALIGNBITS);
    ASSERT_EQ(sent.size(), offered.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].wParam, cases[i].nCode) << cases[i].alignment;
    EXPECT_EQ(dialog.m_nAlign, 0);
}

// The ruling lines of a 4 x 4 table that a new width reaches, by line ("H1" the top line of row
// 1, "V3" the left line of column 3), with the middle cells (1, 1) to (2, 2) selected.
std::set<std::string> WidenedLines(int nPosition)
{
    CItemPool pool;
    CTable table(&pool);
    table.SetNewSize(4, 4);
    table.m_SelectRect = RECT{1, 1, 2, 2};
    table.m_bSelect = 1;
    table.SetLineType(1, 0, 0.5, nPosition);
    std::set<std::string> widened;
    for (int line = 0; line <= 4; ++line) {
        for (int part = 0; part < 4; ++part) {
            if (table.H(line, part).dWidth == 0.5)
                widened.insert("H" + std::to_string(line));
            if (table.V(line, part).dWidth == 0.5)
                widened.insert("V" + std::to_string(line));
        }
    }
    return widened;
}

TEST_F(InstalledLists, EachTableLinePositionWidensTheLinesItNames)
{
    const struct {
        const char* position;
        std::set<std::string> lines;
    } cases[] = {{"全部表格线", {"H1", "H2", "H3", "V1", "V2", "V3"}},
                 {"外框线", {"H1", "H3", "V1", "V3"}},
                 {"内部线", {"H2", "V2"}},
                 {"左边线", {"V1"}},
                 {"右边线", {"V3"}},
                 {"上边线", {"H1"}},
                 {"下边线", {"H3"}},
                 {"内部横线", {"H2"}},
                 {"内部竖线", {"V2"}}};
    for (const auto& c : cases) {
        CDlgChangeTableLine dialog;
        size_t nOffered = 0;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  nOffered = Entries(*static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TABLE_LINEPOS))).size();
                                  const LRESULT nEntry =
                                      SendDlgItemMessageA(hDialog, IDC_TABLE_LINEPOS, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.position));
                                  barhost::ChooseIn(hDialog, IDC_TABLE_LINEPOS, static_cast<int>(nEntry));
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(nOffered, sizeof(cases) / sizeof(cases[0]));
        ASSERT_GE(dialog.m_nPosition, 0) << c.position;
        EXPECT_EQ(WidenedLines(dialog.m_nPosition), c.lines) << c.position;
    }
}

} // namespace installedliststest
