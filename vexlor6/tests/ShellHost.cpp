/*
 * Runs the program's main frame and document windows inside a test and drives them by messages.
 * The constructor writes the settings first, then builds the template and the frame, and opens a
 * document if asked. View, Doc and Pool start from the active window each time, so they follow
 * whichever document is in front. Opening and closing end with Pump, so that posted messages are
 * handled before the test looks at the result. ClientOf, SendMouse, Select and AddRectangle need
 * an open document.
 */
#include "ShellHost.h"


#include <itempool/GraphSet.h>
#include <itempool/SettingsFile.h>
#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

namespace shellhost {

// The value stays in the settings file after the test that wrote it, so later tests find it there
// unless they write the key themselves.
void WriteSetting(const char* pszSection, const char* pszKey, const char* pszValue)
{
    CString path;
    GetINIFileName(path);
    WritePrivateProfileStringA(pszSection, pszKey, pszValue, path);
}

std::string OutputFile(const char* pszName)
{
    return testkit::TestOutputPath(pszName);
}

ShellHost::ShellHost(bool bDocument, int nBackupMinutes)
    : m_App("Vexlor6"), m_pTemplate(nullptr), m_pFrame(nullptr)
{
    // No start face: a splash file that does not exist.
    WriteSetting("FACE", "DIALOGSHOW", "0");
    WriteSetting("FACE", "DIALOG", "1");
    WriteSetting("FACE", "NAME", "");
    // Written for 0 minutes too, so an interval left by an earlier host does not switch the
    // backups on.
    WriteSetting("AUTOSAVE", "SAVESTATUS", nBackupMinutes > 0 ? "1" : "0");
    WriteSetting("AUTOSAVE", "TIMESPAN", std::to_string(nBackupMinutes).c_str());
    // The pointer is kept because NewDocument and OpenDocument open their windows directly through
    // this template.
    m_pTemplate = new CMultiDocTemplate(IDR_VEXLORTYPE, RUNTIME_CLASS(CVexlor6Doc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CVexlor6View));
    m_App.AddDocTemplate(m_pTemplate);
    m_pFrame = new CMainFrame;
    m_pFrame->LoadFrame(IDR_MAINFRAME);
    m_App.m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
    if (bDocument)
        NewDocument();
    Pump();
}

ShellHost::~ShellHost()
{
    // Doc is asked again after each close, since another window may have become active. Clearing
    // the modified flag keeps the close from asking whether to save, which would halt the test.
    for (CVexlor6Doc* pDoc = Doc(); pDoc != nullptr; pDoc = Doc()) {
        pDoc->SetModifiedFlag(FALSE);
        CloseDocument();
    }
    m_pFrame->DestroyWindow();
    m_App.m_pMainWnd = nullptr;
    Pump();
}

void ShellHost::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void ShellHost::PumpFor(DWORD nMilliseconds)
{
    // The condition never holds, so the wait runs its full time and the false result is expected.
    PumpUntil([] { return false; }, nMilliseconds);
}

bool ShellHost::PumpUntil(const std::function<bool()>& done, DWORD nLimitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        // Tested after pumping and before the limit, so even a limit of 0 handles the queue and
        // checks once.
        if (done())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= nLimitMs)
            return false;
        // Sleeps until a message arrives or the rest of the time is up. The check above guarantees
        // that the difference is above zero.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, nLimitMs - elapsed, QS_ALLINPUT);
    }
}

BOOL ShellHost::CommandEnabled(UINT nID)
{
    CTestCmdUI state;
    state.m_nID = nID;
    // The answer is read from the state object; whether a handler was found is not looked at.
    m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.m_bEnabled;
}

CChildFrame* ShellHost::Child()
{
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    return pChild != nullptr ? static_cast<CChildFrame*>(pChild) : nullptr;
}

CVexlor6View* ShellHost::View()
{
    CShowView* pView = m_pFrame->GetActiveDesignView();
    // The class is checked before the cast, so another kind of design view gives null, and Doc
    // then gives null too.
    return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CVexlor6View)) ? static_cast<CVexlor6View*>(pView)
                                                                           : nullptr;
}

CVexlor6Doc* ShellHost::Doc()
{
    CVexlor6View* pView = View();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// A new document asks for its page in the welcome dialog, which takes the size offered. Test
// programs run side by side, and on a loaded machine the dialog may be slow to come up: the
// script waits longer for it than for a dialog under test.
CVexlor6Doc* ShellHost::NewDocument()
{
    CDocument* pDoc = nullptr;
    // OpenDocumentFile blocks while the welcome dialog is up, so it runs inside the script and
    // passes the document out through the captured pointer.
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] {
            pDoc = m_pTemplate->OpenDocumentFile(nullptr);
            return static_cast<INT_PTR>(0);
        },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }}, 60000);
    EXPECT_FALSE(run.timedOut) << "the welcome dialog of a new document did not close";
    Pump();
    return static_cast<CVexlor6Doc*>(pDoc);
}

CVexlor6Doc* ShellHost::OpenDocument(const std::string& path)
{
    CDocument* pDoc = m_pTemplate->OpenDocumentFile(path.c_str());
    Pump();
    return static_cast<CVexlor6Doc*>(pDoc);
}

void ShellHost::CloseDocument()
{
    CChildFrame* pChild = Child();
    // Without a window this only pumps, so calling it is harmless.
    if (pChild != nullptr)
        pChild->SendMessage(WM_CLOSE);
    Pump();
}

void ShellHost::ShowAt(int nPixelsPerMillimetre, CDPoint origin)
{
    CVexlor6View* pView = View();
    if (pView == nullptr) {
        ADD_FAILURE() << "no document window to show";
        return;
    }
    // DPtoLP(1) is the logical size of one pixel, so the product is logical units per millimetre:
    // at 10 units a pixel, 4 pixels per millimetre give 40.
    pView->SetNewScale(nPixelsPerMillimetre * pView->GetDrawOutput()->DPtoLP(1));
    pView->SetNewClientOrg(origin);
    pView->OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

CPoint ShellHost::ClientOf(CDPoint page)
{
    return View()->GetDrawOutput()->PPtoCP(page);
}

void ShellHost::SendMouse(UINT message, CDPoint page, UINT nFlags)
{
    // The page point is converted with the current scale and origin, so ShowAt has to come before
    // the mouse messages that depend on it.
    const CPoint client = ClientOf(page);
    View()->SendMessage(message, nFlags, MAKELPARAM(client.x, client.y));
}

void ShellHost::Select(std::initializer_list<int> ids)
{
    CItemPool& pool = Pool();
    pool.ClearSelElements();
    for (int nID : ids)
        pool.AppendNewSelEleID(nID);
}

int ShellHost::AddRectangle(CDPoint a, CDPoint b)
{
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    CItemPool& pool = Pool();
    // The shape goes into the graph set first, because the pool element refers to it by set and
    // index. What is returned is AddAnEle's result, not the shape's index.
    const int nIndex = pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

} // namespace shellhost
