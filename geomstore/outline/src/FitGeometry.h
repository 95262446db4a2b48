#pragma once
// Shared by the curve fitters: the frame of a piece's chord, the mean
// direction from a point of a path towards its neighbours, and the middle of
// a flat stretch of a closed path.
#include <geomstore/Figure.h>

#include <geomath/DPoint.h>

#include <cmath>
#include <vector>

namespace fitgeometry {

inline CDPoint Midpoint(const CDPoint& a, const CDPoint& b)
{
    return CDPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Points moved so that the chord's start is the origin and turned so that the
// chord runs along +x. Turns within 1e-5 of a whole number of quarter turns
// exchange and negate coordinates exactly, so that pixel paths stay on whole
// numbers; other turns use one sine and cosine for the whole piece.
class CChordFrame {
public:
    CChordFrame(const CDPoint& start, const CDPoint& end) : m_origin(start)
    {
        const double angle = (end - start).GetAngle();
        const double quarter = std::floor(angle / HALF_TURN + 0.5);
        m_quarter = -1;
        if (std::fabs(angle - quarter * HALF_TURN) < 1e-5)
            m_quarter = static_cast<int>(quarter) & 3;
        m_cos = std::cos(angle);
        m_sin = std::sin(angle);
    }

    CDPoint In(const CDPoint& p) const
    {
        const double x = p.x - m_origin.x;
        const double y = p.y - m_origin.y;
        switch (m_quarter) {
        case 0:
            return CDPoint(x, y);
        case 1:
            return CDPoint(y, -x);
        case 2:
            return CDPoint(-x, -y);
        case 3:
            return CDPoint(-y, x);
        default:
            return CDPoint(x * m_cos + y * m_sin, y * m_cos - x * m_sin);
        }
    }

    CDPoint Out(const CDPoint& p) const
    {
        CDPoint turned;
        switch (m_quarter) {
        case 0:
            turned = p;
            break;
        case 1:
            turned = CDPoint(-p.y, p.x);
            break;
        case 2:
            turned = CDPoint(-p.x, -p.y);
            break;
        case 3:
            turned = CDPoint(p.y, -p.x);
            break;
        default:
            turned = CDPoint(p.x * m_cos - p.y * m_sin, p.x * m_sin + p.y * m_cos);
            break;
        }
        return CDPoint(turned.x + m_origin.x, turned.y + m_origin.y);
    }

    void Out(tagFIGURE& fig) const
    {
        fig.p0 = Out(fig.p0);
        fig.p1 = Out(fig.p1);
        fig.p2 = Out(fig.p2);
        fig.p3 = Out(fig.p3);
    }

private:
    static constexpr double HALF_TURN = 1.5707963267948966;

    CDPoint m_origin;
    int m_quarter;
    double m_cos;
    double m_sin;
};

// The mean directions from the points of a path towards their k neighbours
// ahead (i + 1 ... i + k) and behind (i - 1 ... i - k), each the mean of the
// unit vectors in that order; differences shorter than 1e-5 are added as
// they are. Points are visited in increasing order. With bWrap indices are
// taken modulo n; without, ahead needs i + k < n and behind i >= k. Every
// unit vector is worked out once: the one from i to i + c, turned round, is
// the one from i + c back to i.
class CDirectionWindow {
public:
    CDirectionWindow(const CDPoint* pts, int n, int k, bool bWrap);

    void At(int i, CDPoint& ahead, CDPoint& behind);

private:
    // Unit vectors from point r to r + 1 ... r + k (those inside the path).
    void ComputeRow(int r, CDPoint* row) const;
    CDPoint* Slot(int slot) { return &m_rows[static_cast<size_t>(slot) * m_k]; }

    const CDPoint* m_pts;
    int m_n;
    int m_k;
    bool m_bWrap;
    int m_nNextRow;
    // The last k + 1 rows, row r in slot r % (k + 1), and for a wrapping path
    // the k rows before point 0.
    std::vector<CDPoint> m_rows;
    std::vector<CDPoint> m_tail;
    // The coordinates as whole numbers, when they all are.
    std::vector<int> m_x;
    std::vector<int> m_y;
};

// The middle of the cyclic run of points about i whose x (or y) lies within
// 1e-5 of that of point i; a run across the end of the path counts on past it.
inline int MiddleOfFlatRun(const CDPoint* pts, int n, int i, bool bY)
{
    auto coord = [bY](const CDPoint& p) { return bY ? p.y : p.x; };
    const double v = coord(pts[i]);
    int back = 0;
    while (back < n - 1 && std::fabs(coord(pts[(i - back - 1 + n) % n]) - v) <= 1e-5)
        ++back;
    int ahead = 0;
    while (back + ahead < n - 1 && std::fabs(coord(pts[(i + ahead + 1) % n]) - v) <= 1e-5)
        ++ahead;
    return (i - back + n + (back + ahead) / 2) % n;
}

} // namespace fitgeometry
