// Tool geometry: the cutting width of each tool shape at a depth, and its
// inverse, the depth at which a shape cuts a width.
#include <itempool/GraveKnifeWidth.h>
#include <itempool/GraveManager.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace graveknifewidth {

const double KNIFE_SMALLEST_WIDTH = 0.1;

double TipSlope(const tagGRAVEKNIFEPARA& knife)
{
    return std::tan(knife.dA * GEO_PI / 180);
}

// The radius of the ball tool's rounded tip: the circle through the tip and
// the points of width W1 at height A.
double TipRadius(const tagGRAVEKNIFEPARA& knife)
{
    return knife.dW1 * knife.dW1 / (8 * knife.dA) + knife.dA / 2;
}

double BallWidth(const tagGRAVEKNIFEPARA& knife, double d)
{
    if (d >= knife.dA + knife.dH2)
        return knife.dW2;
    if (d >= knife.dA)
        return knife.dW1 + (knife.dW2 - knife.dW1) * (d - knife.dA) / knife.dH2;
    // Above the tip (a negative depth) the tool cuts nothing.
    return 2 * std::sqrt(std::max(0.0, d * (2 * TipRadius(knife) - d)));
}

double CutWidth(const tagGRAVEKNIFEPARA& knife, double d)
{
    const double t = TipSlope(knife);
    switch (knife.nType) {
    case 0:
        return d < knife.dW1 / (2 * t) ? 2 * d * t : knife.dW1;
    case 1:
        return d < (knife.dW1 - knife.dW2) / (2 * t) ? 2 * d * t + knife.dW2 : knife.dW1;
    case 3:
        return BallWidth(knife, d);
    default:
        return knife.dW1;
    }
}

// The deepest the tool's shape reaches before it stops widening.
double HeightLimit(const tagGRAVEKNIFEPARA& knife)
{
    switch (knife.nType) {
    case 0:
        return knife.dW1 / (2 * TipSlope(knife));
    case 1:
        return (knife.dW1 - knife.dW2) / (2 * TipSlope(knife));
    case 3:
        return knife.dA + knife.dH2;
    default:
        return knife.dA;
    }
}

// The least depth at which the tool cuts the half width h; false, with the
// height limit, when the tool never cuts that wide below it.
bool DepthOfHalfWidth(const tagGRAVEKNIFEPARA& knife, double h, double& depth)
{
    depth = HeightLimit(knife);
    const double w = 2 * h;
    switch (knife.nType) {
    case 0:
        if (w >= knife.dW1)
            return false;
        depth = h / TipSlope(knife);
        return true;
    case 1:
        if (w >= knife.dW1)
            return false;
        depth = w <= knife.dW2 ? 0.0 : (h - knife.dW2 / 2) / TipSlope(knife);
        return true;
    case 3: {
        if (w >= knife.dW2)
            return false;
        if (w >= knife.dW1) {
            depth = (w - knife.dW1) * knife.dH2 / (knife.dW2 - knife.dW1) + knife.dA;
            return true;
        }
        const double R = TipRadius(knife);
        depth = R - std::sqrt(R * R - h * h);
        return true;
    }
    default:
        if (w > knife.dW1)
            return false;
        depth = 0.0;
        return true;
    }
}

double AtLeastSmallestWidth(double w)
{
    return w < GEO_EPS ? KNIFE_SMALLEST_WIDTH : w;
}

} // namespace graveknifewidth

double GetTopWidthByHeight(tagGRAVEKNIFEPARA& knife, double dDepth)
{
    const double w = graveknifewidth::CutWidth(knife, dDepth);
    return (w < 0 ? knife.dW1 : w) / 2;
}

double GetBottomWidth(tagGRAVEKNIFEPARA& knife, double dDepth)
{
    using namespace graveknifewidth;
    return AtLeastSmallestWidth(knife.nType == 1 ? knife.dW2 : CutWidth(knife, dDepth));
}

double GetSuitableHeightbyWidth(tagGRAVEKNIFEPARA& knife, double dHalfWidth, double dDepthLimit,
                                double dAddedDepth)
{
    using namespace graveknifewidth;
    double depth = dDepthLimit;
    if (knife.nType != 2 && DepthOfHalfWidth(knife, dHalfWidth, depth))
        depth += dAddedDepth;
    return std::min(std::min(depth, dDepthLimit), HeightLimit(knife));
}

double CGraveManager::GetMinKnifeWidth(tagGRAVEKNIFEPARA& knife)
{
    switch (knife.nType) {
    case 0:
    case 3:
        return graveknifewidth::KNIFE_SMALLEST_WIDTH;
    case 1:
        return knife.dW2;
    case 2:
        return knife.dW1;
    default:
        return 0.0;
    }
}

double CGraveManager::GetSuitableAddDist(tagGRAVEKNIFEPARA& knife, tagGRAVEKNIFESTYLE& style)
{
    using namespace graveknifewidth;
    const bool bKnown = knife.nType >= 0 && knife.nType <= 3;
    return AtLeastSmallestWidth(bKnown ? CutWidth(knife, style.depth) : style.depth);
}

double CGraveManager::ChangeWidthToHeight(tagGRAVEKNIFEPARA& knife, double dHalfWidth)
{
    double depth = 0.0;
    graveknifewidth::DepthOfHalfWidth(knife, dHalfWidth, depth);
    return depth;
}
