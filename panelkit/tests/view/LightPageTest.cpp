// The light pages of the 3D preview's light command and the material dialog: what the
// pages show for lights that are on and off, switching, the colour dialog, the integer
// position, and what the preview takes back on OK.
#include "View3DHost.h"

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <panelkit/Light.h>

#include <prsht.h>

namespace lightpagetest {

using namespace dialogtest;
using view3dhost::View3DHost;

const int LIGHT_CONTROLS[] = {IDC_LIGHT_CHANGE_AMBIENT, IDC_LIGHT_CHANGE_DIFFUSE, IDC_LIGHT_CHANGE_SPECULAR,
                              IDC_LIGHT_X, IDC_LIGHT_Y, IDC_LIGHT_Z, IDC_LIGHT_INFINITY};

HWND ShowPage(HWND sheet, int nPage)
{
    PropSheet_SetCurSel(sheet, nullptr, nPage);
    return PropSheet_GetCurrentPageHwnd(sheet);
}

int EnabledLightControls(HWND page)
{
    int n = 0;
    for (int nID : LIGHT_CONTROLS)
        n += Enabled(page, nID);
    return n;
}

// The view's light command: page one is on, the others off with everything but the off box
// disabled; a light switched on and moved, and one switched off and on again, come back.
TEST(LightPages, TheViewTakesBackWhatThePagesChanged)
{
    View3DHost host(200, 200);
    CRealShowView& view = host.View();
    std::vector<int> enabled;
    std::vector<bool> offBoxEnabled;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(view.SendMessage(WM_COMMAND, ID_VIEW3D_LIGHTS)); },
        {[&](HWND sheet) {
            for (int i = 0; i < 4; ++i) {
                const HWND page = ShowPage(sheet, i);
                enabled.push_back(EnabledLightControls(page));
                offBoxEnabled.push_back(Enabled(page, IDC_LIGHT_OFF));
            }
            HWND page = ShowPage(sheet, 0);
            testkit::ClickButton(page, IDC_LIGHT_OFF);
            enabled.push_back(EnabledLightControls(page));
            testkit::ClickButton(page, IDC_LIGHT_OFF);
            page = ShowPage(sheet, 2);
            testkit::ClickButton(page, IDC_LIGHT_OFF);
            testkit::ClickButton(page, IDC_LIGHT_INFINITY);
            Type(page, IDC_LIGHT_X, "-7");
            testkit::ClickButton(sheet, IDOK);
        }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(enabled, (std::vector<int>{7, 0, 0, 0, 0}));
    EXPECT_EQ(offBoxEnabled, (std::vector<bool>{true, true, true, true}));
    const tagLIGHT3D first = view.m_Lights[0];
    EXPECT_EQ(first.bOff, 0);
    EXPECT_EQ(first.crAmbient, RGB(255, 255, 255));
    EXPECT_EQ(first.nX, -5);
    EXPECT_EQ(first.nY, 5);
    EXPECT_EQ(first.nZ, 20);
    const tagLIGHT3D third = view.m_Lights[2];
    EXPECT_EQ(third.bOff, 0);
    EXPECT_EQ(third.bDirectional, 1);
    EXPECT_EQ(third.nX, -7);
    EXPECT_EQ(view.m_Lights[3].bOff, 1);
}

// Each colour button asks the system colour dialog: Cancel leaves colour and swatch, OK takes
// the colour and repaints its swatch.
TEST(LightPages, ColourDialogChangesOnlyOnOk)
{
    CLight page(0, IDS_LIGHT_PAGE1);
    CPropertySheet sheet(IDS_LIGHT_SHEET);
    sheet.AddPage(&page);
    DWORD cancelled = 0;
    DWORD taken = 0;
    auto swatch = [&page] {
        const testkit::Pixels pixels = testkit::ClientPixels(page.m_hWnd);
        return pixels.At((page.m_rcDiffuse.left + page.m_rcDiffuse.right) / 2,
                         (page.m_rcDiffuse.top + page.m_rcDiffuse.bottom) / 2);
    };
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return sheet.DoModal(); },
        {[&](HWND) { PostClick(page.m_hWnd, IDC_LIGHT_CHANGE_DIFFUSE); },
         [&](HWND colours) { testkit::ClickButton(colours, IDCANCEL); },
         [&](HWND) {
             page.UpdateWindow();
             cancelled = swatch();
             PostClick(page.m_hWnd, IDC_LIGHT_CHANGE_DIFFUSE);
         },
         [&](HWND colours) {
             SetDlgItemTextA(colours, 706, "10");
             SetDlgItemTextA(colours, 707, "200");
             SetDlgItemTextA(colours, 708, "30");
             testkit::ClickButton(colours, IDOK);
         },
         [&](HWND sheetWnd) {
             page.UpdateWindow();
             taken = swatch();
             testkit::ClickButton(sheetWnd, IDOK);
         }});
    EXPECT_EQ(run.stepsRun, 5u);
    EXPECT_EQ(cancelled, 0xFFFFFFu);
    EXPECT_EQ(taken, 0x0AC81Eu);
    EXPECT_EQ(page.m_crDiffuse, RGB(10, 200, 30));
    EXPECT_EQ(page.m_crAmbient, RGB(255, 255, 255));
}

// A position is a whole number: a fraction shows the standard message and keeps the sheet open.
TEST(LightPages, AFractionalPositionIsRefused)
{
    CLight page(0, IDS_LIGHT_PAGE1);
    CPropertySheet sheet(IDS_LIGHT_SHEET);
    sheet.AddPage(&page);
    testkit::MessageBoxRecorder boxes;
    bool bStillOpen = false;
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return sheet.DoModal(); },
                                                            {[&](HWND sheetWnd) {
                                                                 Type(page.m_hWnd, IDC_LIGHT_Z, "1.5");
                                                                 testkit::ClickButton(sheetWnd, IDOK);
                                                             },
                                                             [&](HWND sheetWnd) {
                                                                 bStillOpen = sheetWnd == sheet.m_hWnd;
                                                                 testkit::ClickButton(sheetWnd, IDCANCEL);
                                                             }});
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(page.m_nZ, 20);
}

// The material dialog shows the preview's material; a reflectance above 1 is refused, and OK
// gives the preview the values.
TEST(MaterialDialog, ThePreviewTakesTheValuesOnOk)
{
    View3DHost host(200, 200);
    CRealShowView& view = host.View();
    testkit::MessageBoxRecorder boxes;
    std::string shown;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(view.SendMessage(WM_COMMAND, ID_VIEW3D_MATERIAL)); },
        {[&](HWND dialog) {
             shown = Text(dialog, IDC_MATERIAL_DIFFUSE_R) + " " + Text(dialog, IDC_MATERIAL_DIFFUSE_G) + " " +
                     Text(dialog, IDC_MATERIAL_SHININESS);
             Type(dialog, IDC_MATERIAL_SPECULAR_B, "1.5");
             testkit::ClickButton(dialog, IDOK);
         },
         [&](HWND dialog) {
             Type(dialog, IDC_MATERIAL_SPECULAR_B, "0.25");
             Type(dialog, IDC_MATERIAL_SHININESS, "1000");
             testkit::ClickButton(dialog, IDOK);
         }});
    EXPECT_EQ(run.stepsRun, 2u);
    EXPECT_EQ(shown, "0.8 0 50");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FLOAT_EQ(view.m_Material.fSpecular[2], 0.25f);
    EXPECT_FLOAT_EQ(view.m_Material.fShininess, 1000.0f);
    EXPECT_FLOAT_EQ(view.m_Material.fDiffuse[0], 0.8f);
}

} // namespace lightpagetest
