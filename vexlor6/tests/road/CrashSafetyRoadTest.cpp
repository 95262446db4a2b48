// Crash safety as a user meets it: work saved, more work drawn and not saved, the timed backup
// written, the program killed. The saved file is the one saved, byte for byte, and on the next
// start the backup opens with all the work in it.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"
#include "Vexlor6View.h"

#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace programrun;

namespace crashroad {

const POINT SAVED_FROM = {150, 120};
const POINT SAVED_TO = {300, 220};
const POINT UNSAVED_FROM = {180, 260};
const POINT UNSAVED_TO = {360, 330};

std::string Setting(const testkit::Installation& installation, const char* pszKey)
{
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("AUTOSAVE", pszKey, "", value, sizeof value, installation.Path(SETTINGS_FILE).c_str());
    return value;
}

// Waits for the setting to take the value; false when it does not in time.
bool WaitForSetting(const testkit::Installation& installation, const char* pszKey, const std::string& value)
{
    const DWORD nStart = GetTickCount();
    while (Setting(installation, pszKey) != value) {
        if (GetTickCount() - nStart > START_LIMIT_MS)
            return false;
        Sleep(50);
    }
    return true;
}

} // namespace crashroad

TEST_F(RoadTest, AKillLeavesTheSavedFileWholeAndTheTimedBackupHoldsTheWork)
{
    using namespace crashroad;
    road::Album album(6, "Crash safety");
    const std::string saved = roadsteps::FreshFile("road-shop.vx6");
    const std::string backup = testkit::TestOutputPath("road-shop.as1");
    DeleteFileA(backup.c_str());
    WriteEmptyDocument(saved);
    testkit::Bytes savedBytes;
    {
        road::RoadProgram program(m_installation, "\"" + saved + "\"", 1);
        HWND hMain = program.WaitForMainWindow();
        ASSERT_NE(hMain, nullptr);
        HWND hView = ActiveView(hMain);
        ASSERT_NE(hView, nullptr);
        SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
        Drag(hView, SAVED_FROM, SAVED_TO);
        SendMessageA(hMain, WM_COMMAND, ID_FILE_SAVE, 0);
        savedBytes = testkit::ReadFileBytes(saved);
        ASSERT_EQ(RectsInFile(saved).size(), 1u);
        Drag(hView, UNSAVED_FROM, UNSAVED_TO);
        // A minute of the backup timer, as the system's timer tells the view.
        PostMessageA(hView, WM_TIMER, VIEW_TIMER_BACKUP, 0);
        ASSERT_TRUE(WaitForSetting(m_installation, "BAKSTATUS", "1"));
        EXPECT_EQ(Setting(m_installation, "BAKNAME"), backup);
        album.Shot("A rectangle saved, a second one drawn since, and the timed backup written");
        program.Kill();
    }
    EXPECT_EQ(testkit::ReadFileBytes(saved), savedBytes) << "the last saved file is intact";
    EXPECT_EQ(Setting(m_installation, "BAKSTATUS"), "1") << "the settings show the program did not end cleanly";

    road::RoadProgram again(m_installation, "");
    HWND hMain = again.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    ASSERT_TRUE(again.AcceptWelcome());
    ASSERT_TRUE(roadsteps::ChooseFile(again, hMain, ID_FILE_OPEN, backup));
    const std::vector<std::string> titles = DocumentWindowTitles(hMain);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "road-shop.as1"), titles.end());
    album.Shot("Started again: the backup opened holds both rectangles");
    again.Close();
    EXPECT_EQ(again.WaitForExit(START_LIMIT_MS), 0u);

    const std::vector<CDRect> kept = RectsInFile(backup);
    const std::vector<CDRect> savedRects = RectsInFile(saved);
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(savedRects.size(), 1u);
    EXPECT_TRUE(roadsteps::SameRect(kept[0], savedRects[0], 1e-6));
    EXPECT_GT(kept[1].left, kept[0].left);
    EXPECT_GT(kept[1].bottom, kept[0].bottom);
}
