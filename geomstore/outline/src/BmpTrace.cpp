// The second tracer: majority filter, side codes, paths along the marked
// sides and their fitting.
#include <geomstore/BmpTrace.h>

#include <geomstore/CurveFit.h>
#include <geomstore/TracedPathFit.h>

#include "GlobalBlock.h"
#include "TraceMessages.h"

#include <geomath/ShapePoints.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bmptrace {

const int PROGRESS_BAR = 1;
const int MAJORITY = 5;

// The mask's bytes when its block holds width x height of them, else NULL.
BYTE* MaskBits(const globalblock::CBlockLock& lock, int width, int height)
{
    if (width < 3 || height < 3 || lock.Size() < static_cast<SIZE_T>(width) * static_cast<SIZE_T>(height))
        return nullptr;
    return lock.Data();
}

// The rows above, at and below the one being rewritten, as they were before
// the pass; rows are taken as 0 or 1.
class CRowWindow {
public:
    // Ready for Advance(1).
    CRowWindow(const BYTE* bits, int width) : m_bits(bits), m_width(static_cast<size_t>(width))
    {
        for (std::vector<BYTE>& row : m_rows)
            row.resize(m_width);
        Load(m_rows[1], 0);
        Load(m_rows[2], 1);
    }

    // Moves the window down to centre on row y, the row after the last.
    void Advance(int y)
    {
        m_rows[0].swap(m_rows[1]);
        m_rows[1].swap(m_rows[2]);
        Load(m_rows[2], y + 1);
    }

    const BYTE* Above() const { return m_rows[0].data(); }
    const BYTE* Here() const { return m_rows[1].data(); }
    const BYTE* Below() const { return m_rows[2].data(); }

private:
    void Load(std::vector<BYTE>& row, int y)
    {
        const BYTE* src = m_bits + static_cast<size_t>(y) * m_width;
        for (size_t x = 0; x < m_width; ++x)
            row[x] = src[x] != 0;
    }

    const BYTE* m_bits;
    size_t m_width;
    std::vector<BYTE> m_rows[3];
};

void FilterRow(const CRowWindow& rows, BYTE* out, int width, std::vector<int>& columnSums)
{
    const BYTE* a = rows.Above();
    const BYTE* h = rows.Here();
    const BYTE* b = rows.Below();
    for (int x = 0; x < width; ++x)
        columnSums[static_cast<size_t>(x)] = a[x] + h[x] + b[x];
    for (int x = 1; x < width - 1; ++x) {
        const int sum = columnSums[static_cast<size_t>(x - 1)] + columnSums[static_cast<size_t>(x)] +
                        columnSums[static_cast<size_t>(x + 1)];
        out[x] = sum >= MAJORITY;
    }
}

bool AllZero(const BYTE* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word == 0;
}

void CodeRow(const CRowWindow& rows, BYTE* out, int width)
{
    const BYTE* a = rows.Above();
    const BYTE* h = rows.Here();
    const BYTE* b = rows.Below();
    int x = 1;
    while (x < width - 1) {
        if (x + 8 <= width - 1 && AllZero(h + x)) {
            x += 8;
            continue;
        }
        if (h[x])
            out[x] = static_cast<BYTE>((a[x] ? 0 : EDGE_TOP) | (h[x + 1] ? 0 : EDGE_RIGHT) |
                                       (b[x] ? 0 : EDGE_BOTTOM) | (h[x - 1] ? 0 : EDGE_LEFT));
        ++x;
    }
}

// The first non-zero byte of row from column x on, or -1.
int FindCode(const BYTE* row, int x, int width)
{
    while (x + 8 <= width && AllZero(row + x))
        x += 8;
    for (; x < width; ++x)
        if (row[x])
            return x;
    return -1;
}

struct CCorner {
    int x;
    int y;
};

// The directed unit edge of one side bit of pixel (x, y).
void SideEdge(int bit, int x, int y, CCorner& from, CCorner& to)
{
    switch (bit) {
    case EDGE_TOP:
        from = {x, y};
        to = {x + 1, y};
        break;
    case EDGE_RIGHT:
        from = {x + 1, y};
        to = {x + 1, y + 1};
        break;
    case EDGE_BOTTOM:
        from = {x + 1, y + 1};
        to = {x, y + 1};
        break;
    default:
        from = {x, y + 1};
        to = {x, y};
        break;
    }
}

// Side codes of the mask, with their use along a path.
class CSideMarks {
public:
    CSideMarks(BYTE* bits, int width, int height) : m_bits(bits), m_width(width), m_height(height) {}

    // Clears the marked side that runs along the unit edge from c to c + step.
    bool TakeEdge(const CCorner& c, int dx, int dy)
    {
        if (dx == 0) {
            const int r = dy > 0 ? c.y : c.y - 1;
            return Take(c.x, r, EDGE_LEFT) || Take(c.x - 1, r, EDGE_RIGHT);
        }
        const int col = dx > 0 ? c.x : c.x - 1;
        return Take(col, c.y, EDGE_TOP) || Take(col, c.y - 1, EDGE_BOTTOM);
    }

    bool Take(int x, int y, int bit)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        BYTE& code = m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
        if (!(code & bit))
            return false;
        code = static_cast<BYTE>(code & ~bit);
        return true;
    }

private:
    BYTE* m_bits;
    int m_width;
    int m_height;
};

void AddCorner(CArray<CDPoint, CDPoint>& path, const CCorner& c)
{
    path.Add(CDPoint(c.x, c.y));
}

// Follows marked sides from the lowest side of the start pixel, turning left
// before going straight on before turning right, until the path is back at
// the pixel's top-left corner or no marked side goes on.
void FollowPath(CSideMarks& marks, BYTE code, int x, int y, CArray<CDPoint, CDPoint>& path)
{
    const int bit = code & -code;
    marks.Take(x, y, bit);
    CCorner prev;
    CCorner cur;
    SideEdge(bit, x, y, prev, cur);
    AddCorner(path, prev);
    AddCorner(path, cur);
    while (cur.x != x || cur.y != y) {
        const int dx = cur.x - prev.x;
        const int dy = cur.y - prev.y;
        const int steps[3][2] = {{dy, -dx}, {dx, dy}, {-dy, dx}};
        bool bMoved = false;
        for (const auto& step : steps) {
            if (!marks.TakeEdge(cur, step[0], step[1]))
                continue;
            prev = cur;
            cur = {cur.x + step[0], cur.y + step[1]};
            AddCorner(path, cur);
            bMoved = true;
            break;
        }
        if (!bMoved)
            return;
    }
}

struct CTolerances {
    double line;
    double fit;
};

CTolerances ToleranceOf(int fitPrecision, int lineDetection)
{
    const double lineTols[3] = {1.2, 1.8, 2.4};
    const double fitTols[3] = {1.2, 2.4, 3.6};
    CTolerances t;
    t.line = lineDetection >= 0 && lineDetection < 3 ? lineTols[lineDetection] : 0.8;
    t.fit = fitPrecision >= 0 && fitPrecision < 3 ? fitTols[fitPrecision] : t.line;
    return t;
}

// Rewrites every row inside the border from the rows about it as they were
// before the pass, reporting after each row.
template <class REWRITE>
void RewriteRows(CWnd* pProgress, void* hMask, int width, int height, REWRITE rewrite)
{
    globalblock::CBlockLock lock(static_cast<HGLOBAL>(hMask));
    BYTE* bits = MaskBits(lock, width, height);
    if (!bits)
        return;
    CRowWindow rows(bits, width);
    tracemessages::CProgressPacer progress(pProgress, PROGRESS_BAR);
    for (int y = 1; y < height - 1; ++y) {
        rows.Advance(y);
        rewrite(rows, bits + static_cast<size_t>(y) * static_cast<size_t>(width));
        progress.Offer(tracemessages::Percent(y, height));
    }
}

} // namespace bmptrace

void MiddleFilter(CWnd* pProgress, void* hMask, int width, int height)
{
    using namespace bmptrace;
    std::vector<int> columnSums(static_cast<size_t>(width > 0 ? width : 0));
    RewriteRows(pProgress, hMask, width, height,
                [&](const CRowWindow& rows, BYTE* row) { FilterRow(rows, row, width, columnSums); });
}

void SetEdgeInfo(CWnd* pProgress, void* hMask, int width, int height)
{
    using namespace bmptrace;
    RewriteRows(pProgress, hMask, width, height, [&](const CRowWindow& rows, BYTE* row) { CodeRow(rows, row, width); });
}

int GetEdgePath(CWnd* pProgress, void* hMask, CArray<CDPoint, CDPoint>& path, int width, int height, int& row,
                int& column)
{
    using namespace bmptrace;
    globalblock::CBlockLock lock(static_cast<HGLOBAL>(hMask));
    BYTE* bits = MaskBits(lock, width, height);
    if (!bits)
        return 0;
    for (int y = row < 0 ? 0 : row; y < height; ++y) {
        const BYTE* line = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
        const int x = FindCode(line, y == row && column > 0 ? column : 0, width);
        if (x < 0) {
            // Only the first row of each percent tells it: the search is
            // taken up again after every path, row by row down the mask.
            const int percent = tracemessages::Percent(y, height);
            if (y == 0 || percent != tracemessages::Percent(y - 1, height))
                tracemessages::SendTraceProgress(pProgress, PROGRESS_BAR, percent);
            continue;
        }
        row = y;
        column = x;
        CSideMarks marks(bits, width, height);
        FollowPath(marks, line[x], x, y, path);
        return 1;
    }
    return 0;
}

void SmoothPathArray(CWnd* pProgress, CFigureArray& figures, CArray<CDPoint, CDPoint>& path, int fitPrecision,
                     int lineDetection)
{
    using namespace bmptrace;
    if (path.IsEmpty())
        return;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        path[i] = CDPoint(path[i].x - 1, path[i].y - 1);
    const CTolerances tol = ToleranceOf(fitPrecision, lineDetection);
    const CDRect box = GetPolylineExtent(path);
    if (4 * tol.line * tol.line > std::fabs(box.Width() * box.Height()))
        return;
    CDWordArray corners;
    corners.SetSize(0, 256);
    GetPathCorners(path, corners);
    CFigureArray lines;
    GetImitateLineFigArray(lines, path, corners, tol.line);
    SmoothFigArray(pProgress, figures, lines, path, corners, tol.fit, lineDetection);
}

void NewBmpTrace(CWnd* pProgress, CRingArray& rings, void* hMask, int width, int height, int fitPrecision,
                 int lineDetection, int bNoFilter)
{
    if (!bNoFilter)
        MiddleFilter(pProgress, hMask, width, height);
    SetEdgeInfo(pProgress, hMask, width, height);
    int row = 0;
    int column = 0;
    CArray<CDPoint, CDPoint> path;
    path.SetSize(0, 1024);
    CFigureArray figures;
    for (;;) {
        path.RemoveAll();
        if (!GetEdgePath(pProgress, hMask, path, width, height, row, column))
            return;
        if (path.GetSize() < 3)
            continue;
        figures.RemoveAll();
        SmoothPathArray(pProgress, figures, path, fitPrecision, lineDetection);
        if (figures.GetSizes() > 0)
            rings.AddNewRing(figures);
    }
}
