// The design view's notifications: the deferred refresh, the palette, the multi-page switch,
// rings added as a coloured graph, and the caret, colour, transform and text messages that the
// main window relays or the text set sends.
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include <geomath/Matric.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>
#include <panelkit/ViewMessages.h>

namespace {

// Refresh work, as bits of the pending set.
enum {
    WORK_UNSLCT = 1,
    WORK_SLCT = 2,
    WORK_SCREEN = 4
};

const int CARET_MARGIN = 24;

int WorkOfLevel(WPARAM nLevel)
{
    switch (nLevel) {
    case 0:
        return 0;
    case 1:
        return WORK_SLCT | WORK_SCREEN;
    case 2:
        return WORK_UNSLCT | WORK_SLCT | WORK_SCREEN;
    default:
        return WORK_SCREEN;
    }
}

int KeyWaits()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYFIRST + 8, PM_NOREMOVE | PM_NOYIELD);
}

// How far the caret must come in along one axis to stay the margin inside.
int CaretShift(int nPosition, int nExtent)
{
    if (nPosition < CARET_MARGIN)
        return nPosition - CARET_MARGIN;
    if (nPosition > nExtent - CARET_MARGIN)
        return nPosition - nExtent + CARET_MARGIN;
    return 0;
}

} // namespace

// Work put off is gathered, not replaced: the run that finally comes does all of it, so an
// element changed or deleted while keys waited does not stay on the screen.
void CVexlor6View::AddPendingWork(WPARAM nLevel, const CDRect* pRect)
{
    const int nWork = WorkOfLevel(nLevel);
    if (nWork & WORK_UNSLCT) {
        if (pRect == nullptr)
            m_bPendingAll = 1;
        else if (m_nPendingWork & WORK_UNSLCT)
            m_PendingRect.UnionRect(m_PendingRect, *pRect);
        else
            m_PendingRect = *pRect;
    }
    m_nPendingWork |= nWork;
}

void CVexlor6View::DoPendingWork()
{
    const int nWork = m_nPendingWork;
    m_nPendingWork = 0;
    if (nWork & WORK_UNSLCT) {
        CDRect rect = m_PendingRect;
        PrepareUnSlctBmp(m_bPendingAll ? nullptr : &rect);
    }
    m_bPendingAll = 0;
    if (nWork & WORK_SLCT)
        PrepareSlctBmp();
    RedrawNow();
}

LRESULT CVexlor6View::OnMsgRefresh(WPARAM wParam, LPARAM lParam)
{
    FlushTyping();
    if (wParam >= 1)
        AddPendingWork(wParam, reinterpret_cast<const CDRect*>(lParam));
    if (m_nPendingWork == 0)
        return 1;
    if (KeyWaits())
        return 0;
    DoPendingWork();
    return 1;
}

LRESULT CVexlor6View::OnMsgRefreshMessage(WPARAM wParam, LPARAM lParam)
{
    return OnMsgRefresh(wParam, lParam);
}

LRESULT CVexlor6View::OnMsgPaletteColors(WPARAM, LPARAM)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return 1;
    CItemPool& pool = Pool();
    CDWordArray colours;
    CStringArray names;
    CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&> styles;
    for (int i = 0; i < pool.GetRGBColorNumbers(); i++) {
        colours.Add(pool.GetRGBColor(i));
        names.Add(pool.GetRGBName(i));
        tagCHATCHSTYLE style = pool.GetHatchStyle(i);
        styles.Add(style);
    }
    pFrame->SetPaletteColors(this, colours, names);
    pFrame->SetPaletteHatchStyles(this, styles);
    return 1;
}

LRESULT CVexlor6View::OnMsgMultiPage(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return Pool().IsSupportMorePage();
    Pool().ChangeSupportMorePage();
    return 1;
}

// The rings become an element of the document, so the addition is one undo step and marks
// the document modified, whoever sent them.
LRESULT CVexlor6View::OnMsgAddColorRings(WPARAM wParam, LPARAM lParam)
{
    CRingArray* pRings = reinterpret_cast<CRingArray*>(lParam);
    if (pRings == nullptr)
        return 1;
    CItemPool& pool = Pool();
    CDRect rect = pRings->GetOutRect();
    CString name("AA");
    tagELEATTRIBUTE attribute = {};
    attribute.nColorIndex = pool.AddColorRef(static_cast<COLORREF>(wParam), name);
    CGraphSet* pGraphs = pool.GetGraphSet();
    const int nIndex = pGraphs->AddRingArray(m_nCurrPage, *pRings, rect, &attribute, 1);
    if (nIndex < 0)
        return 1;
    // A command that adds several such elements keeps them in its own undo step.
    if (!m_bCommandStep)
        StartEdit();
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    pool.AppendNewSelEleID(nID);
    pool.MoveEleNextLayer(nID);
    if (!m_bCommandStep)
        EndEdit();
    return 1;
}

// The bars and the size pane follow the selection once the program is idle again, whatever
// changed it (a cut, a paste, text made graphs, elements combined, an undo, a key). Tools and
// drags tell the main window themselves, and text being typed keeps the text mode that showing
// a text's parameters would end.
LRESULT CVexlor6View::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr || !IsActiveView() || EditMode() != EDITMODE_SELECT ||
        pFrame->GetActiveOperator() != nullptr || m_pSlctTool != nullptr || m_pEditTool != nullptr || m_bTableDrag)
        return 0;
    FollowSelection(GetDocument());
    return 0;
}

LRESULT CVexlor6View::OnMsgHideCaret(WPARAM, LPARAM)
{
    HideCaret();
    return 1;
}

LRESULT CVexlor6View::OnMsgColor(WPARAM wParam, LPARAM)
{
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0)
        return 0;
    FlushTyping();
    StartEdit();
    CTextSet* pText = Pool().GetTextSet();
    if (EditMode() == EDITMODE_TEXT) {
        if (pText != nullptr)
            pText->ChangeColor(this, nIndex, 0xFFFFFF);
    } else {
        CDRect rect = Pool().GetAllSlctRectOut();
        Pool().ChangeSelColorIndex(nIndex);
        GetDocument()->UpdateAllViews(nullptr, HINT_PAGERECT, reinterpret_cast<CObject*>(&rect));
    }
    GetDocument()->SetModifiedFlag(TRUE);
    EndEdit();
    return 1;
}

LRESULT CVexlor6View::OnMsgTransform(WPARAM wParam, LPARAM lParam)
{
    CMatric* pMatrix = reinterpret_cast<CMatric*>(lParam);
    CItemPool& pool = Pool();
    if (pool.GetSelEleNumbers() == 0 || pMatrix == nullptr)
        return 0;
    CDRect before = pool.GetAllSlctRectOut();
    StartEdit();
    pool.Trans2DimSelected(pMatrix, static_cast<int>(wParam), m_nCurrPage);
    EndEdit();
    if (wParam != 0)
        PrepareUnSlctBmp(&before);
    PrepareSlctBmp();
    RedrawNow();
    GetDocument()->SetModifiedFlag(TRUE);
    return 1;
}

// The new block is a change of the document like any other: one undo step, marked modified.
LRESULT CVexlor6View::OnMsgNewText(WPARAM, LPARAM lParam)
{
    const char* pszText = reinterpret_cast<const char*>(lParam);
    if (pszText == nullptr)
        return 0;
    CString text(pszText);
    StartEdit();
    CTextSet* pText = Pool().GetTextSet();
    pText->AddNewTextBlock(this, &m_DrawOutput, m_nCurrPage, CDPoint(0.0, 0.0), text.GetBuffer(0));
    text.ReleaseBuffer();
    EndEdit();
    OnMsgRefresh(2, 0);
    return 1;
}

LRESULT CVexlor6View::OnMsgGetFontInfo(WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr ? pFrame->SendMessage(MM_FILLEDITINFO, wParam, lParam) : 0;
}

LRESULT CVexlor6View::OnMsgCreateCaret(WPARAM, LPARAM lParam)
{
    const double* pHeight = reinterpret_cast<const double*>(lParam);
    if (pHeight == nullptr)
        return 0;
    CreateSolidCaret(GetSystemMetrics(SM_CYBORDER), m_DrawOutput.PPtoCP(*pHeight));
    return 1;
}

LRESULT CVexlor6View::OnMsgCreateVCaret(WPARAM, LPARAM lParam)
{
    const double* pWidth = reinterpret_cast<const double*>(lParam);
    if (pWidth == nullptr)
        return 0;
    CreateSolidCaret(m_DrawOutput.PPtoCP(*pWidth), GetSystemMetrics(SM_CYBORDER));
    return 1;
}

LRESULT CVexlor6View::OnMsgSetCaretPos(WPARAM, LPARAM lParam)
{
    const CDPoint* pPoint = reinterpret_cast<const CDPoint*>(lParam);
    if (pPoint == nullptr)
        return 0;
    CDPoint user = *pPoint;
    PPtoUP(user);
    if (Frame() != nullptr)
        Frame()->ShowCursorPos(user);
    CRect client;
    GetClientRect(&client);
    CPoint caret = m_DrawOutput.PPtoCP(*pPoint);
    const int dx = CaretShift(caret.x, client.Width());
    const int dy = CaretShift(caret.y, client.Height());
    if (dx != 0 || dy != 0) {
        ResetbyPointToCenter(m_DrawOutput.CPtoPP(CPoint(client.Width() / 2 + dx, client.Height() / 2 + dy)));
        caret = m_DrawOutput.PPtoCP(*pPoint);
    }
    SetCaretPos(caret);
    ShowCaret();
    return 1;
}

LRESULT CVexlor6View::OnMsgCloseFontFile(WPARAM, LPARAM)
{
    CTextSet* pText = Pool().GetTextSet();
    if (pText != nullptr)
        pText->CloseFontFile();
    return 1;
}
