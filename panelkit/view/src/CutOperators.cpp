/*
 * Cuts the selected items with a drawn line, rectangle or ellipse, a circle being an ellipse of
 * two equal radii. Each EndOperator returns at once until m_bFinished is set, then passes its
 * shape to CutSelection, which wraps the pool's cut in an undo step and repaints. Afterwards the
 * step goes back to 0 for the next shape.
 */
#include <panelkit/CutOperators.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>

#include <functional>

namespace {

// One cut of the selection in one undo step, then the view rebuilt where the selection was.
void CutSelection(CShowView* pView, CSingleEleDoc* pDoc, const std::function<void(CItemPool&, int)>& cut)
{
    CDrawOutput* pOutput = pView->GetDrawOutput();
    CDPoint org = pOutput->GetClientOrg();
    const double dScale = pOutput->GetShowScale();
    CItemPool& pool = pDoc->m_ItemPool;
    // Read before the cut, which can change what is selected and how far it reaches.
    CDRect area = pool.GetAllSlctRectOut();
    pDoc->SetModifiedFlag(1);
    pDoc->m_UndoRedo.StartANewUndo(org, dScale);
    cut(pool, pView->GetCurrPage());
    pDoc->m_UndoRedo.EndANewUndo();
    pView->PrepareUnSlctBmp(&area);
    pView->PrepareSlctBmp();
    CClientDC dc(pView);
    pView->Redraw(&dc);
}

void CutSelectionByEllipse(CShowView* pView, CSingleEleDoc* pDoc, tagTOOLELLIPSE ellipse)
{
    CutSelection(pView, pDoc, [&ellipse](CItemPool& pool, int nPage) {
        pool.CutSelByEllipse(nPage, ellipse.centre, ellipse.a, ellipse.b, ellipse.angle);
    });
}

} // namespace

void CLineCutOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    CutSelection(m_pView, m_pDoc,
                 [this](CItemPool& pool, int nPage) { pool.CutSelByLine(nPage, m_StartPoint, m_EndPoint); });
    m_bFinished = 0;
    // Collapses the line to its start, so the old end does not carry over.
    m_EndPoint = m_StartPoint;
    m_nStep = 0;
}

void CRectCutOperator::EndOperator(int)
{
    // Coinciding corners span no area: nothing is cut and the tool keeps its state.
    if (!m_bFinished || CornersCoincide())
        return;
    CutSelection(m_pView, m_pDoc, [this](CItemPool& pool, int nPage) {
        pool.CutSelByRect(nPage, m_FirstCorner, m_SecondCorner, m_dAngle);
    });
    m_bFinished = 0;
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CEllipseCutOperator::EndOperator(int)
{
    if (!m_bFinished || CornersCoincide())
        return;
    tagTOOLELLIPSE ellipse;
    // The 1 adds the user's turn, so the cut follows the turned ellipse.
    GetFrameEllipse(ellipse, 1);
    CutSelectionByEllipse(m_pView, m_pDoc, ellipse);
    m_bFinished = 0;
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CEllpCenterCutOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    tagTOOLELLIPSE ellipse;
    GetShape(ellipse, SHAPE_TURNED);
    CutSelectionByEllipse(m_pView, m_pDoc, ellipse);
    m_bFinished = 0;
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

// A circle: on the first two points as diameter after the right button, else through all three.
void CEllp3PtCutOperator::EndOperator(int)
{
    if (m_nStep == 0 || !m_bFinished)
        return;
    CDPoint centre;
    double radius = 0.0;
    GetCircle(centre, radius);
    // radius starts at 0, so the cut is also skipped when GetCircle leaves it unset.
    if (radius < GEO_EPS)
        return;
    CutSelectionByEllipse(m_pView, m_pDoc, tagTOOLELLIPSE{centre, radius, radius, 0.0});
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}
