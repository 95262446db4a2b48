// Scanning and tracing as a user meets them: a picture acquired through the platform's TWAIN
// source manager from the tests' own image source (Wine here has no SANE source), placed on the
// page with a click, traced into outlines with the tracing wizard and saved.
#include "PictureFixtures.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"
#include "ScanSource.h"

#include "Vexlor6Res.h"

#include <itempool/ImageSet.h>

#include <gtest/gtest.h>

using namespace programrun;

namespace scanroad {

const POINT PLACE_AT = {300, 120};
// The wizard's buttons of the property sheet.
const int WIZARD_NEXT = 0x3024;
const int WIZARD_FINISH = 0x3025;

bool IsSourceWindow(HWND hWnd)
{
    char title[64] = {};
    GetWindowTextA(hWnd, title, sizeof title);
    return IsShown(hWnd) && std::string(title) == "Test Scan Source";
}

bool PressInSheet(HWND hSheet, int nButton)
{
    HWND hButton = GetDlgItem(hSheet, nButton);
    return hButton != nullptr && road::Click(hButton, POINT{10, 5});
}

} // namespace scanroad

TEST_F(RoadTest, AScannedPictureIsTracedIntoOutlinesAndSaved)
{
    using namespace scanroad;
    road::Album album(5, "Scan and trace");
    const std::string picture = picturefixtures::WriteSample("road-scan.bmp", false);
    scansource::TestScanner scanner({picture}, true);
    ASSERT_TRUE(scanner.Installed());
    const std::string document = roadsteps::FreshFile("road-traced.vx6");

    road::RoadProgram program(m_installation, "");
    HWND hMain = nullptr;
    HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
    ASSERT_NE(hView, nullptr);

    PostMessageA(hMain, WM_COMMAND, ID_SCAN_ACQUIRE, 0);
    HWND hSource = program.WaitFor(IsSourceWindow);
    ASSERT_NE(hSource, nullptr);
    album.Shot("The image source's own window, asked for a scan");
    HWND hScan = FindWindowExA(hSource, nullptr, "BUTTON", "Scan");
    ASSERT_NE(hScan, nullptr);
    ASSERT_TRUE(road::Click(hScan, POINT{10, 5}));
    ASSERT_TRUE(WaitForWindowGone(hSource));
    program.Settle();
    // The scanned picture waits on the picture-placing tool: a click puts it on the page.
    ClickAt(hView, PLACE_AT);
    album.Shot("The scanned picture placed on the page");
    // Selected with a click in select mode, the picture is what the wizard traces.
    SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
    ClickAt(hView, POINT{PLACE_AT.x + 10, PLACE_AT.y + 8});

    PostMessageA(hMain, WM_COMMAND, ID_IMAGE_CONVERT, 0);
    HWND hWizard = roadsteps::WaitForDialog(program);
    ASSERT_NE(hWizard, nullptr);
    album.Shot("The tracing wizard: the picture's colours");
    ASSERT_TRUE(PressInSheet(hWizard, WIZARD_NEXT));
    album.Shot("The tracing wizard: the precision of the outlines");
    ASSERT_TRUE(PressInSheet(hWizard, WIZARD_FINISH));
    ASSERT_TRUE(WaitForWindowGone(hWizard));
    ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));
    album.Shot("Traced and saved: the outlines over the picture");
    program.Close();
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);

    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    CWordArray ids;
    ASSERT_EQ(doc.m_ItemPool.GetAllEleID(ids, 0), 2);
    const bool bPictureFirst = doc.m_ItemPool.GetRelImageSet(ids[0]) != nullptr;
    const int nPicture = bPictureFirst ? ids[0] : ids[1];
    const int nTraced = bPictureFirst ? ids[1] : ids[0];
    ASSERT_NE(doc.m_ItemPool.GetRelImageSet(nPicture), nullptr);
    picturefixtures::ExpectCovers(doc.m_ItemPool, nTraced, doc.m_ItemPool.GetEleRectOut(nPicture),
                                  picturefixtures::SampleMask(1, false));
}
