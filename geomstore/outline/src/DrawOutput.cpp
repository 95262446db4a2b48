// Renderer state and the coordinate conversions between page millimetres and
// device pixels or steps.
#include <geomstore/DrawOutput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reciprocal of MM_PER_INCH, so converting millimetres to steps is a plain multiplication: 25.4 mm
// at 1016 steps per inch comes to 1016 steps.
const double INCH_PER_MM = 0.03937007874015748;
const double MM_PER_INCH = 25.4;
// A node handle is 5 pixels on the screen and 5 steps (5 x 25.4 / dpi mm) on a device.
const double HANDLE_PIXELS = 5.0;
const double HANDLE_STEPS_IN_MM_DPI = 127.0;
// At or below this scale the pixel-to-page conversion of a point gives up rather than divide by
// almost nothing.
const double MIN_SHOW_SCALE = 0.00001;

// Device rounding: add 0.5, then drop the fraction toward zero, so -2.7 gives -2.
// Values beyond the int range stop at its ends instead of overflowing.
int RoundToDevice(double v)
{
    const double rounded = v + 0.5;
    // Only NaN differs from itself; it has to be caught here because every range test below would
    // be false for it and the cast would be undefined.
    if (rounded != rounded)
        return 0;
    if (rounded >= 2147483647.0)
        return 2147483647;
    // The lowest int is spelled as a subtraction because 2147483648 itself does not fit an int
    // literal.
    if (rounded <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(rounded);
}

// Pixel rounding: to the nearest pixel on both sides of the client origin, so that moving
// the origin by whole pixels moves every point by as many, also the points left of or above
// the client area from which lines run into it.
int RoundToPixel(double v)
{
    return RoundToDevice(std::floor(v + 0.5));
}

int StepOf(double millimetres, int stepsPerInch)
{
    // At 1016 steps per inch, 0.99 mm is 39.6 steps; adding 0.5 gives 40.1, which is cut to 40.
    return RoundToDevice(millimetres * stepsPerInch * INCH_PER_MM);
}

// The screen keeps the width its display reports: the view, its rulers and its scroll bars
// all convert with it.
void ReadScreenMetrics(double& dSize, int& nResolution)
{
    // A null argument gives a memory context matching the screen, so no window is needed; it must
    // be released with DeleteDC.
    HDC hDC = CreateCompatibleDC(nullptr);
    dSize = GetDeviceCaps(hDC, HORZSIZE);
    nResolution = GetDeviceCaps(hDC, HORZRES);
    DeleteDC(hDC);
}

} // namespace

CDrawOutput::CDrawOutput()
    : m_nDrawStatus(DRAW_SCREEN),
      m_nFillOut(0),
      m_nDrawBaseLine(1),
      m_dShowScale(0.2),
      m_dDeviceSize(0),
      m_nDeviceRes(0),
      // Callers set the real resolution before the first step conversion; this
      // only keeps an early conversion finite.
      m_nCutterResX(1016),
      m_nCutterResY(1016),
      m_nCloseAddDist(0),
      m_nAngleAddDist(0),
      m_nDrawColorIndex(0),
      m_dAngleRadius(0.2),
      m_pPoints(nullptr),
      m_pPolyCounts(nullptr),
      m_nPointCount(0),
      m_nPointCapacity(0),
      m_nPolyCount(0),
      m_nPolyCapacity(0),
      m_pGeometryClip(nullptr)
{
    // Zeroing also clears nExtentValid, so the first recorded step starts the extent.
    std::memset(&m_CutOutPara, 0, sizeof(m_CutOutPara));
    // Replaces the zero size and resolution set above, which the screen conversions divide by.
    ReadScreenMetrics(m_dDeviceSize, m_nDeviceRes);
    // The first growth step is the buffers' starting size.
    ExpandPointBuff();
    ExpandLineBuff();
}

CDrawOutput::~CDrawOutput()
{
    // These buffers belong to this object and must come from the malloc family; free accepts null.
    std::free(m_pPoints);
    std::free(m_pPolyCounts);
}

int CDrawOutput::GetDrawStatus() const
{
    return m_nDrawStatus;
}

int CDrawOutput::SetDrawStatus(int nMode)
{
    // Handing back the old mode lets a caller restore it after a temporary switch.
    const int nOld = m_nDrawStatus;
    m_nDrawStatus = nMode;
    return nOld;
}

double CDrawOutput::GetShowScale() const
{
    return m_dShowScale;
}

double CDrawOutput::SetShowScale(double dScale)
{
    // Unlike the setters that return the previous value, this one returns the scale just set.
    m_dShowScale = dScale;
    return m_dShowScale;
}

CDPoint CDrawOutput::GetClientOrg() const
{
    return m_ClientOrg;
}

CDPoint CDrawOutput::SetClientOrg(CDPoint org)
{
    const CDPoint old = m_ClientOrg;
    m_ClientOrg = org;
    return old;
}

int CDrawOutput::IsFillOut() const
{
    return m_nFillOut;
}

int CDrawOutput::SetFillOut(int nFill)
{
    const int nOld = m_nFillOut;
    m_nFillOut = nFill;
    return nOld;
}

int CDrawOutput::IsDrawBaseLine() const
{
    return m_nDrawBaseLine;
}

int CDrawOutput::SetDrawBaseLine(int nDraw)
{
    const int nOld = m_nDrawBaseLine;
    m_nDrawBaseLine = nDraw;
    return nOld;
}

int CDrawOutput::GetDrawColorIndex() const
{
    return m_nDrawColorIndex;
}

void CDrawOutput::SetDrawColorIndex(int nIndex)
{
    m_nDrawColorIndex = nIndex;
}

int CDrawOutput::SetCutterCloseAddDist(int nSteps)
{
    // CutOut passes this to CutOutLine as the over-cut; below 1, closed polylines are written
    // without a tail.
    m_nCloseAddDist = nSteps;
    return nSteps;
}

int CDrawOutput::SetCutterAngleAddDist(int nSteps)
{
    m_nAngleAddDist = nSteps;
    // The radius is kept in millimetres and worked out once from the current X resolution, so set
    // the resolution first. Eight steps at 1016 per inch give 0.2 mm; fewer than one step gives
    // zero.
    m_dAngleRadius = nSteps < 1 ? 0.0 : nSteps * MM_PER_INCH / m_nCutterResX;
    return nSteps;
}

void CDrawOutput::GetDeviceRes(double& dSize, int& nResolution) const
{
    dSize = m_dDeviceSize;
    nResolution = m_nDeviceRes;
}

void CDrawOutput::SetDeviceRes(double dSize, int nResolution)
{
    // Both values serve as divisors in the screen conversions, so neither may be zero.
    m_dDeviceSize = dSize;
    m_nDeviceRes = nResolution;
}

int CDrawOutput::SetCutterResolutionDPI(int nResX, int nResY)
{
    m_nCutterResX = nResX;
    m_nCutterResY = nResY;
    return nResX;
}

void CDrawOutput::GetCutOutPara(tagCUTOUTPARA* pPara) const
{
    std::memcpy(pPara, &m_CutOutPara, sizeof(m_CutOutPara));
}

void CDrawOutput::SetCutOutPara(const tagCUTOUTPARA* pPara)
{
    // The whole record is replaced, including the extent and its valid flag, so later steps widen
    // whatever extent the caller's record holds.
    std::memcpy(&m_CutOutPara, pPara, sizeof(m_CutOutPara));
}

int CDrawOutput::IsBuffEmpty() const
{
    return m_nPointCount == 0;
}

int CDrawOutput::IsStepMode() const
{
    // Both modes convert with the cutter resolution and ignore the show scale; only DRAW_CUTTER
    // also clamps negative steps to zero.
    return m_nDrawStatus == DRAW_CUTTER || m_nDrawStatus == DRAW_DEVICE_STEPS;
}

void CDrawOutput::RecordExtent(int x, int y)
{
    tagCUTOUTPARA& para = m_CutOutPara;
    // Without the flag the zeroed bounds would count as a point. Steps (10, 5) and then (4, 9)
    // give minimum (4, 5) and maximum (10, 9).
    if (!para.nExtentValid) {
        para.nMinX = para.nMaxX = x;
        para.nMinY = para.nMaxY = y;
        para.nExtentValid = 1;
        return;
    }
    if (x < para.nMinX)
        para.nMinX = x;
    if (x > para.nMaxX)
        para.nMaxX = x;
    if (y < para.nMinY)
        para.nMinY = y;
    if (y > para.nMaxY)
        para.nMaxY = y;
}

CPoint CDrawOutput::PPtoCP(const CDPoint& pt)
{
    // Page positions are taken relative to the client origin before scaling. With a 500 mm, 2000
    // pixel display at scale 0.2, an offset of 100 mm becomes 80 pixels; both axes share the
    // horizontal ratio.
    const double dx = pt.x - m_ClientOrg.x;
    const double dy = pt.y - m_ClientOrg.y;
    if (!IsStepMode())
        return CPoint(RoundToPixel(dx * m_nDeviceRes * m_dShowScale / m_dDeviceSize),
                      RoundToPixel(dy * m_nDeviceRes * m_dShowScale / m_dDeviceSize));

    CPoint step(StepOf(dx, m_nCutterResX), StepOf(dy, m_nCutterResY));
    if (m_nDrawStatus == DRAW_CUTTER) {
        if (step.x < 0)
            step.x = 0;
        if (step.y < 0)
            step.y = 0;
    }
    // Recorded after the clamp, so a cutter job's extent takes in no negative step. Every
    // step-mode call widens the extent, even one made only to measure.
    RecordExtent(step.x, step.y);
    return step;
}

CDPoint CDrawOutput::PPtoStep(const CDPoint& pt) const
{
    // Same conversion as the step branch of PPtoCP, but left unrounded and without touching the
    // extent.
    CDPoint step((pt.x - m_ClientOrg.x) * m_nCutterResX * INCH_PER_MM, (pt.y - m_ClientOrg.y) * m_nCutterResY * INCH_PER_MM);
    if (m_nDrawStatus == DRAW_CUTTER) {
        step.x = std::max(step.x, 0.0);
        step.y = std::max(step.y, 0.0);
    }
    return step;
}

CRect CDrawOutput::PPtoCP(const CDRect& rect)
{
    const int left = RoundToPixel((rect.left - m_ClientOrg.x) * m_nDeviceRes * m_dShowScale / m_dDeviceSize);
    const int top = RoundToPixel((rect.top - m_ClientOrg.y) * m_nDeviceRes * m_dShowScale / m_dDeviceSize);
    // Width and height are rounded on their own rather than from the far corner, so the pixel size
    // stays the same wherever the origin moves.
    const int width = RoundToDevice(rect.Width() * m_dShowScale * m_nDeviceRes / m_dDeviceSize);
    const int height = RoundToDevice(rect.Height() * m_dShowScale * m_nDeviceRes / m_dDeviceSize);
    return CRect(left, top, left + width, top + height);
}

CSize CDrawOutput::PPtoCP(const CDSize& size)
{
    // A size has no position, so the origin plays no part; the display ratio and scale apply in
    // every draw mode.
    return CSize(RoundToDevice(size.cx * m_nDeviceRes * m_dShowScale / m_dDeviceSize),
                 RoundToDevice(size.cy * m_nDeviceRes * m_dShowScale / m_dDeviceSize));
}

int CDrawOutput::PPtoCP(double dLength)
{
    return RoundToDevice(dLength * m_dShowScale * m_nDeviceRes / m_dDeviceSize);
}

double CDrawOutput::CPtoPP(int nLength) const
{
    // Steps carry no show scale: 40 steps at 1016 per inch are 1 mm. The X resolution stands for
    // both axes.
    if (IsStepMode())
        return nLength * MM_PER_INCH / m_nCutterResX;
    return nLength * m_dDeviceSize / (m_nDeviceRes * m_dShowScale);
}

CDSize CDrawOutput::CPtoPP(const CSize& size) const
{
    return CDSize(m_dDeviceSize * size.cx / m_nDeviceRes / m_dShowScale,
                  m_dDeviceSize * size.cy / m_nDeviceRes / m_dShowScale);
}

CDRect CDrawOutput::CPtoPP(const CRect& rect) const
{
    const double dUnit = m_dDeviceSize;
    CDRect result;
    // The origin is added after the scale is divided out, reversing the order used by PPtoCP. The
    // scale must not be zero here.
    result.left = dUnit * rect.left / m_nDeviceRes / m_dShowScale + m_ClientOrg.x;
    result.right = dUnit * rect.right / m_nDeviceRes / m_dShowScale + m_ClientOrg.x;
    result.top = dUnit * rect.top / m_nDeviceRes / m_dShowScale + m_ClientOrg.y;
    result.bottom = dUnit * rect.bottom / m_nDeviceRes / m_dShowScale + m_ClientOrg.y;
    return result;
}

CDPoint CDrawOutput::CPtoPP(const CPoint& pt) const
{
    // Written as a negated comparison so that a NaN scale is caught along with zero and negative
    // ones; the result is then page zero, not the client origin.
    if (!(m_dShowScale > MIN_SHOW_SCALE))
        return CDPoint(0.0, 0.0);
    const double dUnit = m_dDeviceSize;
    return CDPoint(dUnit * pt.x / m_nDeviceRes / m_dShowScale + m_ClientOrg.x,
                   dUnit * pt.y / m_nDeviceRes / m_dShowScale + m_ClientOrg.y);
}

double CDrawOutput::DPtoLP(int nPixels) const
{
    // Physical length on the device, free of show scale and origin.
    return m_dDeviceSize * nPixels / m_nDeviceRes;
}

int CDrawOutput::LPtoDP(double dLength) const
{
    return RoundToDevice(m_nDeviceRes * dLength / m_dDeviceSize);
}

double CDrawOutput::GetHandleSize() const
{
    if (IsStepMode())
        return HANDLE_STEPS_IN_MM_DPI / m_nCutterResX;
    // Dividing by the scale keeps the handle at five pixels at any zoom: 500 mm over 2000 pixels
    // at scale 0.2 gives 6.25 mm on the page.
    return m_dDeviceSize * HANDLE_PIXELS / (m_nDeviceRes * m_dShowScale);
}

double DPtoLP(int nPixels)
{
    double dSize = 0;
    int nResolution = 0;
    // Queries the display on each call, so a size set through SetDeviceRes has no effect here,
    // unlike in the member of the same name.
    ReadScreenMetrics(dSize, nResolution);
    return dSize * nPixels / nResolution;
}

int LPtoDP(double dLength)
{
    double dSize = 0;
    int nResolution = 0;
    ReadScreenMetrics(dSize, nResolution);
    return RoundToDevice(nResolution * dLength / dSize);
}
