#pragma once
// A ring set flattened to page points at one tolerance, as the renderer's buffer drawers
// take it. A drawer that keeps one per ring set flattens the set once and maps only its
// points on later drawings, while the set's figures and the tolerance stay the same.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <windows.h>

#include <vector>

class CRingArray;

// What maps page points to device points: the same key, the same device polylines.
struct tagFLATMAPPING {
    CDPoint org;
    double dScale;
    double dDeviceSize;
    int nDeviceRes;
    int nDrawStatus;

    bool operator==(const tagFLATMAPPING& other) const
    {
        return org == other.org && dScale == other.dScale && dDeviceSize == other.dDeviceSize &&
               nDeviceRes == other.nDeviceRes && nDrawStatus == other.nDrawStatus;
    }
};

struct tagFLATRING {
    // Points of the first figure, which start the polyline, and of the whole ring; -1
    // for a ring without figures, which adds no polyline.
    int nFirstPoints;
    int nPoints;
    // A ring of one figure that starts and ends at one point: shown as a small cross
    // on the screen when it maps to a single device point.
    int bPointLike;
    CDPoint start;
};

class GEOMSTORE_API CFlatRings {
public:
    CFlatRings() = default;

    // True while it was flattened from these rings at this tolerance and the rings'
    // figures were not written since.
    bool Holds(const CRingArray& rings, double dTolerance) const;
    // Takes the rings' figures flattened within the tolerance and their quick box; the
    // scratch array holds one figure's points at a time.
    void Take(const CRingArray& rings, double dTolerance, CArray<CDPoint, CDPoint>& scratch);
    void Forget() { m_nSerial = 0; }
    // True when every ring starts a polyline of its own whatever the buffer holds before
    // it, so that the device polylines of one mapping can be kept and added again.
    bool KeepsDevicePolylines() const { return m_bSelfContained; }
    // The device polylines kept for the mapping: points and the length of each.
    bool HoldsDevice(const tagFLATMAPPING& mapping) const { return m_bDeviceKept && m_Mapping == mapping; }
    void KeepDevice(const tagFLATMAPPING& mapping, const POINT* pPoints, UINT nPoints, const int* pLengths,
                    UINT nPolylines);
    const std::vector<POINT>& DevicePoints() const { return m_DevicePoints; }
    const std::vector<int>& DeviceLengths() const { return m_DeviceLengths; }

    const std::vector<CDPoint>& Points() const { return m_Points; }
    const std::vector<tagFLATRING>& Rings() const { return m_Rings; }
    const CDRect& Box() const { return m_Box; }

private:
    std::vector<CDPoint> m_Points;
    std::vector<tagFLATRING> m_Rings;
    CDRect m_Box;
    double m_dTolerance = 0.0;
    bool m_bSelfContained = false;
    bool m_bDeviceKept = false;
    tagFLATMAPPING m_Mapping = {};
    std::vector<POINT> m_DevicePoints;
    std::vector<int> m_DeviceLengths;
    // Serial 0 is no store's: an empty or forgotten set holds nothing.
    unsigned long long m_nSerial = 0;
    unsigned long long m_nRevision = 0;
};
