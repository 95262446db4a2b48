/*
 * Keeps the flattened points of a ring set together with the serial, revision and tolerance they
 * were made from, so that a caller can tell whether they still fit. Take rebuilds the points, ring
 * records and box, and drops the device points' flag; KeepDevice therefore belongs after it. Holds
 * compares the recorded state with the rings at hand.
 */
#include <geomstore/FlatRings.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/RingArray.h>

bool CFlatRings::Holds(const CRingArray& rings, double dTolerance) const
{
    // A serial of 0 matches nothing, and the tolerance must be exactly equal.
    return m_nSerial != 0 && m_nSerial == rings.m_FigureArray.GetSerial() &&
           m_nRevision == rings.m_FigureArray.GetRevision() && m_dTolerance == dTolerance;
}

void CFlatRings::Take(const CRingArray& rings, double dTolerance, CArray<CDPoint, CDPoint>& scratch)
{
    m_Points.clear();
    m_Rings.clear();
    m_bDeviceKept = false;
    m_bSelfContained = true;
    bool first = true;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const int nFigures = rings.GetRingFigureNumber(r);
        tagFLATRING ring = {-1, -1, 0, CDPoint(0, 0)};
        const size_t nStart = m_Points.size();
        for (int f = 0; f < nFigures; ++f) {
            tagFIGURE figure = rings.GetFigure(r, f);
            const CDRect box = GetQuickOutRect(figure);
            if (first)
                m_Box = box;
            else
                m_Box |= box;
            first = false;
            FlattenFigure(figure, dTolerance, scratch);
            m_Points.insert(m_Points.end(), scratch.GetData(), scratch.GetData() + scratch.GetSize());
            if (f == 0) {
                ring.nFirstPoints = static_cast<int>(scratch.GetSize());
                // Only a lone figure that ends where it starts counts here.
                ring.bPointLike = nFigures == 1 && figure.p0 == figure.p3;
                ring.start = figure.p0;
            }
        }
        if (nFigures > 0)
            ring.nPoints = static_cast<int>(m_Points.size() - nStart);
        // One ring whose first figure gives no points clears the flag for the whole set.
        if (nFigures > 0 && ring.nFirstPoints == 0)
            m_bSelfContained = false;
        // Rings without figures are recorded too, so indices here equal ring numbers.
        m_Rings.push_back(ring);
    }
    if (first)
        m_Box = CDRect();
    m_dTolerance = dTolerance;
    m_nSerial = rings.m_FigureArray.GetSerial();
    m_nRevision = rings.m_FigureArray.GetRevision();
}

void CFlatRings::KeepDevice(const tagFLATMAPPING& mapping, const POINT* pPoints, UINT nPoints, const int* pLengths,
                            UINT nPolylines)
{
    // Both arrays are copied, so the caller's buffers may go afterwards.
    m_DevicePoints.assign(pPoints, pPoints + nPoints);
    m_DeviceLengths.assign(pLengths, pLengths + nPolylines);
    m_Mapping = mapping;
    m_bDeviceKept = true;
}
