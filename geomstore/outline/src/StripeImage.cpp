// Stripes of a grey picture.
#include <geomstore/StripeImage.h>

#include <geomstore/PolylineSmooth.h>

#include "GlobalBlock.h"
#include "TraceMessages.h"

#include <algorithm>
#include <vector>

namespace stripeimage {

// Turns a grey picture of one byte per pixel into horizontal stripes whose thickness follows its
// darkness. StripeImage cuts the rows into bands and sums each band's darkness column by column.
// AddBandStripes splits those sums into unbroken runs, holding each column as an x and a half
// height, and AddStripe closes a run into a polyline, smooths it and adds it to the caller's
// rings. A picture that fails the check at the start leaves the rings as they were.
const double STRIPE_TOLERANCE = 0.1;
// Twice the 255 that one pixel can add, because a stripe reaches this far both above and below its
// centre. A fully dark column in a band of 4 rows sums to 1020, so its half height is 2 units and
// the stripe is 4 units thick, as tall as the band.
const double FULL_DARKNESS = 510.0;
const int PROGRESS_BAR = 0;

struct CStripeStyle {
    CWnd* pWnd;
    int bLines;
    double unit;
};

// The closed polyline round one run of columns: along the top from the
// first column to the last, back along the bottom.
void AddStripe(const CStripeStyle& style, CRingArray& rings, const std::vector<CDPoint>& run, double centre,
               CFigureArray& outline, CFigureArray& smooth)
{
    std::vector<CDPoint> points;
    points.reserve(2 * run.size());
    for (const CDPoint& p : run)
        points.push_back(CDPoint(p.x, centre + p.y));
    for (auto p = run.rbegin(); p != run.rend(); ++p)
        points.push_back(CDPoint(p->x, centre - p->y));
    outline.RemoveAll();
    for (size_t i = 0; i < points.size(); ++i)
        outline.Add(MakeLineFigure(points[i], points[(i + 1) % points.size()]));
    smooth.RemoveAll();
    if (style.bLines)
        GetSmoothLineFromLine(style.pWnd, smooth, outline, 1, STRIPE_TOLERANCE);
    else
        Get3DCurveFromLine(style.pWnd, smooth, outline, 1, STRIPE_TOLERANCE);
    rings.AddNewRing(smooth);
}

// Each unbroken run of columns with some darkness becomes one stripe.
void AddBandStripes(const CStripeStyle& style, CRingArray& rings, const std::vector<long long>& darkness,
                    double centre)
{
    std::vector<CDPoint> run;
    CFigureArray outline;
    CFigureArray smooth;
    for (size_t j = 0; j < darkness.size(); ++j) {
        if (darkness[j] > 0) {
            run.push_back(CDPoint(static_cast<double>(j) * style.unit, darkness[j] / FULL_DARKNESS * style.unit));
            continue;
        }
        if (!run.empty())
            AddStripe(style, rings, run, centre, outline, smooth);
        run.clear();
    }
    // A run that reaches the last column meets no empty column to end it, so it is added here.
    if (!run.empty())
        AddStripe(style, rings, run, centre, outline, smooth);
}

} // namespace stripeimage

void StripeImage(CWnd* pWnd, CRingArray& rings, HDIB hDIB, int bandRows, int gapRows, int bLines, int bInverted,
                 double unit)
{
    using namespace stripeimage;
    if (!DIBIsWhole(hDIB, 8))
        return;
    const globalblock::CBlockLock lock(hDIB);
    LPSTR dib = reinterpret_cast<LPSTR>(lock.Data());
    const int width = DIBWidth(dib);
    const int height = DIBHeight(dib);
    const BYTE* bits = reinterpret_cast<const BYTE*>(FindDIBBits(dib));
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives a pitch of 8.
    const size_t pitch = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    // A band of no rows would never move on.
    const int band = std::max(bandRows, 1);
    const long long step = static_cast<long long>(band) + std::max(gapRows, 0);
    const CStripeStyle style = {pWnd, bLines, unit};
    std::vector<long long> darkness(static_cast<size_t>(width));
    for (long long e = 0; e < height; e += step) {
        const int end = static_cast<int>(std::min<long long>(e + band, height));
        std::fill(darkness.begin(), darkness.end(), 0);
        for (int r = static_cast<int>(e); r < end; ++r) {
            const BYTE* row = bits + static_cast<size_t>(r) * pitch;
            for (int j = 0; j < width; ++j)
                darkness[static_cast<size_t>(j)] += bInverted ? row[j] : 255 - row[j];
        }
        // The halving is in whole rows: with e = 3 and end = 6 the centre lies at -4 units. The
        // minus sign puts later rows at a lower y.
        AddBandStripes(style, rings, darkness, -((e + end) / 2) * unit);
        tracemessages::SendTraceProgress(pWnd, PROGRESS_BAR, tracemessages::Percent(e, height));
    }
}
