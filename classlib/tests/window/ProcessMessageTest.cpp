/*
 * Drives a second process through its window: PeerProgram starts the executable and owns its
 * handles, and the test polls for the window by title, sends it messages whose answers it can
 * compute itself, then closes it and waits for the exit. The title and message number are declared
 * again in the peer's source, so both copies must change together.
 */
#include <classlib/Wnd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char kPeerTitle[] = "Classlib Peer Window";
const UINT kJobMessage = WM_USER + 0x3D;

// Starts the peer program from the test folder and ends it when the test is done.
class PeerProgram {
public:
    PeerProgram() : m_info()
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        // Keeps the trailing separator. A path without one gives npos + 1 = 0 and thus an empty
        // folder.
        folder = folder.substr(0, folder.find_last_of("\\/") + 1);
        std::string command = "\"" + folder + "classlib_peer.exe\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        m_started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_info);
    }
    ~PeerProgram()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(m_info.hProcess, 1);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    bool Started() const { return m_started != FALSE; }
    HANDLE Process() const { return m_info.hProcess; }

    // The peer's window once it exists; NULL after ten seconds without it.
    CWnd* WaitForWindow() const
    {
        for (int i = 0; i < 200; ++i) {
            if (CWnd* pWnd = CWnd::FindWindow(nullptr, kPeerTitle))
                return pWnd;
            Sleep(50);
        }
        return nullptr;
    }

private:
    PROCESS_INFORMATION m_info;
    BOOL m_started = FALSE;
};

} // namespace

TEST(ProcessMessages, WindowOfASecondProgramFoundByTitleAnswers)
{
    PeerProgram peer;
    ASSERT_TRUE(peer.Started());
    CWnd* pPeer = peer.WaitForWindow();
    ASSERT_NE(pPeer, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(pPeer->m_hWnd), nullptr);

    // Expected answers are 1, 3 and 2001.
    for (WPARAM count : { 0, 1, 1000 })
        EXPECT_EQ(pPeer->SendMessage(kJobMessage, count), static_cast<LRESULT>(count * 2 + 1));

    // WM_COPYDATA carries the bytes across; the peer checks them against dwData.
    const char payload[] = "CutterJob.txt \xD6\xD0";
    DWORD sum = 0;
    // The sum takes in the terminating zero, as sizeof does. The BYTE cast stops a signed char
    // such as 0xD6 from being sign-extended, which would not match the peer's sum of bytes.
    for (size_t i = 0; i < sizeof(payload); ++i)
        sum += static_cast<BYTE>(payload[i]);
    COPYDATASTRUCT data = { sum, sizeof(payload), const_cast<char*>(payload) };
    EXPECT_EQ(pPeer->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
    // The same bytes with a sum one too high must be refused, which shows that the peer really
    // compares.
    data.dwData = sum + 1;
    EXPECT_EQ(pPeer->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);

    EXPECT_TRUE(pPeer->PostMessage(WM_CLOSE));
    EXPECT_EQ(WaitForSingleObject(peer.Process(), 10000), WAIT_OBJECT_0);
    CWnd::DeleteTempMap();
}
