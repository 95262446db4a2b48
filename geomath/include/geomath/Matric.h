#pragma once
// Square transformation matrix for row vectors: a point (x, y, 1) multiplies the matrix
// from the left, so A * B applies A first, then B. Elements are stored row by row with
// a row length of the order; elements outside the order read as 0 and ignore writes.
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

#pragma pack(push, 1)
class GEOMATH_API CMatric {
public:
    int nDimision;
    double data[9];

    CMatric();
    explicit CMatric(int n);
    CMatric(const CMatric&) = default;
    CMatric(const double* values, int n);
    ~CMatric() = default;
    CMatric& operator=(const CMatric&) = default;

    int GetDimision() const { return nDimision; }
    void SetDimision(int n) { nDimision = n; }
    void SetData(int row, int column, double value);
    double GetData(int row, int column) const;

    CMatric operator+(const CMatric& m) const;
    CMatric operator-(const CMatric& m) const;
    CMatric operator*(const CMatric& m) const;
    CMatric operator*(double k) const;
    void operator+=(const CMatric& m);
    void operator-=(const CMatric& m);
    void operator*=(const CMatric& m);
    void operator*=(double k);

    int IsNormal() const;
    int Reverse();

private:
    bool Inside(int row, int column) const;
    void AddScaled(const CMatric& m, double sign);
};
#pragma pack(pop)
static_assert(sizeof(CMatric) == 76, "CMatric is stored as 76 bytes");

GEOMATH_API CMatric GetOffsetMatric(double dx, double dy);
GEOMATH_API CMatric GetOffsetMatric(CDPoint p);
// Turns the opposite way to CDPoint::GetRotate: the matrix of a is the point turn by -a.
GEOMATH_API CMatric GetBaseRotateMatric(double a);
GEOMATH_API CMatric GetRotateMatric(double cx, double cy, double a);
GEOMATH_API CMatric GetRotateMatric(CDPoint c, double a);
GEOMATH_API CMatric GetMirrorXAxleMatric();
GEOMATH_API CMatric GetMirrorYAxleMatric();
GEOMATH_API CMatric GetMirrorMatric(CDPoint a, CDPoint b);
GEOMATH_API CMatric GetBaseStretchMatric(double sx, double sy);
GEOMATH_API CMatric GetStretchMatric(CDPoint c, double sx, double sy);
GEOMATH_API CMatric GetBaseKrewMatric(double kx, double ky);
GEOMATH_API CMatric GetKrewmatric(CDPoint c, double kx, double ky);
