/*
 * Carries ellipse and arc figures through an affine matrix, in place. The matrix's linear part
 * picks the path: a similarity maps the four stored points directly, while other maps rebuild
 * centre and focus from the image's semi-axes. An arc's direction flag is settled last, from the
 * determinant's sign.
 */
#include "FigureTransform.h"

#include <geomstore/FigureMeasure.h>

#include <geomath/ShapePoints.h>

#include <algorithm>
#include <cmath>

namespace {

// Relative tolerance under which the linear part counts as a similarity.
const double SIMILARITY_TOL = 1e-9;

struct CLinearPart {
    CDPoint ex;  // image of (1, 0)
    CDPoint ey;  // image of (0, 1)

    CDPoint Apply(const CDPoint& v) const { return CDPoint(v.x * ex.x + v.y * ey.x, v.x * ex.y + v.y * ey.y); }
    double Det() const { return ex.x * ey.y - ex.y * ey.x; }
};

CLinearPart GetLinearPart(const CMatric& m)
{
    // Subtracting the origin's image removes the translation, so ex and ey map directions, not
    // positions.
    const CDPoint origin = CDPoint(0.0, 0.0) * m;
    CLinearPart lin;
    lin.ex = CDPoint(1.0, 0.0) * m - origin;
    lin.ey = CDPoint(0.0, 1.0) * m - origin;
    return lin;
}

// Tests that the basis images have equal length and stay perpendicular, which mirrors pass too.
// Doubling x alone gives lx = 4, ly = 1 and fails.
bool IsSimilarity(const CLinearPart& lin)
{
    const double lx = lin.ex.x * lin.ex.x + lin.ex.y * lin.ex.y;
    const double ly = lin.ey.x * lin.ey.x + lin.ey.y * lin.ey.y;
    const double dot = lin.ex.x * lin.ey.x + lin.ex.y * lin.ey.y;
    const double scale = std::max(lx, ly);
    return std::fabs(lx - ly) <= SIMILARITY_TOL * scale && std::fabs(dot) <= SIMILARITY_TOL * scale;
}

void MultiplyAllPoints(tagFIGURE& figure, const CMatric& m)
{
    figure.p0 = figure.p0 * m;
    figure.p1 = figure.p1 * m;
    figure.p2 = figure.p2 * m;
    figure.p3 = figure.p3 * m;
}

// The image curve is c' + U cos t + W sin t with U, W the images of the
// semi-axis vectors; its axes are the principal directions of U U' + W W'.
void DeriveImageEllipse(tagFIGURE& figure, const CMatric& m, const CLinearPart& lin)
{
    CDPoint centre;
    double ra = 0.0;
    double rb = 0.0;
    double theta = 0.0;
    // Reads the old points, so it must run before they are overwritten below.
    GetEllipseParas(figure, centre, ra, rb, theta);
    const CDPoint u = lin.Apply(CDPoint(ra * std::cos(theta), ra * std::sin(theta)));
    const CDPoint w = lin.Apply(CDPoint(-rb * std::sin(theta), rb * std::cos(theta)));
    const double sxx = u.x * u.x + w.x * w.x;
    const double syy = u.y * u.y + w.y * w.y;
    const double sxy = u.x * u.y + w.x * w.y;
    const double mean = (sxx + syy) / 2;
    const double spread = std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
    // With ra 2, rb 1, theta 0 and x doubled, sxx = 16 and syy = 1; mean 8.5 and spread 7.5 give
    // semi-axes 4 and 1.
    const double newRa = std::sqrt(mean + spread);
    // For a nearly flat image rounding can take the difference below zero, and sqrt would return
    // NaN.
    const double newRb = std::sqrt(std::max(0.0, mean - spread));
    const double newTheta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const CDPoint newCentre = centre * m;
    figure.p0 = figure.p0 * m;
    figure.p3 = figure.p3 * m;
    figure.p1 = newCentre;
    figure.p2 = GetFocusPoint(newCentre, newRa, newRb, newTheta);
}

} // namespace

void TransformEllipseFigure(tagFIGURE& figure, const CMatric& m)
{
    if (figure.nType != FIGURE_ELLIPSE && figure.nType != FIGURE_ARC)
        return;
    const CLinearPart lin = GetLinearPart(m);
    if (IsSimilarity(lin))
        MultiplyAllPoints(figure, m);
    else
        DeriveImageEllipse(figure, m, lin);
    // Either branch may have mirrored the arc, so the test follows both.
    if (figure.nType == FIGURE_ARC && lin.Det() < 0)
        figure.nDirect = figure.nDirect ? 0 : 1;
}
