/*
 * Carries one drag of a selection rectangle's handle from the press to the resulting change in the
 * view. The mouse handlers pass their points to SaveMoveData, which turns them into a moving and a
 * fixed corner according to the handle kind. The dashed band and the rectangles of the relative
 * table are both drawn from these corners. Drawing the band a second time takes it off the screen,
 * so whatever OnDraw reads may change only between the erasing call and the next drawing call. On
 * release EndOperator either hands an offset or scale factors to the view or treats the press as a
 * click.
 */
#include <panelkit/RectEditTool.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <itempool/RectStatus.h>

#include "RubberPen.h"

#include <cmath>

namespace {

// Serves both as the smallest length to divide by and as the smallest pointer movement that makes
// a drag out of a click.
const double MIN_EXTENT = 0.00001;
const COLORREF HANDLE_BAND_COLOR = RGB(0, 0, 255);

// The factor that takes the handle's distance from the base to the new point's; 1 when
// either distance vanishes.
double StretchFactor(double dHandle, double dNew, double dBase)
{
    if (std::fabs(dHandle - dBase) <= MIN_EXTENT || std::fabs(dNew - dBase) <= MIN_EXTENT)
        return 1.0;
    // With the base at 0 and the handle at 10, a new point at 15 gives 1.5 and one at -5 gives
    // -0.5, which mirrors the shape.
    return (dNew - dBase) / (dHandle - dBase);
}

// Which side of the rectangle a handle kind holds along each axis: -1 the left or top, 1 the
// right or bottom, 0 the middle (for the move kinds, neither).
struct HandleSide {
    int x;
    int y;
};

// A kind without a case here counts as a move kind in IsMoveKind, so a new stretching handle needs
// its own case.
HandleSide SideOf(int nKind)
{
    switch (nKind) {
    case HIT_LEFT_TOP:
        return {-1, -1};
    case HIT_LEFT_MIDDLE:
        return {-1, 0};
    case HIT_LEFT_BOTTOM:
        return {-1, 1};
    case HIT_RIGHT_TOP:
        return {1, -1};
    case HIT_RIGHT_MIDDLE:
        return {1, 0};
    case HIT_RIGHT_BOTTOM:
        return {1, 1};
    case HIT_TOP_MIDDLE:
        return {0, -1};
    case HIT_BOTTOM_MIDDLE:
        return {0, 1};
    default:
        return {0, 0};
    }
}

// Callers negate the side to get the opposite one: for 0 and 10, side 1 gives 10, side -1 gives 0,
// and side 0 gives 5 either way.
double Side(double dLow, double dHigh, int nSide)
{
    if (nSide == 0)
        return (dLow + dHigh) / 2;
    return nSide < 0 ? dLow : dHigh;
}

} // namespace

CRectEditTool::CRectEditTool() : CRectEditTool(nullptr, nullptr, -1, nullptr, HIT_OUTSIDE) {}

CRectEditTool::CRectEditTool(CShowView* pView, CBaseDoc* pDoc, int nKeyID, CDRect* pRect, int nKind)
    : m_nRelativeNum(0),
      m_nRelativeMax(0),
      m_pRelativeRect(nullptr),
      m_pView(pView),
      m_pDoc(pDoc),
      m_nKeyID(nKeyID),
      m_nKind(nKind),
      m_bConstrain(0),
      m_bAllSelected(0)
{
    if (pRect != nullptr)
        m_StartRect = *pRect;
    // SideOf takes left and top for the lower values, so the rectangle is put in order before
    // anything is derived from it.
    m_StartRect.NormalizeRect();
    m_CurrRect = m_StartRect;
}

CRectEditTool::~CRectEditTool()
{
    FreeRelativeRects();
}

void CRectEditTool::FreeRelativeRects()
{
    // m_nRelativeMax is above zero only while a locked block is held. The fields are reset below,
    // so a second call does nothing.
    if (m_nRelativeMax > 0) {
        // Only the locked pointer is kept, so the handle is looked up from it; the block is then
        // unlocked before it is freed.
        HGLOBAL hTable = GlobalHandle(m_pRelativeRect);
        GlobalUnlock(hTable);
        GlobalFree(hTable);
    }
    m_pRelativeRect = nullptr;
    m_nRelativeMax = 0;
    m_nRelativeNum = 0;
}

// Makes room for n rectangles and leaves m_nRelativeNum at 0, so none is drawn until that count is
// raised. The former table is lost in any case, and after a failed allocation the table is simply
// empty.
void CRectEditTool::SetRelativeRectNumbers(int n)
{
    FreeRelativeRects();
    if (n <= 0)
        return;
    HGLOBAL hTable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(n) * sizeof(CDRect));
    if (hTable == nullptr)
        return;
    // The block stays locked until FreeRelativeRects, which keeps m_pRelativeRect valid. The
    // entries are zeroed bytes; no constructor runs for them.
    m_pRelativeRect = static_cast<CDRect*>(GlobalLock(hTable));
    if (m_pRelativeRect == nullptr) {
        GlobalFree(hTable);
        return;
    }
    m_nRelativeMax = n;
}

int CRectEditTool::IsMoveKind() const
{
    const HandleSide side = SideOf(m_nKind);
    return side.x == 0 && side.y == 0;
}

int CRectEditTool::IsCornerKind() const
{
    const HandleSide side = SideOf(m_nKind);
    return side.x != 0 && side.y != 0;
}

void CRectEditTool::DrawOnView()
{
    CClientDC dc(m_pView);
    OnDraw(&dc);
}

void CRectEditTool::OnLButtonDown(CShowView*, UINT nFlags, CDPoint point)
{
    // Until the first move, a press inside or on the centre counts for the whole selection;
    // OnMouseMove then goes by Ctrl alone.
    m_bAllSelected = (nFlags & MK_CONTROL) != 0 || m_nKind == HIT_INSIDE || m_nKind == HIT_CENTRE;
    m_bConstrain = (nFlags & MK_SHIFT) != 0;
    SaveDownData(point);
    m_CurrRect = m_StartRect;
    // This first band is the one that the next move, or the release, erases.
    DrawOnView();
    m_pView->SetCapture();
}

// Corner drags keep the proportions unless Shift is held; moves keep to one axis while it is.
void CRectEditTool::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    // The old band goes first, while m_bAllSelected and the corners still have the values it was
    // drawn with. Changed earlier, they would leave traces of it on the screen.
    DrawOnView();
    m_bAllSelected = (nFlags & MK_CONTROL) != 0;
    const int bShift = (nFlags & MK_SHIFT) != 0;
    m_bConstrain = IsMoveKind() ? bShift : !bShift;
    SaveMoveData(point);
    DrawOnView();
    // The message carries the address of the member, not a copy of the rectangle.
    SendToMainWindow(MM_HANDLERECT, reinterpret_cast<WPARAM>(&m_CurrRect), 0);
}

// The keys of the release are not read: the last move's choice stands.
void CRectEditTool::OnLButtonUp(CShowView*, UINT, CDPoint point)
{
    // Erases the last band; it is not drawn again, as EndOperator redraws the view where something
    // changed.
    DrawOnView();
    SaveUpData(point);
    ReleaseCapture();
    // Only press and release are compared, so a pointer that wandered off and came back counts as
    // a click.
    const int bMoved = std::fabs(point.x - m_DownPoint.x) > MIN_EXTENT || std::fabs(point.y - m_DownPoint.y) > MIN_EXTENT;
    EndOperator(bMoved);
}

int CRectEditTool::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    return 1;
}

void CRectEditTool::OnDraw(CDC* pDC)
{
    CRubberPen pen(pDC, PS_DASH, HANDLE_BAND_COLOR);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const CDRect clip = m_pView->GetClientPageRect();
    pOutput->DrawRectangle(pDC, clip, m_CurrRect);
    if (!m_bAllSelected)
        return;
    for (int i = 0; i < m_nRelativeNum; ++i)
        pOutput->DrawRectangle(pDC, clip, ChangeRelativeRect(m_pRelativeRect[i]));
}

// Before any move these corners give ChangeRelativeRect an offset of 0 or factors of 1, whichever
// handle is held, so the other rectangles first appear in place.
void CRectEditTool::SaveDownData(CDPoint point)
{
    m_DownPoint = point;
    m_MovingCorner = CDPoint(m_StartRect.left, m_StartRect.top);
    m_FixedCorner = CDPoint(m_StartRect.right, m_StartRect.bottom);
}

void CRectEditTool::SaveUpData(CDPoint point)
{
    SaveMoveData(point);
}

void CRectEditTool::SaveMoveData(CDPoint point)
{
    m_CurrPoint = point;
    const double l = m_StartRect.left;
    const double r = m_StartRect.right;
    const double t = m_StartRect.top;
    const double b = m_StartRect.bottom;
    const HandleSide side = SideOf(m_nKind);
    CDPoint& a = m_MovingCorner;
    CDPoint& f = m_FixedCorner;
    if (side.x != 0 && side.y != 0) {
        a = point;
        f = CDPoint(Side(l, r, -side.x), Side(t, b, -side.y));
    } else if (side.x != 0) {
        // A side handle moves one coordinate; the two corners still span the full height, so that
        // stays as it was.
        a = CDPoint(point.x, t);
        f = CDPoint(Side(l, r, -side.x), b);
        m_bConstrain = 0;
    } else if (side.y != 0) {
        a = CDPoint(l, point.y);
        f = CDPoint(r, Side(t, b, -side.y));
        m_bConstrain = 0;
    } else {
        MoveCorners(point);
    }
    // The proportion only bends corner drags: a move keeps the start rectangle's size.
    if (m_bConstrain && IsCornerKind()) {
        // The width leads: a start rectangle 100 by 50 pulled at its right bottom corner to (150,
        // 60) from (0, 0) has ratio 1.5, so the height becomes 75 and not 60. The corner stays on
        // the pointer's side of the fixed one.
        const double ratio = std::fabs(a.x - f.x) / m_StartRect.Width();
        a.y = a.y > f.y ? f.y + m_StartRect.Height() * ratio : f.y - m_StartRect.Height() * ratio;
    }
    m_CurrRect = CDRect(a, f);
    // Only the band is put in order. The two corners stay as dragged, so that ChangeRelativeRect
    // can tell when the pointer has crossed the fixed side.
    m_CurrRect.NormalizeRect();
}

// A locked move keeps to the axis it went further along; a tie goes vertical.
void CRectEditTool::MoveCorners(CDPoint point)
{
    const double dx = point.x - m_DownPoint.x;
    const double dy = point.y - m_DownPoint.y;
    m_MovingCorner = CDPoint(m_StartRect.left + dx, m_StartRect.top + dy);
    m_FixedCorner = CDPoint(m_StartRect.right + dx, m_StartRect.bottom + dy);
    if (!m_bConstrain)
        return;
    // For dx 3 and dy -8 only the -8 remains. m_CurrPoint is bent as well because FinishDrag takes
    // its offset from it.
    if (std::fabs(dy) >= std::fabs(dx)) {
        m_MovingCorner.x = m_StartRect.left;
        m_FixedCorner.x = m_StartRect.right;
        m_CurrPoint.x = m_DownPoint.x;
    } else {
        m_MovingCorner.y = m_StartRect.top;
        m_FixedCorner.y = m_StartRect.bottom;
        m_CurrPoint.y = m_DownPoint.y;
    }
}

// Works on a copy, so the table keeps the starting rectangles and each move is computed from them
// without adding up errors.
CDRect CRectEditTool::ChangeRelativeRect(CDRect& rect)
{
    const CDPoint& a = m_MovingCorner;
    const CDPoint& f = m_FixedCorner;
    CDRect moved = rect;
    if (IsMoveKind()) {
        moved.OffsetRect(a.x - m_StartRect.left, a.y - m_StartRect.top);
        return moved;
    }
    // Where the moving corner started: opposite the fixed one through the centre.
    const CDPoint p(m_StartRect.left + m_StartRect.right - f.x, m_StartRect.top + m_StartRect.bottom - f.y);
    // The factors below divide by the start extents; when one of these or a dragged extent
    // vanishes, the rectangle is shown unchanged.
    if (std::fabs(p.x - f.x) < MIN_EXTENT || std::fabs(p.y - f.y) < MIN_EXTENT || std::fabs(a.x - f.x) < MIN_EXTENT ||
        std::fabs(a.y - f.y) < MIN_EXTENT)
        return moved;
    // With the fixed side at 0 and the moving side dragged from 100 to 150 the factor is 1.5, and
    // a rectangle from 20 to 40 goes to 30 to 60. A negative factor leaves left greater than
    // right.
    const double fx = (a.x - f.x) / (p.x - f.x);
    const double fy = (a.y - f.y) / (p.y - f.y);
    moved.left = f.x + (rect.left - f.x) * fx;
    moved.right = f.x + (rect.right - f.x) * fx;
    moved.top = f.y + (rect.top - f.y) * fy;
    moved.bottom = f.y + (rect.bottom - f.y) * fy;
    return moved;
}

// The base is the side opposite the handle; a middle handle stretches along one axis only.
void CRectEditTool::GetStretchPara(CDPoint& base, double& dScaleX, double& dScaleY)
{
    const CDRect& s = m_StartRect;
    const HandleSide side = SideOf(m_nKind);
    // For the right middle handle of a rectangle 100 by 50 at the origin the base is (0, 25).
    // Pulled to x 150 it gives 1.5 across, and 1 down because handle and base share the same y.
    base = CDPoint(Side(s.left, s.right, -side.x), Side(s.top, s.bottom, -side.y));
    const CDPoint handle(Side(s.left, s.right, side.x), Side(s.top, s.bottom, side.y));
    const CDPoint now(side.x != 0 ? m_CurrPoint.x : base.x, side.y != 0 ? m_CurrPoint.y : base.y);
    dScaleX = StretchFactor(handle.x, now.x, base.x);
    dScaleY = StretchFactor(handle.y, now.y, base.y);
    // The vertical scale is taken from the horizontal one, as SaveMoveData takes the band's height
    // from its width.
    if (m_bConstrain && IsCornerKind())
        dScaleY = dScaleX;
}

void CRectEditTool::EndOperator(int bDone)
{
    if (bDone)
        FinishDrag();
    else
        FinishClick();
}

void CRectEditTool::FinishDrag()
{
    const CDPoint offset(m_CurrPoint.x - m_DownPoint.x, m_CurrPoint.y - m_DownPoint.y);
    // Inside or on the centre, the flag chooses between the whole selection and the one key
    // element. For the other move kinds the whole selection moves in either case, and the flag
    // makes it a copy.
    if (m_nKind == HIT_INSIDE || m_nKind == HIT_CENTRE) {
        if (m_bAllSelected)
            m_pView->MoveAll(offset);
        else
            m_pView->MoveKey(m_nKeyID, offset);
    } else if (IsMoveKind()) {
        if (m_bAllSelected)
            m_pView->MoveAllCopy(offset);
        else
            m_pView->MoveAll(offset);
    } else {
        CDPoint base;
        double dScaleX = 1.0;
        double dScaleY = 1.0;
        GetStretchPara(base, dScaleX, dScaleY);
        if (m_bAllSelected)
            m_pView->StretchAll(base, dScaleX, dScaleY);
        else
            m_pView->StretchKey(m_nKeyID, base, dScaleX, dScaleY);
    }
    // Both bitmaps are prepared before Redraw, since the change may have affected what each of
    // them shows.
    m_pView->PrepareUnSlctBmp(nullptr);
    m_pView->PrepareSlctBmp();
    ResetViewParas();
    CClientDC dc(m_pView);
    m_pView->Redraw(&dc);
}

// A click inside puts the element first in the selection; a click on the centre hands it
// to the view, which starts the transform tool on it.
void CRectEditTool::FinishClick()
{
    if (m_nKind == HIT_INSIDE) {
        m_pDoc->ResetFirstSel(m_nKeyID);
        ResetViewParas();
        m_pView->PrepareSlctBmp();
    } else if (m_nKind == HIT_CENTRE) {
        // SendMessage returns only once the view has handled it, so the bitmaps below are made
        // from the state it leaves.
        m_pView->SendMessage(VM_HANDLETOOLEND, static_cast<WPARAM>(m_nKeyID), 0);
        m_pView->PrepareUnSlctBmp(nullptr);
        m_pView->PrepareSlctBmp();
    } else {
        // A click on any other handle changes nothing, and its band is already erased.
        return;
    }
    CClientDC dc(m_pView);
    m_pView->Redraw(&dc);
}

void CRectEditTool::ResetViewParas()
{
    // The document is held as its base class; one of another kind is passed over, which also makes
    // the cast below valid.
    if (m_pDoc->IsKindOf(RUNTIME_CLASS(CSingleEleDoc)))
        m_pView->ResetParas(static_cast<CSingleEleDoc*>(m_pDoc));
}
