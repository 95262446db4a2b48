#pragma once
// Shared by the curve fitters: the frame of a piece's chord, and the mean
// direction from a point of a path towards its neighbours.
#include <geomstore/Figure.h>

#include <geomath/DPoint.h>

#include <cmath>

namespace chordframe {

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

// The mean of the unit vectors from pts[i] to pts[i + step], pts[i + 2 step],
// ... (k of them, step +1 or -1); indices wrap modulo n when bWrap is set and
// must then stay inside otherwise. Differences shorter than 1e-5 are added as
// they are.
inline CDPoint MeanDirection(const CDPoint* pts, int n, int i, int step, int k, bool bWrap)
{
    double sx = 0.0;
    double sy = 0.0;
    int j = i;
    for (int c = 0; c < k; ++c) {
        j += step;
        if (bWrap)
            j = j < 0 ? j + n : (j >= n ? j - n : j);
        double dx = pts[j].x - pts[i].x;
        double dy = pts[j].y - pts[i].y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len >= 1e-5) {
            dx /= len;
            dy /= len;
        }
        sx += dx;
        sy += dy;
    }
    return k > 0 ? CDPoint(sx / k, sy / k) : CDPoint(0.0, 0.0);
}

} // namespace chordframe
