/*
 * Ties together the document, frame and view classes that serve one resource ID, and creates,
 * finds and closes documents of that kind. CDocTemplate holds the general steps and walks the
 * documents through GetFirstDocPosition and GetNextDoc, while CMultiDocTemplate keeps the list
 * behind them. OpenDocumentFile runs the whole sequence: create the document, create its frame,
 * fill the document, then update and show the frame. A document points back to its template
 * through m_pDocTemplate, which AddDocument and RemoveDocument keep in step with the list.
 */
#include <classlib/ClasslibRes.h>
#include <classlib/DocView.h>
#include <classlib/MessageBox.h>

#include "WindowShared.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_hMenuShared(nullptr), m_hAccelTable(nullptr)
{
}

// The template owns the shared menu, so frames using it must be gone by now.
CDocTemplate::~CDocTemplate()
{
    if (m_hMenuShared)
        DestroyMenu(m_hMenuShared);
}

void CDocTemplate::LoadTemplate()
{
    // Strings already present are kept, so repeated calls do no further loading.
    if (m_strDocStrings.IsEmpty())
        AfxLoadString(m_nIDResource, m_strDocStrings);
}

// Picks one part of a string whose parts are separated by newlines. For "A\nB\nC" and index 1,
// start moves to 2, the next newline is at 3, and Mid(2, 1) gives "B". A missing part returns
// FALSE, but an empty one returns TRUE with an empty string, so callers that need text test both.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int part = 0; part < index; ++part) {
        int newline = m_strDocStrings.Find('\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

// Rates how well this template suits a path. An already open document wins over the extension
// test, and both comparisons ignore case. A path that matches neither is still rated
// yesAttemptForeign, not refused.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc && pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path(lpszPathName);
        int dot = path.ReverseFind('.');
        // Mid(dot) keeps the dot, so the extension in the document strings needs one too: ".TXT"
        // matches ".txt" but not "txt".
        if (dot >= 0 && path.Mid(dot).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!pObject)
        return nullptr;
    // The runtime class may make any CObject, so the type is checked before the static_cast below
    // relies on it.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete pObject;
        return nullptr;
    }
    auto* pDoc = static_cast<CDocument*>(pObject);
    // The document is registered before it has a frame or content, so a caller that gives up on it
    // must remove it again.
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Carries the document and view class to LoadFrame, through which the new frame learns what to
    // show.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!pObject)
        return nullptr;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pObject);
    DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    // An MDI child frame lives inside another window and so needs WS_CHILD on top of the usual
    // frame styles.
    if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        style |= WS_CHILD;
    // A frame that fails to load has been deleted by its own PostNcDestroy.
    if (!pFrame->LoadFrame(m_nIDResource, style,
                           AfxGetMainWnd(), &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified returns FALSE; documents before it may already
// have been saved.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc && !pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

// Starts again from the first document each round, because closing one changes the list. Each
// round must therefore take its document off the list, or the loop would not end.
void CDocTemplate::CloseAllDocuments(BOOL)
{
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc)
            break;
        // Read before closing, as an auto-deleted document may no longer exist afterwards.
        BOOL bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->OnCloseDocument();
        if (!bAutoDelete) {
            // A document that is not auto-deleted outlives its closing, so it is taken off the
            // list here; otherwise the next round would meet it again.
            RemoveDocument(pDoc);
            pDoc->m_bAutoDelete = FALSE;
        }
    }
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_nUntitledCount(0)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    std::vector<CDocument*> docs;
    // The list is emptied and each back pointer cleared before the delete, so that a document's
    // destruction can't reach this template or alter the vector being walked.
    docs.swap(m_docList);
    for (CDocument* pDoc : docs) {
        pDoc->m_pDocTemplate = nullptr;
        delete pDoc;
    }
}

// The menu and accelerators are loaded once and kept; a handle that failed to load is tried again
// on the next call.
void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    if (!m_hMenuShared)
        m_hMenuShared = AfxLoadMenu(MAKEINTRESOURCEA(m_nIDResource));
    if (!m_hAccelTable)
        m_hAccelTable = AfxLoadAccelerators(MAKEINTRESOURCEA(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing a document that isn't in the list leaves the list unchanged.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : PositionOf(0);
}

// Returns the document at rPos and moves rPos on, to null after the last. With two documents, the
// first call returns number 0 and the second returns number 1 and ends the walk. Positions stand
// for indexes, so removing a document during a walk shifts those after it.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    size_t index = IndexOf(rPos);
    if (!rPos || index >= m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = index + 1 < m_docList.size() ? PositionOf(index + 1) : nullptr;
    return m_docList[index];
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        AfxLoadString(AFX_IDS_UNTITLED, name);
    CString title;
    // The counter rises before use, so the first title ends in 1.
    title.Format("%s%u", static_cast<LPCSTR>(name), ++m_nUntitledCount);
    pDocument->SetTitle(title);
}

// Opens a file, or makes an untitled document if the path is null. Returns null on failure, with
// no document left for the caller to clean up.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    BOOL bAutoDelete = pDoc->m_bAutoDelete;
    // A frame that fails to appear must not take the document with it.
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        // No frame exists to close the document here, so it is unregistered and deleted by hand.
        RemoveDocument(pDoc);
        delete pDoc;
        return nullptr;
    }
    BOOL ok;
    if (!lpszPathName) {
        SetDefaultTitle(pDoc);
        ok = pDoc->OnNewDocument();
        // Gives the number back, so a failed attempt leaves no gap in the untitled titles.
        if (!ok)
            --m_nUntitledCount;
    } else {
        CWaitCursor wait;
        ok = pDoc->OnOpenDocument(lpszPathName);
        // The path is recorded only after a successful load.
        if (ok)
            pDoc->SetPathName(lpszPathName);
    }
    if (!ok) {
        // Destroying the frame closes the document with its last view.
        pFrame->DestroyWindow();
        return nullptr;
    }
    // Comes last so that the views get their first update with the document already filled.
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
