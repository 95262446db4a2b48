// The design view's timers: timed backups of its document beside the document's file, and
// scrolling while a drag runs outside the window; and the end of a design window.
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "ShellMessages.h"
#include "ShellSettings.h"
#include "Vexlor6Doc.h"
#include "Vexlor6Res.h"

#include <classlib/Archive.h>
#include <classlib/CommonDialogs.h>
#include <classlib/File.h>
#include <itempool/TextSet.h>
#include <panelkit/Operator.h>

namespace {

const int AUTOSCROLL_STEP = 12;
const UINT AUTOSCROLL_MS = 500;

int ScrollStep(int nPosition, int nExtent)
{
    if (nPosition < 0)
        return -AUTOSCROLL_STEP;
    if (nPosition > nExtent)
        return AUTOSCROLL_STEP;
    return 0;
}

// Whether the main window shows a document window besides the one given.
int OtherDocumentWindow(CMainFrame* pFrame, CWnd* pOwn)
{
    for (HWND hChild = GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (pOwn == nullptr || hChild != pOwn->m_hWnd)
            return 1;
    }
    return 0;
}

// Whether the user is at the main window with no other dialog, no drag and no menu under way.
int UserIsAtMainWindow(HWND hMain)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (hMain == nullptr || !GetGUIThreadInfo(GetCurrentThreadId(), &info))
        return 0;
    if (info.hwndActive != hMain || !IsWindowEnabled(hMain))
        return 0;
    if (info.hwndCapture != nullptr || info.hwndMenuOwner != nullptr || info.hwndMoveSize != nullptr)
        return 0;
    return (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE)) == 0;
}

// Whether the keyboard goes to an edit box (a size typed into a bar, a name being edited).
int TypingInEditBox()
{
    char name[16] = {};
    HWND hFocus = GetFocus();
    return hFocus != nullptr && GetClassNameA(hFocus, name, sizeof name) > 0 && lstrcmpiA(name, "Edit") == 0;
}

} // namespace

CString CVexlor6View::BackupPath(const CString& path, int nSlot)
{
    const int nNameStart = path.ReverseFind('\\') + 1;
    const int nDot = path.ReverseFind('.');
    CString stem = nDot >= nNameStart ? path.Left(nDot) : path;
    return stem + (nSlot == 1 ? ".as1" : ".as2");
}

int CVexlor6View::IsActiveView()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return 0;
    CFrameWnd* pChild = pFrame->GetActiveFrame();
    return pChild != nullptr && pChild != pFrame && pChild->GetActiveView() == this;
}

void CVexlor6View::OnTimer(UINT_PTR nIDEvent)
{
    if (IsActiveView()) {
        if (nIDEvent == VIEW_TIMER_BACKUP)
            OnBackupTimer();
        else if (nIDEvent == VIEW_TIMER_SCROLL)
            OnScrollTimer();
    }
    Default();
}

// A question at any other moment comes up over what the user is doing and takes the keys typed
// for it.
int CVexlor6View::CanAskNow()
{
    CTextSet* pText = Pool().GetTextSet();
    const int bTypingText = EditMode() == EDITMODE_TEXT && pText != nullptr && pText->GetActiveStatus();
    return UserIsAtMainWindow(Frame()->m_hWnd) && !bTypingText && !TypingInEditBox();
}

CString CVexlor6View::AskForBackupName()
{
    m_bAskedForName = 1;
    CString filter;
    filter.LoadString(IDS_FILTER_DOCUMENT);
    CFileDialog dialog(FALSE, "vx6", "vexlor6.vx6", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       filter, this);
    if (dialog.DoModal() != IDOK)
        return CString();
    m_bAskedForName = 0;
    const CString path = dialog.GetPathName();
    GetDocument()->SetPathName(path, TRUE);
    return path;
}

int CVexlor6View::WriteBackup(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite))
        return 0;
    CArchive ar(&file, CArchive::store, 4096);
    GetDocument()->Serialize(ar);
    ar.Close();
    const int bWritten = !ar.IsFailed();
    file.Close();
    return bWritten;
}

void CVexlor6View::OnBackupTimer()
{
    int nMinutes = 0;
    CVexlor6Doc* pDoc = GetDocument();
    if (!Frame()->GetAutoSave(nMinutes) || !pDoc->GetBakModifiedFlag())
        return;
    if (++m_nBackupMinutes < nMinutes)
        return;
    CString path = pDoc->GetPathName();
    const int bAsk = path.IsEmpty() && !m_bAskedForName;
    if (bAsk && !CanAskNow()) {
        // The backup stays due: the next minute asks again.
        --m_nBackupMinutes;
        return;
    }
    m_nBackupMinutes = 0;
    if (bAsk)
        path = AskForBackupName();
    if (path.IsEmpty())
        return;
    const CString backup = BackupPath(path, m_nNextBackupSlot);
    if (!WriteBackup(backup))
        return;
    m_nNextBackupSlot = m_nNextBackupSlot == 1 ? 2 : 1;
    WriteSettingText("AUTOSAVE", "BAKSTATUS", "1");
    WriteSettingText("AUTOSAVE", "BAKNAME", backup);
    pDoc->SetBakModifiedFlag(0);
}

void CVexlor6View::SetPointerOutside(int bOutside)
{
    if (bOutside == m_bPointerOutside)
        return;
    m_bPointerOutside = bOutside;
    if (bOutside)
        SetTimer(VIEW_TIMER_SCROLL, AUTOSCROLL_MS, nullptr);
    else
        KillTimer(VIEW_TIMER_SCROLL);
}

void CVexlor6View::OnScrollTimer()
{
    // A drag whose button is up and whose capture went to another window (another program
    // activated) has ended without a release here.
    if (::GetCapture() != m_hWnd && (GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        SetPointerOutside(0);
        return;
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(cursor))
        return;
    const int dx = ScrollStep(cursor.x, client.Width());
    const int dy = ScrollStep(cursor.y, client.Height());
    ResetbyPointToCenter(m_DrawOutput.CPtoPP(CPoint(client.Width() / 2 + dx, client.Height() / 2 + dy)));
    OnMouseMove(MK_LBUTTON, cursor);
}

void CVexlor6View::OnDestroy()
{
    CShowView::OnDestroy();
    CMainFrame* pFrame = Frame();
    if (pFrame != nullptr) {
        if (!OtherDocumentWindow(pFrame, GetParentFrame()))
            pFrame->SendMessage(MM_HIDEDOCBARS);
        pFrame->EndTempOperator();
        pFrame->EndOperator();
    }
    KillTimer(VIEW_TIMER_BACKUP);
    KillTimer(VIEW_TIMER_SCROLL);
    m_ContextMenu.DestroyMenu();
    WriteSettingText("AUTOSAVE", "BAKSTATUS", "0");
}
