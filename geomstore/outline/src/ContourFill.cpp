// Contour-parallel fill of regions.
#include <geomstore/ContourFill.h>

#include <geomstore/BorderRing.h>
#include <geomstore/OffsetContourJoin.h>
#include <geomstore/RingNesting.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

#include <algorithm>
#include <cmath>

namespace contourfill {

const double MIN_DISTANCE = 0.1;
const WPARAM REGION_BAR = 1;

// The contours of rings holding more than one figure; a lone figure is what
// is left of a contour that closed up on itself.
void KeepFullContours(CRingArray& out, const CRingArray& contours)
{
    CFigureArray ring;
    for (int i = 0; i < contours.GetRingNumbers(); ++i) {
        if (contours.GetRingFigureNumber(i) <= 1)
            continue;
        contours.GetRing(ring, i);
        out.AddNewRing(ring);
    }
}

// Every pass moves each contour at least half the step inwards, so no region
// takes more passes than its larger side holds half steps.
int MaxPasses(const CRingArray& region, double step)
{
    const CDRect box = region.GetOutRect();
    const double side = std::max(std::fabs(box.Width()), std::fabs(box.Height()));
    return static_cast<int>(side / (step / 2)) + 2;
}

// The contours of one region as found, each a ring of its own; first and
// step are already at least the smallest distance.
void AddRegionContours(CWnd* pProgress, CRingArray& out, CRingArray& region, double first, double step,
                       int nCornerMode)
{
    CRingArray contours;
    GetBorderData(pProgress, contours, region, first, 0, nCornerMode);
    out.Add(contours);
    CRingArray current;
    KeepFullContours(current, contours);
    const int nMaxPasses = MaxPasses(region, step);
    for (int pass = 0; pass < nMaxPasses && current.GetRingNumbers() > 0; ++pass) {
        GetBorderData(pProgress, contours, current, step, 0, nCornerMode);
        out.Add(contours);
        current.RemoveAll();
        KeepFullContours(current, contours);
    }
}

// Every region's contours, joined or each a ring of its own.
void AddContoursOfRegions(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray* pRegionNumbers,
                          double firstDistance, double stepDistance, int nCornerMode, bool bJoin)
{
    const int n = rings.GetRingNumbers();
    out.RemoveAll();
    int nRegion = 1;
    int nProcessed = 0;
    CFigureArray ring;
    CWordArray ringIndices;
    CDWordArray starts;
    const int nRegions = GetRingRegions(rings, ringIndices, starts);
    CWordArray members;
    for (int r = 0; r < nRegions; ++r) {
        GetRegionRings(members, ringIndices, starts, r);
        CRingArray region;
        for (INT_PTR i = 0; i < members.GetSize(); ++i) {
            rings.GetRing(ring, members[i]);
            region.AddNewPureRing(ring);
            ++nProcessed;
        }
        CRingArray contours;
        if (bJoin)
            GetOneRegionRingResult(pProgress, contours, region, firstDistance, stepDistance, nCornerMode);
        else
            GetSeparateRegionContours(pProgress, contours, region, firstDistance, stepDistance, nCornerMode);
        out.Add(contours);
        for (int k = 0; pRegionNumbers != nullptr && k < contours.GetRingNumbers(); ++k)
            pRegionNumbers->Add(static_cast<WORD>(nRegion));
        ++nRegion;
        if (pProgress != nullptr && pProgress->SendMessage(WM_DIBPROGRESS, REGION_BAR, nProcessed * 100 / n) == 0)
            return;
    }
}

} // namespace contourfill

void GetSeparateRegionContours(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                               double stepDistance, int nCornerMode)
{
    using namespace contourfill;
    AddRegionContours(pProgress, out, region, std::max(firstDistance, MIN_DISTANCE),
                      std::max(stepDistance, MIN_DISTANCE), nCornerMode);
}

void GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                            double stepDistance, int nCornerMode)
{
    using namespace contourfill;
    const double first = std::max(firstDistance, MIN_DISTANCE);
    CRingArray all;
    AddRegionContours(pProgress, all, region, first, std::max(stepDistance, MIN_DISTANCE), nCornerMode);
    ConnectOffsetRings(out, all, 2 * first);
}

void GetRingResult(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray& regionNumbers,
                   double firstDistance, double stepDistance, int nCornerMode)
{
    contourfill::AddContoursOfRegions(pProgress, out, rings, &regionNumbers, firstDistance, stepDistance,
                                      nCornerMode, true);
}

void GetSeparateContours(CWnd* pProgress, CRingArray& out, CRingArray& rings, double firstDistance,
                         double stepDistance, int nCornerMode)
{
    contourfill::AddContoursOfRegions(pProgress, out, rings, nullptr, firstDistance, stepDistance, nCornerMode,
                                      false);
}
