// The palette beside the main window: the active document's colours, picking one to recolour
// the selection, adding and changing colours through the colour sheet, and the main window's
// answers about the current colour.
#include "DialogSteps.h"
#include "ShellHost.h"

#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>

#include <prsht.h>

#include <cstring>
#include <string>

using shellhost::ShellHost;

namespace {

// The colour page's boxes for the name and the red, green and blue parts.
const int COLOR_NAME = 1004;
const int COLOR_RED = 1006;
const int COLOR_GREEN = 1010;
const int COLOR_BLUE = 1012;

// The line fill page beside the colour page: its switch, the hatch lines and their spacing.
const int LINE_FILL_ENABLED = 1177;
const int LINE_FILL_HATCH = 1164;
const int LINE_FILL_SPACING = 1141;

// Types a colour into the sheet's colour page and takes it; the start it shows is kept.
testkit::DialogStep TypeColor(const char* pszName, int r, int g, int b, std::string* pShownName = nullptr)
{
    return [=](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        if (pShownName != nullptr)
            *pShownName = dialogtest::Text(page, COLOR_NAME) + "/" + dialogtest::Text(page, COLOR_RED) + "," +
                          dialogtest::Text(page, COLOR_GREEN) + "," + dialogtest::Text(page, COLOR_BLUE);
        testkit::SetItemText(page, COLOR_NAME, pszName);
        testkit::SetItemText(page, COLOR_RED, std::to_string(r).c_str());
        testkit::SetItemText(page, COLOR_GREEN, std::to_string(g).c_str());
        testkit::SetItemText(page, COLOR_BLUE, std::to_string(b).c_str());
        testkit::ClickButton(sheet, IDOK);
    };
}

// Four colours for the documents of these tests.
class PaletteColors {
public:
    PaletteColors()
        : m_section("COLOR", {{"black", "0,0,0"}, {"red", "255,0,0"}, {"green", "0,255,0"}, {"blue", "0,0,255"}})
    {
    }

private:
    dialogsteps::SettingsSection m_section;
};

void ClickPaletteButton(CDlgPalette& palette, int nID, testkit::DialogStep step)
{
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] {
            palette.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                reinterpret_cast<LPARAM>(palette.GetDlgItem(nID)->m_hWnd));
            return static_cast<INT_PTR>(0);
        },
        {step});
    EXPECT_EQ(run.stepsRun, 1u);
}

void Pick(CDlgPalette& palette, int nItem)
{
    palette.m_ColorList.SetCurSel(nItem);
    palette.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PALETTE_LIST, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(palette.m_ColorList.m_hWnd));
}

} // namespace

TEST(Palette, ShowsTheActiveDocumentsColoursAndAnswersForThem)
{
    PaletteColors colors;
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    CItemPool& pool = host.Pool();
    ASSERT_GT(pool.GetRGBColorNumbers(), 2);
    ASSERT_EQ(palette.m_ColorList.GetCount(), pool.GetRGBColorNumbers());
    for (int i = 0; i < pool.GetRGBColorNumbers(); ++i)
        EXPECT_EQ(static_cast<COLORREF>(palette.m_ColorList.GetItemData(i)), pool.GetRGBColor(i)) << i;
    const int nLast = pool.GetRGBColorNumbers() - 1;
    // Entries outside the list are taken from its ends; the current one moves there.
    EXPECT_EQ(static_cast<COLORREF>(host.Frame().SendMessage(MM_GETCOLOR, 1000, 0)), pool.GetRGBColor(nLast));
    palette.m_nCurIndex = 1000;
    EXPECT_EQ(static_cast<COLORREF>(host.Frame().SendMessage(MM_GETCOLOR, 0, 0)), pool.GetRGBColor(nLast));
    EXPECT_EQ(host.Frame().SendMessage(MM_GETCOLORINDEX, 0, 0), nLast);
    EXPECT_EQ(palette.SetCurIndex(-1), -1);
    EXPECT_EQ(palette.GetCurIndex(), nLast) << "an index outside the list changes nothing";
}

TEST(Palette, PickingRecoloursTheSelectionUnlessTheAreaFillToolIsOn)
{
    PaletteColors colors;
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    CItemPool& pool = host.Pool();
    const int nID = host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.Select({nID});
    Pick(palette, 2);
    EXPECT_EQ(palette.GetCurIndex(), 2);
    EXPECT_EQ(pool.GetRelGraphSet(nID)->GetEleAttr(pool.GetEleTypeID(nID)).nColorIndex, 2);
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_PARTFILL);
    host.Select({nID});
    Pick(palette, 1);
    EXPECT_EQ(palette.GetCurIndex(), 1);
    EXPECT_EQ(pool.GetRelGraphSet(nID)->GetEleAttr(pool.GetEleTypeID(nID)).nColorIndex, 2);
}

TEST(Palette, AddingAndChangingColoursReachTheDocument)
{
    PaletteColors colors;
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    CItemPool& pool = host.Pool();
    const int nBefore = pool.GetRGBColorNumbers();
    // With nothing picked the sheet starts from no name and black.
    palette.m_ColorList.SetCurSel(-1);
    std::string shown;
    ClickPaletteButton(palette, IDC_PALETTE_ADD, TypeColor("Sky", 10, 20, 30, &shown));
    EXPECT_EQ(shown, "/0,0,0");
    ASSERT_EQ(pool.GetRGBColorNumbers(), nBefore + 1);
    EXPECT_EQ(pool.GetRGBColor(nBefore), RGB(10, 20, 30));
    EXPECT_EQ(std::string(pool.GetRGBName(nBefore)), "Sky");
    EXPECT_EQ(palette.GetCurIndex(), nBefore);
    EXPECT_EQ(palette.m_ColorList.GetCurSel(), nBefore);

    // Changing keeps the place in the list and in the document.
    palette.m_ColorList.SetCurSel(1);
    ClickPaletteButton(palette, IDC_PALETTE_CHANGE, TypeColor("Ink", 1, 2, 3));
    EXPECT_EQ(palette.m_ColorList.GetCount(), nBefore + 1);
    EXPECT_EQ(static_cast<COLORREF>(palette.m_ColorList.GetItemData(1)), RGB(1, 2, 3));
    EXPECT_EQ(pool.GetRGBColor(1), RGB(1, 2, 3));
    EXPECT_EQ(std::string(pool.GetRGBName(1)), "Ink");
    EXPECT_EQ(palette.GetCurIndex(), 1);

    // Without a document the palette lists the colour, and no document has it.
    host.Doc()->SetModifiedFlag(FALSE);
    host.CloseDocument();
    const int nListed = palette.m_ColorList.GetCount();
    ClickPaletteButton(palette, IDC_PALETTE_ADD, TypeColor("Alone", 5, 5, 5));
    EXPECT_EQ(palette.m_ColorList.GetCount(), nListed + 1);
    EXPECT_FALSE(palette.IsWindowVisible()) << "the last document window took the palette with it";
}

TEST(Palette, AColoursHatchStyleIsSetOnTheLineFillPageAndKeepsItsDashes)
{
    PaletteColors colors;
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    CItemPool& pool = host.Pool();
    ASSERT_GT(palette.m_HatchStyles.GetSize(), 1);
    // A colour not filled, whose dashed hatch line was set before.
    tagCHATCHSTYLE before = tagCHATCHSTYLE();
    before.nFillKind = 1;
    before.dSpacing = 1.0;
    before.nLineStyle = 2;
    before.dDashLength[0] = 3.0;
    palette.m_HatchStyles[1] = before;
    palette.m_ColorList.SetCurSel(1);
    ClickPaletteButton(palette, IDC_PALETTE_CHANGE, [](HWND sheet) {
        PropSheet_SetCurSel(sheet, nullptr, 1);
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        testkit::ClickButton(page, LINE_FILL_ENABLED);
        testkit::ClickButton(page, LINE_FILL_HATCH);
        testkit::SetItemText(page, LINE_FILL_SPACING, "2.5");
        testkit::ClickButton(sheet, IDOK);
    });
    const tagCHATCHSTYLE after = pool.GetHatchStyle(1);
    EXPECT_EQ(after.bEnabled, 1);
    EXPECT_EQ(after.nFillKind, 2);
    EXPECT_DOUBLE_EQ(after.dSpacing, 2.5);
    EXPECT_EQ(after.nLineStyle, 2);
    EXPECT_DOUBLE_EQ(after.dDashLength[0], 3.0);
    EXPECT_EQ(std::memcmp(&palette.m_HatchStyles[1], &after, sizeof after), 0);
}

TEST(Palette, ThePaletteCommandShowsAndHidesIt)
{
    PaletteColors colors;
    ShellHost host;
    CDlgPalette& palette = host.Frame().GetPalette();
    EXPECT_FALSE(palette.IsWindowVisible());
    host.Frame().SendMessage(WM_COMMAND, ID_VIEW_PALETTE);
    EXPECT_TRUE(palette.IsWindowVisible());
    CRect rect;
    palette.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2);
    host.Frame().SendMessage(WM_COMMAND, ID_VIEW_PALETTE);
    EXPECT_FALSE(palette.IsWindowVisible());
}
