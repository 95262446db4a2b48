#include <panelkit/PlaceOperators.h>

#include "PanelkitRes.h"
#include "ToolDrawing.h"

#include <classlib/MessageBox.h>
#include <geomath/GeoConst.h>

namespace {

// Half the side of the origin and drill markers, in pixels, and in millimetres for a tool
// that has no view yet.
const int MARKER_PIXELS = 20;
const double MARKER_MM_WITHOUT_VIEW = 3.0;

CDRect MarkerRect(CShowView* pView)
{
    const double h = pView != nullptr ? pView->GetDrawOutput()->CPtoPP(MARKER_PIXELS) : MARKER_MM_WITHOUT_VIEW;
    return CDRect(-h, -h, h, h);
}

CDRect MovedTo(CDRect rect, const CDPoint& point)
{
    rect.OffsetRect(point.x, point.y);
    return rect;
}

// A table needs a row, a column and cells of some size.
int IsTableShape(int nRows, int nCols, double dCellWidth, double dCellHeight)
{
    return nRows >= 1 && nCols >= 1 && dCellWidth >= GEO_EPS && dCellHeight >= GEO_EPS;
}

void AddTable(CShowView* pView, CSingleEleDoc* pDoc, CDRect box, CDSize cell, int nRows, int nCols,
              double dLineWidth)
{
    CDPoint topLeft = box.TopLeft();
    CDrawOutput* pOutput = pView->GetDrawOutput();
    pDoc->AddNewTable(topLeft, cell, nRows, nCols, dLineWidth, pOutput->GetClientOrg(), pOutput->GetShowScale(),
                      pView->GetCurrPage());
}

// Both memory bitmaps again and onto the screen, after a change the view has not drawn.
void RebuildView(CShowView* pView)
{
    pView->PrepareUnSlctBmp(nullptr);
    pView->PrepareSlctBmp();
    CClientDC dc(pView);
    pView->Redraw(&dc);
}

} // namespace

// Nothing is painted at the press: the first move only draws the band.
void CPlaceMarkOperator::OnDraw(CDC* pDC)
{
    if (m_nStep == 0 || m_StartPoint == m_EndPoint)
        return;
    CBandPen pen(pDC);
    DrawMarker(pDC, GetDrawClip(pDC));
}

void CPlaceMarkOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0 || m_bFinished || m_StartPoint == m_EndPoint)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawMarker(pDC, clip);
}

CImageDefPosOperator::CImageDefPosOperator() : CImageDefPosOperator(nullptr, nullptr, 0) {}

CImageDefPosOperator::CImageDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPlaceMarkOperator(pView, pDoc, nOperator), m_hImage(nullptr)
{
}

void CImageDefPosOperator::DrawMarker(CDC* pDC, const CDRect& clip)
{
    m_pView->GetDrawOutput()->DrawRectangle(pDC, clip, MovedTo(m_ImageRect, m_EndPoint));
}

CImageDefPosOperator::~CImageDefPosOperator()
{
    if (m_hImage != nullptr && !m_bFinished)
        GlobalFree(m_hImage);
    for (const std::pair<HDIB, CDRect>& queued : m_Queued)
        GlobalFree(queued.first);
}

void CImageDefPosOperator::QueueImage(HDIB hImage, const CDRect& rect)
{
    if (hImage == nullptr)
        return;
    if (m_hImage != nullptr) {
        m_Queued.emplace_back(hImage, rect);
        return;
    }
    m_hImage = hImage;
    m_ImageRect = rect;
}

int CImageDefPosOperator::GetWaitingImages() const
{
    return static_cast<int>(m_Queued.size()) + (m_hImage != nullptr ? 1 : 0);
}

// The document owns the picture once it is placed; the next one waiting is placed next.
void CImageDefPosOperator::EndOperator(int)
{
    if (!m_bFinished || m_hImage == nullptr)
        return;
    CDRect frame = MovedTo(m_ImageRect, m_EndPoint);
    HDIB hImage = m_hImage;
    m_hImage = nullptr;
    m_bFinished = 0;
    m_StartPoint = m_EndPoint;
    m_nStep = 0;
    if (!m_Queued.empty()) {
        m_hImage = m_Queued.front().first;
        m_ImageRect = m_Queued.front().second;
        m_Queued.pop_front();
    }
    m_pDoc->AddImage(hImage, frame, m_pView->GetCurrPage());
}

CTableDefPosOperator::CTableDefPosOperator() : CTableDefPosOperator(nullptr, nullptr, 0) {}

CTableDefPosOperator::CTableDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPlaceMarkOperator(pView, pDoc, nOperator),
      m_nRows(0),
      m_nCols(0),
      m_dCellWidth(0.0),
      m_dCellHeight(0.0),
      m_dLineWidth(0.0)
{
}

void CTableDefPosOperator::DrawMarker(CDC* pDC, const CDRect& clip)
{
    m_pView->GetDrawOutput()->DrawRectangle(pDC, clip, MovedTo(m_TableRect, m_EndPoint));
}

void CTableDefPosOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    CDRect box = MovedTo(m_TableRect, m_EndPoint);
    box.NormalizeRect();
    m_bFinished = 0;
    m_StartPoint = m_EndPoint;
    m_nStep = 0;
    if (IsTableShape(m_nRows, m_nCols, m_dCellWidth, m_dCellHeight))
        AddTable(m_pView, m_pDoc, box, CDSize(m_dCellWidth, m_dCellHeight), m_nRows, m_nCols, m_dLineWidth);
}

CTableDefSizeOperator::CTableDefSizeOperator() : CTableDefSizeOperator(nullptr, nullptr, 0) {}

CTableDefSizeOperator::CTableDefSizeOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CRectOperator(pView, pDoc, nOperator), m_nRows(0), m_nCols(0), m_dLineWidth(0.0)
{
    m_nRotateStyle = 1;
}

// A box without width or height, or no rows or columns to divide it into, makes no table.
void CTableDefSizeOperator::EndOperator(int)
{
    if (CornersCoincide() || !m_bFinished)
        return;
    CDRect box = DraggedBox();
    box.NormalizeRect();
    m_dAngle = 0.0;
    m_bFinished = 0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
    if (m_nRows < 1 || m_nCols < 1)
        return;
    const CDSize cell(box.Width() / m_nCols, box.Height() / m_nRows);
    if (IsTableShape(m_nRows, m_nCols, cell.cx, cell.cy))
        AddTable(m_pView, m_pDoc, box, cell, m_nRows, m_nCols, m_dLineWidth);
}

CDefPosOperator::CDefPosOperator() : CDefPosOperator(nullptr, nullptr, 0) {}

CDefPosOperator::CDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPlaceMarkOperator(pView, pDoc, nOperator), m_MarkRect(MarkerRect(pView))
{
}

void CDefPosOperator::SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc)
{
    CPlaceMarkOperator::SetViewAndDoc(pView, pDoc);
    m_MarkRect = MarkerRect(pView);
}

void CDefPosOperator::DrawMarker(CDC* pDC, const CDRect& clip)
{
    m_pView->GetDrawOutput()->DrawRectangle(pDC, clip, MovedTo(m_MarkRect, m_EndPoint));
}

// The question is asked once per click: the click counts as used before the box shows.
void CDefPosOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    m_bFinished = 0;
    const int bSnap = AfxMessageBox(IDS_SNAP_ORIGIN, MB_YESNO) == IDYES ? 1 : 0;
    m_pDoc->SetNewCenter(m_EndPoint, bSnap);
    m_StartPoint = m_EndPoint;
    m_nStep = 0;
    m_pView->ResetRulerBar();
}

CDefDrillPointOperator::CDefDrillPointOperator() : CDefDrillPointOperator(nullptr, nullptr, 0) {}

CDefDrillPointOperator::CDefDrillPointOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPlaceMarkOperator(pView, pDoc, nOperator), m_Style(), m_Knife(), m_MarkRect(MarkerRect(pView))
{
}

void CDefDrillPointOperator::SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc)
{
    CPlaceMarkOperator::SetViewAndDoc(pView, pDoc);
    m_MarkRect = MarkerRect(pView);
}

// A cross through the middles of the marker's sides.
void CDefDrillPointOperator::DrawMarker(CDC* pDC, const CDRect& clip)
{
    const CDRect mark = MovedTo(m_MarkRect, m_EndPoint);
    const double cx = (mark.left + mark.right) / 2;
    const double cy = (mark.top + mark.bottom) / 2;
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    pOutput->DrawLine(pDC, clip, CDPoint(mark.left, cy), CDPoint(mark.right, cy));
    pOutput->DrawLine(pDC, clip, CDPoint(cx, mark.top), CDPoint(cx, mark.bottom));
}

// A new circle changes the document like any drawn figure: it is marked modified and the
// addition is one undo step.
void CDefDrillPointOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    tagELEATTRIBUTE attribute = m_pView->GetCurEleAttribute();
    m_bFinished = 0;
    m_StartPoint = m_EndPoint;
    m_nStep = 0;
    const int nPage = m_pView->GetCurrPage();
    const double dRadius = m_Style.mainStep;
    CItemPool& pool = m_pDoc->m_ItemPool;
    const int nIndex = pool.GetGraphSet()->AddEllipse(nPage, m_EndPoint, dRadius, dRadius, 0.0, &attribute);
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, nPage);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    CDPoint org = pOutput->GetClientOrg();
    m_pDoc->SetModifiedFlag(1);
    m_pDoc->m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
    m_pDoc->m_UndoRedo.AddUndo(1, 0, nID, nPage);
    m_pDoc->m_UndoRedo.EndANewUndo();
    pool.ClearSelElements();
    pool.AppendNewSelEleID(nID);
    pool.PrepareSelGraveData(nullptr, m_Style, m_Knife, m_Knife, 0, 0);
    RebuildView(m_pView);
}

// The fill marks the document modified; it records no undo step, as the element set keeps
// no record of a region's colour to go back to.
void CPartFillOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    const int nColorIndex = m_pView->GetCurEleAttribute().nColorIndex;
    if (m_pDoc->m_ItemPool.ChangeElePartFill(m_EndPoint, nColorIndex, m_pView->GetCurrPage()) >= 0) {
        m_pDoc->SetModifiedFlag(1);
        RebuildView(m_pView);
    }
    m_bFinished = 0;
    m_StartPoint = m_EndPoint;
    m_nStep = 0;
}
