/*
 * Runs a view in a real MFC window without the main program around it. ViewHost builds the
 * application, document, frame and view, sends mouse messages to the view and adds elements
 * straight to the document's pool. CElementView turns client pixels into page points and passes
 * them to the command tool, or else to a selection or edit tool that lasts from press to release.
 * Edits those tools ask for come back through its stretch and move methods, each wrapped in one
 * undo step. CHostFrame logs the messages sent to the frame and answers the queries among them.
 */
#include "ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <itempool/GraphSet.h>
#include <itempool/RectStatus.h>
#include <itempool/TextRecords.h>
#include <itempool/TextSet.h>

#include <string>

#include <cstring>

namespace viewhost {

// Lets ViewHost create the view from its runtime class, which is how a test chooses another view
// class.
IMPLEMENT_DYNCREATE(CElementView, CShowView)

BEGIN_MESSAGE_MAP(CElementView, CShowView)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(VM_HANDLETOOLEND, OnMsgHandleToolEnd)
END_MESSAGE_MAP()

COperator* CElementView::BoundTool()
{
    // Tools may be made with a null view and document, so they are bound here, before their first
    // mouse message. A tool that already belongs to this view is left as it is.
    if (m_pTool != nullptr && m_pTool->GetView() != this)
        m_pTool->SetViewAndDoc(this, GetEleDocument());
    // The view keeps ownership. Null means that no command tool is set, and the mouse handlers
    // then turn to the selection tools.
    return m_pTool.get();
}

// Decides what a press means when there is no command tool: outside the elements it starts a
// selection rectangle, on an element or handle it starts an edit. The new tool gets the same
// press, so that it knows where the drag began.
void CElementView::StartSelectionTool(UINT nFlags, CDPoint point)
{
    CSingleEleDoc* pDoc = GetEleDocument();
    CItemPool& pool = pDoc->m_ItemPool;
    int nID = -1;
    // Besides the kind of hit, the call fills in the id of the element that was hit; it stays -1
    // only for the outside case handled next.
    const int nKind = pool.GetCursorStatus(point, GetHandleSize(), m_nCurrPage, nID);
    if (nKind == HIT_OUTSIDE) {
        m_pSlctTool.reset(new CRectSlctOperator(this, pDoc, 2));
        m_pSlctTool->OnLButtonDown(this, nFlags, point);
        return;
    }
    CDRect rect = pool.GetEleRectOut(nID);
    // An element with an empty rectangle gets no tool, and the move and release that follow then
    // find nothing to call.
    if (rect.IsRectEmpty())
        return;
    m_pEditTool.reset(new CRectEditTool(this, pDoc, nID, &rect, nKind));
    // Room is made for the whole selection, although the element being dragged is left out of the
    // loop below.
    m_pEditTool->SetRelativeRectNumbers(pool.GetSelEleNumbers());
    int n = 0;
    for (int i = 0; i < pool.GetSelEleNumbers() && n < m_pEditTool->m_nRelativeMax; ++i) {
        // With 3, 5 and 8 selected and 5 under the pointer, the tool gets the rectangles of 3 and
        // 8, and n ends at 2.
        if (pool.GetSelEleID(i) != nID)
            m_pEditTool->m_pRelativeRect[n++] = pool.GetEleRectOut(pool.GetSelEleID(i));
    }
    // The number actually filled in, which can be smaller than the room reserved. It is set before
    // the press, so the tool starts with its complete list.
    m_pEditTool->m_nRelativeNum = n;
    m_pEditTool->OnLButtonDown(this, nFlags, point);
}

void CElementView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tools work in page coordinates. The conversion uses the view's present scale and origin, so
    // it is done anew for each message.
    const CDPoint page = m_DrawOutput.CPtoPP(point);
    if (COperator* pTool = BoundTool())
        pTool->OnLButtonDown(this, nFlags, page);
    else
        StartSelectionTool(nFlags, page);
}

void CElementView::OnMouseMove(UINT nFlags, CPoint point)
{
    const CDPoint page = m_DrawOutput.CPtoPP(point);
    // A command tool comes first and hides the other two. With no tool at all the move is ignored.
    if (COperator* pTool = BoundTool())
        pTool->OnMouseMove(this, nFlags, page);
    else if (m_pSlctTool != nullptr)
        m_pSlctTool->OnMouseMove(this, nFlags, page);
    else if (m_pEditTool != nullptr)
        m_pEditTool->OnMouseMove(this, nFlags, page);
}

void CElementView::OnLButtonUp(UINT nFlags, CPoint point)
{
    const CDPoint page = m_DrawOutput.CPtoPP(point);
    if (COperator* pTool = BoundTool()) {
        // A command tool stays after the release, ready for the next drag; the two tools below are
        // dropped.
        pTool->OnLButtonUp(this, nFlags, page);
    } else if (m_pSlctTool != nullptr) {
        m_pSlctTool->OnLButtonUp(this, nFlags, page);
        // Dropped after the release has been handled, because the tool carries out its work in
        // that call.
        m_pSlctTool.reset();
    } else if (m_pEditTool != nullptr) {
        m_pEditTool->OnLButtonUp(this, nFlags, page);
        m_pEditTool.reset();
    }
}

void CElementView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Without a command tool a right press does nothing in this view.
    if (COperator* pTool = BoundTool())
        pTool->OnRButtonDown(this, nFlags, m_DrawOutput.CPtoPP(point));
}

LRESULT CElementView::OnMsgHandleToolEnd(WPARAM wParam, LPARAM)
{
    // Kept in order of arrival for a test to read; the view itself does not act on it.
    m_HandleToolEnds.push_back(static_cast<int>(wParam));
    return 0;
}

void CElementView::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag)
{
    // This and the three drawing methods below pass their arguments on unchanged: the item pool of
    // the document knows the elements, the view holds none.
    GetEleDocument()->m_ItemPool.DrawPage(pDC, pOutput, clip, nPage, nFlag);
}

void CElementView::DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    GetEleDocument()->m_ItemPool.DrawSlctPage(pDC, pOutput, clip, nPage);
}

void CElementView::DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    GetEleDocument()->m_ItemPool.DrawUnSlctPage(pDC, pOutput, clip, nPage);
}

void CElementView::DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                                     int bPureColor)
{
    GetEleDocument()->m_ItemPool.DrawPageSlctColor(pDC, pOutput, clip, nColorIndex, nPage, bPureColor);
}

// Shared frame of the stretch and move methods: logs the method's name, copies the selected ids,
// and runs the edit between the start and end of one undo step. With an empty selection the step
// is still opened and closed, and the document still counts as modified.
void CElementView::EditInOneStep(const char* pszHook,
                                 const std::function<void(CItemPool&, CUndoRedo&, CWordArray&)>& edit)
{
    m_HookCalls.push_back(pszHook);
    CSingleEleDoc* pDoc = GetEleDocument();
    CWordArray ids;
    // The ids are copied first, so an edit that adds elements or touches the selection does not
    // disturb its own loop. The array holds 16-bit words, so ids must fit in them.
    for (int i = 0; i < pDoc->m_ItemPool.GetSelEleNumbers(); ++i)
        ids.Add(static_cast<WORD>(pDoc->m_ItemPool.GetSelEleID(i)));
    pDoc->SetModifiedFlag(TRUE);
    CDPoint org = m_DrawOutput.GetClientOrg();
    // The view's origin and scale go into the step along with the edit.
    pDoc->m_UndoRedo.StartANewUndo(org, m_DrawOutput.GetShowScale());
    // Whatever the edit records before the step is ended is undone together: moving three elements
    // takes one undo, not three.
    edit(pDoc->m_ItemPool, pDoc->m_UndoRedo, ids);
    pDoc->m_UndoRedo.EndANewUndo();
}

void CElementView::StretchAll(CDPoint base, double dScaleX, double dScaleY)
{
    EditInOneStep("StretchAll", [&](CItemPool& pool, CUndoRedo& undo, CWordArray& ids) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            undo.AddStretchUndo(ids[i], base, dScaleX, dScaleY);
            pool.StretchEle(ids[i], base, dScaleX, dScaleY);
        }
    });
}

void CElementView::StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY)
{
    // Works on the given element whether or not it is selected, so the list of selected ids is
    // left unnamed.
    EditInOneStep("StretchKey", [&](CItemPool& pool, CUndoRedo& undo, CWordArray&) {
        undo.AddStretchUndo(nID, base, dScaleX, dScaleY);
        pool.StretchEle(nID, base, dScaleX, dScaleY);
    });
}

void CElementView::MoveAll(CDPoint offset)
{
    EditInOneStep("MoveAll", [&](CItemPool& pool, CUndoRedo& undo, CWordArray& ids) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            pool.MoveEle(ids[i], offset);
            undo.AddMoveUndo(ids[i], offset.x, offset.y);
        }
    });
}

// The selection stays on the originals.
void CElementView::MoveAllCopy(CDPoint offset)
{
    EditInOneStep("MoveAllCopy", [&](CItemPool& pool, CUndoRedo& undo, CWordArray& ids) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            // Source and destination are the same pool. The loop runs over the ids copied
            // beforehand, so the new copies are not copied in turn.
            const int nCopy = pool.CopyEleToDest(&pool, ids[i], m_nCurrPage, 1);
            pool.MoveEle(nCopy, offset);
            // The new element is recorded before its move, in the order the two happened, and both
            // belong to the same step.
            undo.AddUndo(1, 0, nCopy, m_nCurrPage);
            undo.AddMoveUndo(nCopy, offset.x, offset.y);
        }
    });
}

void CElementView::MoveKey(int nID, CDPoint offset)
{
    EditInOneStep("MoveKey", [&](CItemPool& pool, CUndoRedo& undo, CWordArray&) {
        pool.MoveEle(nID, offset);
        undo.AddMoveUndo(nID, offset.x, offset.y);
    });
}

namespace {

// How many bytes a pointer parameter of a view message points at, to keep a copy.
size_t PayloadSize(UINT message)
{
    // Covers the messages whose wParam is a pointer. Each size must match what the sender points
    // at, as that many bytes are read. Zero means that wParam is not followed.
    switch (message) {
    case FM_SCROLLINFO:
        return sizeof(CDSize);
    case FM_RULERINFO:
        return sizeof(tagRULERINFO);
    case FM_CURSORPOS:
        return sizeof(CDPoint);
    case MM_HANDLERECT:
        return sizeof(CDRect);
    default:
        return 0;
    }
}

} // namespace

// The answers the frame gives until a test changes them.
CHostFrame::CHostFrame() : m_CurColor(RGB(255, 0, 0)), m_nCurColorIndex(1), m_dLineWidth(0.0), m_dTextSize(10.0) {}

// As the font bar fills it: a TrueType font for every script, the text size.
void CHostFrame::FillEditInfo(EDITINFO* pInfo)
{
    if (pInfo == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        pInfo->nFontIndex[i] = -1;
        FONTSTRUCT& font = pInfo->FontStruct[i];
        std::strcpy(font.szFaceName, "WenQuanYi Zen Hei");
        font.nFontKind = i < 3 ? 0 : -1;
        font.nCharSet = GB2312_CHARSET;
    }
    // One text size serves for both width and height.
    pInfo->dWidth = pInfo->dHeight = m_dTextSize;
}

LRESULT CHostFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages in this range of 256 are logged and answered here and do not reach MFC's message
    // maps; the rest take the normal way.
    if (message < WM_USER || message > WM_USER + 0xFF)
        return CFrameWnd::WindowProc(message, wParam, lParam);
    SentMessage sent = {message, wParam, lParam, {}};
    const size_t n = PayloadSize(message);
    // The pointer may refer to a local variable of the sender, so the bytes are copied now; later
    // the logged wParam is good for comparison only.
    if (n > 0 && wParam != 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(wParam);
        sent.payload.assign(p, p + n);
    }
    // This message has its structure behind lParam, which PayloadSize does not cover.
    if (message == MM_GRAPHPARA && lParam != 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(lParam);
        sent.payload.assign(p, p + sizeof(tagGRAPHPARA));
    }
    // Logged before the answer is made, so queries appear in the log as well as notifications.
    m_Received.push_back(sent);
    switch (message) {
    case MM_FILLEDITINFO:
        FillEditInfo(reinterpret_cast<EDITINFO*>(lParam));
        return 1;
    case MM_GETCOLOR:
        return static_cast<LRESULT>(m_CurColor);
    case MM_GETCOLORINDEX:
        return m_nCurColorIndex;
    case MM_GETLINEWIDTH:
        *reinterpret_cast<double*>(wParam) = m_dLineWidth;
        // The width goes back through the caller's pointer, so wParam must point at a double; the
        // return value only says that the message was answered.
        return 1;
    default:
        return 1;
    }
}

// Returns copies in order of arrival, so messages that come later do not change a result already
// taken. The vector is empty if there were none.
std::vector<SentMessage> CHostFrame::Received(UINT message) const
{
    std::vector<SentMessage> found;
    for (const SentMessage& sent : m_Received) {
        if (sent.message == message)
            found.push_back(sent);
    }
    return found;
}

ViewHost::ViewHost(int nClientWidth, int nClientHeight, CRuntimeClass* pViewClass)
    : m_App("ViewHost"), m_pDoc(new CSingleEleDoc), m_pFrame(new CHostFrame), m_pView(nullptr)
{
    // The host deletes the document itself, after its view has gone.
    m_pDoc->m_bAutoDelete = FALSE;
    m_pDoc->SetInitMaybeCenter();
    RECT frame = {0, 0, nClientWidth, nClientHeight};
    // Grows the wanted client area by the borders and title, which moves the left and top below
    // zero. With 4-pixel borders a width of 640 becomes -4 to 644, so the frame's width is taken
    // as the difference, 648.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    m_pFrame->Create(nullptr, "ViewHost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     CRect(0, 0, frame.right - frame.left, frame.bottom - frame.top));
    m_App.m_pMainWnd = m_pFrame;
    // The class must be derived from CView and support run-time creation; the cast does not check
    // it.
    m_pView = static_cast<CView*>(pViewClass->CreateObject());
    CCreateContext context;
    // MFC attaches the view to this document while the window is being created, so the document
    // has to exist by then.
    context.m_pCurrentDoc = m_pDoc;
    m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, nClientWidth, nClientHeight), m_pFrame,
                    AFX_IDW_PANE_FIRST, &context);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
    // No document template creates this view, so the first update that a template's frame would
    // trigger is called by hand.
    m_pView->OnInitialUpdate();
    Pump();
}

ViewHost::~ViewHost()
{
    // MFC posts a quit message when the application's main window is destroyed. Clearing the
    // pointer first keeps that message out of the queue a later host would read.
    m_App.m_pMainWnd = nullptr;
    m_pDoc->RemoveView(m_pView);
    // Destroys the child view along with the frame. Both objects delete themselves when their
    // windows go, so they are not deleted here.
    m_pFrame->DestroyWindow();
    Pump();
    delete m_pDoc;
}

void ViewHost::Pump()
{
    MSG msg;
    // Handles what is queued, including messages posted meanwhile, and returns once the queue is
    // empty; it does not wait for more.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void ViewHost::ShowAt(int nPixelsPerMillimetre, CDPoint origin)
{
    // The scale is in logical units per millimetre, so the wanted number of pixels is multiplied
    // by the logical length of one pixel.
    View().SetNewScale(nPixelsPerMillimetre * View().GetDrawOutput()->DPtoLP(1));
    View().SetNewClientOrg(origin);
    View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

CPoint ViewHost::ClientOf(CDPoint page)
{
    // The result is in whole pixels, so a page point between two pixels comes back from the view
    // slightly moved.
    return View().GetDrawOutput()->PPtoCP(page);
}

void ViewHost::SendMouse(UINT message, CPoint point, UINT nFlags)
{
    // Sent and not posted: the handler has finished when this returns, and a test can check the
    // result without pumping. Each coordinate is packed into 16 bits.
    SendMessageA(m_pView->m_hWnd, message, nFlags, MAKELPARAM(point.x, point.y));
}

void ViewHost::Drag(CDPoint from, CDPoint to, UINT nFlags, int nMoves)
{
    SendMouse(WM_LBUTTONDOWN, ClientOf(from), nFlags | MK_LBUTTON);
    // The moves divide the way evenly and the last lands on the end point: from x = 10 to 50 in
    // four moves gives 20, 30, 40 and 50. With nMoves 0 the loop is skipped, leaving a press and a
    // release.
    for (int i = 1; i <= nMoves; ++i) {
        const double k = static_cast<double>(i) / nMoves;
        SendMouse(WM_MOUSEMOVE, ClientOf(CDPoint(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k)),
                  nFlags | MK_LBUTTON);
    }
    // The button flag is absent, as in a real release, where the button is already up.
    SendMouse(WM_LBUTTONUP, ClientOf(to), nFlags);
}

int ViewHost::AddRectangle(CDPoint a, CDPoint b, int nColorIndex)
{
    tagELEATTRIBUTE attribute = {nColorIndex, 0, 0.0};
    CItemPool& pool = Pool();
    // The figure goes into the graph set first; the pool's element then refers to it by set and
    // index. The id returned is the element's, not the graph's, and no undo step is recorded.
    const int nIndex = pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

int ViewHost::AddEllipse(CDPoint centre, double a, double b, int nColorIndex)
{
    tagELEATTRIBUTE attribute = {nColorIndex, 0, 0.0};
    CItemPool& pool = Pool();
    const int nIndex = pool.GetGraphSet()->AddEllipse(0, centre, a, b, 0.0, &attribute);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

} // namespace viewhost

namespace viewhost {

int ViewHost::AddText(CDPoint point, const char* text)
{
    CTextSet* pTexts = Pool().GetTextSet();
    // The text set takes a writable buffer, so the constant text is copied into a string that
    // lives until the call is over.
    std::string copy(text);
    const int nBlock =
        pTexts->AddNewTextBlock(&View(), View().GetDrawOutput(), View().GetCurrPage(), point, &copy[0]);
    pTexts->SetActive(0);
    // Clears the whole selection, including elements a test selected before adding the text.
    Pool().ClearSelElements();
    // A negative block index means that no text was added and is returned as -1. Otherwise the
    // block's index is turned into the id of its element, like the ids the other Add methods
    // return.
    return nBlock < 0 ? -1 : Pool().GetTextRelEleID(nBlock);
}

} // namespace viewhost
