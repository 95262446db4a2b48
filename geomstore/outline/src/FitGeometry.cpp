// Mean directions along point paths.
#include "FitGeometry.h"

namespace fitgeometry {

const int UNIT_TABLE_REACH = 24;

// The unit vectors of whole-number steps up to the reach, worked out once:
// paths of pixel corners step by whole numbers, mostly small ones, and the
// table gives the very quotients the division would.
class CUnitSteps {
public:
    CUnitSteps()
    {
        // With the reach at 24 this fills 49 by 49 entries, and the step (0, 0) is among them,
        // stored as (0, 0) because Divide leaves short vectors unscaled.
        for (int x = -UNIT_TABLE_REACH; x <= UNIT_TABLE_REACH; ++x)
            for (int y = -UNIT_TABLE_REACH; y <= UNIT_TABLE_REACH; ++y)
                m_unit[x + UNIT_TABLE_REACH][y + UNIT_TABLE_REACH] = Divide(x, y);
    }

    static CDPoint Divide(double dx, double dy)
    {
        const double len = std::sqrt(dx * dx + dy * dy);
        // The lower bound also keeps a zero length out of the division.
        return len >= 1e-5 ? CDPoint(dx / len, dy / len) : CDPoint(dx, dy);
    }

    CDPoint Unit(int dx, int dy) const
    {
        if (dx < -UNIT_TABLE_REACH || dx > UNIT_TABLE_REACH || dy < -UNIT_TABLE_REACH || dy > UNIT_TABLE_REACH)
            return Divide(dx, dy);
        return m_unit[dx + UNIT_TABLE_REACH][dy + UNIT_TABLE_REACH];
    }

private:
    CDPoint m_unit[2 * UNIT_TABLE_REACH + 1][2 * UNIT_TABLE_REACH + 1];
};

const CUnitSteps g_unitSteps;

// Whole numbers well inside the int range, so that differences stay exact.
bool AllWhole(const CDPoint* pts, int n)
{
    // Two values below 2^29 in size differ by less than 2^30, so the int subtractions in
    // ComputeRow cannot overflow.
    const double limit = 1 << 29;
    for (int i = 0; i < n; ++i) {
        const CDPoint& p = pts[i];
        // Tested before the casts below, which are undefined for values outside the int range; the
        // negated form also turns away NaN, as its comparisons are false.
        if (!(std::fabs(p.x) < limit && std::fabs(p.y) < limit))
            return false;
        if (static_cast<double>(static_cast<int>(p.x)) != p.x || static_cast<double>(static_cast<int>(p.y)) != p.y)
            return false;
    }
    return true;
}

CDirectionWindow::CDirectionWindow(const CDPoint* pts, int n, int k, bool bWrap)
    : m_pts(pts), m_n(n), m_k(k), m_bWrap(bWrap), m_nNextRow(0)
{
    if (k <= 0)
        return;
    if (AllWhole(pts, n)) {
        m_x.resize(static_cast<size_t>(n));
        m_y.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            m_x[static_cast<size_t>(i)] = static_cast<int>(pts[i].x);
            m_y[static_cast<size_t>(i)] = static_cast<int>(pts[i].y);
        }
    }
    // At(i) reads rows i - k to i, hence k + 1 slots of k vectors each.
    m_rows.resize(static_cast<size_t>(k + 1) * k);
    if (!bWrap)
        return;
    m_tail.resize(static_cast<size_t>(k) * k);
    for (int t = 0; t < k; ++t)
        ComputeRow(n - k + t, &m_tail[static_cast<size_t>(t) * k]);
}

void CDirectionWindow::ComputeRow(int r, CDPoint* row) const
{
    // Filled whole-number coordinates double as the flag for the table path.
    const bool bWhole = !m_x.empty();
    for (int c = 1; c <= m_k; ++c) {
        int j = r + c;
        if (j >= m_n) {
            if (!m_bWrap)
                return;
            // One subtraction is enough only while r + k stays below 2n.
            j -= m_n;
        }
        if (bWhole)
            row[c - 1] = g_unitSteps.Unit(m_x[static_cast<size_t>(j)] - m_x[static_cast<size_t>(r)],
                                          m_y[static_cast<size_t>(j)] - m_y[static_cast<size_t>(r)]);
        else
            row[c - 1] = CUnitSteps::Divide(m_pts[j].x - m_pts[r].x, m_pts[j].y - m_pts[r].y);
    }
}

void CDirectionWindow::At(int i, CDPoint& ahead, CDPoint& behind)
{
    if (m_k <= 0) {
        ahead = behind = CDPoint(0.0, 0.0);
        return;
    }
    // Rows are filled up to i even when points are skipped. Going back fails: with k = 3, row 4
    // overwrites row 0, which At(3) needs.
    for (; m_nNextRow <= i; ++m_nNextRow)
        ComputeRow(m_nNextRow, Slot(m_nNextRow % (m_k + 1)));
    int slot = i % (m_k + 1);
    const CDPoint* row = Slot(slot);
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    for (int c = 1; c <= m_k; ++c) {
        ax += row[c - 1].x;
        ay += row[c - 1].y;
        slot = slot > 0 ? slot - 1 : m_k;
        const int r = i - c;
        // Entry c - 1 of row i - c is the vector ending at i. Rows before point 0 come from the
        // tail: with k = 3, i = 1 and c = 2, r is -1, so tail row 2, entry 1 holds the step from
        // point n - 1 to point 1.
        const CDPoint& back = r >= 0 ? Slot(slot)[c - 1] : m_tail[static_cast<size_t>(r + m_k) * m_k + (c - 1)];
        bx -= back.x;
        by -= back.y;
    }
    ahead = CDPoint(ax / m_k, ay / m_k);
    behind = CDPoint(bx / m_k, by / m_k);
}

} // namespace fitgeometry
