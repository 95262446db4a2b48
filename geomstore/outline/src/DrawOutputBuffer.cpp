// The renderer's polyline buffer: device points of whole ring sets, gathered
// by the buffer drawers and drawn by one flush, or written by the cut-job writer.
#include <geomstore/DrawOutput.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>
#include <classlib/String.h>
#include <geomath/Clip.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const UINT POINT_BUFFER_STEP = 8192;
const UINT POLYLINE_BUFFER_STEP = 1024;
// Half the side of the cross that marks a ring shrunk to one point, in pixels
// of the device at scale 1.
const double POINT_MARK_PIXELS = 3.0;
const INT_PTR FLAT_POINTS_GROW = 256;
// Segments longer than the square root of this, in device units, get an arrow.
const double ARROW_MIN_SQUARED = 40.0;
const double ARROW_LENGTH = 5.0;
const double ARROW_HALF_WIDTH = 2.5;
const int START_MARK_HALF = 5;

} // namespace

void CDrawOutput::ExpandPointBuff()
{
    const UINT nCapacity = m_nPointCapacity + POINT_BUFFER_STEP;
    POINT* pPoints = static_cast<POINT*>(std::malloc(nCapacity * sizeof(POINT)));
    if (!pPoints)
        return;
    if (m_nPointCount)
        std::memcpy(pPoints, m_pPoints, m_nPointCount * sizeof(POINT));
    std::free(m_pPoints);
    m_pPoints = pPoints;
    m_nPointCapacity = nCapacity;
}

void CDrawOutput::ExpandLineBuff()
{
    const UINT nCapacity = m_nPolyCapacity + POLYLINE_BUFFER_STEP;
    int* pCounts = static_cast<int*>(std::calloc(nCapacity, sizeof(int)));
    if (!pCounts)
        return;
    if (m_nPolyCount)
        std::memcpy(pCounts, m_pPolyCounts, m_nPolyCount * sizeof(int));
    std::free(m_pPolyCounts);
    m_pPolyCounts = pCounts;
    m_nPolyCapacity = nCapacity;
}

// Returns 0 when the length buffer could not grow.
int CDrawOutput::StartPolyline()
{
    if (m_nPolyCount >= m_nPolyCapacity)
        ExpandLineBuff();
    if (m_nPolyCount >= m_nPolyCapacity)
        return 0;
    m_pPolyCounts[m_nPolyCount++] = 0;
    return 1;
}

// Appends to the last polyline, starting one when the buffer has none.
// Returns 0 when the point buffer could not grow.
int CDrawOutput::AppendDevicePoint(const POINT& point, const CDPoint* pExact)
{
    if (m_nPolyCount == 0 && !StartPolyline())
        return 0;
    if (m_nPointCount >= m_nPointCapacity)
        ExpandPointBuff();
    if (m_nPointCount >= m_nPointCapacity)
        return 0;
    m_pPoints[m_nPointCount++] = point;
    ++m_pPolyCounts[m_nPolyCount - 1];
    if (pExact)
        m_ExactSteps.push_back(*pExact);
    return 1;
}

int CDrawOutput::AppendPagePoint(const CDPoint& point, const POINT& device)
{
    if (!IsStepMode())
        return AppendDevicePoint(device);
    const CDPoint exact = PPtoStep(point);
    return AppendDevicePoint(device, &exact);
}

int CDrawOutput::IsLastPoint(const POINT& point) const
{
    if (m_nPointCount == 0)
        return 0;
    const POINT& last = m_pPoints[m_nPointCount - 1];
    return last.x == point.x && last.y == point.y;
}

UINT CDrawOutput::LastPolylineLength() const
{
    return m_nPolyCount ? static_cast<UINT>(m_pPolyCounts[m_nPolyCount - 1]) : 0;
}

void CDrawOutput::DropLastPolyline()
{
    if (m_nPolyCount == 0)
        return;
    m_nPointCount -= LastPolylineLength();
    m_pPolyCounts[--m_nPolyCount] = 0;
    if (m_ExactSteps.size() > m_nPointCount)
        m_ExactSteps.resize(m_nPointCount);
}

void CDrawOutput::EmptyBuffer()
{
    if (m_nPolyCount)
        std::memset(m_pPolyCounts, 0, m_nPolyCount * sizeof(int));
    m_nPolyCount = 0;
    m_nPointCount = 0;
    m_ExactSteps.clear();
}

int CDrawOutput::AddOnlyPoint(CDPoint point, int bStart)
{
    const POINT device = PPtoCP(point);
    if (bStart) {
        if (!StartPolyline())
            return static_cast<int>(m_nPolyCount);
    } else if (IsLastPoint(device)) {
        return static_cast<int>(m_nPolyCount);
    }
    AppendPagePoint(point, device);
    return static_cast<int>(m_nPolyCount);
}

int CDrawOutput::AddPoints(CArray<CDPoint, CDPoint>& points, int bStart)
{
    return AddPoints(points.GetData(), static_cast<int>(points.GetSize()), bStart);
}

int CDrawOutput::AddPoints(const CDPoint* pPoints, int nCount, int bStart)
{
    if (bStart && !StartPolyline())
        return static_cast<int>(m_nPolyCount);
    int bFirstOfPolyline = bStart;
    for (int i = 0; i < nCount; ++i) {
        const POINT device = PPtoCP(pPoints[i]);
        if (!bFirstOfPolyline && IsLastPoint(device))
            continue;
        AppendPagePoint(pPoints[i], device);
        bFirstOfPolyline = 0;
    }
    return static_cast<int>(m_nPolyCount);
}

double CDrawOutput::GetDeviceUnit() const
{
    if (IsStepMode())
        return 25.4 / m_nCutterResX;
    return m_dDeviceSize / (m_nDeviceRes * m_dShowScale);
}

// The two diagonals of a small square about the point, each a polyline of its own.
void CDrawOutput::AddPointMark(const CDPoint& point)
{
    const double m = m_dDeviceSize * POINT_MARK_PIXELS / m_nDeviceRes;
    const CDPoint ends[4] = {CDPoint(point.x - m, point.y - m), CDPoint(point.x + m, point.y + m),
                             CDPoint(point.x - m, point.y + m), CDPoint(point.x + m, point.y - m)};
    for (int i = 0; i < 4; i += 2) {
        if (!StartPolyline())
            return;
        AppendDevicePoint(PPtoCP(ends[i]));
        AppendDevicePoint(PPtoCP(ends[i + 1]));
    }
}

// Ring r as one new polyline, its figures flattened within the tolerance.
// Returns the polyline's length, or -1 when the ring has no figure.
int CDrawOutput::AddRingPolyline(CRingArray& rings, int r, double dTolerance, CArray<CDPoint, CDPoint>& flat)
{
    const int nFigures = rings.GetRingFigureNumber(r);
    if (nFigures == 0)
        return -1;
    const UINT nPolylinesBefore = m_nPolyCount;
    for (int f = 0; f < nFigures; ++f) {
        FlattenFigure(rings.GetFigure(r, f), dTolerance, flat);
        AddPoints(flat, f == 0);
    }
    return m_nPolyCount > nPolylinesBefore ? static_cast<int>(LastPolylineLength()) : -1;
}

// Each ring one polyline; the points a figure adds that map onto the device point before
// them are dropped, and a ring left with fewer than two points is dropped too.
void CDrawOutput::DrawFlatRings(const CFlatRings& flat)
{
    const CDPoint* pPoints = flat.Points().data();
    for (const tagFLATRING& ring : flat.Rings()) {
        if (ring.nPoints < 0)
            continue;
        const UINT nPolylinesBefore = m_nPolyCount;
        AddPoints(pPoints, ring.nFirstPoints, 1);
        AddPoints(pPoints + ring.nFirstPoints, ring.nPoints - ring.nFirstPoints, 0);
        pPoints += ring.nPoints;
        if (m_nPolyCount == nPolylinesBefore)
            continue;
        const UINT nLength = LastPolylineLength();
        if (nLength >= 2)
            continue;
        DropLastPolyline();
        if (m_nDrawStatus == DRAW_SCREEN && ring.bPointLike && nLength == 1)
            AddPointMark(ring.start);
    }
}

tagFLATMAPPING CDrawOutput::Mapping() const
{
    return {m_ClientOrg, m_dShowScale, m_dDeviceSize, m_nDeviceRes, m_nDrawStatus};
}

int CDrawOutput::AppendPolylines(const std::vector<POINT>& points, const std::vector<int>& lengths)
{
    while (m_nPointCount + points.size() > m_nPointCapacity) {
        const UINT nBefore = m_nPointCapacity;
        ExpandPointBuff();
        if (m_nPointCapacity == nBefore)
            return 0;
    }
    while (m_nPolyCount + lengths.size() > m_nPolyCapacity) {
        const UINT nBefore = m_nPolyCapacity;
        ExpandLineBuff();
        if (m_nPolyCapacity == nBefore)
            return 0;
    }
    std::copy(points.begin(), points.end(), m_pPoints + m_nPointCount);
    std::copy(lengths.begin(), lengths.end(), m_pPolyCounts + m_nPolyCount);
    m_nPointCount += static_cast<UINT>(points.size());
    m_nPolyCount += static_cast<UINT>(lengths.size());
    return 1;
}

// Where the points map as they did last time, their device polylines are added again;
// step modes, which record the extents of every mapped point, always map them.
void CDrawOutput::DrawKeptRings(CFlatRings& kept)
{
    if (IsStepMode() || !kept.KeepsDevicePolylines()) {
        DrawFlatRings(kept);
        return;
    }
    const tagFLATMAPPING mapping = Mapping();
    if (kept.HoldsDevice(mapping) && AppendPolylines(kept.DevicePoints(), kept.DeviceLengths()))
        return;
    const UINT nPointsBefore = m_nPointCount;
    const UINT nPolylinesBefore = m_nPolyCount;
    DrawFlatRings(kept);
    kept.KeepDevice(mapping, m_pPoints + nPointsBefore, m_nPointCount - nPointsBefore,
                    m_pPolyCounts + nPolylinesBefore, m_nPolyCount - nPolylinesBefore);
}

void CDrawOutput::DrawQuickRing(CDC* /*pDC*/, CRingArray& rings)
{
    m_FlatPoints.SetSize(0, FLAT_POINTS_GROW);
    m_Flat.Take(rings, GetDeviceUnit(), m_FlatPoints);
    DrawFlatRings(m_Flat);
}

bool CDrawOutput::Inside(const CDRect& box, const CDRect& clip) const
{
    return box.left >= clip.left && box.right <= clip.right && box.top >= clip.top && box.bottom <= clip.bottom;
}

void CDrawOutput::DrawRing(CDC* pDC, const CDRect& clip, CRingArray& rings)
{
    CDRect rect = GeometryClip(clip);
    // Cutting would copy a set that lies wholly inside unchanged: draw it as it is.
    if (Inside(rings.GetQuickOutRect(), rect)) {
        DrawQuickRing(pDC, rings);
        return;
    }
    CRingArray visible;
    if (GetCutRing(visible, rect, rings, m_nFillOut))
        DrawQuickRing(pDC, visible);
}

void CDrawOutput::DrawRing(CDC* pDC, const CDRect& clip, CRingArray& rings, CFlatRings& kept)
{
    const double tolerance = GetDeviceUnit();
    if (!kept.Holds(rings, tolerance)) {
        m_FlatPoints.SetSize(0, FLAT_POINTS_GROW);
        kept.Take(rings, tolerance, m_FlatPoints);
    }
    CDRect rect = GeometryClip(clip);
    if (Inside(kept.Box(), rect)) {
        DrawKeptRings(kept);
        return;
    }
    CRingArray visible;
    if (GetCutRing(visible, rect, rings, m_nFillOut))
        DrawQuickRing(pDC, visible);
}

void CDrawOutput::DrawPolyline(CDC* /*pDC*/, CDPoint* pPoints, int nCount, const CDRect& clip)
{
    for (int i = 0; i + 1 < nCount; ++i) {
        CDPoint from = pPoints[i];
        CDPoint to = pPoints[i + 1];
        if (!GetLineClip(GeometryClip(clip), from, to))
            continue;
        const POINT start = PPtoCP(from);
        if (!IsLastPoint(start)) {
            if (!StartPolyline())
                return;
            AppendDevicePoint(start);
        }
        const POINT end = PPtoCP(to);
        if (!IsLastPoint(end))
            AppendDevicePoint(end);
    }
}

void CDrawOutput::CutOutRect(CDC* pDC, const CDRect& clip, const CDRect& box)
{
    const CDPoint topLeft(box.left, box.top);
    const CDPoint bottomLeft(box.left, box.bottom);
    const CDPoint bottomRight(box.right, box.bottom);
    const CDPoint topRight(box.right, box.top);
    CFigureArray ring;
    ring.Add(MakeLineFigure(topLeft, bottomLeft));
    ring.Add(MakeLineFigure(bottomLeft, bottomRight));
    ring.Add(MakeLineFigure(bottomRight, topRight));
    ring.Add(MakeLineFigure(topRight, topLeft));
    CRingArray rings;
    rings.AddNewRing(ring);
    CRingArray visible;
    CDRect rect = GeometryClip(clip);
    if (GetCutRing(visible, rect, rings, m_nFillOut))
        DrawQuickRing(pDC, visible);
    DrawOut(pDC);
}

// Every buffered polyline that has a segment, one GDI call each.
void CDrawOutput::DrawEachPolyline(CDC* pDC)
{
    UINT nFirst = 0;
    for (UINT i = 0; i < m_nPolyCount; ++i) {
        if (m_pPolyCounts[i] >= 2)
            pDC->Polyline(m_pPoints + nFirst, m_pPolyCounts[i]);
        nFirst += static_cast<UINT>(m_pPolyCounts[i]);
    }
}

// Outlines of every buffered polyline in one call; when GDI refuses the set,
// each one alone.
void CDrawOutput::DrawBufferOutlines(CDC* pDC)
{
    if (m_nPolyCount == 1) {
        pDC->Polyline(m_pPoints, m_pPolyCounts[0]);
        return;
    }
    if (m_nPolyCount == 0)
        return;
    static_assert(sizeof(DWORD) == sizeof(int), "polyline lengths serve GDI as DWORDs");
    if (!pDC->PolyPolyline(m_pPoints, reinterpret_cast<const DWORD*>(m_pPolyCounts), static_cast<int>(m_nPolyCount)))
        DrawEachPolyline(pDC);
}

int CDrawOutput::DrawOut(CDC* pDC)
{
    if (!IsStepMode()) {
        if (!m_nFillOut)
            DrawBufferOutlines(pDC);
        else if (m_nPolyCount == 1)
            pDC->Polygon(m_pPoints, m_pPolyCounts[0]);
        else if (m_nPolyCount > 1
                 && !pDC->PolyPolygon(m_pPoints, m_pPolyCounts, static_cast<int>(m_nPolyCount)))
            DrawEachPolyline(pDC);
    }
    EmptyBuffer();
    return 0;
}

int CDrawOutput::DrawArrowOut(CDC* pDC)
{
    UINT nFirst = 0;
    for (UINT i = 0; i < m_nPolyCount; ++i) {
        DrawArrowOut(pDC, m_pPoints + nFirst, m_pPolyCounts[i]);
        nFirst += static_cast<UINT>(m_pPolyCounts[i]);
    }
    DrawBufferOutlines(pDC);
    EmptyBuffer();
    return 1;
}

// An arrow head 5 units back from the middle of the segment, 2.5 to each side;
// every end is truncated toward zero.
int CDrawOutput::DrawArrowOut(CDC* pDC, POINT* pPoints, int nCount)
{
    for (int i = 0; i + 1 < nCount; ++i) {
        const POINT& a = pPoints[i];
        const POINT& b = pPoints[i + 1];
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        if (!(dx * dx + dy * dy > ARROW_MIN_SQUARED))
            continue;
        const double h = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / h;
        const double uy = dy / h;
        const int mx = static_cast<int>((static_cast<long long>(a.x) + b.x) / 2);
        const int my = static_cast<int>((static_cast<long long>(a.y) + b.y) / 2);
        const double tx = std::trunc(mx - ARROW_LENGTH * ux);
        const double ty = std::trunc(my - ARROW_LENGTH * uy);
        // The quarter turn of the direction gives the sides of the head.
        const double sx = -uy * ARROW_HALF_WIDTH;
        const double sy = ux * ARROW_HALF_WIDTH;
        pDC->MoveTo(mx, my);
        pDC->LineTo(static_cast<int>(tx + sx), static_cast<int>(ty + sy));
        pDC->MoveTo(mx, my);
        pDC->LineTo(static_cast<int>(tx - sx), static_cast<int>(ty - sy));
    }
    return static_cast<int>(m_nPolyCount);
}

int CDrawOutput::DrawStartPt(CDC* pDC, int nNumber)
{
    CString text;
    text.Format("%d", nNumber);
    const CSize extent = pDC->GetTextExtent(text);
    UINT nFirst = 0;
    for (UINT i = 0; i < m_nPolyCount; ++i) {
        if (m_pPolyCounts[i] > 0) {
            const POINT& p = m_pPoints[nFirst];
            pDC->MoveTo(p.x - START_MARK_HALF, p.y - START_MARK_HALF);
            pDC->LineTo(p.x + START_MARK_HALF, p.y + START_MARK_HALF);
            pDC->MoveTo(p.x - START_MARK_HALF, p.y + START_MARK_HALF);
            pDC->LineTo(p.x + START_MARK_HALF, p.y - START_MARK_HALF);
            pDC->TextOut(p.x - extent.cx - START_MARK_HALF, p.y - extent.cy - START_MARK_HALF, text);
        }
        nFirst += static_cast<UINT>(m_pPolyCounts[i]);
    }
    return 1;
}
