#include <geomath/SplineNormal.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"
#include "PolyWalk.h"

#include <algorithm>
#include <cmath>

using namespace geokernel;

namespace {

// Terms of the nearest-point equation this small beside its largest change
// no root in [0, 1] by more than rounding; a cubic term this large beside
// the largest leaves the cubic well posed.
const double kLostInRounding = 1e-12;
const double kCubicLead = 1e-6;

CDPoint PowerPoint(const CDPoint* k, double t)
{
    return ((k[0] * t + k[1]) * t + k[2]) * t + k[3];
}

// Parameters in [0, 1] where (B(t) - P) . B'(t) = 0.
int NormalParams(const CDPoint& pt, CDPoint* piece, CDPoint* k, double* roots)
{
    GetSplinePara(k, piece);
    CDPoint a = k[0], b = k[1], c = k[2];
    CDPoint e = k[3] - pt;
    double coef[6] = {3.0 * Dot(a, a),          5.0 * Dot(a, b),         2.0 * Dot(b, b) + 4.0 * Dot(a, c),
                      3.0 * (Dot(b, c) + Dot(a, e)), Dot(c, c) + 2.0 * Dot(b, e), Dot(c, e)};
    // A piece that is all but a parabola, as every curve of a TrueType
    // outline is, has leading terms tiny beside the rest. Where they are
    // lost in rounding the equation is the cubic it then is; otherwise its
    // roots are found between those of its derivatives, which no closed form
    // dividing by such a term would find.
    double scale = 0;
    for (double x : coef)
        scale = std::max(scale, std::fabs(x));
    if (std::fabs(coef[0]) <= kLostInRounding * scale && std::fabs(coef[1]) <= kLostInRounding * scale &&
        std::fabs(coef[2]) >= kCubicLead * scale)
        return GetRealAnswerOfThreeTimeEquation(coef[3] / coef[2], coef[4] / coef[2], coef[5] / coef[2], roots);
    return BoundedRoots(coef, 5, 0.0, 1.0, roots);
}

// Parameters in [0, 1] where (B(t) - P) x B'(t) = 0.
int TangencyParams(const CDPoint& pt, CDPoint* piece, CDPoint* k, double* roots)
{
    GetSplinePara(k, piece);
    CDPoint a = k[0], b = k[1], c = k[2];
    CDPoint e = k[3] - pt;
    double lead = -Cross(a, b);
    double c3 = -2.0 * Cross(a, c);
    double c2 = 3.0 * Cross(e, a) - Cross(b, c);
    double c1 = 2.0 * Cross(e, b);
    double c0 = Cross(e, c);
    if (std::fabs(lead) > GEO_EPS)
        return GetRealAnswerOfFourTimeEquation(c3 / lead, c2 / lead, c1 / lead, c0 / lead, roots);
    return GetRealAnswerOfThreeTimeEquation(c3, c2, c1, c0, roots);
}

using ParamFinder = int (*)(const CDPoint&, CDPoint*, CDPoint*, double*);

int PieceRecords(InterArray& out, int growBy, const CDPoint& pt, CDPoint* piece, ParamFinder find)
{
    Reset(out, growBy);
    CDPoint k[4];
    double roots[kRootRoom];
    int n = find(pt, piece, k, roots);
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        if (t >= 0.0 && t <= 1.0)
            AddRecord(out, PowerPoint(k, t), 0, 0, t);
    }
    return static_cast<int>(out.GetSize());
}

int PiecePoints(PointArray& out, int growBy, const CDPoint& pt, CDPoint* piece, ParamFinder find)
{
    InterArray found;
    PieceRecords(found, growBy, pt, piece, find);
    Reset(out, growBy);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        out.Add(found[i].pt);
    return static_cast<int>(out.GetSize());
}

int SplineRecords(InterArray& out, const CDPoint& pt, PointArray& spline, ParamFinder find)
{
    Reset(out, 4);
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        InterArray found;
        PieceRecords(found, 4, pt, piece, find);
        for (INT_PTR j = 0; j < found.GetSize(); ++j) {
            tagINTERSECTPOINT rec = found[j];
            rec.index = static_cast<int>(i / 3);
            out.Add(rec);
        }
    }
    return static_cast<int>(out.GetSize());
}

int SplinePoints(PointArray& out, const CDPoint& pt, PointArray& spline, ParamFinder find)
{
    InterArray found;
    SplineRecords(found, pt, spline, find);
    Reset(out, 4);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        out.Add(found[i].pt);
    return static_cast<int>(out.GetSize());
}

} // namespace

int GetPointofNormalSpline(PointArray& out, CDPoint pt, CDPoint* piece)
{
    return PiecePoints(out, 5, pt, piece, NormalParams);
}

int GetPointofNormalSpline(InterArray& out, CDPoint pt, CDPoint* piece)
{
    return PieceRecords(out, 5, pt, piece, NormalParams);
}

int GetPointofNormalSpline(PointArray& out, CDPoint pt, PointArray& spline)
{
    return SplinePoints(out, pt, spline, NormalParams);
}

int GetPointofNormalSpline(InterArray& out, CDPoint pt, PointArray& spline)
{
    return SplineRecords(out, pt, spline, NormalParams);
}

int GetPointofTangencySpline(PointArray& out, CDPoint pt, CDPoint* piece)
{
    return PiecePoints(out, 4, pt, piece, TangencyParams);
}

int GetPointofTangencySpline(InterArray& out, CDPoint pt, CDPoint* piece)
{
    return PieceRecords(out, 4, pt, piece, TangencyParams);
}

int GetPointofTangencySpline(PointArray& out, CDPoint pt, PointArray& spline)
{
    return SplinePoints(out, pt, spline, TangencyParams);
}

int GetPointofTangencySpline(InterArray& out, CDPoint pt, PointArray& spline)
{
    return SplineRecords(out, pt, spline, TangencyParams);
}
