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

} // namespace contourfill

void GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                            double stepDistance, int nCornerMode)
{
    using namespace contourfill;
    const double first = std::max(firstDistance, MIN_DISTANCE);
    const double step = std::max(stepDistance, MIN_DISTANCE);
    CRingArray all;
    CRingArray contours;
    GetBorderData(pProgress, contours, region, first, 0, nCornerMode);
    all.Add(contours);
    CRingArray current;
    KeepFullContours(current, contours);
    const int nMaxPasses = MaxPasses(region, step);
    for (int pass = 0; pass < nMaxPasses && current.GetRingNumbers() > 0; ++pass) {
        GetBorderData(pProgress, contours, current, step, 0, nCornerMode);
        all.Add(contours);
        current.RemoveAll();
        KeepFullContours(current, contours);
    }
    ConnectOffsetRings(out, all, 2 * first);
}

void GetRingResult(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray& regionNumbers,
                   double firstDistance, double stepDistance, int nCornerMode)
{
    using namespace contourfill;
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
        GetOneRegionRingResult(pProgress, contours, region, firstDistance, stepDistance, nCornerMode);
        out.Add(contours);
        for (int k = 0; k < contours.GetRingNumbers(); ++k)
            regionNumbers.Add(static_cast<WORD>(nRegion));
        ++nRegion;
        if (pProgress != nullptr && pProgress->SendMessage(WM_DIBPROGRESS, REGION_BAR, nProcessed * 100 / n) == 0)
            return;
    }
}
