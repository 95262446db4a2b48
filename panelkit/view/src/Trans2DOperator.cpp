/*
 * Rotates or slants one element by dragging handles around its rectangle, about a pivot that can
 * be dragged as well. SetInitIDAndRect has to come first, as it supplies the element, its
 * rectangle, its outline and the pivot. A press stores the handle's code in m_nDragCode, moves
 * draw a transformed outline, and the release applies the matrix for the last pointer position to
 * the element. Handles and pivot are inverted onto the screen, so each change of m_Rect or m_Pivot
 * has to be paired with drawings at the old and the new place.
 */
#include <panelkit/Trans2DOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include "PanelkitRes.h"
#include "RubberPen.h"

#include <classlib/WinApp.h>
#include <geomath/GeoConst.h>
#include <itempool/RectStatus.h>

#include <algorithm>
#include <cmath>

namespace {

const COLORREF TRANS_BAND_COLOR = RGB(0, 255, 0);
const int HANDLE_IMAGE_WIDTH = 16;
const int HANDLE_IMAGE_HEIGHT = 15;
// Refresh kind of message 0x416: both memory bitmaps.
const WPARAM REFRESH_ALL = 2;

int IsRotateCode(int nCode)
{
    return nCode == HIT_LEFT_TOP || nCode == HIT_RIGHT_TOP || nCode == HIT_LEFT_BOTTOM || nCode == HIT_RIGHT_BOTTOM;
}

int IsVertSlantCode(int nCode)
{
    return nCode == HIT_LEFT_MIDDLE || nCode == HIT_RIGHT_MIDDLE;
}

int IsHorzSlantCode(int nCode)
{
    return nCode == HIT_TOP_MIDDLE || nCode == HIT_BOTTOM_MIDDLE;
}

// Where the handle's image lies in the strip.
int ImageOffset(int nCode)
{
    // The strip holds seven images side by side, 16 pixels apart. Opposite middle handles share
    // one, and HIT_CENTRE, the pivot, takes the last at 96.
    switch (nCode) {
    case HIT_LEFT_TOP:
        return 0;
    case HIT_RIGHT_TOP:
        return 16;
    case HIT_LEFT_BOTTOM:
        return 32;
    case HIT_RIGHT_BOTTOM:
        return 48;
    case HIT_TOP_MIDDLE:
    case HIT_BOTTOM_MIDDLE:
        return 64;
    case HIT_LEFT_MIDDLE:
    case HIT_RIGHT_MIDDLE:
        return 80;
    default:
        return 96;
    }
}

// The slant of a direction: its tangent, held within the steepest slant allowed, so that a
// pointer straight above the pivot (or level with it for the other axis) gives a steep slant
// instead of one that throws the element to infinity.
double SlantFactor(double dAngle)
{
    const double limit = std::tan(TRANS2D_MAX_SLANT_DEGREES * GEO_PI / 180);
    // The tangent repeats after half a turn, so 10 and 190 degrees give the same slant, while 89
    // and 91 degrees give slants of opposite sign.
    return std::max(-limit, std::min(std::tan(dAngle), limit));
}

CDPoint Towards(const CDPoint& from, const CDPoint& to)
{
    return CDPoint(to.x - from.x, to.y - from.y);
}

} // namespace

CTrans2DOperator::CTrans2DOperator() : CTrans2DOperator(nullptr, nullptr, 0) {}

// The element ID of -1 makes EndOperator return at once if SetInitIDAndRect was not called.
CTrans2DOperator::CTrans2DOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_nEleID(-1), m_nDragCode(0)
{
}

void CTrans2DOperator::SetInitIDAndRect(int nID, CDRect& rect)
{
    m_nEleID = nID;
    m_Rect = rect;
    // Besides this line only a pivot drag sets the pivot. ReadElement leaves it alone, so it keeps
    // its place when the element is transformed.
    m_Pivot = CDPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    m_Rings.RemoveAll();
    m_pDoc->m_ItemPool.GetRealPureGraphRing(m_Rings, nID);
}

void CTrans2DOperator::ReadElement()
{
    CItemPool& pool = m_pDoc->m_ItemPool;
    m_Rect = pool.GetEleRectOut(m_nEleID);
    m_Rings.RemoveAll();
    pool.GetRealPureGraphRing(m_Rings, m_nEleID);
}

CDRect CTrans2DOperator::HandleRect() const
{
    CDRect rect = m_Rect;
    const double h = m_pView->GetHandleSize();
    // Moves the handles outwards by one handle size. Hit test, painting and cursor all use this
    // rectangle and so agree on where the handles are.
    rect.InflateRect(h, h);
    return rect;
}

// A press near the pivot takes it, wherever it has been moved to.
int CTrans2DOperator::HitCode(CDPoint point) const
{
    CDRect rect = HandleRect();
    const double h = m_pView->GetHandleSize();
    int nCode = GetRectStatus(rect, point, h);
    // Tested after the handles and overriding them, so that a pivot lying on a handle can still be
    // taken.
    if (std::fabs(point.x - m_Pivot.x) <= h + GEO_EPS && std::fabs(point.y - m_Pivot.y) <= h + GEO_EPS)
        nCode = HIT_CENTRE;
    if (IsRotateCode(nCode) || IsVertSlantCode(nCode) || IsHorzSlantCode(nCode) || nCode == HIT_CENTRE)
        return nCode;
    return 0;
}

// Depends only on the code, the pivot, the press point and the given point, so the release applies
// the same matrix that the last outline was drawn with.
CMatric CTrans2DOperator::GetDragMatric(int nCode, CDPoint point) const
{
    const double b = Towards(m_Pivot, point).GetAngle();
    // A rotation counts from the press: a press at 30 degrees and a pointer now at 75 give an
    // angle of -45.
    if (IsRotateCode(nCode))
        return GetRotateMatric(m_Pivot, Towards(m_Pivot, m_StartPoint).GetAngle() - b);
    // A slant takes the pointer's direction itself, not its change since the press. With the pivot
    // in the middle the side handles lie at 0 and 180 degrees, so the drag starts from a slant of
    // 0.
    if (IsVertSlantCode(nCode))
        return GetKrewmatric(m_Pivot, 0.0, SlantFactor(b));
    // Here the angle is measured from the other axis: b = 90 degrees gives tan(0) = 0, so the top
    // and bottom handles start from 0 too.
    if (IsHorzSlantCode(nCode))
        return GetKrewmatric(m_Pivot, SlantFactor(GEO_HALF_PI - b), 0.0);
    return CMatric();
}

void CTrans2DOperator::OnLButtonDown(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    m_nDragCode = HitCode(point);
    if (m_nDragCode == 0)
        return;
    // The first move inverts the pivot image at m_CurrPoint to take it off, so that point must be
    // the pivot and not the pointer. With the pivot at (50, 50) and a press at (51, 49), the drag
    // starts from (50, 50).
    if (m_nDragCode == HIT_CENTRE)
        point = m_Pivot;
    m_pView->SetCapture();
    m_StartPoint = point;
    m_CurrPoint = point;
}

void CTrans2DOperator::DrawDragOutline(CDC* pDC, const CDRect& clip)
{
    // The matrix covers the whole drag, so it is applied to a new array each time and m_Rings
    // stays untransformed; otherwise the moves would add up.
    CRingArray moved;
    moved.Add(m_Rings);
    CMatric matrix = GetDragMatric(m_nDragCode, m_CurrPoint);
    moved.Change2Dimision(&matrix);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    CDRect drawClip = clip;
    pOutput->DrawRing(pDC, drawClip, moved);
    pOutput->DrawOut(pDC);
}

void CTrans2DOperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (m_nDragCode == 0 || point == m_CurrPoint)
        return;
    CClientDC dc(m_pView);
    CRubberPen pen(&dc, PS_DASH, TRANS_BAND_COLOR);
    if (m_nDragCode == HIT_CENTRE) {
        DrawBitmap(&dc, HIT_CENTRE, m_CurrPoint);
        m_CurrPoint = point;
        DrawBitmap(&dc, HIT_CENTRE, m_CurrPoint);
        return;
    }
    const CDRect clip = GetClientPageRect();
    if (!(m_CurrPoint == m_StartPoint))
        DrawDragOutline(&dc, clip);
    m_CurrPoint = point;
    DrawDragOutline(&dc, clip);
}

// A drag that moved is applied as one undo step; a pivot drag moves the pivot. The handles
// are then drawn anew around the element as it is now.
void CTrans2DOperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint)
{
    m_nFlags = nFlags;
    if (m_nDragCode == 0)
        return;
    ReleaseCapture();
    // A press without a move changes neither the document nor the undo history.
    const int bMoved = !(m_CurrPoint == m_StartPoint);
    if (bMoved && m_nDragCode == HIT_CENTRE) {
        // Has to be set before the first OnDraw below, which must find the pivot image where the
        // drag left it.
        m_Pivot = m_CurrPoint;
    } else if (bMoved) {
        CMatric matrix = GetDragMatric(m_nDragCode, m_CurrPoint);
        CDrawOutput* pOutput = m_pView->GetDrawOutput();
        CDPoint org = pOutput->GetClientOrg();
        m_pDoc->SetModifiedFlag(1);
        m_pDoc->m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
        m_pDoc->m_ItemPool.Trans2DimEle(&matrix, m_nEleID);
        m_pDoc->m_UndoRedo.EndANewUndo();
        RefreshView();
    }
    CClientDC dc(m_pView);
    // This call inverts the handles at the old m_Rect. Only then may ReadElement replace the
    // rectangle, which the second call draws around.
    OnDraw(&dc);
    ReadElement();
    OnDraw(&dc);
    m_nDragCode = 0;
}

int CTrans2DOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    return 1;
}

// Inverted onto the screen, so that drawing it again at the same place removes it.
void CTrans2DOperator::DrawBitmap(CDC* pDC, int nCode, CDPoint point)
{
    CBitmap strip;
    if (!strip.LoadBitmap(IDB_TRANS_HANDLES))
        return;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    HBITMAP hOld = memory.SelectObject(&strip);
    // Only the position is converted; the size of the image does not follow the view's scale.
    const CPoint at = m_pView->GetDrawOutput()->PPtoCP(point);
    pDC->BitBlt(at.x - HANDLE_IMAGE_WIDTH / 2, at.y - HANDLE_IMAGE_WIDTH / 2, HANDLE_IMAGE_WIDTH, HANDLE_IMAGE_HEIGHT,
                &memory, ImageOffset(nCode), 0, SRCINVERT);
    // GDI does not delete a bitmap while it is selected into a DC, so the strip is taken out
    // before both objects are destroyed.
    memory.SelectObject(hOld);
}

void CTrans2DOperator::OnPaint(CDC* pDC, CDRect)
{
    DrawBitmap(pDC, HIT_CENTRE, m_Pivot);
    const CDRect r = HandleRect();
    const double cx = (r.left + r.right) / 2;
    const double cy = (r.top + r.bottom) / 2;
    DrawBitmap(pDC, HIT_LEFT_TOP, CDPoint(r.left, r.top));
    DrawBitmap(pDC, HIT_TOP_MIDDLE, CDPoint(cx, r.top));
    DrawBitmap(pDC, HIT_RIGHT_TOP, CDPoint(r.right, r.top));
    DrawBitmap(pDC, HIT_LEFT_MIDDLE, CDPoint(r.left, cy));
    DrawBitmap(pDC, HIT_RIGHT_MIDDLE, CDPoint(r.right, cy));
    DrawBitmap(pDC, HIT_LEFT_BOTTOM, CDPoint(r.left, r.bottom));
    DrawBitmap(pDC, HIT_BOTTOM_MIDDLE, CDPoint(cx, r.bottom));
    DrawBitmap(pDC, HIT_RIGHT_BOTTOM, CDPoint(r.right, r.bottom));
}

void CTrans2DOperator::OnDraw(CDC* pDC)
{
    const int nOldRop = pDC->SetROP2(R2_NOTXORPEN);
    OnPaint(pDC, GetClientPageRect());
    pDC->SetROP2(nOldRop);
}

int CTrans2DOperator::CanbeChangeView()
{
    return 0;
}

void CTrans2DOperator::SetCursorByPosition(CDPoint point)
{
    // During a drag the code from the press decides, so the cursor stays the same when the pointer
    // leaves the handle.
    int nCode = m_nDragCode;
    if (nCode == 0) {
        CDRect rect = HandleRect();
        nCode = GetRectStatus(rect, point, m_pView->GetHandleSize());
    }
    HCURSOR hCursor = nullptr;
    if (IsRotateCode(nCode))
        hCursor = AfxLoadCursor("CURROTATE");
    else if (IsVertSlantCode(nCode))
        hCursor = AfxLoadCursor("CURVERTKREW");
    else if (IsHorzSlantCode(nCode))
        hCursor = AfxLoadCursor("CURHORZKREW");
    // The cross serves the pivot, every place without a handle, and a cursor resource that could
    // not be loaded.
    SetCursor(hCursor != nullptr ? hCursor : LoadCursorA(nullptr, IDC_CROSS));
}

void CTrans2DOperator::RefreshView()
{
    m_pView->SendMessage(VM_REFRESH, REFRESH_ALL, 0);
}

// The element goes back into the selection and the handles leave the screen.
void CTrans2DOperator::EndOperator(int)
{
    if (m_pView == nullptr || m_nEleID < 0)
        return;
    m_pDoc->m_ItemPool.AppendNewSelEleID(m_nEleID);
    RefreshView();
    CClientDC dc(m_pView);
    OnDraw(&dc);
}
