// The cut output dialog driven as a person does it: what it shows when it opens, the settings it
// reads and remembers, the values it takes or refuses, the toggles, the regions and the previews.
#include "CutOutFixture.h"
#include "SheetDrive.h"
#include "dialogs/DialogTestKit.h"
#include "view/ViewHost.h"

#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgCutOut.h>

#include "PanelkitRes.h"

#include <itempool/GraphSet.h>

#include <testkit/WindowPixels.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cutoutdialogtest {

using dialogtest::Text;
using sheetdrive::ChooseEntry;
using sheetdrive::ComboItems;
using sheetdrive::Page;

// Enter in a control, as a person presses it with the focus there.
void PressEnterIn(HWND dialog, HWND control)
{
    SetFocus(control);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

HWND ComboEdit(HWND dialog, int nID)
{
    return FindWindowExA(GetDlgItem(dialog, nID), nullptr, "Edit", nullptr);
}

// A preview of the dialog painted afresh, then the dialog closed.
testkit::Pixels PaintedPreview(HWND dialog, int nID)
{
    HWND preview = GetDlgItem(dialog, nID);
    InvalidateRect(preview, nullptr, TRUE);
    UpdateWindow(preview);
    testkit::Pixels pixels = testkit::ClientPixels(preview);
    testkit::ClickButton(dialog, IDCANCEL);
    return pixels;
}

// A document of one A4 page with one 50 by 30 rectangle, and the cut dialog on it.
class CutOutDialog : public ::testing::Test {
protected:
    explicit CutOutDialog(const std::string& mainIni = std::string()) : m_settings(mainIni)
    {
        CDRect page(0.0, 0.0, 210.0, 297.0);
        m_host.Doc().SetPageRect(&page);
        m_host.AddRectangle(CDPoint(20, 20), CDPoint(70, 50));
        m_dialog.m_pDoc = &m_host.Doc();
        m_dialog.m_pView = &m_host.View();
        CStringArray names;
        CDWordArray colours;
        names.Add("黑");
        names.Add("红");
        colours.Add(RGB(0, 0, 0));
        colours.Add(RGB(255, 0, 0));
        m_dialog.SetOutputColorIndex(names, colours);
    }

    INT_PTR Run(std::vector<testkit::DialogStep> steps) { return dialogtest::RunDialog(m_dialog, std::move(steps)); }

    cutouttest::CutOutSettings m_settings;
    viewhost::ViewHost m_host;
    CDlgCutOut m_dialog;
};

TEST_F(CutOutDialog, OpensOnTheActiveCutterAndPortWithoutMaterialPresets)
{
    std::vector<std::string> seen;
    Run({[&](HWND d) {
        seen = {Text(d, IDC_CUTOUT_DEVICE), Text(d, IDC_CUTOUT_PORT), Text(d, IDC_CUTOUT_MATWIDTH),
                Text(d, IDC_CUTOUT_MATLENGTH), Text(d, IDC_CUTOUT_PAGE), Text(d, IDC_CUTOUT_REGION),
                std::to_string(ComboItems(d, IDC_CUTOUT_PRESETS).size()), Text(d, IDC_CUTOUT_COLOR),
                dialogtest::Enabled(d, IDC_CUTOUT_COLOR) ? "on" : "off"};
        UpdateWindow(d);
        testkit::WritePng(testkit::TestOutputPath("cutout_dialog.png"), testkit::WindowPixels(d));
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(seen, (std::vector<std::string>{"HP-GL 600", "COM1", "297", "210", "1", "1", "0", "黑", "off"}));
    EXPECT_EQ(m_dialog.m_CommPara.nBaudRate, 9600);
    EXPECT_EQ(m_dialog.m_CutterPara.nID, 1);
}

class CutOutPresets : public CutOutDialog {
protected:
    CutOutPresets() : CutOutDialog("[MATERIAL SIZE]\r\nA4=210x297\r\nRoll=610,50000\r\n") {}
};

// With presets but no remembered size the material starts at 2100 by 2970, which the first
// preparation cuts down to the cutter's 600 mm; Cancel remembers the size shown.
TEST_F(CutOutPresets, ThePresetsListAndTheMaterialIsRemembered)
{
    std::vector<std::string> seen;
    std::vector<std::string> presets;
    Run({[&](HWND d) {
        presets = ComboItems(d, IDC_CUTOUT_PRESETS);
        seen = {Text(d, IDC_CUTOUT_MATWIDTH), Text(d, IDC_CUTOUT_MATLENGTH)};
        ChooseEntry(d, IDC_CUTOUT_PRESETS, 1);
        seen.push_back(Text(d, IDC_CUTOUT_MATWIDTH));
        seen.push_back(Text(d, IDC_CUTOUT_MATLENGTH));
        ChooseEntry(d, IDC_CUTOUT_PRESETS, 2);
        seen.push_back(Text(d, IDC_CUTOUT_MATWIDTH));
        seen.push_back(Text(d, IDC_CUTOUT_MATLENGTH));
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(presets, (std::vector<std::string>{"自定义", "A4", "Roll"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"600", "2970", "210", "297", "600", "5000"}));
    CString file;
    GetINIFileName(file);
    EXPECT_EQ(GetPrivateProfileIntA("DEFMATERIAL SIZE", "WIDTH", 0, file), 600u);
    EXPECT_EQ(GetPrivateProfileIntA("DEFMATERIAL SIZE", "HEIGHT", 0, file), 5000u);
}

// The preset list names the material the boxes hold: the preset of those sizes, or 自定义
// when none has them, also once the material is cut down to the cutter's 600 by 5000 mm.
TEST_F(CutOutPresets, TheListNamesThePresetOfTheSizesShown)
{
    using dialogtest::ChooseEntry;
    using dialogtest::TypeAndLeave;
    const struct {
        const char* name;
        const char* pszWidth;  // remembered from the last cut
        const char* pszLength;
        std::vector<dialogtest::Input> inputs;
        std::vector<std::string> shown;  // preset, width, length
    } cases[] = {
        {"opened on a preset's sizes", "210", "297", {}, {"A4", "210", "297"}},
        {"opened on other sizes", "300", "400", {}, {"自定义", "300", "400"}},
        {"a preset cut down to the cutter", "210", "297", {ChooseEntry(IDC_CUTOUT_PRESETS, 2)}, {"自定义", "600", "5000"}},
        {"a preset's sizes typed", "300", "400",
         {TypeAndLeave(IDC_CUTOUT_MATWIDTH, "210"), TypeAndLeave(IDC_CUTOUT_MATLENGTH, "297")}, {"A4", "210", "297"}},
        {"a preset's width changed", "210", "297", {TypeAndLeave(IDC_CUTOUT_MATWIDTH, "220")}, {"自定义", "220", "297"}},
    };
    CString file;
    GetINIFileName(file);
    for (const auto& c : cases) {
        WritePrivateProfileStringA("DEFMATERIAL SIZE", "WIDTH", c.pszWidth, file);
        WritePrivateProfileStringA("DEFMATERIAL SIZE", "HEIGHT", c.pszLength, file);
        CDlgCutOut dialog;
        dialog.m_pDoc = &m_host.Doc();
        dialog.m_pView = &m_host.View();
        std::vector<std::string> shown;
        dialogtest::RunDialog(dialog, {[&](HWND d) {
                                  dialogtest::Apply(d, c.inputs);
                                  shown = {Text(d, IDC_CUTOUT_PRESETS), Text(d, IDC_CUTOUT_MATWIDTH),
                                           Text(d, IDC_CUTOUT_MATLENGTH)};
                                  testkit::ClickButton(d, IDCANCEL);
                              }});
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(CutOutDialog, TypedRatioAndSeamJoinTheirListsAndTheDialogStaysOnEnter)
{
    std::vector<std::string> seen;
    Run({[&](HWND d) {
        dialogtest::Type(d, IDC_CUTOUT_RATIO, "150");
        PressEnterIn(d, ComboEdit(d, IDC_CUTOUT_RATIO));
        dialogtest::Type(d, IDC_CUTOUT_SEAM, "5");
        PressEnterIn(d, ComboEdit(d, IDC_CUTOUT_SEAM));
        seen = ComboItems(d, IDC_CUTOUT_RATIO);
        seen.push_back(ComboItems(d, IDC_CUTOUT_SEAM).at(0));
        seen.push_back(Text(d, IDC_CUTOUT_REALWIDTH));
        seen.push_back(IsWindowVisible(d) ? "open" : "closed");
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(seen, (std::vector<std::string>{"150%", "5毫米", "315", "open"}));
    EXPECT_EQ(m_dialog.m_nRatio, 150);
    EXPECT_EQ(m_dialog.m_nSeam, 5);
    EXPECT_DOUBLE_EQ(m_dialog.m_CutOutPara.dScale, 1.5);
}

TEST_F(CutOutDialog, CopiesAndGapsStepFromOneAndTooManyCopiesAreRefused)
{
    testkit::MessageBoxRecorder boxes;
    std::vector<std::string> seen;
    Run({[&](HWND d) {
             testkit::ClickSpin(d, IDC_CUTOUT_COPIES_SPIN, 2);
             seen.push_back(Text(d, IDC_CUTOUT_COPIES));
             testkit::ClickSpin(d, IDC_CUTOUT_COPIES_SPIN, -5);
             seen.push_back(Text(d, IDC_CUTOUT_COPIES));
             dialogtest::Type(d, IDC_CUTOUT_HGAP, "0");
             testkit::ClickSpin(d, IDC_CUTOUT_HGAP_SPIN, -1);
             seen.push_back(Text(d, IDC_CUTOUT_HGAP));
             dialogtest::Type(d, IDC_CUTOUT_VGAP, "0");
             testkit::ClickButton(d, IDC_CUTOUT_AUTOCOPY);
             seen.push_back(dialogtest::Enabled(d, IDC_CUTOUT_COPIES) ? "on" : "off");
             testkit::ClickButton(d, IDC_CUTOUT_AUTOCOPY);
             dialogtest::Type(d, IDC_CUTOUT_COPIES, "70000");
             testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
             seen.push_back(std::to_string(boxes.Boxes().size()));
         },
         [&](HWND d) {
             dialogtest::Type(d, IDC_CUTOUT_COPIES, "2");
             testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
             testkit::ClickButton(d, IDCANCEL);
         }});
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "1", "1", "off", "1"}));
    EXPECT_EQ(m_dialog.m_nVertGap, 0) << "a typed 0 stays";
    EXPECT_EQ(m_dialog.m_CutOutPara.nCopyMode, 2);
}

TEST_F(CutOutDialog, TogglesChangeTheJobAndRotationFollowsWhatTheMaterialTakes)
{
    std::vector<int> seen;
    Run({[&](HWND d) {
        testkit::ClickButton(d, IDC_CUTOUT_MIRROR);
        testkit::ClickButton(d, IDC_CUTOUT_LETTERFRAME);
        testkit::ClickButton(d, IDC_CUTOUT_PAGEFRAME);
        seen = {m_dialog.m_CutOutPara.nMirror, m_dialog.m_CutOutPara.nCharFrame,
                m_dialog.m_CutOutPara.nAddPageFrame};
        // The page's frame now goes with the job, which fits the material only turned.
        dialogtest::Type(d, IDC_CUTOUT_MATWIDTH, "300");
        dialogtest::Type(d, IDC_CUTOUT_MATLENGTH, "250");
        testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
        seen.push_back(m_dialog.m_nRotate);
        testkit::ClickButton(d, IDC_CUTOUT_ROTATE);
        seen.push_back(m_dialog.m_nRotate);
        testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
        seen.push_back(m_dialog.m_nRotate);
        seen.push_back(m_dialog.m_CutOutPara.nAxisSwap);
        testkit::ClickButton(d, IDC_CUTOUT_PAGEFRAME);
        testkit::ClickButton(d, IDC_CUTOUT_ROTATE);
        seen.push_back(m_dialog.m_nRotate);
        testkit::ClickButton(d, IDCANCEL);
    }});
    // Turning it back is undone by the preparation that follows; a small job turns either way.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1}));
}

TEST_F(CutOutDialog, AClickOnThePagePreviewChoosesTheRegionUnderIt)
{
    CDRect page;
    m_host.Doc().GetPageRect(&page);
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    CGraphSet& graphs = *m_host.Pool().GetGraphSet();
    CDPoint top(105, page.top), bottom(105, page.bottom);
    m_host.Pool().AddAnEle(m_host.Pool().GetGraphSetIndex(), graphs.AddCutLine(0, top, bottom, &attr), 0);
    std::vector<std::string> seen;
    Run({[&](HWND d) {
        seen = ComboItems(d, IDC_CUTOUT_REGION);
        RECT preview;
        GetWindowRect(GetDlgItem(d, IDC_CUTOUT_PAGEPREVIEW), &preview);
        POINT at = {preview.right - 6, (preview.top + preview.bottom) / 2};
        ScreenToClient(d, &at);
        SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        seen.push_back(Text(d, IDC_CUTOUT_REGION));
        seen.push_back(Text(d, IDC_CUTOUT_REALWIDTH));
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "2", std::to_string(static_cast<int>(page.right - 105 + 0.5))}));
    EXPECT_DOUBLE_EQ(m_dialog.m_CutOutPara.rcRegion.left, 105.0);
}

TEST_F(CutOutDialog, DraggingTheJobInTheCutPreviewMovesItsStart)
{
    std::vector<std::string> seen;
    Run({[&](HWND d) {
        dialogtest::Type(d, IDC_CUTOUT_MATWIDTH, "200");
        dialogtest::Type(d, IDC_CUTOUT_MATLENGTH, "400");
        testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
        RECT preview;
        GetWindowRect(GetDlgItem(d, IDC_CUTOUT_CUTPREVIEW), &preview);
        POINT from = {preview.left + 4, preview.bottom - 4};
        ScreenToClient(d, &from);
        const POINT to = {from.x + 40, from.y - 20};
        SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        seen = {Text(d, IDC_CUTOUT_STARTX), Text(d, IDC_CUTOUT_STARTY)};
        testkit::ClickButton(d, IDC_CUTOUT_PREVIEW);
        testkit::ClickButton(d, IDCANCEL);
    }});
    ASSERT_EQ(seen.size(), 2u);
    // 200 mm of material across the preview's height: 20 pixels up and 40 along are some
    // millimetres in proportion.
    const int nAcross = std::stoi(seen[0]);
    const int nAlong = std::stoi(seen[1]);
    EXPECT_GT(nAcross, 0);
    EXPECT_NEAR(nAlong, 2 * nAcross, 2);
    EXPECT_DOUBLE_EQ(m_dialog.m_CutOutPara.dOriginOffsetX, nAcross);
    EXPECT_DOUBLE_EQ(m_dialog.m_CutOutPara.dOriginOffsetY, nAlong);
}

TEST_F(CutOutDialog, ThePagePreviewHatchesTheRegionUnderThePagesElements)
{
    testkit::Pixels pixels;
    Run({[&](HWND d) { pixels = PaintedPreview(d, IDC_CUTOUT_PAGEPREVIEW); }});
    testkit::WritePng(testkit::TestOutputPath("cutout_page_preview.png"), pixels);
    EXPECT_GT(pixels.Count(0xC0C0C0), 100) << "the hatch of the region";
    const int nInk = static_cast<int>(pixels.rgb.size()) - pixels.Count(0xFFFFFF) - pixels.Count(0xC0C0C0);
    EXPECT_GT(nInk, 20) << "the rectangle's outline over the hatch";
}

} // namespace cutoutdialogtest

namespace cutoutdialogtest {

// The sheet's own OK makes the port chosen there the active one; "增加" lists the new cutter.
// The cut preview shows the material turned by a quarter, its length to the right and its width
// upward: the 50 by 30 mm rectangle, 50 across the material, stands as a box 30 long and 50 high
// at the material's start corner, the bottom left.
TEST_F(CutOutDialog, TheCutPreviewShowsTheJobAtTheStartOfTheMaterial)
{
    testkit::Pixels pixels;
    Run({[&](HWND d) { pixels = PaintedPreview(d, IDC_CUTOUT_CUTPREVIEW); }});
    testkit::WritePng(testkit::TestOutputPath("cutout_cut_preview.png"), pixels);
    // The job's ink: what is neither the white ground nor the material's blue outline.
    int nLeft = pixels.width, nRight = -1, nTop = pixels.height, nBottom = -1;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD colour = pixels.At(x, y);
            if (colour == 0xFFFFFF || colour == 0x0000FF)
                continue;
            nLeft = std::min(nLeft, x);
            nRight = std::max(nRight, x);
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y);
        }
    }
    ASSERT_GE(nRight, 0) << "the job is drawn";
    // The material, 297 mm wide, fills the preview's height.
    const double dPixelsPerMm = pixels.height / 297.0;
    EXPECT_NEAR(nRight - nLeft + 1, 30 * dPixelsPerMm, 3);
    EXPECT_NEAR(nBottom - nTop + 1, 50 * dPixelsPerMm, 3);
    EXPECT_LE(nLeft, 2);
    EXPECT_GE(nBottom, pixels.height - 4);
}

TEST_F(CutOutDialog, TheDeviceSetUpStoresThePortAndListsAnAddedCutter)
{
    testkit::MessageBoxRecorder boxes(IDYES);
    std::vector<std::string> seen;
    Run({[&](HWND d) { dialogtest::PostClick(d, IDC_CUTOUT_SETDEVICE); },
         [&](HWND sheet) {
             ChooseEntry(Page(sheet, 0), IDC_COM_PORT, 2);
             testkit::ClickButton(sheet, IDOK);
         },
         [&](HWND d) {
             seen.push_back(Text(d, IDC_CUTOUT_PORT));
             dialogtest::PostClick(d, IDC_CUTOUT_SETDEVICE);
         },
         [&](HWND sheet) { testkit::ClickButton(sheet, IDC_DEVICESHEET_ADD); },
         [&](HWND names) {
             dialogtest::Type(names, IDC_MAKERNAME_NAME, "Second cutter");
             testkit::ClickButton(names, IDOK);
         },
         [&](HWND d) {
             seen.push_back(Text(d, IDC_CUTOUT_DEVICE));
             seen.push_back(std::to_string(ComboItems(d, IDC_CUTOUT_DEVICE).size()));
             testkit::ClickButton(d, IDCANCEL);
         }});
    EXPECT_EQ(seen, (std::vector<std::string>{"LPT1", "Second cutter", "2"}));
    EXPECT_EQ(GetActiveComID(), 2);
    tagCOMMPARA port = {};
    GetCommPara(2, port);
    EXPECT_EQ(port.nPort, 2);
    EXPECT_EQ(m_dialog.m_CommPara.nPort, 2);
    EXPECT_EQ(m_dialog.m_CutterPara.nID, 2);
}


// Without a cutter file the device list has nothing to offer: it says which file is missing
// and what to do, closes, and the cut dialog does not open.
TEST(CutOutWithoutCutters, TheDialogEndsWhenNoCutterCanBeInstalled)
{
    cutouttest::CutOutSettings settings;
    CString path;
    GetCutterConfigFile(path);
    DeleteFileA(path);
    viewhost::ViewHost host;
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.m_pView = &host.View();
    testkit::MessageBoxRecorder boxes;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dialog.DoModal(); }, {[&](HWND list) { testkit::ClickButton(list, IDCANCEL); }});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.stepsRun, 1u) << "only the device list was shown";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    CString told;
    told.Format("找不到配置文件 %s,列表中没有可以安装的项目。请重新安装本程序,或按“从软盘安装”装入这个配置文件。",
                static_cast<LPCSTR>(path));
    EXPECT_EQ(boxes.Boxes()[0].text, std::string(told));
}

// The device list and the device set-up open in front of the cut dialog and hand it back
// whichever way they close.
TEST_F(CutOutDialog, ItsDeviceDialogsStayInFrontAndHandItBack)
{
    testkit::MessageBoxRecorder boxes(IDNO);
    // The list's OK installs the chosen entry and wants one chosen: it closes by Cancel here.
    const std::pair<int, int> pairs[] = {
        {IDC_CUTOUT_DEVICELIST, IDCANCEL}, {IDC_CUTOUT_SETDEVICE, IDOK}, {IDC_CUTOUT_SETDEVICE, IDCANCEL}};
    for (const auto& [nOpener, nClose] : pairs) {
        SCOPED_TRACE(testing::Message() << "opener " << nOpener << " closed with " << nClose);
        const testkit::NestedDialogRun run = testkit::RunNestedDialog(
            [&] { return m_dialog.DoModal(); }, [nOpener = nOpener](HWND d) { testkit::PostButtonClick(d, nOpener); },
            nClose, AfxGetMainWnd()->m_hWnd);
        EXPECT_EQ(run.Faults(), std::vector<std::string>{});
    }
}

} // namespace cutoutdialogtest
