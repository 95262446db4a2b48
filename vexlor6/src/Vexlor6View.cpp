#include "Vexlor6View.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <itempool/TextSet.h>
#include <panelkit/Operator.h>
#include <panelkit/ViewMessages.h>

IMPLEMENT_DYNCREATE(CVexlor6View, CShowView)

BEGIN_MESSAGE_MAP(CVexlor6View, CShowView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
    ON_COMMAND(ID_VIEW_REDRAWALL, OnRedrawAll)
    ON_MESSAGE(VM_HIDECARET, OnMsgHideCaret)
    ON_MESSAGE(VM_RECOLOR, OnMsgColor)
    ON_MESSAGE(VM_TRANSFORM, OnMsgTransform)
    ON_MESSAGE(VM_REFRESH, OnMsgRefreshMessage)
    ON_MESSAGE(VM_NEWTEXT, OnMsgNewText)
    ON_MESSAGE(MM_FILLEDITINFO, OnMsgGetFontInfo)
    ON_MESSAGE(VM_CREATEHCARET, OnMsgCreateCaret)
    ON_MESSAGE(VM_CREATEVCARET, OnMsgCreateVCaret)
    ON_MESSAGE(VM_SETCARETPOS, OnMsgSetCaretPos)
    ON_MESSAGE(VM_PALETTECOLORS, OnMsgPaletteColors)
    ON_MESSAGE(VM_MULTIPAGE, OnMsgMultiPage)
    ON_MESSAGE(VM_ADDCOLORRINGS, OnMsgAddColorRings)
    ON_MESSAGE(MM_CLOSEFONTFILE, OnMsgCloseFontFile)
    ON_MESSAGE(VM_STARTKNOTEDIT, OnMsgStartKnotEdit)
    ON_MESSAGE(VM_HANDLETOOLEND, OnMsgHandleToolEnd)
    // Graph parameters and text attributes relayed by the main window.
    ON_MESSAGE(MM_GRAPHACTION, OnMsgGraphPara)
    ON_MESSAGE(MM_SETTEXTSIZE, OnMsgTextSize)
    ON_MESSAGE(MM_SETTEXTFORMAT, OnMsgTextFormat)
    ON_MESSAGE(MM_SETFONTS, OnMsgFontType)
    ON_MESSAGE(MM_SETALIGNBITS, OnMsgAlignBits)
    ON_MESSAGE(MM_ARRANGE, OnMsgArrange)
    ON_MESSAGE(VM_ABSSIZE, OnMsgTextAbsSize)
    // Import and export of other formats, and the text columns.
    ON_COMMAND(ID_FILE_READ, OnFileRead)
    ON_COMMAND(ID_FILE_READ3D, OnRead3DData)
    ON_COMMAND(ID_FILE_SAVEOTHER, OnSaveOtherFormat)
    ON_COMMAND(ID_TEXT_COLUMNS, OnColumns)
END_MESSAGE_MAP()

CVexlor6View::CVexlor6View()
    : m_pSlctTool(nullptr),
      m_pEditTool(nullptr),
      m_bTableDrag(0),
      m_nBackupMinutes(0),
      m_bPointerOutside(0),
      m_bAskedForName(0),
      m_nNextBackupSlot(1),
      m_nKnotEditElement(-1),
      m_bOpenRingEdit(0),
      m_nPendingWork(0),
      m_bPendingAll(0)
{
}

CVexlor6View::~CVexlor6View()
{
    delete m_pSlctTool;
    delete m_pEditTool;
    m_ContextMenu.DestroyMenu();
}

CVexlor6Doc* CVexlor6View::GetDocument() const
{
    return static_cast<CVexlor6Doc*>(m_pDocument);
}

CMainFrame* CVexlor6View::Frame() const
{
    return GetMainFrame();
}

CChildFrame* CVexlor6View::ChildFrame() const
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CChildFrame)))
        return nullptr;
    return static_cast<CChildFrame*>(pFrame);
}

CItemPool& CVexlor6View::Pool() const
{
    return GetDocument()->m_ItemPool;
}

CUndoRedo& CVexlor6View::Undo() const
{
    return GetDocument()->m_UndoRedo;
}

int CVexlor6View::EditMode() const
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr ? pFrame->GetEditMode() : EDITMODE_SELECT;
}

CDPoint CVexlor6View::PagePoint(CPoint client)
{
    return m_DrawOutput.CPtoPP(client);
}

int CVexlor6View::SnapPoint(CDPoint& point)
{
    return GetDocument()->GetNearHintPoint(this, point, m_nCurrPage);
}

void CVexlor6View::TakeFocus()
{
    if (GetFocus() != this)
        SetFocus();
}

void CVexlor6View::RedrawNow()
{
    CClientDC dc(this);
    Redraw(&dc);
}

void CVexlor6View::StartEdit()
{
    GetDocument()->SetModifiedFlag(TRUE);
    CDPoint origin = m_DrawOutput.GetClientOrg();
    Undo().StartANewUndo(origin, m_DrawOutput.GetShowScale());
}

void CVexlor6View::EndEdit()
{
    Undo().EndANewUndo();
}

int CVexlor6View::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CShowView::OnCreate(lpCreateStruct) == -1)
        return -1;
    SendMessage(VM_PALETTECOLORS);
    SetTimer(VIEW_TIMER_BACKUP, 60000, nullptr);
    SetTimer(VIEW_TIMER_SCROLL, 500, nullptr);
    m_nBackupMinutes = 0;
    m_bPointerOutside = 0;
    m_bAskedForName = 0;
    m_ContextMenu.LoadMenu(IDR_CONTEXTMENU);
    return 0;
}

void CVexlor6View::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate && pActivateView != nullptr)
        pActivateView->SendMessage(VM_PALETTECOLORS);
    if (!bActivate) {
        CTextSet* pText = Pool().GetTextSet();
        if (pText != nullptr)
            pText->CloseFontFile();
    }
    CShowView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CVexlor6View::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag)
{
    Pool().DrawPage(pDC, pOutput, clip, nPage, nFlag);
}

void CVexlor6View::DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    Pool().DrawSlctPage(pDC, pOutput, clip, nPage);
}

void CVexlor6View::DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    Pool().DrawUnSlctPage(pDC, pOutput, clip, nPage);
}

void CVexlor6View::DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix, int nFlag)
{
    Pool().DrawGravePage(pDC, pOutput, clip, nPage, pMatrix, nFlag);
}

void CVexlor6View::DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                                     int bPureColor)
{
    Pool().DrawPageSlctColor(pDC, pOutput, clip, nColorIndex, nPage, bPureColor);
}

void CVexlor6View::StretchAll(CDPoint base, double dScaleX, double dScaleY)
{
    StartEdit();
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        Undo().AddStretchUndo(nID, base, dScaleX, dScaleY);
        pool.StretchEle(nID, base, dScaleX, dScaleY);
    }
    EndEdit();
}

void CVexlor6View::StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY)
{
    StartEdit();
    Undo().AddStretchUndo(nID, base, dScaleX, dScaleY);
    Pool().StretchEle(nID, base, dScaleX, dScaleY);
    EndEdit();
}

void CVexlor6View::MoveAll(CDPoint offset)
{
    StartEdit();
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        pool.MoveEle(nID, offset);
        Undo().AddMoveUndo(nID, offset.x, offset.y);
    }
    EndEdit();
}

// The copies are made from the selection as it was: the loop reads the selection's length
// once, and copies are not selected.
void CVexlor6View::MoveAllCopy(CDPoint offset)
{
    StartEdit();
    CItemPool& pool = Pool();
    const int nCount = pool.GetSelEleNumbers();
    for (int i = 0; i < nCount; i++) {
        const int nCopy = pool.CopyEleToDest(&pool, pool.GetSelEleID(i), m_nCurrPage, 1);
        if (nCopy < 0)
            continue;
        pool.MoveEle(nCopy, offset);
        Undo().AddUndo(1, 0, nCopy, m_nCurrPage);
        Undo().AddMoveUndo(nCopy, offset.x, offset.y);
    }
    EndEdit();
}

void CVexlor6View::MoveKey(int nID, CDPoint offset)
{
    StartEdit();
    Pool().MoveEle(nID, offset);
    Undo().AddMoveUndo(nID, offset.x, offset.y);
    EndEdit();
}

// An old rectangle without width or height gives no ratio: the element is then only moved
// to the new corner, so that nothing is scaled by an infinite factor.
void CVexlor6View::StretchKey(int nID, int nHandle, CDRect from, CDRect to)
{
    const double dOldWidth = from.right - from.left;
    const double dOldHeight = from.bottom - from.top;
    const int bStretch = nHandle == 2 || nHandle == 4 || nHandle == 6 || nHandle == 8 || nHandle == 3 ||
                         nHandle == 7 || nHandle == 10 || nHandle == 12;
    const int bMove = nHandle == 1 || nHandle == 5 || nHandle == 9 || nHandle == 11 || nHandle == 13 ||
                      nHandle == 14;
    if (bStretch && dOldWidth != 0.0 && dOldHeight != 0.0) {
        // The rectangle maps onto the new one as a scale about the old corner and a move of that
        // corner; recorded so, undo takes the element back exactly, whatever its kind.
        const int nOption = nHandle == 2 || nHandle == 4 || nHandle == 6 || nHandle == 8 ? 1 : 0;
        Undo().AddStretchUndo(nID, CDPoint(from.left, from.top), (to.right - to.left) / dOldWidth,
                              (to.bottom - to.top) / dOldHeight);
        Undo().AddMoveUndo(nID, to.left - from.left, to.top - from.top);
        Pool().StretchEle(nID, from, to, nOption);
        return;
    }
    if (!bStretch && !bMove)
        return;
    const CDPoint offset(to.left - from.left, to.top - from.top);
    Pool().MoveEle(nID, offset);
    Undo().AddMoveUndo(nID, offset.x, offset.y);
}

void CVexlor6View::StretchAll(int nID, int nHandle, int, CDRect* pFrom, CDRect* pTo)
{
    StartEdit();
    CItemPool& pool = Pool();
    int nRect = 0;
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nSelected = pool.GetSelEleID(i);
        if (nSelected == nID)
            continue;
        StretchKey(nSelected, nHandle, pFrom[nRect], pTo[nRect]);
        nRect++;
    }
    EndEdit();
}

void CVexlor6View::Redraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDRect clip = m_DrawOutput.CPtoPP(client);
    if (m_DrawOutput.IsFillOut()) {
        Invalidate(TRUE);
        return;
    }
    CShowView::Redraw(pDC);
    CTextSet* pText = Pool().GetTextSet();
    if (pText != nullptr)
        pText->DrawSlctRegion(pDC, this, client, m_nCurrPage);
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetOperator() : nullptr;
    if (pTool != nullptr && pTool->GetView() == this)
        pTool->OnPaint(pDC, clip);
    CVexlor6Doc* pDoc = GetDocument();
    if (pDoc->m_nShowGrid)
        DrawBackGrid(pDC, &m_DrawOutput, clip, pDoc->m_PageRect, pDoc->m_BackGrid);
    ShowCaret();
}

void CVexlor6View::OnRedrawAll()
{
    PrepareUnSlctBmp(nullptr);
    PrepareSlctBmp();
    RedrawNow();
}
