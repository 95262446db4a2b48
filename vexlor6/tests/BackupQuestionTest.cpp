// The timed backup of an untitled document asks for the document's name only when the user is at
// the main window: not over another dialog, a drag, a typing place or an open menu, whose keys
// it would take. It asks at a later minute once they are done, and once per window.
#include "DialogSteps.h"
#include "ShellHost.h"

#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using shellhost::ShellHost;

namespace {

// The backup minute, shortened; the real timer of the view still brings it.
const UINT kMinuteMs = 60;
// How long a busy state lasts: several minutes of the shortened kind.
const DWORD kBusyMs = 300;
const DWORD kAnswerLimitMs = 4000;

// Counts the name questions that come up and answers each with Cancel.
class QuestionWatch {
public:
    QuestionWatch() : m_nTimer(SetTimer(nullptr, 0, 30, Look)) { s_pWatch = this; }
    ~QuestionWatch()
    {
        KillTimer(nullptr, m_nTimer);
        s_pWatch = nullptr;
    }
    QuestionWatch(const QuestionWatch&) = delete;
    QuestionWatch& operator=(const QuestionWatch&) = delete;

    int Count() const { return m_nAsked; }

private:
    // The backup's save dialog proposes the program's default document name.
    static bool IsNameQuestion(HWND hWnd)
    {
        char name[16] = {};
        GetClassNameA(hWnd, name, sizeof name);
        if (std::string(name) != "#32770" || !IsWindowVisible(hWnd))
            return false;
        const std::vector<char> text = testkit::ItemText(hWnd, dialogsteps::FILE_NAME_BOX);
        return std::string(text.data()) == "vexlor6.vx6";
    }

    static BOOL CALLBACK Answer(HWND hWnd, LPARAM)
    {
        if (hWnd == s_pWatch->m_hAnswered || !IsNameQuestion(hWnd))
            return TRUE;
        s_pWatch->m_hAnswered = hWnd;
        ++s_pWatch->m_nAsked;
        PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_pWatch != nullptr)
            EnumThreadWindows(GetCurrentThreadId(), Answer, 0);
    }

    static inline QuestionWatch* s_pWatch = nullptr;
    UINT_PTR m_nTimer;
    int m_nAsked = 0;
    HWND m_hAnswered = nullptr;
};

using During = std::function<void()>;

// A state in which the user is busy: it is entered, what is given runs while it lasts, then it
// ends as the user ends it.
struct BusyState {
    const char* pszName;
    std::function<void(ShellHost& host, const During& during)> hold;
};

void InModalDialog(ShellHost& host, UINT nCommand, const During& during)
{
    testkit::RunDialogScript(
        [&] {
            host.Frame().SendMessage(WM_COMMAND, nCommand);
            return static_cast<INT_PTR>(0);
        },
        {[&](HWND dialog) {
            during();
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
}

thread_local const During* t_pDuringMenu = nullptr;

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR nID, DWORD)
{
    KillTimer(nullptr, nID);
    (*t_pDuringMenu)();
    EndMenu();
}

void InOpenMenu(ShellHost& host, const During& during)
{
    t_pDuringMenu = &during;
    SetTimer(nullptr, 0, 50, CloseMenu);
    HMENU hFile = GetSubMenu(GetMenu(host.Frame().m_hWnd), 0);
    TrackPopupMenu(hFile, TPM_RETURNCMD, 100, 100, 0, host.Frame().m_hWnd, nullptr);
    t_pDuringMenu = nullptr;
}

void InDrag(ShellHost& host, const During& during)
{
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(150, 150), MK_LBUTTON);
    EXPECT_EQ(GetCapture(), host.View()->m_hWnd);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(160, 170), MK_LBUTTON);
    during();
    host.SendMouse(WM_LBUTTONUP, CDPoint(160, 170));
}

void InTyping(ShellHost& host, const During& during)
{
    if (host.Frame().GetEditMode() != EDITMODE_TEXT)
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_TEXT);
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(50, 50), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(50, 50));
    host.View()->SendMessage(WM_CHAR, 'A', 1);
    during();
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
}

BOOL CALLBACK FindEditBox(HWND hWnd, LPARAM lParam)
{
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0 || !IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// A size typed into a box of the main window's bars.
void InEditBox(ShellHost& host, const During& during)
{
    HWND hEdit = nullptr;
    EnumChildWindows(host.Frame().m_hWnd, FindEditBox, reinterpret_cast<LPARAM>(&hEdit));
    ASSERT_NE(hEdit, nullptr);
    SetFocus(hEdit);
    during();
    host.View()->SetFocus();
}

// Brings the main window to the front again where another program's window took it, as the
// user comes back to the program.
void ComeBack(ShellHost& host)
{
    if (GetActiveWindow() != host.Frame().m_hWnd)
        host.Frame().SetForegroundWindow();
}

} // namespace

TEST(BackupQuestion, WaitsUntilTheUserIsAtTheMainWindowThenAsksOnce)
{
    const BusyState states[] = {
        {"the export dialog", [](ShellHost& host, const During& during) {
             InModalDialog(host, ID_FILE_SAVEOTHER, during);
         }},
        {"the page size dialog", [](ShellHost& host, const During& during) {
             InModalDialog(host, ID_DOC_PAGESIZE, during);
         }},
        {"a drag on the page", InDrag},
        {"text being typed on the page", InTyping},
        {"a size being typed into a bar", InEditBox},
        {"an open menu", InOpenMenu},
    };
    ShellHost host(false, 1);
    for (const BusyState& state : states) {
        // Each window asks once: every state gets a new one.
        host.NewDocument();
        host.AddRectangle(CDPoint(10, 10), CDPoint(60, 40));
        host.Doc()->SetModifiedFlag(TRUE);
        QuestionWatch watch;
        host.View()->SetTimer(VIEW_TIMER_BACKUP, kMinuteMs, nullptr);
        int nAskedWhileBusy = -1;
        state.hold(host, [&] {
            host.PumpFor(kBusyMs);
            nAskedWhileBusy = watch.Count();
        });
        EXPECT_EQ(nAskedWhileBusy, 0) << state.pszName;
        EXPECT_TRUE(host.PumpUntil(
            [&] {
                ComeBack(host);
                return watch.Count() > 0;
            },
            kAnswerLimitMs))
            << state.pszName;
        host.PumpFor(kBusyMs);
        EXPECT_EQ(watch.Count(), 1) << state.pszName;
        EXPECT_TRUE(host.Doc()->GetPathName().IsEmpty()) << state.pszName;
        host.Doc()->SetModifiedFlag(FALSE);
        host.CloseDocument();
    }
}
