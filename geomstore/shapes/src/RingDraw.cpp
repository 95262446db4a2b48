#include <geomstore/RingArray.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/FigureMeasure.h>

#include <classlib/Gdi.h>
#include <geomath/Measure.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int DRAW_BUFFER_POINTS = 4000;
// Once fewer places than this are left after a figure the buffer grows.
const int DRAW_BUFFER_RESERVE = 200;
// Far beyond any device, and safely inside the range of an int.
const double DEVICE_LIMIT = 1e9;

// The device points of a whole set, ring after ring. Drawing a set filled
// needs all of them in one buffer; a set whose buffer had to grow beyond its
// first size is drawn as outlines instead.
class CDevicePoints {
public:
    CDevicePoints() { m_Points.reserve(DRAW_BUFFER_POINTS); }

    void StartRing() { m_nRingStart = m_Points.size(); }

    // Consecutive equal points are kept once.
    void Append(const POINT& pt)
    {
        if (m_Points.size() > m_nRingStart) {
            const POINT& last = m_Points.back();
            if (last.x == pt.x && last.y == pt.y)
                return;
        }
        m_Points.push_back(pt);
    }

    // A figure's points must all fit before they are appended.
    void MakeRoom(size_t nPoints)
    {
        while (m_Points.size() + nPoints > m_nCapacity)
            Grow();
    }

    void EndFigure()
    {
        if (m_nCapacity - m_Points.size() < static_cast<size_t>(DRAW_BUFFER_RESERVE))
            Grow();
    }

    // Rings of fewer than two points are dropped.
    void EndRing()
    {
        const size_t count = m_Points.size() - m_nRingStart;
        if (count < 2) {
            m_Points.resize(m_nRingStart);
            return;
        }
        m_Counts.push_back(static_cast<INT>(count));
    }

    int HasGrown() const { return m_nCapacity > static_cast<size_t>(DRAW_BUFFER_POINTS); }
    const std::vector<POINT>& Points() const { return m_Points; }
    const std::vector<INT>& Counts() const { return m_Counts; }

private:
    void Grow()
    {
        m_nCapacity += DRAW_BUFFER_POINTS;
        m_Points.reserve(m_nCapacity);
    }

    std::vector<POINT> m_Points;
    std::vector<INT> m_Counts;
    size_t m_nCapacity = DRAW_BUFFER_POINTS;
    size_t m_nRingStart = 0;
};

LONG ToDevice(double value, double pageOrg, double scale, LONG clientOrg)
{
    const double offset = std::max(-DEVICE_LIMIT, std::min(DEVICE_LIMIT, scale * (value - pageOrg)));
    return clientOrg + static_cast<LONG>(offset);
}

void DrawEllipseHandles(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip, tagFIGURE figure, double side)
{
    CDPoint centre;
    double ra = 0;
    double rb = 0;
    double theta = 0;
    GetEllipseParas(figure, centre, ra, rb, theta);
    // The turn is exact at the quarter turns, so upright axes hit their ends exactly.
    const CDPoint alongA = CDPoint(ra, 0).GetRotate(theta);
    const CDPoint alongB = CDPoint(0, rb).GetRotate(theta);
    pOutput->DrawHandle(pDC, clip, centre + alongA, side);
    pOutput->DrawHandle(pDC, clip, centre + alongB, side);
    pOutput->DrawHandle(pDC, clip, centre - alongA, side);
    pOutput->DrawHandle(pDC, clip, centre - alongB, side);
}

void DrawArcMiddleHandle(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip, tagFIGURE figure, double side)
{
    CDPoint centre;
    double ra = 0;
    double rb = 0;
    double theta = 0;
    GetEllipseParas(figure, centre, ra, rb, theta);
    const CDPoint start = figure.nDirect ? figure.p0 : figure.p3;
    const CDPoint end = figure.nDirect ? figure.p3 : figure.p0;
    const double length = GetLengthEllipseArc(centre, ra, rb, start, end, theta);
    CDPoint middle;
    GetEArcPointByDistance(middle, centre, ra, rb, start, end, theta, length / 2);
    pOutput->DrawHandle(pDC, clip, middle, side);
}

// Control points in the caller's brush, arms dashed in the node colour.
void DrawBezierControls(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip, const tagFIGURE& figure, double side,
                        HBRUSH callerBrush, CBrush& nodeBrush, CPen& armPen)
{
    pDC->SelectObject(callerBrush);
    pOutput->DrawHandle(pDC, clip, figure.p1, side);
    pOutput->DrawHandle(pDC, clip, figure.p2, side);
    pDC->SelectObject(&nodeBrush);
    const HPEN callerPen = pDC->SelectObject(&armPen);
    pOutput->DrawLine(pDC, clip, figure.p0, figure.p1);
    pOutput->DrawLine(pDC, clip, figure.p3, figure.p2);
    pDC->SelectObject(callerPen);
}

} // namespace

void CRingArray::Draw(CDC* pDC, const CPoint& clientOrg, const CDPoint& pageOrg, double sx, double sy) const
{
    // At scale 0 every ring shrinks to one device point, which is not painted.
    const double scale = std::max(std::fabs(sx), std::fabs(sy));
    if (!(scale > 0))
        return;
    // One device unit in page units, whatever the sign of the scales.
    const double tolerance = 1.0 / scale;
    CDevicePoints device;
    CArray<CDPoint, CDPoint> flat;
    const int rings = GetRingNumbers();
    for (int i = 0; i < rings; ++i) {
        device.StartRing();
        const int figures = GetRingFigureNumber(i);
        for (int j = 0; j < figures; ++j) {
            FlattenFigure(GetFigure(i, j), tolerance, flat);
            device.MakeRoom(static_cast<size_t>(flat.GetSize()));
            for (INT_PTR k = 0; k < flat.GetSize(); ++k) {
                const POINT pt = {ToDevice(flat[k].x, pageOrg.x, sx, clientOrg.x),
                                  ToDevice(flat[k].y, pageOrg.y, sy, clientOrg.y)};
                device.Append(pt);
            }
            device.EndFigure();
        }
        device.EndRing();
    }

    const std::vector<POINT>& points = device.Points();
    const std::vector<INT>& counts = device.Counts();
    if (counts.empty())
        return;
    if (IsClose() && !device.HasGrown()) {
        if (counts.size() == 1)
            pDC->Polygon(points.data(), counts[0]);
        else
            pDC->PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
        return;
    }
    size_t first = 0;
    for (INT count : counts) {
        pDC->Polyline(points.data() + first, count);
        first += count;
    }
}

void CRingArray::DrawKnotRing(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip) const
{
    const double side = pOutput->GetHandleSize();
    CPen armPen(PS_DASH, 1, RGB(0, 0, 255));
    CBrush nodeBrush(RGB(0, 0, 255));
    const HBRUSH callerBrush = pDC->SelectObject(&nodeBrush);
    const int rings = GetRingNumbers();
    for (int i = 0; i < rings; ++i) {
        const int figures = GetRingFigureNumber(i);
        for (int j = 0; j < figures; ++j) {
            const tagFIGURE figure = GetFigure(i, j);
            pOutput->DrawHandle(pDC, clip, figure.p0, side);
            if (figure.nType == FIGURE_ELLIPSE)
                DrawEllipseHandles(pDC, pOutput, clip, figure, side);
            else if (figure.nType == FIGURE_ARC)
                DrawArcMiddleHandle(pDC, pOutput, clip, figure, side);
            else if (figure.nType == FIGURE_BEZIER)
                DrawBezierControls(pDC, pOutput, clip, figure, side, callerBrush, nodeBrush, armPen);
        }
        if (figures > 0)
            pOutput->DrawHandle(pDC, clip, GetFigure(i, figures - 1).p3, side);
    }
    pDC->SelectObject(callerBrush);
}
