#include <panelkit/SplitOperators.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <geomath/GeoConst.h>
#include <geomstore/RingArray.h>

#include "RubberPen.h"

#include <algorithm>
#include <cmath>

namespace {

const double SPLIT_FULL_TURN = 6.2831853;
// A circle step too small to end the loop is replaced by this one.
const double SPLIT_MIN_RING_STEP = 0.01;

} // namespace

double GetDistRectToPoint(CDRect rect, CDPoint point)
{
    const CDPoint corners[4] = {CDPoint(rect.left, rect.top), CDPoint(rect.right, rect.top),
                                CDPoint(rect.right, rect.bottom), CDPoint(rect.left, rect.bottom)};
    double dMax = 0.0;
    for (const CDPoint& corner : corners)
        dMax = std::max(dMax, (corner - point).GetLength());
    return dMax;
}

CSplitOperator::CSplitOperator() : CSplitOperator(nullptr, nullptr, 0) {}

CSplitOperator::CSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPointPlaceOperator(pView, pDoc, nOperator)
{
}

CSplitOperator::~CSplitOperator() = default;

void CSplitOperator::DrawPattern(CDC* pDC, const CDRect& clip)
{
    CRingArray pattern;
    GetSuitableRing(pattern);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    pOutput->DrawRing(pDC, clip, pattern);
    pOutput->DrawOut(pDC);
}

void CSplitOperator::OnDraw(CDC* pDC)
{
    if (m_nStep == 0 || m_StartPoint == m_EndPoint)
        return;
    CRubberPen pen(pDC, PS_DASH, RGB(0, 0, 0));
    DrawPattern(pDC, GetDrawClip(pDC));
}

void CSplitOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0 || m_bFinished)
        return;
    CRubberPen pen(pDC, PS_SOLID, m_pView->GetCurColor());
    DrawPattern(pDC, clip);
}

// A pattern that holds nothing would replace every selected element by nothing.
void CSplitOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    CRingArray pattern;
    GetSuitableRing(pattern);
    if (pattern.GetRingNumbers() > 0) {
        CDrawOutput* pOutput = m_pView->GetDrawOutput();
        CDPoint org = pOutput->GetClientOrg();
        m_pDoc->SplitSlctEle(pattern, org, pOutput->GetShowScale(), m_pView->GetCurrPage());
    }
    m_bFinished = 0;
    m_nStep = 0;
}

CPalSplitOperator::CPalSplitOperator() : CPalSplitOperator(nullptr, nullptr, 0) {}

CPalSplitOperator::CPalSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CSplitOperator(pView, pDoc, nOperator), angle(0.0), interval1(0.0), interval2(0.0)
{
}

CPalSplitOperator::~CPalSplitOperator() = default;

// The strip's corners, top being its larger y, turned by the angle and moved to the centre.
void CPalSplitOperator::GetRealFigArray(CFigureArray& out, CDRect& strip, CDPoint& centre, double dAngle)
{
    const double top = std::max(strip.top, strip.bottom);
    const double bottom = std::min(strip.top, strip.bottom);
    const CDPoint corners[4] = {CDPoint(strip.left, top), CDPoint(strip.right, top), CDPoint(strip.right, bottom),
                                CDPoint(strip.left, bottom)};
    CDPoint placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = corners[i].GetRotate(dAngle) + centre;
    for (int i = 0; i < 4; ++i)
        out.Add(MakeLineFigure(placed[i], placed[(i + 1) % 4]));
}

// Strips of width interval1, interval2 apart, centred on the end point and running in the
// direction of the angle, as many as cover the selection's rectangle. Spacings that would
// never get past the rectangle give no pattern.
void CPalSplitOperator::GetSuitableRing(CRingArray& rings)
{
    rings.RemoveAll();
    const double w = interval1;
    const double step = interval1 + interval2;
    if (w < GEO_EPS || step < GEO_EPS)
        return;
    CDPoint c = m_EndPoint;
    const CDPoint corners[4] = {CDPoint(slctRect.left, slctRect.top), CDPoint(slctRect.right, slctRect.top),
                                CDPoint(slctRect.right, slctRect.bottom), CDPoint(slctRect.left, slctRect.bottom)};
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    for (int i = 0; i < 4; ++i) {
        const CDPoint p = (corners[i] - c).GetRotate(-angle);
        xmin = i == 0 ? p.x : std::min(xmin, p.x);
        xmax = i == 0 ? p.x : std::max(xmax, p.x);
        ymin = i == 0 ? p.y : std::min(ymin, p.y);
        ymax = i == 0 ? p.y : std::max(ymax, p.y);
    }
    CFigureArray figs;
    auto addStrip = [&](double low) {
        CDRect strip(xmin, low, xmax, low + w);
        figs.RemoveAll();
        GetRealFigArray(figs, strip, c, angle);
        rings.AddNewRing(figs);
    };
    addStrip(-w / 2.0);
    for (double low = -w / 2.0 + step; low <= ymax; low += step)
        addStrip(low);
    for (double low = -w / 2.0 - step; low + w >= ymin; low -= step)
        addStrip(low);
}

CRaySplitOperator::CRaySplitOperator() : CRaySplitOperator(nullptr, nullptr, 0) {}

CRaySplitOperator::CRaySplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CSplitOperator(pView, pDoc, nOperator), startAngle(0.0), intervalAngle1(0.0), intervalAngle2(0.0)
{
}

CRaySplitOperator::~CRaySplitOperator() = default;

// Sectors of intervalAngle1 with gaps of intervalAngle2 once round the end point, reaching
// past the selection. A sector ending at the full turn is kept, so that sectors dividing
// the turn exactly leave no wedge out; one reaching beyond it is left out. Angles that
// would never get round give no pattern.
void CRaySplitOperator::GetSuitableRing(CRingArray& rings)
{
    rings.RemoveAll();
    const int bGrowing = intervalAngle1 > 0 ? 1 : 0;
    const double step = intervalAngle1 + intervalAngle2;
    if (std::fabs(intervalAngle1) < GEO_EPS || (bGrowing ? step < GEO_EPS : step > -GEO_EPS))
        return;
    const CDPoint c = m_EndPoint;
    const double radius = GetDistRectToPoint(slctRect, c);
    const double limit = bGrowing ? startAngle + SPLIT_FULL_TURN : startAngle - SPLIT_FULL_TURN;
    CFigureArray figs;
    for (double a = startAngle;; a += step) {
        const double b = a + intervalAngle1;
        if (bGrowing ? b > limit + GEO_EPS : b < limit - GEO_EPS)
            break;
        const CDPoint from = CDPoint(radius, 0).GetRotate(a) + c;
        const CDPoint to = CDPoint(radius, 0).GetRotate(b) + c;
        figs.RemoveAll();
        figs.Add(MakeLineFigure(c, from));
        figs.Add(MakeArcFigure(from, c, c, to, bGrowing));
        figs.Add(MakeLineFigure(to, c));
        rings.AddNewRing(figs);
    }
}

CRingSplitOperator::CRingSplitOperator() : CRingSplitOperator(nullptr, nullptr, 0) {}

CRingSplitOperator::CRingSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CSplitOperator(pView, pDoc, nOperator), startRadius(0.0), interval1(0.0), interval2(0.0), evenCount(0)
{
}

CRingSplitOperator::~CRingSplitOperator() = default;

void CRingSplitOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_StartPoint == m_EndPoint)
        return;
    CSplitOperator::OnPaint(pDC, clip);
}

// Circles about the end point from the start radius out past the selection's farthest
// corner, the radius growing by interval2 and interval1 in turn; their number is odd
// unless an even number is asked for.
void CRingSplitOperator::GetSuitableRing(CRingArray& rings)
{
    rings.RemoveAll();
    const CDPoint c = m_EndPoint;
    const double rMax = GetDistRectToPoint(slctRect, c);
    if (rMax < startRadius)
        return;
    if (interval1 < GEO_EPS)
        interval1 = SPLIT_MIN_RING_STEP;
    if (interval2 < GEO_EPS)
        interval2 = SPLIT_MIN_RING_STEP;
    double r = startRadius < GEO_EPS ? interval1 : startRadius;
    CFigureArray figs;
    for (int nCount = 1;; ++nCount) {
        const CDPoint right(c.x + r, c.y);
        const CDPoint left(c.x - r, c.y);
        figs.RemoveAll();
        figs.Add(MakeArcFigure(right, c, c, left, 1));
        figs.Add(MakeArcFigure(left, c, c, right, 1));
        rings.AddNewRing(figs);
        const int bOdd = nCount % 2;
        if (r > rMax && (bOdd ? !evenCount : evenCount))
            break;
        r += nCount % 2 ? interval2 : interval1;
    }
}
