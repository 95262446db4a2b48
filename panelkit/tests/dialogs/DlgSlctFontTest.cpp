// The font selection dialog: its group and font lists, what it hands back, the use flags it
// writes into the settings, and its sample.
#include "BarHost.h"
#include "BarSettings.h"
#include "DialogDrive.h"

#include <panelkit/DlgSlctFont.h>

#include "PanelkitRes.h"

#include <itempool/SettingsFile.h>

#include <testkit/DialogDriver.h>
#include <testkit/DialogLayout.h>
#include <testkit/RecordingDC.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace dlgslctfonttest {

using barhost::Entries;

class SelectFont : public ::testing::Test {
protected:
    // Runs the dialog opened on a group; the step sees the dialog object.
    testkit::DialogRun Run(int nGroup, const std::function<void(HWND)>& step)
    {
        m_dialog.m_nGroupIndex = nGroup;
        return dialogdrive::RunDialog(m_dialog, {step});
    }

    barsettings::FontSettings m_settings;
    barhost::BarHost m_host;
    CDlgSlctFont m_dialog;
};

TEST_F(SelectFont, SystemGroupsListChineseAndLatinFaces)
{
    std::vector<std::string> chinese, latin;
    const testkit::DialogRun run = Run(0, [&](HWND dialog) {
        EXPECT_EQ(Entries(m_dialog.m_cmbGroup),
                  (std::vector<std::string>{"系统中文字体", "系统英文字体", "宋体组", "英文组", "空组"}));
        chinese = Entries(m_dialog.m_lstFonts);
        barhost::ChooseIn(dialog, IDC_SLCTFONT_GROUP, 1);
        latin = Entries(m_dialog.m_lstFonts);
        EXPECT_EQ(m_dialog.m_lstFonts.GetCurSel(), 0);
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(run.result, IDOK);
    ASSERT_FALSE(chinese.empty());
    ASSERT_FALSE(latin.empty());
    // A face with a Latin name lists among the Chinese faces only where it letters Chinese as
    // well: it is a Latin face too.
    for (const std::string& face : chinese) {
        if (static_cast<unsigned char>(face[0]) < 0x80) {
            EXPECT_NE(std::find(latin.begin(), latin.end(), face), latin.end()) << face;
        }
    }
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), "文泉驿正黑"), chinese.end());
    for (const std::string& face : latin)
        EXPECT_LT(static_cast<unsigned char>(face[0]), 0x80) << face;
    EXPECT_EQ(m_dialog.m_nGroupIndex, 1);
    EXPECT_EQ(m_dialog.m_nGroupKind, 1);
    EXPECT_EQ(std::string(m_dialog.m_strFontName), latin[0]);
}

TEST_F(SelectFont, OwnGroupsListTheirSetAsideFontsToo)
{
    struct Case {
        int nGroup;
        std::vector<std::string> fonts;
        std::vector<DWORD_PTR> uses;
        int nKind;
    } cases[] = {{2, {"宋体", "黑体", "缺失"}, {2, 1, 2}, 2}, {4, {"Aside"}, {1}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nGroup);
        Run(c.nGroup, [&](HWND dialog) {
            EXPECT_EQ(Entries(m_dialog.m_lstFonts), c.fonts);
            for (size_t i = 0; i < c.uses.size(); ++i)
                EXPECT_EQ(m_dialog.m_lstFonts.GetItemData(static_cast<int>(i)), c.uses[i]);
            barhost::ChooseIn(dialog, IDC_SLCTFONT_LIST, static_cast<int>(c.fonts.size()) - 1);
            testkit::ClickButton(dialog, IDOK);
        });
        EXPECT_EQ(m_dialog.m_nGroupKind, c.nKind);
        EXPECT_EQ(std::string(m_dialog.m_strFontName), c.fonts.back());
    }
}

TEST_F(SelectFont, WithoutAGroupOKGivesKindZero)
{
    Run(3, [&](HWND dialog) {
        m_dialog.m_cmbGroup.SetCurSel(-1);
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(m_dialog.m_nGroupKind, 0);
}

TEST_F(SelectFont, UseFlagsAreWrittenBackIntoTheGroupsSection)
{
    Run(2, [&](HWND dialog) {
        barhost::ChooseIn(dialog, IDC_SLCTFONT_LIST, 1);
        m_dialog.OnBttnsetuse();
        EXPECT_EQ(m_dialog.m_lstFonts.GetItemData(1), 2u);
        barhost::ChooseIn(dialog, IDC_SLCTFONT_LIST, 0);
        m_dialog.OnBttnnouse();
        testkit::ClickButton(dialog, IDCANCEL);
    });
    Run(4, [&](HWND dialog) {
        m_dialog.OnBttnsetuse();
        testkit::ClickButton(dialog, IDCANCEL);
    });
    CString section = "VXSONG";
    char value[128] = {};
    GetINIString(section, const_cast<char*>("黑体"), value);
    EXPECT_STREQ(value, "HEI.QZP,2,1,");
    GetINIString(section, const_cast<char*>("宋体"), value);
    EXPECT_STREQ(value, "SONG.QZP,1,1,");
    section = "VXEMPTY";
    GetINIString(section, const_cast<char*>("Aside"), value);
    EXPECT_STREQ(value, "ASIDE.QZP,2,1,Marks");
}

TEST_F(SelectFont, TheSampleFillsTheOutlinesGreyOnlyForASelectedFont)
{
    Run(1, [&](HWND dialog) {
        CClientDC screen(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 140, 40);
        testkit::RecordingDC dc;
        HBITMAP old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 140, 40, RGB(0, 0, 255));
        m_dialog.m_lstFonts.SetCurSel(-1);
        m_dialog.DrawFontSample(&dc, CRect(0, 0, 140, 40));
        EXPECT_TRUE(dc.m_Draws.empty());
        barhost::ChooseIn(dialog, IDC_SLCTFONT_LIST, m_dialog.m_lstFonts.FindStringExact(-1, "Liberation Sans"));
        m_dialog.DrawFontSample(&dc, CRect(0, 0, 140, 40));
        EXPECT_EQ(dc.m_Draws.size(), 1u);
        dc.SelectObject(old);
        const testkit::Pixels pixels = testkit::BitmapPixels(static_cast<HBITMAP>(bitmap.m_hObject));
        // Not painted first: the ground stays; the closed outlines are filled light grey.
        EXPECT_GT(pixels.Count(0x0000FF), 140 * 40 / 4);
        EXPECT_GT(pixels.Count(0xC0C0C0), 50);
        EXPECT_EQ(pixels.Count(0xFFFF00), 0);
        testkit::ClickButton(dialog, IDCANCEL);
    });
}

// Every name reads whole in its column and apart from the next column's, whatever faces the
// machine has (the installed faces of both system groups) and however long an own group's names
// are; columns of short names keep 80 pixels, as one of long names shows after them.
TEST(SelectFontNames, EveryNameReadsWholeInItsColumn)
{
    barsettings::Settings settings(barsettings::LONG_NAMES, barsettings::SYSTEM_GROUPS, {});
    barhost::BarHost host;
    CDlgSlctFont dialog;
    dialog.m_nGroupIndex = 3;
    // Where the next column's text starts, seen from the end of this column's.
    const int nGapToTheNext = 3;
    std::map<int, int> columns;
    dialogdrive::RunDialog(dialog, [&](HWND hDialog) {
        for (int nGroup : {0, 1, 2, 3}) {
            SCOPED_TRACE(nGroup);
            barhost::ChooseIn(hDialog, IDC_SLCTFONT_GROUP, nGroup);
            CListBox& list = dialog.m_lstFonts;
            EXPECT_GT(list.GetCount(), 0);
            EXPECT_EQ(testkit::CutOffItems(list.m_hWnd, 1 + nGapToTheNext), std::vector<std::string>());
            CRect column;
            list.GetItemRect(0, &column);
            columns[nGroup] = column.Width();
            // A person sees the installed Chinese faces (a picture goes to the test output folder).
            if (nGroup == 0) {
                RedrawWindow(hDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(testkit::WritePng(testkit::TestOutputPath("font_dialog_names.png"),
                                              testkit::WindowPixels(hDialog)));
            }
        }
        testkit::ClickButton(hDialog, IDCANCEL);
    });
    EXPECT_GT(columns[2], 80);
    EXPECT_EQ(columns[3], 80);
}

} // namespace dlgslctfonttest
