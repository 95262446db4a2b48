/*
 * Supplies the small value types that the geometry code calculates with, keeping the simple
 * arithmetic inline and only declaring the rest. Points and sizes convert into each other
 * implicitly, while CDVector and C3DDPoint stand apart with coordinates of their own. The compound
 * operators of the two point types go through Offset where they are inline. Equality is a
 * comparison within GEO_EPS, not an exact one, and the size checks at the end guard the layouts.
 */
#pragma once
// Value types of page geometry: points, sizes and vectors of doubles, and points with depth.
// Coordinates are millimetres, angles radians. The plain records tagDPOINT and tagDSIZE have
// the layouts of CDPoint and CDSize, which derive from them so that either is accepted where
// the record is taken.
#include <geomath/GeoConst.h>
#include <geomath/GeomathApi.h>

#include <windows.h>

#include <cmath>

// Names alone are enough here, because these types appear only in declarations, as references,
// pointers or return types. Code that calls those operators needs the full definitions.
class CMatric;
class CDRect;
struct tagDRECT;

#pragma pack(push, 1)
struct tagDPOINT {
    double x;
    double y;
};

struct tagDSIZE {
    double cx;
    double cy;
};
#pragma pack(pop)
static_assert(sizeof(tagDPOINT) == 16, "tagDPOINT is two doubles");
static_assert(sizeof(tagDSIZE) == 16, "tagDSIZE is two doubles");

// CDPoint and CDSize refer to each other. CDSize is still incomplete inside CDPoint, so the
// CDPoint members that take one are only declared there.
class CDSize;

class GEOMATH_API CDPoint : public tagDPOINT {
public:
    // The coordinates belong to the base record, which has no constructor, so they are assigned in
    // the body and cannot be put in an initialiser list.
    CDPoint() { x = 0.0; y = 0.0; }
    CDPoint(tagPOINT p) { x = p.x; y = p.y; }
    CDPoint(double dx, double dy) { x = dx; y = dy; }
    CDPoint(tagDPOINT p) { x = p.x; y = p.y; }
    CDPoint(const CDSize& s);
    CDPoint(const CDPoint&) = default;
    CDPoint& operator=(const CDPoint&) = default;
    // Returns nothing, so an assignment from a plain record cannot be chained.
    void operator=(tagDPOINT p) { x = p.x; y = p.y; }

    // The plain arithmetic is inline: the kernel's inner loops are made of it.
    void operator+=(const CDPoint& p) { Offset(p.x, p.y); }
    void operator+=(const CDSize& s);
    void Offset(double dx, double dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(const CDSize& s);
    // The argument is a copy and Offset takes its numbers by value, so p -= p gives (0, 0) without
    // reading a coordinate already changed.
    void operator-=(tagDPOINT p) { Offset(-p.x, -p.y); }
    void operator-=(const CDSize& s);

    CDPoint operator+(tagDPOINT p) const { return CDPoint(x + p.x, y + p.y); }
    CDPoint operator+(const CDSize& s) const;
    CDPoint operator-(tagDPOINT p) const { return CDPoint(x - p.x, y - p.y); }
    CDPoint operator-(const CDSize& s) const;
    CDPoint operator-() const { return CDPoint(-x, -y); }
    CDRect operator+(const tagDRECT* r) const;
    CDRect operator-(const tagDRECT* r) const;

    // The argument's type selects the product: a double scales both axes, while a point or a
    // matrix picks one of the overloads below.
    CDPoint operator*(double k) const { return CDPoint(x * k, y * k); }
    CDPoint operator/(double k) const;
    void operator*=(double k)
    {
        x *= k;
        y *= k;
    }
    void operator/=(double k);

    // The point and the argument taken as complex numbers.
    CDPoint operator*(tagDPOINT d) const;
    void operator*=(tagDPOINT d);
    CDPoint operator/(tagDPOINT d) const;
    void operator/=(tagDPOINT d);

    // The point as a row vector (x, y, 1) times the matrix.
    CDPoint operator*(const CMatric& m) const;
    void operator*=(const CMatric& m);

    // Points within the kernel's tolerance of each other on both axes are equal.
    int operator==(const CDPoint& p) const { return std::fabs(x - p.x) < GEO_EPS && std::fabs(y - p.y) < GEO_EPS; }
    // Closeness does not carry over from pair to pair: with x at 0, 0.6 and 1.2 times GEO_EPS,
    // each neighbouring pair is equal but the outer two are not. Do not rely on it for grouping or
    // as a key.
    int operator!=(const CDPoint& p) const { return !(*this == p); }
    // Adds up the differences of both axes, unlike the overload above. Points 0.6 GEO_EPS apart on
    // x and on y total 1.2 and differ here, yet count as equal when the argument is a CDPoint.
    int operator!=(tagDPOINT d) const { return std::fabs(x - d.x) + std::fabs(y - d.y) > GEO_EPS; }

    double GetLength() const { return std::sqrt(x * x + y * y); }
    double GetAngle() const;
    double GetIncludeAngle(const CDPoint& p) const;
    int IsSameDirection(tagDPOINT d) const;
    CDPoint GetRotate(double a) const;
};

class GEOMATH_API CDSize : public tagDSIZE {
public:
    CDSize() { cx = 0.0; cy = 0.0; }
    CDSize(tagPOINT p) { cx = p.x; cy = p.y; }
    // With an int and a double overload side by side, a mixed call such as CDSize(3, 2.5) is
    // ambiguous and does not compile. Give both arguments the same type.
    CDSize(int w, int h) { cx = w; cy = h; }
    CDSize(double w, double h) { cx = w; cy = h; }
    CDSize(tagDSIZE s) { cx = s.cx; cy = s.cy; }
    CDSize(const CDPoint& p) { cx = p.x; cy = p.y; }
    CDSize(const CDSize&) = default;
    CDSize& operator=(const CDSize&) = default;

    void operator+=(const CDSize& s);
    void operator-=(const CDSize& s);
    CDSize operator+(const CDSize& s) const;
    CDSize operator-(const CDSize& s) const;
    CDSize operator-() const;

    int operator==(const CDSize& s) const;
    int operator!=(const CDSize& s) const;
};

class GEOMATH_API CDVector {
public:
    double x;
    double y;

    CDVector() : x(0.0), y(0.0) {}
    CDVector(tagPOINT p) : x(p.x), y(p.y) {}
    CDVector(double dx, double dy) : x(dx), y(dy) {}
    // Leads from the first point to the second: (1, 2) and (4, 6) give (3, 4). Swapping the
    // arguments reverses the vector.
    CDVector(const CDPoint& from, const CDPoint& to) : x(to.x - from.x), y(to.y - from.y) {}
    CDVector(const CDVector&) = default;
    CDVector& operator=(const CDVector&) = default;

    void operator+=(const CDVector& v);
    void operator-=(const CDVector& v);
    void Offset(double dx, double dy);
    void Offset(const CDPoint& p);
    CDVector operator+(const CDVector& v) const;
    CDVector operator-(const CDVector& v) const;
    CDVector operator-() const;

    int operator==(const CDVector& v) const;
    int operator!=(const CDVector& v) const;

    int Normalize();
    int IsNull() const;
    double GetCosCounterClockWiseAngle(const CDVector& v) const;
    double GetCounterClockWiseAngle(const CDVector& v) const;
    double GetMinAngle(const CDVector& v) const;
    double GetInternalAngle(const CDVector& v) const;
    int GetHalfAngleVector(const CDVector& a, const CDVector& b);
    int GetVerticalVector(CDVector& out) const;
    CDVector GetRotateVector(double a) const;
    void RotateVector(double a);
    int GetNormalDirection(const CDVector& v, long& side) const;
};

class GEOMATH_API C3DDPoint {
public:
    double x;
    double y;
    double z;

    C3DDPoint() : x(0.0), y(0.0), z(0.0) {}
    C3DDPoint(double dx, double dy, double dz) : x(dx), y(dy), z(dz) {}
    C3DDPoint(const C3DDPoint&) = default;
    C3DDPoint& operator=(const C3DDPoint&) = default;

    // The plain arithmetic is inline, as CDPoint's: V-carving's inner loops are made of it.
    void operator+=(const C3DDPoint& p) { Offset(p.x, p.y, p.z); }
    void operator-=(const C3DDPoint& p) { Offset(-p.x, -p.y, -p.z); }
    void Offset(double dx, double dy, double dz)
    {
        x += dx;
        y += dy;
        z += dz;
    }
    C3DDPoint operator+(const C3DDPoint& p) const { return C3DDPoint(x + p.x, y + p.y, z + p.z); }
    C3DDPoint operator-(const C3DDPoint& p) const { return C3DDPoint(x - p.x, y - p.y, z - p.z); }
    C3DDPoint operator-() const { return C3DDPoint(-x, -y, -z); }

    C3DDPoint operator*(double k) const { return C3DDPoint(x * k, y * k, z * k); }
    C3DDPoint operator/(double k) const;
    void operator*=(double k)
    {
        x *= k;
        y *= k;
        z *= k;
    }
    // A k of zero is not caught: coordinates other than zero become infinite and zeros become NaN.
    void operator/=(double k)
    {
        x /= k;
        y /= k;
        z /= k;
    }

    // Each axis is tested on its own, so the region of equality is a cube: equal points can lie
    // almost 1.73 times GEO_EPS apart. A difference of exactly GEO_EPS is already unequal.
    int operator==(const C3DDPoint& p) const
    {
        return std::fabs(x - p.x) < GEO_EPS && std::fabs(y - p.y) < GEO_EPS && std::fabs(z - p.z) < GEO_EPS;
    }
    int operator!=(const C3DDPoint& p) const { return !(*this == p); }

    double GetLength() const { return std::sqrt(x * x + y * y + z * z); }
    // Turns x and y by the angle whose cosine and sine are proportional to c and s.
    C3DDPoint GetRotate(double c, double s) const;
};

// A new data member or a first virtual function in one of these classes stops the build here. Only
// the size is checked, so a change in the order of the fields would pass unnoticed.
static_assert(sizeof(CDPoint) == 16, "CDPoint keeps the layout of tagDPOINT");
static_assert(sizeof(CDSize) == 16, "CDSize keeps the layout of tagDSIZE");
static_assert(sizeof(CDVector) == 16, "CDVector is two doubles");
static_assert(sizeof(C3DDPoint) == 24, "C3DDPoint is three doubles");
