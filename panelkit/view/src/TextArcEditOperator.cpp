/*
 * Lets the user reshape a text block laid along a curve by dragging grips: the centre, the two
 * ends and the direction handles of the characters. SetInitTextID must run first, since it loads
 * the curve, layout, base points and directions that the other methods share. A press chooses the
 * mode and grip in GetCursorPos, moves change only m_MovePoint and its mark on the screen, and the
 * release writes the result to the text set inside one undo step. After a centre or end drag the
 * data is read again, because the text has been laid out anew.
 */
#include <panelkit/TextArcEditOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <geomath/GeoConst.h>
#include <geomath/Matric.h>
#include <geomstore/PathCut.h>
#include <geomstore/RingArray.h>
#include <itempool/TextSet.h>

#include "RubberPen.h"

#include <cmath>

namespace {

const COLORREF GRIP_RED = RGB(255, 0, 0);
const COLORREF GRIP_GREEN = RGB(0, 255, 0);
// A direction handle stands this many grip sizes from its character.
const double HANDLE_REACH = 10.0;

int GripHit(const CDPoint& point, const CDPoint& grip, double h)
{
    return std::fabs(point.x - grip.x) < h && std::fabs(point.y - grip.y) < h;
}

CDRect SquareAbout(const CDPoint& c, double side)
{
    return CDRect(c.x - side / 2.0, c.y - side / 2.0, c.x + side / 2.0, c.y + side / 2.0);
}

// The matrix without its translation, for direction vectors.
CDPoint TurnVector(const CDPoint& v, const CMatric& m)
{
    // The shift is in both terms and cancels. With a matrix that doubles and then moves by (5, 0),
    // the vector (1, 0) becomes (7, 0) - (5, 0) = (2, 0), so scaling still changes the length.
    return v * m - CDPoint(0, 0) * m;
}

} // namespace

CTextArcEditOperator::CTextArcEditOperator() : CTextArcEditOperator(nullptr, nullptr, 0) {}

CTextArcEditOperator::CTextArcEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_nBlock(-1), m_nElement(-1), m_MovePoint(0, 0), m_nMode(TEXTARC_NONE),
      m_nChar(-1)
{
    m_Layout = tagCURVELAYOUTPARA();
    m_BasePoints.SetSize(0, 8);
    m_Directions.SetSize(0, 8);
}

CTextArcEditOperator::~CTextArcEditOperator() = default;

// A block that carries a matrix gives its characters and layout points in its own
// coordinates: they are shown and edited in page coordinates. Handing the layout back drops
// the matrix, so later reads come in page coordinates already.
void CTextArcEditOperator::SetInitTextID(int nElement, int nBlock)
{
    m_nElement = nElement;
    m_nBlock = nBlock;
    ReadCurveData();
    CMatric matrix;
    if (!m_pDoc->m_ItemPool.GetTextSet()->GetTransMatric(matrix, m_nBlock))
        return;
    for (INT_PTR i = 0; i < m_BasePoints.GetSize(); ++i)
        m_BasePoints[i] = m_BasePoints[i] * matrix;
    for (INT_PTR i = 0; i < m_Directions.GetSize(); ++i)
        m_Directions[i] = TurnVector(m_Directions[i], matrix);
    m_Layout.ptCenter = m_Layout.ptCenter * matrix;
    // Without bPart the end grips come from m_Curve as long as it has entries, and OnLButtonUp
    // fills both points from there before they are used.
    if (!m_Layout.bPart)
        return;
    m_Layout.ptStart = m_Layout.ptStart * matrix;
    m_Layout.ptEnd = m_Layout.ptEnd * matrix;
}

// A text along an arc is shown and edited against the whole ellipse of the arc.
void CTextArcEditOperator::ReadCurveData()
{
    m_BasePoints.RemoveAll();
    m_Directions.RemoveAll();
    m_Curve.RemoveAll();
    m_pDoc->m_ItemPool.GetTextSet()->GetCurveBlockData(m_nBlock, m_Curve, m_Layout, m_BasePoints, m_Directions);
    // Only a lone arc is widened; a curve of several figures stays as read.
    if (m_Curve.GetSizes() == 1 && m_Curve.GetAt(0).nType == FIGURE_ARC)
        m_Curve.ElementAt(0).nType = FIGURE_ELLIPSE;
}

double CTextArcEditOperator::GripSize()
{
    return m_pView->GetHandleSize();
}

CDPoint CTextArcEditOperator::GetCentreGrip()
{
    // Until the layout uses a centre of its own, the grip stands in the middle of the curve's
    // bounding box: a box from (0, 0) to (100, 40) gives (50, 20). Dragging the grip sets
    // bUseCenter.
    if (m_Layout.bUseCenter)
        return m_Layout.ptCenter;
    const CDRect box = m_Curve.GetOutRect();
    return CDPoint((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
}

CDPoint CTextArcEditOperator::GetStartGrip()
{
    if (m_Layout.bPart || m_Curve.GetSizes() == 0)
        return m_Layout.ptStart;
    return m_Curve.GetAt(0).p0;
}

CDPoint CTextArcEditOperator::GetEndGrip()
{
    if (m_Layout.bPart || m_Curve.GetSizes() == 0)
        return m_Layout.ptEnd;
    return m_Curve.GetAt(m_Curve.GetSizes() - 1).p3;
}

int CTextArcEditOperator::GetDirectionGrip(int nChar, CDPoint& grip)
{
    const CDPoint d = m_Directions[nChar];
    const double len = d.GetLength();
    // A vector without length has no direction to follow: 0 tells the caller to skip this
    // character, and grip is not set.
    if (len < GEO_EPS)
        return 0;
    // The length of d is divided out, only its direction counts. With a grip size of 2 and d = (3,
    // 4) the factor is 20 / 5 = 4, and the handle stands (12, 16) from the character.
    grip = m_BasePoints[nChar] + d * (HANDLE_REACH * GripSize() / len);
    return 1;
}

// The order of the tests decides where grips overlap: centre, start, end, then the characters by
// index. Without a hit the mode stays TEXTARC_NONE, on which OnMouseMove and OnLButtonUp return
// early.
void CTextArcEditOperator::GetCursorPos(CDPoint& point)
{
    const double h = GripSize();
    m_nMode = TEXTARC_NONE;
    m_MovePoint = GetCentreGrip();
    if (GripHit(point, m_MovePoint, h)) {
        m_nMode = TEXTARC_CENTRE;
        return;
    }
    if (GripHit(point, GetStartGrip(), h)) {
        m_nMode = TEXTARC_START;
        m_MovePoint = GetStartGrip();
        return;
    }
    if (GripHit(point, GetEndGrip(), h)) {
        m_nMode = TEXTARC_END;
        m_MovePoint = GetEndGrip();
        return;
    }
    for (int i = 0; i < static_cast<int>(m_Directions.GetSize()); ++i) {
        CDPoint grip;
        if (!GetDirectionGrip(i, grip) || !GripHit(point, grip, h))
            continue;
        m_nMode = TEXTARC_DIRECTION;
        m_nChar = i;
        // In this mode m_MovePoint is a vector from the character, not a page position:
        // DrawMovePoint adds the base point back, and OnLButtonUp stores the vector as it is.
        m_MovePoint = grip - m_BasePoints[i];
        return;
    }
}

void CTextArcEditOperator::OnLButtonDown(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    GetCursorPos(point);
}

void CTextArcEditOperator::DrawMovePoint(CDC* pDC, CDRect& clip)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    CDPoint grip = m_MovePoint;
    if (m_nMode == TEXTARC_DIRECTION) {
        grip = m_BasePoints[m_nChar] + m_MovePoint;
        pOutput->DrawLine(pDC, clip, grip, m_BasePoints[m_nChar]);
    }
    pOutput->DrawRectangle(pDC, clip, SquareAbout(grip, 2.0 * GripSize()));
}

int CTextArcEditOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    return 1;
}

void CTextArcEditOperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (m_nMode == TEXTARC_NONE)
        return;
    if (m_nMode == TEXTARC_DIRECTION && (m_nChar < 0 || m_nChar >= m_BasePoints.GetSize()))
        return;
    CClientDC dc(m_pView);
    CInvertingRop rop(&dc);
    CSelectedPen pen(&dc, PS_DASH, GRIP_RED);
    CDRect clip = GetClientPageRect();
    // In the inverting mode a second drawing at the same place takes the mark off, so m_MovePoint
    // must not change before this call.
    DrawMovePoint(&dc, clip);
    const double reach = HANDLE_REACH * GripSize();
    if (m_nMode == TEXTARC_START || m_nMode == TEXTARC_END) {
        m_MovePoint = GetDistPtToFigArray(m_Curve, point);
    } else if (m_nMode == TEXTARC_CENTRE) {
        m_MovePoint = point;
    } else {
        const CDPoint v = point - m_BasePoints[m_nChar];
        const double len = v.GetLength();
        // The handle keeps its fixed distance however far away the pointer is. The test avoids a
        // division by zero when the pointer is on the character itself.
        m_MovePoint = len < GEO_EPS ? v * reach : v * (reach / len);
    }
    DrawMovePoint(&dc, clip);
}

// Each release lays the block out anew: the element and its text are kept as they were, so
// that one undo gives the whole layout back, and the document asks to be saved.
void CTextArcEditOperator::StartLayoutEdit()
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    CDPoint org = pOutput->GetClientOrg();
    m_pDoc->SetModifiedFlag(1);
    m_pDoc->m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
    // The undo record has to hold the old arrangement, so this runs before the text set is
    // changed; the caller closes the step with EndANewUndo.
    m_pDoc->m_UndoRedo.AddTextArrangeChangeUndo(m_nElement, m_pDoc->m_ItemPool.GetEleRecord(m_nElement).nPage);
}

// Applies m_MovePoint as the last move left it; the position of the release itself is not used.
void CTextArcEditOperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint)
{
    m_nFlags = nFlags;
    if (m_nMode == TEXTARC_NONE)
        return;
    CTextSet* pTexts = m_pDoc->m_ItemPool.GetTextSet();
    if (m_nMode == TEXTARC_DIRECTION) {
        if (m_nChar >= 0 && m_nChar < m_Directions.GetSize()) {
            StartLayoutEdit();
            m_Directions[m_nChar] = m_MovePoint;
            // The layout goes back first because that drops the block's matrix: the points and
            // directions handed over next are in page coordinates already.
            pTexts->ResetCurveBlockPara(m_nBlock, m_Layout);
            pTexts->RecalcCurveBlockData(m_nBlock, m_BasePoints, m_Directions);
            m_pDoc->m_UndoRedo.EndANewUndo();
        }
    } else {
        StartLayoutEdit();
        if (m_nMode == TEXTARC_CENTRE) {
            m_Layout.bUseCenter = 1;
            m_Layout.ptCenter = m_MovePoint;
        } else {
            // The first drag of an end turns the whole curve into a part of it. Both ends are
            // filled from the curve so that the one not dragged has a value: with ends (0, 0) and
            // (100, 0), dragging the end to (60, 0) leaves the part from (0, 0) to (60, 0).
            if (!m_Layout.bPart && m_Curve.GetSizes() > 0) {
                m_Layout.bPart = 1;
                m_Layout.ptStart = m_Curve.GetAt(0).p0;
                m_Layout.ptEnd = m_Curve.GetAt(m_Curve.GetSizes() - 1).p3;
            }
            (m_nMode == TEXTARC_START ? m_Layout.ptStart : m_Layout.ptEnd) = m_MovePoint;
        }
        pTexts->ResetCurveBlockPara(m_nBlock, m_Layout);
        m_pDoc->m_UndoRedo.EndANewUndo();
        // The base points and directions held here are out of date after the new layout. No matrix
        // step follows, since handing the layout back has dropped the matrix.
        ReadCurveData();
    }
    m_nMode = TEXTARC_NONE;
    m_pView->SendMessage(VM_REFRESH, 2, 0);
}

void CTextArcEditOperator::OnPaint(CDC* pDC, CDRect clip)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const double h = GripSize();
    {
        CSelectedPen pen(pDC, PS_DOT, GRIP_RED);
        CRingArray curve;
        curve.AddNewRing(m_Curve);
        pOutput->DrawRing(pDC, clip, curve);
        pOutput->DrawOut(pDC);
    }
    {
        CSelectedPen pen(pDC, PS_DOT, GRIP_GREEN);
        for (int i = 0; i < static_cast<int>(m_Directions.GetSize()); ++i) {
            CDPoint grip;
            if (!GetDirectionGrip(i, grip))
                continue;
            pOutput->DrawRectangle(pDC, clip, SquareAbout(grip, h));
            pOutput->DrawLine(pDC, clip, m_BasePoints[i], grip);
        }
    }
    CSelectedPen pen(pDC, PS_DOT, GRIP_RED);
    pOutput->DrawRectangle(pDC, clip, SquareAbout(GetStartGrip(), 2.0 * h));
    pOutput->DrawRectangle(pDC, clip, SquareAbout(GetEndGrip(), 2.0 * h));
    pOutput->DrawEllipse(pDC, clip, GetCentreGrip(), h, h, 0.0);
}

void CTextArcEditOperator::OnDraw(CDC* pDC)
{
    CInvertingRop rop(pDC);
    OnPaint(pDC, GetClientPageRect());
}

int CTextArcEditOperator::CanbeChangeView()
{
    return 0;
}

void CTextArcEditOperator::EndOperator(int)
{
    if (m_pView == nullptr || m_pDoc == nullptr)
        return;
    m_pDoc->m_ItemPool.AppendNewSelEleID(m_nElement);
    m_pView->SendMessage(VM_REFRESH, 2, 0);
    CClientDC dc(m_pView);
    OnDraw(&dc);
}
