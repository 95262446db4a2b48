// Scanning through the platform's TWAIN source manager from the tests' own source: the images
// reach the picture-placing tool one after another and are placed in turn, the source's own
// window starts and ends a scan, and the manager is closed when the scan is over.
#include "PictureFixtures.h"
#include "ScanSource.h"
#include "TwainAcquire.h"
#include "TwainContainers.h"

#include <itempool/ImageSet.h>
#include <panelkit/PlaceOperators.h>

#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using scansource::TestScanner;
using shellhost::ShellHost;

namespace scantest {

std::string Picture(const char* pszName, int nWidth, int nHeight)
{
    const std::string path = testkit::TestOutputPath(pszName);
    picturefixtures::WritePalettePicture(path, nWidth, nHeight, 300, {RGB(0, 0, 0), RGB(255, 255, 255)},
                                         [&](int x, int y) { return x > nWidth / 4 && y > nHeight / 4 ? 0 : 1; });
    return path;
}

CImageDefPosOperator* PlacingTool(ShellHost& host)
{
    return dynamic_cast<CImageDefPosOperator*>(host.Frame().GetOperator());
}

} // namespace scantest

TEST(Scan, EveryImageOfAScanIsPlacedInTurn)
{
    const std::vector<std::string> pictures = {scantest::Picture("scan_a.bmp", 120, 60),
                                               scantest::Picture("scan_b.bmp", 60, 120),
                                               scantest::Picture("scan_c.bmp", 90, 90)};
    TestScanner scanner(pictures, false);
    ASSERT_TRUE(scanner.Installed());
    ShellHost host;
    host.ShowAt(2, CDPoint(-5, -5));
    host.Frame().SendMessage(WM_COMMAND, ID_SCAN_ACQUIRE);
    ASSERT_TRUE(scansource::PumpUntil(host, [] { return !IsTwainManagerOpen(); }));
    CImageDefPosOperator* pTool = scantest::PlacingTool(host);
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetWaitingImages(), 3);
    for (int i = 0; i < 3; ++i) {
        const CDPoint at(10.0 + 30.0 * i, 10.0);
        host.SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, at);
    }
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 3);
    // 120 by 60 pixels at 300 dots per inch, in whole millimetres as the placing tool takes them.
    const CDRect first = host.Pool().GetEleRectOut(ids[0]);
    EXPECT_NEAR(first.left, 10.0, 1e-6);
    EXPECT_DOUBLE_EQ(first.Width(), 10.0);
    EXPECT_DOUBLE_EQ(first.Height(), 5.0);
    EXPECT_DOUBLE_EQ(host.Pool().GetEleRectOut(ids[1]).Height(), 10.0);
    EXPECT_EQ(pTool->GetWaitingImages(), 0);
}

// A transfer the user cancels gives no picture; the scan goes on with the next image.
TEST(Scan, TheSourcesWindowStartsAndEndsAScanAndTheCommandsWaitMeanwhile)
{
    const std::vector<std::string> pictures = {scantest::Picture("scan_d.bmp", 40, 40), "*",
                                               scantest::Picture("scan_e.bmp", 50, 50)};
    TestScanner scanner(pictures, true);
    ASSERT_TRUE(scanner.Installed());
    ShellHost host;
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        host.Frame().SendMessage(WM_COMMAND, ID_SCAN_ACQUIRE);
        ASSERT_TRUE(scansource::PumpUntil(host, [] { return scansource::FindSourceWindow() != nullptr; }));
        EXPECT_FALSE(host.CommandEnabled(ID_SCAN_ACQUIRE));
        EXPECT_FALSE(host.CommandEnabled(ID_SCAN_SELECT));
        // The first run scans, the second is cancelled in the source's window.
        testkit::ClickButton(scansource::FindSourceWindow(), nRun == 0 ? 1 : 2);
        ASSERT_TRUE(scansource::PumpUntil(host, [] { return !IsTwainManagerOpen(); }));
        EXPECT_EQ(scansource::FindSourceWindow(), nullptr);
        EXPECT_TRUE(host.CommandEnabled(ID_SCAN_ACQUIRE));
        ASSERT_NE(scantest::PlacingTool(host), nullptr);
        EXPECT_EQ(scantest::PlacingTool(host)->GetWaitingImages(), 2);
    }
}

TEST(Scan, ClosingTheMainWindowClosesTheSourceAndTheManager)
{
    TestScanner scanner({scantest::Picture("scan_f.bmp", 40, 40)}, true);
    ASSERT_TRUE(scanner.Installed());
    {
        ShellHost host;
        host.Frame().SendMessage(WM_COMMAND, ID_SCAN_ACQUIRE);
        ASSERT_TRUE(scansource::PumpUntil(host, [] { return scansource::FindSourceWindow() != nullptr; }));
        EXPECT_TRUE(IsTwainSourceEnabled());
    }
    EXPECT_FALSE(IsTwainSourceOpen());
    EXPECT_FALSE(IsTwainSourceEnabled());
    EXPECT_FALSE(IsTwainManagerOpen());
    EXPECT_EQ(scansource::FindSourceWindow(), nullptr);
}

// The manager's own choice of sources lists the test source; the manager closes afterwards.
TEST(Scan, TheSourceIsChosenInTheManagersList)
{
    TestScanner scanner({}, false);
    ASSERT_TRUE(scanner.Installed());
    ShellHost host;
    std::vector<std::string> listed;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] {
            host.Frame().SendMessage(WM_COMMAND, ID_SCAN_SELECT);
            return IDOK;
        },
        {[&](HWND dialog) {
            HWND hList = FindWindowExA(dialog, nullptr, "ListBox", nullptr);
            const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < nCount; ++i) {
                char text[64] = {};
                SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                listed.push_back(text);
            }
            testkit::ClickButton(dialog, IDOK);
        }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_THAT(listed, ::testing::Contains("Test Scan Source"));
    EXPECT_FALSE(IsTwainManagerOpen());
}

// The road from a scanner to outlines: the scanned picture placed on the page and traced by the
// wizard gives outlines that cover its ink.
TEST(Scan, AScannedPictureIsTracedIntoOutlinesThatCoverItsInk)
{
    TestScanner scanner({picturefixtures::WriteSample("scan_sample.bmp", false)}, false);
    ASSERT_TRUE(scanner.Installed());
    ShellHost host;
    host.ShowAt(2, CDPoint(-5, -5));
    host.Frame().SendMessage(WM_COMMAND, ID_SCAN_ACQUIRE);
    ASSERT_TRUE(scansource::PumpUntil(host, [] { return !IsTwainManagerOpen(); }));
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(10, 10), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(10, 10));
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
    const int nPicture = ids[0];
    const CDRect rect = host.Pool().GetEleRectOut(nPicture);
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.Select({nPicture});
    picturefixtures::RunCommand(host, ID_IMAGE_CONVERT,
                                {picturefixtures::Press(PSBTN_NEXT), picturefixtures::Press(PSBTN_FINISH)});
    CWordArray after;
    ASSERT_EQ(host.Pool().GetAllEleID(after, 0), 2);
    const int nTraced = after[0] == nPicture ? after[1] : after[0];
    picturefixtures::ExpectCovers(host.Pool(), nTraced, rect, picturefixtures::SampleMask(1, false));
}

// The pixel type goes to the source as one value and comes back as the current item of the
// source's enumeration.
TEST(Scan, ThePixelTypeIsSetAndReadThroughTheManager)
{
    TestScanner scanner({}, true);
    ASSERT_TRUE(scanner.Installed());
    ShellHost host;
    EXPECT_EQ(GetTwainPixelType(), -1) << "no source is open";
    ASSERT_EQ(OpenTwainManager(), 1);
    ASSERT_EQ(OpenTwainSource(), 1);
    EXPECT_EQ(GetTwainPixelType(), TWPT_BW);
    for (int nType : {TWPT_GRAY, TWPT_RGB, TWPT_BW}) {
        EXPECT_EQ(SetTwainPixelType(TWTY_UINT16, nType), TWRC_SUCCESS);
        EXPECT_EQ(GetTwainPixelType(), nType);
    }
    EXPECT_EQ(SetTwainPixelType(TWTY_UINT32, TWPT_GRAY), TWRC_FAILURE) << "the source takes 16-bit items only";
    EXPECT_EQ(GetTwainPixelType(), TWPT_BW);
    EXPECT_EQ(CloseTwainAll(), 0);
}

// Each item type's items at their place behind the container's fixed part, read back; reads
// past the items or the block are refused.
TEST(ScanContainers, ItemsAreLaidOutByTheirTypesSize)
{
    const struct {
        TW_UINT16 nType;
        int nSize;
        TW_UINT32 nItem;
    } cases[] = {{TWTY_INT8, 1, 0xFE},     {TWTY_UINT8, 1, 0x7F},   {TWTY_INT16, 2, 0xFFFE},
                 {TWTY_UINT16, 2, 0x1234}, {TWTY_BOOL, 2, 1},       {TWTY_INT32, 4, 0xFFFFFFF0},
                 {TWTY_UINT32, 4, 0x12345678}, {TWTY_FIX32, 4, 0x8000012C}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        EXPECT_EQ(TwainItemSize(c.nType), c.nSize);
        const TW_UINT32 items[] = {1, c.nItem, 2};
        HGLOBAL hEnum = BuildTwainEnumeration(c.nType, items, 3, 1, 2);
        ASSERT_NE(hEnum, nullptr);
        EXPECT_EQ(GlobalSize(hEnum), 14u + 3u * c.nSize);
        TW_UINT32 nRead = 0;
        TW_UINT32 nCurrent = 0;
        EXPECT_TRUE(ReadTwainEnumerationCurrent(hEnum, nCurrent));
        EXPECT_EQ(nCurrent, 1u);
        EXPECT_TRUE(ReadTwainEnumerationItem(hEnum, 1, nRead));
        EXPECT_EQ(nRead, c.nItem);
        const auto* pBytes = static_cast<const BYTE*>(GlobalLock(hEnum));
        EXPECT_EQ(pBytes[14 + c.nSize], static_cast<BYTE>(c.nItem));
        GlobalUnlock(hEnum);
        EXPECT_FALSE(ReadTwainEnumerationItem(hEnum, 3, nRead));
        GlobalFree(hEnum);

        HGLOBAL hOne = BuildTwainOneValue(c.nType, c.nItem);
        ASSERT_NE(hOne, nullptr);
        EXPECT_TRUE(ReadTwainOneValue(hOne, nRead));
        EXPECT_EQ(nRead, c.nItem);
        GlobalFree(hOne);

        HGLOBAL hArray = BuildTwainArray(c.nType, items, 3);
        ASSERT_NE(hArray, nullptr);
        EXPECT_EQ(GlobalSize(hArray), 6u + 3u * c.nSize);
        GlobalFree(hArray);
    }
    // An enumeration that claims more items than its block holds.
    const TW_UINT32 two[] = {5, 6};
    HGLOBAL hShort = BuildTwainEnumeration(TWTY_UINT16, two, 2, 0, 0);
    auto* pHead = static_cast<TW_ENUMERATION_HEAD*>(GlobalLock(hShort));
    pHead->NumItems = 9;
    GlobalUnlock(hShort);
    TW_UINT32 nRead = 0;
    EXPECT_TRUE(ReadTwainEnumerationItem(hShort, 1, nRead));
    EXPECT_EQ(nRead, 6u);
    EXPECT_FALSE(ReadTwainEnumerationItem(hShort, 2, nRead));
    GlobalFree(hShort);
}
