// The spatial grid of the edge surfaces: square cells over the input rings'
// box, each listing the surfaces whose top edge (or cone axis) passes it, so
// that the centre-line search finds a surface's neighbours ring by ring.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

// Cell indices are 16-bit words; a grid of extreme aspect gets coarser cells.
const double GRID_MAX_CELLS = 60000.0;

// Rounding down, not towards zero, keeps points before the origin out of cell 0: with a cell of
// 10, -3 gives -1, which EnterGridCell then refuses.
int GridIndexOf(double v, double cell)
{
    return static_cast<int>(std::floor(v / cell));
}

// The list must already be ascending and free of duplicates, and stays so. Values beyond either
// end skip the search.
void InsertSortedUnique(CWordArray& list, WORD value)
{
    const INT_PTR n = list.GetSize();
    if (n == 0 || value > list[n - 1]) {
        list.Add(value);
        return;
    }
    if (value < list[0]) {
        list.InsertAt(0, value);
        return;
    }
    INT_PTR lo = 0, hi = n - 1;
    while (lo <= hi) {
        const INT_PTR mid = (lo + hi) / 2;
        if (list[mid] == value)
            return;
        if (list[mid] < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // When the search fails, lo is the place of the first larger entry: adding 6 to 2, 5, 9 ends
    // with lo = 2 and gives 2, 5, 6, 9.
    list.InsertAt(lo, value);
}

} // namespace

// The rings and surfaces must be in place beforehand. The origin, cell size and counts set here
// are what the other grid methods index with.
void C3DGraveCalc::BuildGrid()
{
    CDRect box = m_Rings.GetOutRect();
    box.NormalizeRect();
    const double w = std::fabs(box.Width());
    const double h = std::fabs(box.Height());
    const INT_PTR n = m_Surfaces.GetSize() > 0 ? m_Surfaces.GetSize() : 1;
    m_ptGridOrigin = CDPoint(box.left, box.top);
    // This aims at about one cell per surface: a box of 100 by 50 with 50 surfaces gives cells of
    // 10.
    double cell = std::sqrt(w * h / static_cast<double>(n));
    // The negated test also catches a NaN, besides the zero that a flat box gives.
    if (!(cell > GEO_EPS))
        cell = std::fmax(std::fmax(w, h) / static_cast<double>(n), 1.0);
    while ((w / cell + 2) * (h / cell + 2) > GRID_MAX_CELLS)
        cell *= 1.5;
    m_dCellSize = cell;
    // The extra 2 keeps points on the far edge inside: a height of 50 with cells of 10 makes 7
    // rows, and the edge falls in row 5.
    m_nGridRows = static_cast<int>(h / cell + 2);
    m_nGridCols = static_cast<int>(w / cell + 2);
    m_GridCells.RemoveAll();
    m_GridCells.SetSize(0, 1024);
    // In nSurface -1 marks an empty cell, in nNext the end of a chain. All the cells must be added
    // before any surface, because overflow entries go behind them in the same array.
    const tagGRIDCELL empty = {-1, -1};
    for (int i = 0; i < m_nGridRows * m_nGridCols; ++i)
        m_GridCells.Add(empty);
    for (int i = 0; i < static_cast<int>(m_Surfaces.GetSize()); ++i) {
        const C3DSurface& s = m_Surfaces[i];
        if (s.nType == SURFACE_PLANE) {
            AddSegmentToGrid(i, CDPoint(s.ptTopStart.x, s.ptTopStart.y), CDPoint(s.ptTopEnd.x, s.ptTopEnd.y));
            continue;
        }
        AddToGridCell(i, GridIndexOf(s.ptCentre.y - m_ptGridOrigin.y, cell),
                      GridIndexOf(s.ptCentre.x - m_ptGridOrigin.x, cell));
    }
}

void C3DGraveCalc::AddToGridCell(int nSurface, int nRow, int nCol)
{
    EnterGridCell(nullptr, nSurface, nRow, nCol);
}

void C3DGraveCalc::AddSegmentToGrid(int nSurface, const CDPoint& p, const CDPoint& q)
{
    WalkGridSegment(nullptr, nSurface, p, q);
}

void C3DGraveCalc::GetSurfaceCells(CWordArray& cells, int nSurface)
{
    const C3DSurface& s = m_Surfaces[nSurface];
    // A cone lists its axis cell and then the cells of its top segment as well, so a cell may
    // appear more than once.
    if (s.nType == SURFACE_CONE)
        EnterGridCell(&cells, nSurface, GridIndexOf(s.ptCentre.y - m_ptGridOrigin.y, m_dCellSize),
                      GridIndexOf(s.ptCentre.x - m_ptGridOrigin.x, m_dCellSize));
    WalkGridSegment(&cells, nSurface, CDPoint(s.ptTopStart.x, s.ptTopStart.y), CDPoint(s.ptTopEnd.x, s.ptTopEnd.y));
}

// With a cell list the cell's index is listed, else the surface is entered
// into the cell. Cells outside the grid are neither.
int C3DGraveCalc::EnterGridCell(CWordArray* cells, int nSurface, int nRow, int nCol)
{
    if (nRow < 0 || nCol < 0 || nRow >= m_nGridRows || nCol >= m_nGridCols)
        return 0;
    const int index = nCol + nRow * m_nGridCols;
    if (cells) {
        cells->Add(static_cast<WORD>(index));
        return 1;
    }
    tagGRIDCELL& head = m_GridCells[index];
    if (head.nSurface == -1) {
        head.nSurface = nSurface;
        return 1;
    }
    // The new entry takes over the old nNext before Add, which may move the array and invalidate
    // head. It goes right behind the head, so surfaces 4, 8, 9 are read back as 4, 9, 8.
    const tagGRIDCELL overflow = {nSurface, head.nNext};
    m_GridCells[index].nNext = static_cast<int>(m_GridCells.Add(overflow));
    return 1;
}

// Walks the cells that the plan segment passes, column by column along its
// longer axis; within one column it changes by at most one cell across.
void C3DGraveCalc::WalkGridSegment(CWordArray* cells, int nSurface, const CDPoint& p, const CDPoint& q)
{
    const bool qFirst = q.x <= p.x;
    CDPoint a = qFirst ? q : p;
    CDPoint b = qFirst ? p : q;
    a -= m_ptGridOrigin;
    b -= m_ptGridOrigin;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    // The longer axis becomes the major one and a is its lower end, so the walk only goes upwards
    // and the slope stays within -1 to 1.
    const bool steep = std::fabs(b.x - a.x) < std::fabs(b.y - a.y);
    if (steep && b.y < a.y) {
        const CDPoint t = a;
        a = b;
        b = t;
    }
    const double aMajor = steep ? a.y : a.x, bMajor = steep ? b.y : b.x;
    const double aMinor = steep ? a.x : a.y, bMinor = steep ? b.x : b.y;
    const int majorCount = steep ? m_nGridRows : m_nGridCols;
    const double span = bMajor - aMajor;
    const double slope = span > 0 ? (bMinor - aMinor) / span : 0.0;
    const double cell = m_dCellSize;
    auto enter = [&](int major, int minor) {
        if (steep)
            EnterGridCell(cells, nSurface, major, minor);
        else
            EnterGridCell(cells, nSurface, minor, major);
    };
    int i = GridIndexOf(aMajor, cell);
    int m = GridIndexOf(aMinor, cell);
    enter(i, m);
    if (i < 0)
        i = 0;
    while (i < majorCount) {
        const double boundary = (i + 1) * cell;
        // With cells of 10, a segment from (0, 8) to (18, 17) leaves column 0 at 13, so rows 0 and
        // 1 are entered there; column 1 adds row 1 and the walk ends.
        const double exitMinor = boundary > bMajor ? bMinor : aMinor + (boundary - aMajor) * slope;
        const int u = GridIndexOf(exitMinor, cell);
        enter(i, m);
        if (u != m)
            enter(i, u);
        if (bMajor + GEO_EPS < boundary)
            return;
        ++i;
        m = u;
    }
}

// m_CurCells must be filled first. The results are merged into the list without duplicates, so
// calls with growing nDist can accumulate.
void C3DGraveCalc::GetRingCellSurfaces(CWordArray& result, int nDist)
{
    for (INT_PTR k = 0; k < m_CurCells.GetSize(); ++k) {
        const int r = m_CurCells[k] / m_nGridCols;
        const int c = m_CurCells[k] % m_nGridCols;
        for (int r2 = r - nDist; r2 <= r + nDist; ++r2) {
            if (r2 < 0 || r2 >= m_nGridRows)
                continue;
            const bool edgeRow = r2 == r - nDist || r2 == r + nDist;
            // Top and bottom rows are visited in full, the rows between only at their two ends.
            // For nDist = 2 that is 5 + 5 + 3 * 2 = 16 cells. A distance of 0 needs a step of 1,
            // as 2 * nDist would never advance.
            for (int c2 = c - nDist; c2 <= c + nDist; c2 += edgeRow || nDist == 0 ? 1 : 2 * nDist) {
                if (c2 < 0 || c2 >= m_nGridCols)
                    continue;
                for (int cur = c2 + r2 * m_nGridCols; cur >= 0; cur = m_GridCells[cur].nNext) {
                    if (m_GridCells[cur].nSurface >= 0)
                        InsertSortedUnique(result, static_cast<WORD>(m_GridCells[cur].nSurface));
                }
            }
        }
    }
}
