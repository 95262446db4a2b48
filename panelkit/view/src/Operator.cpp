/*
 * Runs the common life of a drawing tool: a press starts tracking, moves redraw the rubber band,
 * and a release stores the last point, marks the tool finished and calls EndTrack. Derived tools
 * fill in SaveDownData, SaveMoveData, SaveUpData, OnDraw and OnPaint. When a figure is complete
 * they call AddFigure, which puts it in the graph set and lets COperator::EndOperator add it to
 * the pool, record the undo step and select it. m_bFinished tells a tool's EndOperator whether a
 * drag was completed.
 */
#include <panelkit/Operator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <itempool/GraphSet.h>

COperator::COperator() : COperator(nullptr, nullptr, 0) {}

COperator::COperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : m_pView(pView),
      m_pDoc(pDoc),
      m_nOperator(nOperator),
      m_bTracking(0),
      m_bFinished(0),
      m_bFirstMove(0),
      m_nStep(0),
      m_bEraseOnEnd(0),
      m_nFlags(0),
      m_nNewEle(-1),
      m_nRotateStyle(1)
{
}

COperator::~COperator()
{
    m_bTracking = 0;
}

int COperator::SetRotateStyle(int nStyle)
{
    m_nRotateStyle = nStyle;
    return 1;
}

CDRect COperator::GetClientPageRect() const
{
    return m_pView->GetClientPageRect();
}

CDRect COperator::GetDrawClip(CDC* pDC) const
{
    CRect box;
    pDC->GetClipBox(&box);
    if (box.IsRectEmpty())
        return GetClientPageRect();
    return m_pView->GetDrawOutput()->CPtoPP(box);
}

void COperator::AddFigure(const std::function<int(CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr)>& add)
{
    tagELEATTRIBUTE attribute = m_pView->GetCurEleAttribute();
    m_nNewEle = add(*m_pDoc->m_ItemPool.GetGraphSet(), m_pView->GetCurrPage(), &attribute);
    // The call names COperator so that it is not virtual: a tool calls AddFigure from its own
    // EndOperator and would otherwise enter that again.
    COperator::EndOperator(1);
}

// A tool without a view takes the new one as it is; when the view changes, the figure is ended on
// the old view before the switch.
void COperator::TakeView(CShowView* pView)
{
    if (m_pView == nullptr) {
        m_pView = pView;
    } else if (m_pView != pView) {
        EndOperator(1);
        m_pView = pView;
        StartOperator();
    }
}

void COperator::OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    TakeView(pView);
    m_pView->SetCapture();
    // Before SaveDownData, because a tool may reset m_nStep in StartTrack and read it there, as
    // CStarOperator does.
    StartTrack();
    SaveDownData(point);
}

void COperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (!m_bTracking)
        return;
    const CDRect clip = GetClientPageRect();
    CClientDC dc(m_pView);
    // No band is on the screen at the first move; later, OnDraw with the old data erases the last
    // band before SaveMoveData changes it.
    if (m_bFirstMove) {
        OnPaint(&dc, clip);
        m_bFirstMove = 0;
    } else {
        OnDraw(&dc);
    }
    SaveMoveData(point);
    OnDraw(&dc);
}

void COperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    ReleaseCapture();
    if (!m_bTracking)
        return;
    const CDRect clip = GetClientPageRect();
    CClientDC dc(m_pView);
    if (m_bFirstMove)
        OnPaint(&dc, clip);
    else
        OnDraw(&dc);
    SaveUpData(point);
    // Set before EndTrack, because a tool may end itself there and its EndOperator returns at once
    // while this is 0.
    m_bFinished = 1;
    EndTrack();
    OnPaint(&dc, clip);
}

int COperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    JumpTrack();
    return 1;
}

void COperator::OnKeyDown(CShowView*, UINT, UINT) {}
void COperator::SaveDownData(CDPoint) {}
void COperator::SaveUpData(CDPoint) {}
void COperator::SaveMoveData(CDPoint) {}
void COperator::OnDraw(CDC*) {}
void COperator::OnPaint(CDC*, CDRect) {}

int COperator::CanbeChangeView()
{
    return 1;
}

void COperator::EndOperator(int)
{
    if (m_pView == nullptr)
        return;
    CDRect clip = GetClientPageRect();
    CClientDC dc(m_pView);
    if (m_bEraseOnEnd)
        OnPaint(&dc, clip);
    if (m_nNewEle < 0)
        return;

    CItemPool& pool = m_pDoc->m_ItemPool;
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const int nPage = m_pView->GetCurrPage();
    pool.GetGraphSet()->DrawSingleEle(&dc, pOutput, clip, m_nNewEle);
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), m_nNewEle, nPage);

    CDPoint org = pOutput->GetClientOrg();
    m_pDoc->m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
    m_pDoc->m_UndoRedo.AddUndo(1, 0, nID, nPage);
    m_pDoc->m_UndoRedo.EndANewUndo();

    // Under R2_NOTXORPEN a second drawing restores the pixels: the old selection marks are drawn
    // again to remove them, then the list is replaced and the new element's marks are drawn.
    const int nOldRop = dc.SetROP2(R2_NOTXORPEN);
    CWordArray ids;
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
        ids.Add(static_cast<WORD>(pool.GetSelEleID(i)));
    pool.DrawSlct(&dc, pOutput, clip, nPage, ids);
    pool.ClearSelElements();
    pool.AppendNewSelEleID(nID);
    m_pView->ResetParas(m_pDoc);
    pool.DrawSlct(&dc, pOutput, clip, nPage, nID);
    dc.SetROP2(nOldRop);

    m_bFinished = 0;
    m_pView->PrepareUnSlctBmp(nullptr);
    m_pView->PrepareSlctBmp();
    m_pDoc->SetModifiedFlag(1);
}

void COperator::StartOperator()
{
    m_bFinished = 0;
}

void COperator::StartTrack()
{
    m_bTracking = 1;
    m_bFirstMove = 1;
    m_bFinished = 0;
}

void COperator::EndTrack()
{
    m_bTracking = 0;
}

void COperator::JumpTrack() {}
void COperator::SetCursorByPosition(CDPoint) {}

void COperator::SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc)
{
    m_pView = pView;
    m_pDoc = pDoc;
}
