/*
 * Arithmetic, comparison and angle functions for plane points, sizes and vectors, and a few for a
 * point in space. Equality and null tests work within GEO_EPS, and angles are in radians. A point
 * multiplied or divided by another point is treated as a complex number, which turns and scales
 * it. The vector angle functions share the helpers CosOf, SafeAcos and TurnAngle; they differ in
 * range and sign, so one cannot replace another without checking both.
 */
#include <geomath/DPoint.h>

#include <geomath/DRect.h>
#include <geomath/GeoConst.h>
#include <geomath/Matric.h>

#include <cmath>

namespace {

bool Near(double a, double b)
{
    return std::fabs(a - b) < GEO_EPS;
}

bool IsNullPair(double x, double y)
{
    return std::fabs(x) < GEO_EPS && std::fabs(y) < GEO_EPS;
}

} // namespace

// ---- CDPoint ----

CDPoint::CDPoint(const CDSize& s)
{
    x = s.cx;
    y = s.cy;
}

void CDPoint::operator+=(const CDSize& s) { Offset(s.cx, s.cy); }
void CDPoint::Offset(const CDSize& s) { Offset(s.cx, s.cy); }
void CDPoint::operator-=(const CDSize& s) { Offset(-s.cx, -s.cy); }

CDPoint CDPoint::operator+(const CDSize& s) const { return CDPoint(x + s.cx, y + s.cy); }
CDPoint CDPoint::operator-(const CDSize& s) const { return CDPoint(x - s.cx, y - s.cy); }

CDRect CDPoint::operator+(const tagDRECT* r) const
{
    CDRect moved(r);
    moved.OffsetRect(x, y);
    return moved;
}

// The result is the rectangle moved by the negated point, not a point minus its corners.
CDRect CDPoint::operator-(const tagDRECT* r) const
{
    CDRect moved(r);
    moved.OffsetRect(-x, -y);
    return moved;
}

CDPoint CDPoint::operator/(double k) const
{
    // A divisor near zero leaves the point unchanged instead of producing infinities.
    if (std::fabs(k) < GEO_EPS)
        return *this;
    return CDPoint(x / k, y / k);
}

void CDPoint::operator/=(double k)
{
    x /= k;
    y /= k;
}

CDPoint CDPoint::operator*(tagDPOINT d) const
{
    // Complex product: (1,2) * (3,4) gives (3 - 8, 4 + 6) = (-5,10). A factor (cos a, sin a) is a
    // pure turn by a.
    return CDPoint(x * d.x - y * d.y, x * d.y + y * d.x);
}

void CDPoint::operator*=(tagDPOINT d) { *this = *this * d; }

CDPoint CDPoint::operator/(tagDPOINT d) const
{
    // n is a squared length, so the tolerance applies to the square. Dividing undoes the product
    // above: (-5,10) / (3,4) has n = 25 and gives (25 / 25, 50 / 25) = (1,2).
    const double n = d.x * d.x + d.y * d.y;
    if (n < GEO_EPS)
        return *this;
    return CDPoint((x * d.x + y * d.y) / n, (y * d.x - x * d.y) / n);
}

void CDPoint::operator/=(tagDPOINT d) { *this = *this / d; }

CDPoint CDPoint::operator*(const CMatric& m) const
{
    // The point is a row vector in front of the matrix, so row 2 holds the shift. In a product of
    // matrices the left one therefore acts first.
    return CDPoint(m.GetData(0, 0) * x + m.GetData(1, 0) * y + m.GetData(2, 0),
                   m.GetData(0, 1) * x + m.GetData(1, 1) * y + m.GetData(2, 1));
}

void CDPoint::operator*=(const CMatric& m) { *this = *this * m; }

double CDPoint::GetAngle() const
{
    if (IsNullPair(x, y))
        return 0.0;
    double a = std::atan2(y, x);
    // Negative angles move up by a full turn. Those within GEO_EPS of zero stay as they are, so
    // rounding along the positive x axis does not jump to almost a full turn; a caller can get a
    // tiny negative value.
    if (a < -GEO_EPS)
        a += GEO_TWO_PI;
    return a;
}

double CDPoint::GetIncludeAngle(const CDPoint& p) const
{
    // The signed turn from p to this point. The difference of two atan2 results can exceed half a
    // turn and is folded back: 3.0 - (-3.0) = 6.0 becomes about -0.28.
    double d = std::atan2(y, x) - std::atan2(p.y, p.x);
    if (d < -GEO_PI)
        d += GEO_TWO_PI;
    if (d > GEO_PI)
        d -= GEO_TWO_PI;
    return d;
}

int CDPoint::IsSameDirection(tagDPOINT d) const
{
    return std::fabs(std::fabs(x * d.y) - std::fabs(y * d.x)) < GEO_EPS;
}

CDPoint CDPoint::GetRotate(double a) const
{
    // Quarter turns swap and negate the coordinates exactly, where cos and sin would leave small
    // residues, for instance a cosine of half pi that is not quite zero.
    if (Near(a, GEO_HALF_PI))
        return CDPoint(-y, x);
    if (Near(a, GEO_PI))
        return CDPoint(-x, -y);
    if (Near(a, GEO_THREE_HALF_PI) || Near(a, -GEO_HALF_PI))
        return CDPoint(y, -x);
    if (Near(a, 0.0) || Near(a, GEO_TWO_PI))
        return *this;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return CDPoint(c * x - s * y, s * x + c * y);
}

// ---- CDSize ----

void CDSize::operator+=(const CDSize& s)
{
    cx += s.cx;
    cy += s.cy;
}

void CDSize::operator-=(const CDSize& s)
{
    cx -= s.cx;
    cy -= s.cy;
}

CDSize CDSize::operator+(const CDSize& s) const { return CDSize(cx + s.cx, cy + s.cy); }
CDSize CDSize::operator-(const CDSize& s) const { return CDSize(cx - s.cx, cy - s.cy); }
CDSize CDSize::operator-() const { return CDSize(-cx, -cy); }
int CDSize::operator==(const CDSize& s) const { return Near(cx, s.cx) && Near(cy, s.cy); }
int CDSize::operator!=(const CDSize& s) const { return !(*this == s); }

// ---- CDVector ----

void CDVector::operator+=(const CDVector& v) { Offset(v.x, v.y); }
void CDVector::operator-=(const CDVector& v) { Offset(-v.x, -v.y); }
void CDVector::Offset(const CDPoint& p) { Offset(p.x, p.y); }

void CDVector::Offset(double dx, double dy)
{
    x += dx;
    y += dy;
}

CDVector CDVector::operator+(const CDVector& v) const { return CDVector(x + v.x, y + v.y); }
CDVector CDVector::operator-(const CDVector& v) const { return CDVector(x - v.x, y - v.y); }
CDVector CDVector::operator-() const { return CDVector(-x, -y); }
int CDVector::operator==(const CDVector& v) const { return Near(x, v.x) && Near(y, v.y); }
int CDVector::operator!=(const CDVector& v) const { return !(*this == v); }

int CDVector::IsNull() const { return IsNullPair(x, y); }

int CDVector::Normalize()
{
    // A null vector stays as it is and is reported with 0, which also keeps len away from zero.
    if (IsNull())
        return 0;
    const double len = std::sqrt(x * x + y * y);
    x /= len;
    y /= len;
    return 1;
}

namespace {

// Product of the squared lengths: below the tolerance the pair has no angle.
double LengthProduct(const CDVector& a, const CDVector& b)
{
    return (b.x * b.x + b.y * b.y) * (a.x * a.x + a.y * a.y);
}

double CosOf(const CDVector& a, const CDVector& b)
{
    return (a.x * b.x + a.y * b.y) / std::sqrt(LengthProduct(a, b));
}

// acos of a cosine that rounding may have pushed just past +-1.
double SafeAcos(double c)
{
    if (c > 1.0)
        return 0.0;
    if (c < -1.0)
        return GEO_PI;
    return std::acos(c);
}

// Angle through which b turns counter-clockwise to reach a, without special cases.
double TurnAngle(const CDVector& a, const CDVector& b)
{
    // The cosine alone cannot tell left from right; the sign of the cross product s does. For a =
    // (0,1) and b = (1,0), s is -1 and the angle is a quarter turn; swapped, it is three quarters.
    // Equal directions have s = 0 and come out as a full turn.
    const double c = CosOf(a, b);
    const double s = a.x * b.y - a.y * b.x;
    return s < 0.0 ? SafeAcos(c) : GEO_TWO_PI - SafeAcos(c);
}

} // namespace

double CDVector::GetCosCounterClockWiseAngle(const CDVector& v) const
{
    // GEO_EPS stands for "no angle" when a vector is too short, here and in the angle functions
    // below.
    if (std::fabs(LengthProduct(*this, v)) < GEO_EPS)
        return GEO_EPS;
    return CosOf(*this, v);
}

double CDVector::GetCounterClockWiseAngle(const CDVector& v) const
{
    if (std::fabs(LengthProduct(*this, v)) < GEO_EPS)
        return GEO_EPS;
    const double c = CosOf(*this, v);
    // Nearly parallel vectors are settled first, since TurnAngle could give a full turn instead of
    // zero for them.
    if (std::fabs(c - 1.0) < GEO_EPS)
        return 0.0;
    if (std::fabs(c + 1.0) < GEO_EPS)
        return GEO_PI;
    return TurnAngle(*this, v);
}

double CDVector::GetMinAngle(const CDVector& v) const
{
    if (std::fabs(LengthProduct(*this, v)) < GEO_EPS)
        return GEO_EPS;
    // Folding at half a turn makes the result independent of the order of the vectors, and turns
    // the full turn of equal directions into 0.
    const double t = TurnAngle(*this, v);
    return t > GEO_PI ? GEO_TWO_PI - t : t;
}

double CDVector::GetInternalAngle(const CDVector& v) const
{
    if (std::fabs(LengthProduct(*this, v)) < GEO_EPS)
        return GEO_EPS;
    // The result is signed: positive when v lies clockwise from this vector, otherwise negative or
    // zero.
    const double c = SafeAcos(CosOf(*this, v));
    const double s = x * v.y - y * v.x;
    return s < 0.0 ? c : -c;
}

int CDVector::GetHalfAngleVector(const CDVector& a, const CDVector& b)
{
    if (a.IsNull() || b.IsNull())
        return 0;
    // Scaling both to unit length first makes the sum halve the angle. Its own length runs from 2
    // for equal directions down to 0 for opposite ones, so it is not a unit vector.
    const double la = std::sqrt(a.x * a.x + a.y * a.y);
    const double lb = std::sqrt(b.x * b.x + b.y * b.y);
    x = a.x / la + b.x / lb;
    y = a.y / la + b.y / lb;
    return 1;
}

int CDVector::GetVerticalVector(CDVector& out) const
{
    if (IsNull())
        return 0;
    out = CDVector(-y, x);
    return 1;
}

CDVector CDVector::GetRotateVector(double a) const
{
    // Unlike CDPoint::GetRotate this has no exact quarter turns, so small residues can remain.
    const double c = std::cos(a);
    const double s = std::sin(a);
    return CDVector(x * c - y * s, y * c + x * s);
}

void CDVector::RotateVector(double a) { *this = GetRotateVector(a); }

int CDVector::GetNormalDirection(const CDVector& v, long& side) const
{
    if (IsNull())
        return 0;
    // 1 means that v points to the clockwise side; a parallel v counts as -1. side is not written
    // for a null vector.
    side = (x * v.y - y * v.x < 0.0) ? 1 : -1;
    return 1;
}

// ---- C3DDPoint ----

C3DDPoint C3DDPoint::operator/(double k) const
{
    if (std::fabs(k) < GEO_EPS)
        return *this;
    return C3DDPoint(x / k, y / k, z / k);
}

C3DDPoint C3DDPoint::GetRotate(double c, double s) const
{
    // c and s need only be in proportion to cosine and sine: 3 and 4 become 0.6 and 0.8. The turn
    // is about the z axis, so z is kept.
    const double r = std::sqrt(c * c + s * s);
    if (r == 0.0)
        return *this;
    const double cn = c / r;
    const double sn = s / r;
    return C3DDPoint(cn * x - sn * y, sn * x + cn * y, z);
}
