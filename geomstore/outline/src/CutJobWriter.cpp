// The cut-job writer: ring sets become device-step polylines in the body of a
// cut job file, closed ones cut past their start by the closing over-cut, and
// the start-point table that tells the cutter sender where each one lies.
#include <geomstore/DrawOutput.h>

#include <geomstore/DeviceRecords.h>
#include <geomstore/RingArray.h>

#include <geomath/BezierPiece.h>
#include <geomath/Flatten.h>
#include <geomath/Intersect.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The job header: port record, device record, then the parameter block.
const LONG CUT_JOB_PARA_OFFSET = static_cast<LONG>(sizeof(tagCOMMPARA) + sizeof(tagCUTTERPARA));
const INT_PTR CUT_FLAT_GROW = 32;
// A turn sharper than this (radians) gets a corner loop.
const double CUT_CORNER_ANGLE = 1.570796325;
const double CUT_MIN_TANGENT = 0.00001;

int CutWritePoints(CFile& file, const POINT* pPoints, int nCount)
{
    if (nCount <= 0)
        return 1;
    return file.Write(pPoints, static_cast<UINT>(nCount) * sizeof(POINT)) ? 1 : 0;
}

int SamePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

int ManhattanLength(const POINT& a, const POINT& b)
{
    return std::abs(b.x - a.x) + std::abs(b.y - a.y);
}

// The nearest step, a tie going toward zero as halving two whole steps does.
LONG NearestStep(double v)
{
    const double below = std::floor(v);
    const double fraction = v - below;
    if (fraction > 0.5 || (fraction == 0.5 && v < 0.0))
        return static_cast<LONG>(below + 1.0);
    return static_cast<LONG>(below);
}

POINT NearestStep(const CDPoint& p)
{
    return POINT{NearestStep(p.x), NearestStep(p.y)};
}

// The middle of a closed polyline's first segment: halved whole steps, or the
// rounded middle of the unrounded steps where they are known.
POINT FirstMiddle(const POINT* p, const CDPoint* exact, CDPoint& exactMiddle)
{
    if (exact) {
        exactMiddle = CDPoint((exact[0].x + exact[1].x) / 2, (exact[0].y + exact[1].y) / 2);
        return NearestStep(exactMiddle);
    }
    POINT middle;
    middle.x = static_cast<LONG>((static_cast<long long>(p[0].x) + p[1].x) / 2);
    middle.y = static_cast<LONG>((static_cast<long long>(p[0].y) + p[1].y) / 2);
    return middle;
}

// The point r steps along the segment of Manhattan length nLength, in whole
// steps truncated toward its start.
POINT PointAlong(const POINT& from, const POINT& to, int r, int nLength)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    POINT q;
    q.x = static_cast<LONG>(from.x + dx * r / nLength);
    q.y = static_cast<LONG>(from.y + dy * r / nLength);
    return q;
}

// The over-cut tail of a closed polyline that starts and ends at middle: the
// path walked again from middle for nOverCut steps. nTail gets the number of
// path points from P1 on that the tail passes; bEnd is set with the point
// where it stops inside a segment.
void FindOverCutTail(const POINT* p, const CDPoint* exact, int n, const POINT& middle, const CDPoint& exactMiddle,
                     int nOverCut, int& nTail, POINT& end, int& bEnd)
{
    int r = nOverCut;
    for (int k = 0; k < n - 1; ++k) {
        const POINT& from = k == 0 ? middle : p[k];
        const POINT& to = p[k + 1];
        const int nLength = ManhattanLength(from, to);
        if (nLength == 0)
            continue;
        if (nLength < r) {
            r -= nLength;
            continue;
        }
        nTail = k;
        bEnd = 1;
        if (!exact) {
            end = PointAlong(from, to, r, nLength);
            return;
        }
        // The same share of the unrounded segment.
        const CDPoint& exactFrom = k == 0 ? exactMiddle : exact[k];
        end = NearestStep(exactFrom + (exact[k + 1] - exactFrom) * (static_cast<double>(r) / nLength));
        return;
    }
    nTail = n - 1;
    bEnd = 0;
}

int IsEllipseKind(const tagFIGURE& figure)
{
    return figure.nType == FIGURE_ELLIPSE || figure.nType == FIGURE_ARC;
}

} // namespace

int CutOutLine(POINT* pPoints, int nCount, CFile& file, int nOverCut)
{
    return CutOutLine(pPoints, nullptr, nCount, file, nOverCut);
}

int CutOutLine(POINT* pPoints, const CDPoint* pExact, int nCount, CFile& file, int nOverCut)
{
    if (nCount <= 0)
        return 0;
    const int bClosed = nCount >= 3 && nOverCut >= 1 && SamePoint(pPoints[nCount - 1], pPoints[0]);
    if (!bClosed)
        return CutWritePoints(file, pPoints, nCount) ? nCount : -1;

    CDPoint exactMiddle;
    const POINT middle = FirstMiddle(pPoints, pExact, exactMiddle);
    int nTail = 0;
    POINT end = middle;
    int bEnd = 0;
    FindOverCutTail(pPoints, pExact, nCount, middle, exactMiddle, nOverCut, nTail, end, bEnd);

    const int bWritten = CutWritePoints(file, &middle, 1) && CutWritePoints(file, pPoints + 1, nCount - 1)
                         && CutWritePoints(file, &middle, 1) && CutWritePoints(file, pPoints + 1, nTail)
                         && CutWritePoints(file, &end, bEnd);
    return bWritten ? nCount + 1 + nTail + bEnd : -1;
}

int CDrawOutput::CutRing(CFile& file, CRingArray& rings, int nPrecision)
{
    double tolerance = GetDeviceUnit();
    if (nPrecision == 1)
        tolerance *= 0.5;
    else if (nPrecision >= 2)
        tolerance *= 0.25;
    CArray<CDPoint, CDPoint> flat;
    flat.SetSize(0, CUT_FLAT_GROW);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const int nLength = AddRingPolyline(rings, r, tolerance, flat);
        if (nLength >= 0 && nLength < 2)
            DropLastPolyline();
    }
    return CutOut(file);
}

// A polyline of fewer than two points cuts nothing and is not written.
int CDrawOutput::CutOut(CFile& file)
{
    int nResult = 0;
    const POINT batch = m_nPointCount ? m_pPoints[0] : POINT{0, 0};
    const CDPoint* pExact = m_ExactSteps.size() == m_nPointCount ? m_ExactSteps.data() : nullptr;
    UINT nFirst = 0;
    for (UINT i = 0; i < m_nPolyCount; ++i) {
        const int nLength = m_pPolyCounts[i];
        POINT* pPoints = m_pPoints + nFirst;
        const CDPoint* pPolylineExact = pExact ? pExact + nFirst : nullptr;
        nFirst += static_cast<UINT>(nLength);
        if (nLength < 2)
            continue;
        tagCUTSTARTPOINT record;
        record.nNext = -1;
        record.nFilePos = static_cast<int>(file.GetPosition());
        record.nFirstX = pPoints[0].x;
        record.nFirstY = pPoints[0].y;
        record.nBatchX = batch.x;
        record.nBatchY = batch.y;
        record.nPointNum = CutOutLine(pPoints, pPolylineExact, nLength, file, m_nCloseAddDist);
        if (record.nPointNum < 0) {
            nResult = -1;
            break;
        }
        m_StartPoints.Add(record);
    }
    EmptyBuffer();
    return nResult;
}

int CDrawOutput::CutFinish(CFile& file)
{
    const LONG nTablePos = file.Seek(0, CFile::end);
    if (nTablePos < 0)
        return -1;
    m_CutOutPara.nStartTablePos = static_cast<int>(nTablePos);
    int bWritten = m_StartPoints.WriteToTempFile(file);
    if (m_CutOutPara.nOriginMode == 1) {
        m_CutOutPara.nMinX = 0;
        m_CutOutPara.nMinY = 0;
    }
    if (file.Seek(CUT_JOB_PARA_OFFSET, CFile::begin) != CUT_JOB_PARA_OFFSET
        || !file.Write(&m_CutOutPara, sizeof(m_CutOutPara)))
        bWritten = 0;
    return bWritten ? 0 : -1;
}

void CDrawOutput::ClearSPIndex()
{
    m_StartPoints.RemoveAll();
    m_StartPoints.SetOutputSort(m_CutOutPara.nSortOutput);
}

void CDrawOutput::AngleProcess(tagFIGURE& first, tagFIGURE& next, double dTolerance)
{
    if (IsEllipseKind(first) || IsEllipseKind(next))
        return;
    const CDPoint t = first.nType == FIGURE_LINE ? first.p3 - first.p0 : first.p3 - first.p2;
    const CDPoint s = next.nType == FIGURE_LINE ? next.p3 - next.p0 : next.p1 - next.p0;
    const double a = t.GetIncludeAngle(s);
    if (!(a < -CUT_CORNER_ANGLE || a > CUT_CORNER_ANGLE))
        return;
    const double tLength = t.GetLength();
    if (tLength < CUT_MIN_TANGENT || s.GetLength() < CUT_MIN_TANGENT)
        return;

    // The loop circle touches first at its end, on the side the path turns to.
    const double r = m_dAngleRadius;
    const int bClockwise = a >= CUT_CORNER_ANGLE;
    CDPoint centre = bClockwise ? CDPoint(t.y, -t.x) : CDPoint(-t.y, t.x);
    centre = first.p3 + centre * (r / tLength);

    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    CDPoint bezier[4] = {next.p0, next.p1, next.p2, next.p3};
    if (next.nType == FIGURE_LINE) {
        GetPointsofLineCircleIntersect(crossings, next.p0, next.p3, centre, r);
        // Only crossings on the segment itself count.
        for (INT_PTR i = crossings.GetSize() - 1; i >= 0; --i) {
            if (!(crossings[i].flag & 1))
                crossings.RemoveAt(i);
        }
    } else if (next.nType == FIGURE_BEZIER) {
        GetPointsofCircleSplineIntersect(crossings, centre, r, bezier);
    } else {
        return;
    }
    if (crossings.GetSize() < 2)
        return;
    INT_PTR x = 0;
    while (x < crossings.GetSize() && crossings[x].pt == first.p3)
        ++x;
    if (x == crossings.GetSize())
        return;
    const CDPoint leave = crossings[x].pt;

    if (next.nType == FIGURE_LINE) {
        next.p0 = leave;
    } else {
        CDPoint rest[4];
        GetSecondPartSpline(bezier, crossings[x].param, rest);
        next = MakeBezierFigure(rest[0], rest[1], rest[2], rest[3]);
    }

    CArray<CDPoint, CDPoint> loop;
    if (bClockwise) {
        GetEllipseArcPoints(loop, centre, r, r, 0.0, leave, first.p3, dTolerance);
        std::reverse(loop.GetData(), loop.GetData() + loop.GetSize());
    } else {
        GetEllipseArcPoints(loop, centre, r, r, 0.0, first.p3, leave, dTolerance);
    }
    AddPoints(loop, 0);
}
