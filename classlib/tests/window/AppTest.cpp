/*
 * Tests CWinApp from the outside: the message loop with its idle calls, settings kept in the
 * registry or in a file, the recent file list with its menu entries, and the nested wait cursor.
 * The registry tests share one key under the current user, which RegistryKey clears before and
 * after. It is declared ahead of the application objects so that it is destroyed after them.
 */
#include <classlib/WinApp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT WM_WAKE = WM_USER + 5;

// Records the count passed to each idle call. TRUE asks for another idle call with the next count,
// and FALSE ends the round until a message arrives. The first round to reach 3 posts a message
// that wakes the loop, and the second posts the quit message, so Run always comes back.
class CIdleApp : public CWinApp {
public:
    std::vector<LONG> counts;
    int phase = 0;

    BOOL OnIdle(LONG lCount) override
    {
        counts.push_back(lCount);
        // The base class result is ignored; the return values below alone decide how long idling
        // lasts.
        CWinApp::OnIdle(lCount);
        if (lCount == 3) {
            // A message that is not idle traffic starts the count again; the second time, stop.
            if (phase++ == 0)
                PostThreadMessageA(GetCurrentThreadId(), WM_WAKE, 0, 0);
            else
                PostQuitMessage(7);
            return FALSE;
        }
        return TRUE;
    }
};

// Removes the test's registry key before and after use.
class RegistryKey {
public:
    // Clears what an earlier run may have left if it stopped before its destructor ran.
    RegistryKey() { Remove(); }
    ~RegistryKey() { Remove(); }
    static void Remove() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classlib Tests"); }
};

} // namespace

TEST(WinApp, RunCountsIdleCallsAndRestartsAfterAMessage)
{
    CIdleApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    // Run returns the code that was given to PostQuitMessage.
    EXPECT_EQ(app.Run(), 7);
    std::vector<LONG> expected = { 0, 1, 2, 3, 0, 1, 2, 3 };
    EXPECT_EQ(app.counts, expected);
}

TEST(WinApp, ProfileValuesLiveUnderTheCompanyKey)
{
    RegistryKey cleanup;
    CWinApp app("ProfileTest");
    app.SetRegistryKey("Classlib Tests");
    EXPECT_STREQ(app.m_pszProfileName, "ProfileTest");
    // Nothing is stored yet, so the default comes back. The cast makes the result signed, which
    // the -5 below needs.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Print Setup", "Ratio", 12)), 12);
    EXPECT_TRUE(app.WriteProfileInt("Print Setup", "Ratio", -5));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Print Setup", "Ratio", 12)), -5);
    EXPECT_STREQ(app.GetProfileString("FACE", "Name", "none"), "none");
    // Bytes above 0x7f have to come back unchanged.
    EXPECT_TRUE(app.WriteProfileString("FACE", "Name", "\xCB\xCE\xCC\xE5"));
    EXPECT_STREQ(app.GetProfileString("FACE", "Name"), "\xCB\xCE\xCC\xE5");

    HKEY key = nullptr;
    // Opens the key directly to pin down the layout: company key, then profile name, then section.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Classlib Tests\\ProfileTest\\Print Setup", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // A null value deletes the entry, so the next read falls back to its default.
    EXPECT_TRUE(app.WriteProfileString("FACE", "Name", nullptr));
    EXPECT_STREQ(app.GetProfileString("FACE", "Name", "gone"), "gone");
    // A null entry name deletes the whole section, and Ratio reads as 12 again.
    EXPECT_TRUE(app.WriteProfileString("Print Setup", nullptr, nullptr));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Print Setup", "Ratio", 12)), 12);
}

TEST(WinApp, ProfileFileWithoutACompanyKey)
{
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "classlib_profile_test.ini";
    // A file left by an earlier run could hold values that hide a failed write.
    DeleteFileA(path.c_str());
    CWinApp app("ProfileFile");
    // No registry key is set, so the profile name serves as the path of a settings file. The
    // member points into the buffer of path, which is declared before app and therefore outlives
    // it.
    app.m_pszProfileName = path.c_str();
    EXPECT_TRUE(app.WriteProfileInt("OPTION", "IDLETIME", 40));
    EXPECT_EQ(app.GetProfileInt("OPTION", "IDLETIME", 0), 40u);
    EXPECT_STREQ(app.GetProfileString("OPTION", "Missing", "dflt"), "dflt");
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(path.c_str());
}

TEST(WinApp, RecentFilesKeepTheNewestFourWithoutDuplicates)
{
    RegistryKey cleanup;
    {
        CWinApp app("RecentTest");
        app.SetRegistryKey("Classlib Tests");
        app.LoadStdProfileSettings(4);
        ASSERT_NE(app.m_pRecentFileList, nullptr);
        EXPECT_EQ(app.m_pRecentFileList->GetCount(), 0);
        // Traced, newest first: after c the list is c b a. "C:\\A.V6" equals a apart from case, so
        // it replaces that entry and moves to the front: A c b. Then d gives d A c b, and e pushes
        // out b, leaving e d A c.
        for (const char* path : { "C:\\a.v6", "C:\\b.v6", "C:\\c.v6", "C:\\A.V6", "C:\\d.v6", "C:\\e.v6" })
            app.AddToRecentFileList(path);
        CRecentFileList& list = *app.m_pRecentFileList;
        ASSERT_EQ(list.GetCount(), 4);
        EXPECT_STREQ(list[0], "C:\\e.v6");
        EXPECT_STREQ(list[1], "C:\\d.v6");
        EXPECT_STREQ(list[2], "C:\\A.V6");
        EXPECT_STREQ(list[3], "C:\\c.v6");
        // An index past the last entry gives an empty string.
        EXPECT_STREQ(list[4], "");
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // A second application object with the same name and key must read back the list in the same
    // order, which shows that it was stored by the time the first one ended.
    CWinApp again("RecentTest");
    again.SetRegistryKey("Classlib Tests");
    again.LoadStdProfileSettings(4);
    ASSERT_EQ(again.m_pRecentFileList->GetCount(), 4);
    EXPECT_STREQ((*again.m_pRecentFileList)[0], "C:\\e.v6");
    EXPECT_STREQ((*again.m_pRecentFileList)[3], "C:\\c.v6");
}

TEST(WinApp, WaitCursorIsCounted)
{
    CWinApp app("WaitTest");
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(app.m_nWaitCursorCount, 2);
        }
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
    }
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
    // The count does not go below zero when an end comes without a matching begin.
    app.DoWaitCursor(-1);
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
}

TEST(WinApp, RecentFilesAppearInTheMenuInPlaceOfThePlaceholder)
{
    RegistryKey cleanup;
    CWinApp app("RecentMenu");
    app.SetRegistryKey("Classlib Tests");
    app.LoadStdProfileSettings(4);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, ID_FILE_NEW, "New");
    AppendMenuA(popup, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    AppendMenuA(popup, MF_STRING, ID_APP_EXIT, "Exit");

    // With no recent files the placeholder stays in the menu but is greyed. The position, the ID
    // and the menu have to be set before DoUpdate.
    CCmdUI empty;
    empty.m_nID = ID_FILE_MRU_FILE1;
    empty.m_nIndex = 1;
    empty.m_hMenu = popup;
    empty.DoUpdate(&app, TRUE);
    EXPECT_NE(GetMenuState(popup, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);

    app.AddToRecentFileList("C:\\one.v6");
    app.AddToRecentFileList("C:\\two.v6");
    CCmdUI state;
    state.m_nID = ID_FILE_MRU_FILE1;
    state.m_nIndex = 1;
    state.m_hMenu = popup;
    state.DoUpdate(&app, TRUE);
    // The placeholder gave way to two entries, so New, two files and Exit make four, and Exit
    // moves from position 2 to 3.
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    char text[64] = {};
    GetMenuStringA(popup, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 C:\\two.v6");
    GetMenuStringA(popup, 2, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&2 C:\\one.v6");
    // The entries get consecutive IDs, starting from the placeholder's own.
    EXPECT_EQ(GetMenuItemID(popup, 2), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(GetMenuItemID(popup, 3), static_cast<UINT>(ID_APP_EXIT));
    // The menu was never attached to a window, so nothing else would destroy it.
    DestroyMenu(popup);
}
