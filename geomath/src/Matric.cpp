/*
 * Square matrices of order up to 3, and the factories for plane transforms built from them. Points
 * are meant as row vectors (x, y, 1), since the factories keep the shift in the last row; in a
 * product the left factor therefore acts first. Transforms about a point are composed as shift to
 * the origin, base transform, shift back. Elements are reached through bounds-checked access,
 * which lets matrices of different order be combined.
 */
#include <geomath/Matric.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace {

const int kStore = 9;
const int kMaxOrder = 3;

} // namespace

CMatric::CMatric() : CMatric(3) {}

CMatric::CMatric(int n) : nDimision(n), data{}
{
    for (int i = 0; i < n; ++i)
        SetData(i, i, 1.0);
}

// Reads n * n values row by row, but no more than 9, and none for a negative n.
CMatric::CMatric(const double* values, int n) : nDimision(n), data{}
{
    const int count = std::min(std::max(n, 0) * std::max(n, 0), kStore);
    std::copy(values, values + count, data);
}

// An order above 3 does not fit the store: elements beyond it read as 0 and ignore writes.
bool CMatric::Inside(int row, int column) const
{
    // Rows are packed by the matrix's own order: with order 4, element (2, 0) has index 8 and is
    // the last one stored.
    return row >= 0 && column >= 0 && row < nDimision && column < nDimision && row * nDimision + column < kStore;
}

void CMatric::SetData(int row, int column, double value)
{
    if (Inside(row, column))
        data[row * nDimision + column] = value;
}

double CMatric::GetData(int row, int column) const
{
    return Inside(row, column) ? data[row * nDimision + column] : 0.0;
}

namespace {

// Element by element over the order of b, giving a matrix of that order.
CMatric Combine(const CMatric& a, const CMatric& b, double sign)
{
    // Elements that a lacks read as 0, so order 2 plus order 3 gives order 3. The in-place forms
    // keep the order of the left side instead.
    const int n = b.GetDimision();
    CMatric r(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r.SetData(i, j, a.GetData(i, j) + sign * b.GetData(i, j));
    return r;
}

} // namespace

CMatric CMatric::operator+(const CMatric& m) const { return Combine(*this, m, 1.0); }
CMatric CMatric::operator-(const CMatric& m) const { return Combine(*this, m, -1.0); }

CMatric CMatric::operator*(const CMatric& m) const
{
    const int n = m.nDimision;
    CMatric r(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += GetData(i, k) * m.GetData(k, j);
            r.SetData(i, j, sum);
        }
    }
    return r;
}

CMatric CMatric::operator*(double k) const
{
    CMatric r(*this);
    r *= k;
    return r;
}

void CMatric::operator+=(const CMatric& m) { AddScaled(m, 1.0); }
void CMatric::operator-=(const CMatric& m) { AddScaled(m, -1.0); }

void CMatric::AddScaled(const CMatric& m, double sign)
{
    for (int i = 0; i < m.nDimision; ++i)
        for (int j = 0; j < m.nDimision; ++j)
            SetData(i, j, GetData(i, j) + sign * m.GetData(i, j));
}

void CMatric::operator*=(const CMatric& m)
{
    // The product is formed in full first, because each of its elements needs a whole row of the
    // old values.
    const CMatric product = *this * m;
    for (int i = 0; i < nDimision; ++i)
        for (int j = 0; j < nDimision; ++j)
            SetData(i, j, product.GetData(i, j));
}

void CMatric::operator*=(double k)
{
    for (int i = 0; i < nDimision; ++i)
        for (int j = 0; j < nDimision; ++j)
            SetData(i, j, GetData(i, j) * k);
}

// Tests for the identity matrix, each element within GEO_EPS.
int CMatric::IsNormal() const
{
    for (int i = 0; i < nDimision; ++i) {
        for (int j = 0; j < nDimision; ++j) {
            const double want = (i == j) ? 1.0 : 0.0;
            if (std::fabs(GetData(i, j) - want) > GEO_EPS)
                return 0;
        }
    }
    return 1;
}

// Gauss-Jordan elimination on the matrix with the identity beside it: once the left half is the
// identity, the right half is the inverse. Returns 0 for an order outside 1 to 3 or when no usable
// pivot is left. The work is done on a copy, so the matrix is then unchanged.
int CMatric::Reverse()
{
    const int n = nDimision;
    if (n < 1 || n > kMaxOrder)
        return 0;
    double w[kMaxOrder][2 * kMaxOrder] = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            w[i][j] = GetData(i, j);
        w[i][n + i] = 1.0;
    }
    for (int i = 0; i < n; ++i) {
        // Only rows below are searched for a replacement, as those above already hold finished
        // pivots.
        if (std::fabs(w[i][i]) < GEO_EPS) {
            int j = i + 1;
            while (j < n && !(std::fabs(w[j][i]) > GEO_EPS))
                ++j;
            if (j == n)
                return 0;
            std::swap(w[i], w[j]);
        }
        // Kept apart because the loop turns w[i][i] itself into 1 on the way, which would leave
        // later columns undivided.
        const double pivot = w[i][i];
        for (int c = 0; c < 2 * n; ++c)
            w[i][c] /= pivot;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const double f = w[j][i] / w[i][i];
            for (int c = 0; c < 2 * n; ++c)
                w[j][c] -= w[i][c] * f;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            SetData(i, j, w[i][n + j]);
    return 1;
}

// ---- factories ----

CMatric GetOffsetMatric(double dx, double dy)
{
    CMatric m;
    m.SetData(2, 0, dx);
    m.SetData(2, 1, dy);
    return m;
}

CMatric GetOffsetMatric(CDPoint p) { return GetOffsetMatric(p.x, p.y); }

// For row vectors this turns from +y towards +x: with a quarter turn, (1, 0) goes to (0, -1).
CMatric GetBaseRotateMatric(double a)
{
    CMatric m;
    const double c = std::cos(a);
    const double s = std::sin(a);
    m.SetData(0, 0, c);
    m.SetData(0, 1, -s);
    m.SetData(1, 0, s);
    m.SetData(1, 1, c);
    return m;
}

CMatric GetRotateMatric(double cx, double cy, double a)
{
    return GetOffsetMatric(-cx, -cy) * GetBaseRotateMatric(a) * GetOffsetMatric(cx, cy);
}

CMatric GetRotateMatric(CDPoint c, double a) { return GetRotateMatric(c.x, c.y, a); }

CMatric GetMirrorXAxleMatric() { return GetBaseStretchMatric(1.0, -1.0); }
CMatric GetMirrorYAxleMatric() { return GetBaseStretchMatric(-1.0, 1.0); }

// Turns the line through a and b onto the x axis, flips y and undoes the turn. For a = (0, 0), b =
// (1, 1), the point (1, 0) becomes (0.71, -0.71), then (0.71, 0.71), then (0, 1).
CMatric GetMirrorMatric(CDPoint a, CDPoint b)
{
    const double t = std::atan2(b.y - a.y, b.x - a.x);
    return GetOffsetMatric(-a.x, -a.y) * GetBaseRotateMatric(t) * GetMirrorXAxleMatric() *
           GetBaseRotateMatric(-t) * GetOffsetMatric(a.x, a.y);
}

CMatric GetBaseStretchMatric(double sx, double sy)
{
    CMatric m;
    m.SetData(0, 0, sx);
    m.SetData(1, 1, sy);
    return m;
}

CMatric GetStretchMatric(CDPoint c, double sx, double sy)
{
    return GetOffsetMatric(-c.x, -c.y) * GetBaseStretchMatric(sx, sy) * GetOffsetMatric(c.x, c.y);
}

// Gives x + kx y and y + ky x: with kx = 0.5 and ky = 0, (2, 4) goes to (4, 4). When kx ky = 1 the
// matrix has no inverse.
CMatric GetBaseKrewMatric(double kx, double ky)
{
    CMatric m;
    m.SetData(1, 0, kx);
    m.SetData(0, 1, ky);
    return m;
}

CMatric GetKrewmatric(CDPoint c, double kx, double ky)
{
    return GetOffsetMatric(-c.x, -c.y) * GetBaseKrewMatric(kx, ky) * GetOffsetMatric(c.x, c.y);
}
