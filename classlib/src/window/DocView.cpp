/*
 * Keeps a document, its file and the views that show it in step, and prints those views. A
 * document and its views point at each other through AddView and RemoveView, and losing the last
 * view closes a document that has m_bAutoDelete set. Saving runs from the menu commands through
 * DoFileSave and DoSave to OnSaveDocument, where Serialize writes the data. A print command fills
 * a CPrintInfo in OnPreparePrinting, takes the printer DC from its dialog and then goes through
 * OnBeginPrinting, PrintPages and OnEndPrinting in that order. Commands a view does not handle
 * pass to its document and then to the document template.
 */
#include <classlib/ClasslibRes.h>
#include <classlib/DocView.h>
#include <classlib/MessageBox.h>

#include "WindowShared.h"

#include <algorithm>

namespace {

CString FileNameOf(LPCSTR lpszPathName)
{
    CString path(lpszPathName);
    int slash = path.ReverseFind('\\');
    int forward = path.ReverseFind('/');
    // The later of the two separators wins, so mixed paths work: in "C:\docs/a.txt" they stand at
    // 2 and 7, and Mid(8) gives "a.txt". With neither present both are -1 and the whole path is
    // the name.
    int cut = slash > forward ? slash : forward;
    return cut >= 0 ? path.Mid(cut + 1) : path;
}

// A message of the string table whose one %s names the document.
CString DocumentPrompt(UINT nFormatID, LPCSTR lpszName)
{
    CString format;
    AfxLoadString(nFormatID, format);
    CString prompt;
    prompt.Format(format, lpszName);
    return prompt;
}

} // namespace

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(nullptr), m_bModified(FALSE) {}

CDocument::~CDocument()
{
    // Cutting the back pointers directly, not through RemoveView, keeps OnChangedViewList from
    // closing a document already being destroyed, and keeps ~CView from calling into it later.
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    for (CView* pView : m_viewList) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    char full[MAX_PATH] = {};
    DWORD length = GetFullPathNameA(lpszPathName, MAX_PATH, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in
    // both cases the path is kept as the caller gave it.
    m_strPathName = length > 0 && length < MAX_PATH ? CString(full) : CString(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    // A view listed twice would get each update twice and would still be listed after one
    // RemoveView.
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// May delete the document: when the last view leaves and m_bAutoDelete is set, OnChangedViewList
// goes on to OnCloseDocument. A caller must not touch the document afterwards unless it knows that
// another view remains.
void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : PositionOf(0);
}

// The position stands for an index into m_viewList, and null marks the end. With two views the
// first call returns view 0 and moves on to 1, the second returns view 1 and sets null. Erasing a
// view during such a walk shifts the later ones down, so one would be skipped.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    size_t index = IndexOf(rPosition);
    if (!rPosition || index >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = index + 1 < m_viewList.size() ? PositionOf(index + 1) : nullptr;
    return m_viewList[index];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The loop runs over a copy because an OnUpdate that adds or removes a view would invalidate
    // iterators into m_viewList.
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        AfxMessageBox(DocumentPrompt(AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The old contents go only once the file is open, so a wrong name or a locked file leaves the
    // document as it was.
    DeleteContents();
    // The flag stays set while loading and is cleared only after a complete read.
    SetModifiedFlag(TRUE);
    BOOL failed;
    BOOL told;
    {
        // The inner scope destroys the archive before the file it points to is closed.
        // bNoFlushOnDelete leaves the flushing to the explicit Close.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        failed = ar.IsFailed();
        told = ar.IsFailureTold();
        ar.Close();
    }
    file.Close();
    if (failed) {
        DeleteContents();
        // A failure that was already shown to the user while reading is not reported a second
        // time.
        if (!told)
            AfxMessageBox(DocumentPrompt(AFX_IDP_FAILED_TO_READ_DOC, lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        AfxMessageBox(DocumentPrompt(AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    }
    BOOL failed;
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // Read after Close, unlike when loading: Close writes out what is still buffered, so an
        // error such as a full disk may show up only there.
        failed = ar.IsFailed();
    }
    file.Close();
    if (failed) {
        AfxMessageBox(DocumentPrompt(AFX_IDP_FAILED_TO_WRITE_DOC, lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Destroys the frames of all views, empties the document and, with m_bAutoDelete set, deletes it.
// It does not ask about changes; callers such as OnFileClose run SaveModified first.
void CDocument::OnCloseDocument()
{
    BOOL bAutoDelete = m_bAutoDelete;
    // Destroying the last view would close the document again from inside this call.
    m_bAutoDelete = FALSE;
    // Destroying a frame takes its views out of m_viewList through ~CView, so the loop needs a
    // list of its own.
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame->m_hWnd) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
    }
    m_bAutoDelete = bAutoDelete;
    // The contents go after the frames, so that no view in them is left to draw an emptied
    // document.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

// Returns TRUE when closing may go on: nothing changed, the save succeeded, or the user chose No.
// Cancel stops the close, and so does a failed save or a cancelled file dialog, because DoFileSave
// then returns FALSE.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt = DocumentPrompt(AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Other frames still show the document: closing this one loses nothing.
    for (CView* pView : m_viewList) {
        CFrameWnd* pOther = pView->GetParentFrame();
        if (pOther && pOther != pFrame)
            return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// Saves under the given path, or asks for one when it is null or empty. With bReplace set the
// document takes over the new path and title, but only after the write succeeded, so a failed save
// keeps the old name.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString path = lpszPathName ? CString(lpszPathName) : CString();
    if (path.IsEmpty()) {
        CString filter;
        CString ext;
        CString name;
        // The filter is built from pairs split by bars: a name "Text" and an extension ".txt" give
        // "Text|*.txt||". Without a template or an extension the dialog gets no filter.
        if (m_pDocTemplate && m_pDocTemplate->GetDocString(name, CDocTemplate::filterName) &&
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
            filter = name + "|*" + ext + "||";
        // The dialog wants the default extension without its dot, so ".txt" becomes "txt".
        CString defExt = ext.IsEmpty() ? CString() : ext.Mid(1);
        CFileDialog dialog(FALSE, defExt.IsEmpty() ? nullptr : LPCSTR(defExt), m_strTitle,
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.IsEmpty() ? nullptr : LPCSTR(filter));
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
    }
    if (!OnSaveDocument(path))
        return FALSE;
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    DWORD attributes = GetFileAttributesA(m_strPathName);
    // The check against INVALID_FILE_ATTRIBUTES has to come first: that value has every bit set,
    // so a file that does not exist yet would otherwise count as read-only.
    BOOL readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    // A document never saved before and one whose file is read-only both end in the file dialog,
    // where another name can be chosen.
    if (m_strPathName.IsEmpty() || readOnly)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDirect(FALSE),
      m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(1), m_lpUserData(nullptr)
{
    SetMinPage(1);
    // 0xFFFF doubles as the mark for a page count nobody set; CView::OnPrepareDC tests for it and
    // stops the job after page 1.
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

// The print info owns its dialog, so m_pPD and the values read through it are valid only while
// this object lives.
CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage);
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    // The print dialog structure holds pages as 16-bit values, so a larger count is cut: 70000
    // would be stored as 4464.
    m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage);
}

UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->m_pd.nFromPage;
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->m_pd.nToPage;
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEACTIVATE()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

// Reached through PostNcDestroy once the window is gone. Leaving the document here may close and
// delete it when this was its last view.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return cs.lpszClass != nullptr;
}

// The view deletes itself after its window is destroyed, so it must be created with new and not be
// used after DestroyWindow.
void CView::PostNcDestroy()
{
    delete this;
}

int CView::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    // The view joins its document while its window is being created, so OnInitialUpdate, which
    // runs later, already finds the document.
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // Focus that is already on the view or on one of its child windows stays there; otherwise
    // activating the view would pull it out of a control inside.
    if (bActivate && pActivateView == this && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        ::SetFocus(m_hWnd);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A job whose page count nobody set prints its first page only.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // On the screen there is no print info, so the default OnPrepareDC does nothing here and
    // matters only in PrintPages.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnDestroy()
{
    CFrameWnd* pFrame = GetParentFrame();
    // The frame must forget this view before it is deleted, or its command routing and focus
    // handling would use a dead pointer. FALSE leaves out the activation calls, as the window is
    // on its way out.
    if (pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    Default();
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    int result = static_cast<int>(Default());
    // When the click is to be swallowed, the active view stays as it is.
    if (result == MA_NOACTIVATEANDEAT || result == MA_ACTIVATEANDEAT)
        return result;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(this);
    return result;
}

void CView::OnSetFocus(CWnd*)
{
    Default();
    CFrameWnd* pFrame = GetParentFrame();
    // The focus has already arrived, so the frame is only told which view is active, without a
    // notification.
    if (pFrame && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this, FALSE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CView*)
{
    OnEndPrinting(pDC, pInfo);
}

// Ends with a printer DC in the print dialog or returns FALSE. Preview and direct printing use the
// default printer and show no dialog; the normal path asks the user, and cancelling ends the job.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CPrintDialog* pDialog = pInfo->m_pPD;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        PRINTDLGA defaults = {};
        CWinApp* app = AfxGetApp();
        if (app ? !app->GetPrinterDeviceDefaults(&defaults) : !pDialog->GetDefaults()) {
            // Without a dialog nothing else would tell the user why nothing happens.
            AfxMessageBox(AFX_IDP_NO_PRINTER, MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (app) {
            pDialog->m_pd.hDevMode = defaults.hDevMode;
            pDialog->m_pd.hDevNames = defaults.hDevNames;
        }
        return pDialog->CreatePrinterDC() != nullptr;
    }
    if (pDialog->DoModal() != IDOK)
        return FALSE;
    // The dialog may have made a DC itself; one is created from the chosen printer only when it
    // has not.
    return pDialog->GetPrinterDC() != nullptr || pDialog->CreatePrinterDC() != nullptr;
}

BOOL CView::PrintPages(CDC* pDC, CPrintInfo* pInfo)
{
    UINT first = pInfo->GetMinPage();
    UINT last = pInfo->GetMaxPage();
    // The print dialog asks for its range before the view knows its page count: a range
    // reaching beyond the job's pages prints only those.
    if (pInfo->m_pPD->PrintRange()) {
        // The range is cut to the job's pages: pages 1 to 5 with a chosen range of 4 to 9 print 4
        // and 5. A range of 7 to 9 leaves first above last, so the loop below prints no page.
        first = std::max(first, pInfo->GetFromPage());
        last = std::min(last, pInfo->GetToPage());
    }
    CString title;
    if (m_pDocument)
        title = m_pDocument->GetTitle();
    else
        AfxLoadString(AFX_IDS_UNTITLED, title);
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = title;
    if (!pInfo->m_strOutputFile.IsEmpty())
        info.lpszOutput = pInfo->m_strOutputFile;
    if (StartDocA(pDC->m_hDC, &info) <= 0)
        return FALSE;
    BOOL ok = TRUE;
    for (pInfo->m_nCurPage = first; pInfo->m_nCurPage <= last; ++pInfo->m_nCurPage) {
        pInfo->m_bContinuePrinting = TRUE;
        // Runs before StartPage, so a view that clears m_bContinuePrinting ends the job without
        // putting out a blank page. The flag is set anew for each page.
        OnPrepareDC(pDC, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        if (StartPage(pDC->m_hDC) <= 0) {
            ok = FALSE;
            break;
        }
        OnPrint(pDC, pInfo);
        if (EndPage(pDC->m_hDC) <= 0) {
            ok = FALSE;
            break;
        }
    }
    // A view that stops early still finishes the job normally; only a failed StartPage or EndPage
    // discards it.
    if (ok)
        EndDoc(pDC->m_hDC);
    else
        AbortDoc(pDC->m_hDC);
    return ok;
}

void CView::OnFilePrint()
{
    PrintJob(FALSE);
}

void CView::OnFilePrintDirect()
{
    PrintJob(TRUE);
}

namespace {

// The print dialog's "print to file": the user names the file the job is written to.
BOOL AskPrintFileName(CWnd* pParent, CString& path)
{
    CString filter;
    AfxLoadString(AFX_IDS_PRINT_FILE_FILTER, filter);
    CFileDialog dialog(FALSE, "prn", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter,
                       pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

} // namespace

void CView::PrintJob(BOOL bDirect)
{
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info))
        return;
    if ((info.m_pPD->m_pd.Flags & PD_PRINTTOFILE) && !AskPrintFileName(this, info.m_strOutputFile))
        return;
    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    // The DC now belongs to dc. Clearing the dialog's copy keeps two owners from holding the same
    // handle.
    info.m_pPD->m_pd.hDC = nullptr;
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);
    PrintPages(&dc, &info);
    // Called even when PrintPages failed, so whatever OnBeginPrinting set up can be released here.
    OnEndPrinting(&dc, &info);
}

void CView::OnFilePrintPreview()
{
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(AfxGetMainWnd());
    // Preview takes over the application's main frame if it is one, and otherwise the frame around
    // this view.
    if (!pFrame || !pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pFrame = GetParentFrame();
    if (pFrame)
        AfxRunPrintPreview(pFrame, this);
}
