// The machining commands through their engraving style dialogs: OK computes the paths of the
// selection with what the dialog hands over, Cancel nothing; the outline check runs first when
// the dialog asks for it, a hole typed in becomes a circle, the picture engraving dialog opens on
// the picture's size and greys, and the router dialog's values are not used.
#include "CommandDocument.h"
#include "PictureFixtures.h"
#include "TextViewer.h"

#include <itempool/ImageSet.h>
#include <panelkit/CutLetterDialogs.h>
#include <panelkit/KnifeFile.h>

#include "../../panelkit/res/EngraveStylesRes.h"
#include "../../panelkit/tests/output/EngraveStyleFixtures.h"

#include <classlib/File.h>
#include <rastview/DibRead.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace stylecommandtest {

// The per-style files the dialogs write on OK, gone before and after the test.
class StyleFiles {
public:
    StyleFiles()
    {
        for (auto pathOf : {Get2DGraveFile, Get3DGraveFile, GetLaserGraveFile, GetImageLaserFile, GetImageGraveFile,
                            GetDrillPtGraveFile, GetDrillContourGraveFile, GetDrillMatrixGraveFile,
                            GetRounterGraveFile, GetSpltGraveFile})
            m_Files.push_back(std::make_unique<engravestylefixtures::StyleFile>(pathOf));
    }

private:
    std::vector<std::unique_ptr<engravestylefixtures::StyleFile>> m_Files;
};

// The dialogs' mode lists and a tool library whose first tool is a 30 degree cone.
class StyleCommands : public ::testing::Test {
protected:
    StyleCommands()
        : m_DialogIni("dialog.ini", engravestylefixtures::DialogIniText()),
          m_Tools({engravestylefixtures::V30(), engravestylefixtures::Straight()})
    {
    }

    ProgramSettingsFile m_DialogIni;
    graveoutfixtures::KnifeFile m_Tools;
    StyleFiles m_StyleFiles;
};

// The sample picture as an element at the rectangle, selected alone.
int AddSelectedPicture(CommandDocument& doc, const CDRect& rect)
{
    CFile file;
    if (!file.Open(picturefixtures::WriteSample("engrave_picture.bmp", false).c_str(), CFile::modeRead))
        return -1;
    const int nIndex = doc.Pool().GetImageSet()->AddAnImage(setBMPDIBData(&file), rect, 0);
    const int nPicture = doc.Pool().AddAnEle(doc.Pool().GetImageSetIndex(), nIndex, 0);
    doc.Select({nPicture});
    return nPicture;
}

// The fill dialog's rough tool ticked for use, whatever the box showed.
void TickRoughTool(HWND dialog)
{
    CheckDlgButton(dialog, IDC_FILL_ROUGH_ON, BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FILL_ROUGH_ON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_FILL_ROUGH_ON)));
}

} // namespace stylecommandtest

using namespace stylecommandtest;

// Of two rectangles the first is selected: OK gives it paths and leaves the document modified,
// Cancel changes nothing; 3D shows the time its paths took.
TEST_F(StyleCommands, OKComputesTheSelectionsPathsAndCancelNothing)
{
    const struct {
        const char* name;
        UINT nCommand;
        std::vector<testkit::DialogStep> steps;
        bool bPaths;
    } cases[] = {{"2d", ID_PATH_2D, {Click(IDOK)}, true},
                 {"2d_cancelled", ID_PATH_2D, {Click(IDCANCEL)}, false},
                 {"3d", ID_PATH_3D, {Type(IDC_ENGRAVE_DEPTH, "1"), Click(IDOK)}, true},
                 {"laser", ID_PATH_LASER, {Click(IDC_LASER_WHOLE_PAGE), Click(IDOK)}, true},
                 {"cut_letters", ID_PATH_CUTLETTER, {Click(IDOK)}, true},
                 {"drilling_contours", ID_DRILL_CONTOUR, {Click(IDOK)}, true},
                 {"drilling_an_area", ID_DRILL_AREA, {Click(IDOK)}, true},
                 {"milling", ID_PATH_MILL, {TickRoughTool, Click(IDOK)}, true},
                 {"milling_cancelled", ID_PATH_MILL, {Click(IDCANCEL)}, false},
                 {"router", ID_PATH_ENGRAVE, {Click(IDOK)}, false}};
    CommandDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Renew();
        const int a = doc.AddRect(10, 10, 40, 30);
        const int b = doc.AddRect(50, 10, 80, 30);
        doc.Select({a});
        testkit::MessageBoxRecorder boxes(IDNO);
        const testkit::DialogRun run = doc.RunWithDialog(c.nCommand, c.steps);
        EXPECT_EQ(run.stepsRun, c.steps.size());
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(doc.HasPaths(a), c.bPaths);
        EXPECT_FALSE(doc.HasPaths(b));
        EXPECT_EQ(doc.host.Doc()->IsModified() != 0, c.bPaths);
        if (c.nCommand != ID_PATH_3D)
            continue;
        // The milliseconds the 3D paths took, said to be that.
        auto* pStatus = static_cast<CStatusBar*>(doc.host.Frame().GetMessageBar());
        ASSERT_NE(pStatus, nullptr);
        const std::string shown(static_cast<LPCSTR>(pStatus->GetPaneText(0)));
        const std::string before = "三维雕刻路径计算完毕,用时 ", after = " 毫秒";
        ASSERT_GT(shown.size(), before.size() + after.size()) << shown;
        EXPECT_EQ(shown.substr(0, before.size()), before);
        EXPECT_EQ(shown.substr(shown.size() - after.size()), after);
        const std::string elapsed = shown.substr(before.size(), shown.size() - before.size() - after.size());
        EXPECT_EQ(elapsed.find_first_not_of("0123456789"), std::string::npos) << elapsed;
    }
}

// "自动检查错误" checks the selection's outlines before its paths are computed; the report
// opens beside the document.
TEST_F(StyleCommands, TheOutlineCheckRunsFirstWhenTheDialogAsksForIt)
{
    CommandDocument doc;
    const std::string report = shellhost::OutputFile("checked firsterr.txt");
    DeleteFileA(report.c_str());
    doc.host.Doc()->SetPathName(shellhost::OutputFile("checked first.vx6").c_str(), FALSE);
    const int a = doc.AddRect(10, 10, 40, 30);
    doc.Select({a});
    const testkit::DialogRun run =
        doc.RunWithDialog(ID_PATH_CUTLETTER, {Click(IDC_ENGRAVE_CHECK_ERRORS), Click(IDOK)});
    EXPECT_EQ(run.stepsRun, 2u);
    EXPECT_TRUE(textviewer::CloseViewerOf("checked firsterr.txt"));
    EXPECT_GT(testkit::ReadFileBytes(report).size(), 0u);
    EXPECT_TRUE(doc.HasPaths(a));
}

// A position typed in the drill-point dialog becomes a selected circle with its paths.
TEST_F(StyleCommands, AHoleTypedInTheDrillPointDialogBecomesACircle)
{
    CommandDocument doc;
    doc.AddRect(10, 10, 40, 30);
    const testkit::DialogRun run = doc.RunWithDialog(
        ID_DRILL_POINT, {Type(IDC_DRILL_DEPTH, "1"), Click(IDC_DRILLPOINT_MANUAL), Type(IDC_DRILLPOINT_X, "60"),
                         Type(IDC_DRILLPOINT_Y, "50"), Click(IDOK)});
    EXPECT_EQ(run.stepsRun, 5u);
    ASSERT_EQ(doc.Count(), 2);
    ASSERT_EQ(doc.Pool().GetSelEleNumbers(), 1);
    const int nHole = doc.Pool().GetSelEleID(0);
    const CDRect hole = doc.Rect(nHole);
    EXPECT_NEAR((hole.left + hole.right) / 2, 60.0, 1e-6);
    EXPECT_NEAR((hole.top + hole.bottom) / 2, 50.0, 1e-6);
    EXPECT_GT(hole.Width(), 0.1) << "as wide as the tool drills at the depth";
    EXPECT_NEAR(hole.Width(), hole.Height(), 1e-6);
    EXPECT_TRUE(doc.HasPaths(nHole));
}

// The dialog shows the picture element's size in millimetres and the greys of the picture:
// black and white give 0 and 255.
TEST_F(StyleCommands, PictureEngravingOpensOnThePicturesSizeAndGreys)
{
    CommandDocument doc;
    const int nPicture = AddSelectedPicture(doc, CDRect(10.0, 10.0, 42.345, 34.0));
    ASSERT_GE(nPicture, 0);
    std::vector<std::string> shown;
    const testkit::DialogRun run = doc.RunWithDialog(ID_OUT_IMAGEENGRAVE, {[&](HWND d) {
        for (int nID : {IDC_IMGENGRAVE_WIDTH, IDC_IMGENGRAVE_HEIGHT, IDC_IMGENGRAVE_BRIGHTEST, IDC_IMGENGRAVE_DARKEST})
            shown.push_back(testkit::ItemText(d, nID).data());
        testkit::SetItemText(d, IDC_IMGENGRAVE_DARK_DEPTH, "1");
        // Lines a millimetre apart keep the engraving short.
        testkit::SetItemText(d, IDC_IMGENGRAVE_INTERVAL, "1");
        testkit::ClickButton(d, IDOK);
    }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"32.35", "24", "255", "0"}));
    EXPECT_TRUE(doc.HasPaths(nPicture));
    EXPECT_TRUE(doc.host.Doc()->IsModified());
}

// One picture selected takes the picture laser dialog and no question about the page.
TEST_F(StyleCommands, APictureIsLaseredWithThePictureDialog)
{
    CommandDocument doc;
    doc.AddRect(50, 10, 60, 20);
    const int nPicture = AddSelectedPicture(doc, CDRect(10.0, 10.0, 18.0, 16.0));
    ASSERT_GE(nPicture, 0);
    testkit::MessageBoxRecorder boxes(IDNO);
    bool bPictureDialog = false;
    const testkit::DialogRun run = doc.RunWithDialog(ID_PATH_LASER, {[&](HWND d) {
        bPictureDialog = GetDlgItem(d, IDC_LASERIMG_RESOLUTION) != nullptr;
        testkit::ClickButton(d, IDOK);
    }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_TRUE(bPictureDialog);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(doc.HasPaths(nPicture));
}
