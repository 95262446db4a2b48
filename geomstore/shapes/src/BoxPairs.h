#pragma once
// Every two boxes of a list that meet, found through a grid of square cells
// over them: each box is listed in the cells it covers, and a pair is
// visited in the first cell the two share. The cells are about as wide as
// the boxes are on average, and no more numerous than the boxes, so that a
// long box among small ones covers a row of cells and the small ones crowd
// few of them. The boxes are asked of the caller as they are needed, and
// the grid keeps no more than a list of the boxes in each cell.
#include <algorithm>
#include <cmath>
#include <vector>

struct tagCELLBOX {
    double x0;
    double y0;
    double x1;
    double y1;
};

// The grid's lists, kept from one search to the next.
struct tagBOXCELLS {
    double x0 = 0;
    double y0 = 0;
    double perCell = 1;
    int nCols = 0;
    int nRows = 0;
    // The boxes in cell c: items[start[c] .. start[c + 1]).
    std::vector<int> start;
    std::vector<int> items;

    int Col(double x) const { return std::clamp(static_cast<int>((x - x0) * perCell), 0, nCols - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - y0) * perCell), 0, nRows - 1); }
    size_t Cell(int col, int row) const { return static_cast<size_t>(row) * nCols + col; }
};

// Lists the n boxes boxOf(i) (tagCELLBOX, x0 <= x1, y0 <= y1) in the grid.
template <class BOXOF>
void BuildBoxCells(int n, BOXOF boxOf, tagBOXCELLS& grid)
{
    grid.nCols = 0;
    if (n < 1)
        return;
    tagCELLBOX all = boxOf(0);
    double extent = 0;
    for (int i = 0; i < n; ++i) {
        const tagCELLBOX b = boxOf(i);
        all = tagCELLBOX{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
        extent += (b.x1 - b.x0) + (b.y1 - b.y0);
    }
    const double width = all.x1 - all.x0;
    const double height = all.y1 - all.y0;
    const double fewest = std::sqrt(width * height / n);
    const double cell = std::max({extent / (2.0 * n), fewest, (width + height) * 1e-9, 1e-300});
    grid.x0 = all.x0;
    grid.y0 = all.y0;
    grid.perCell = 1 / cell;
    grid.nCols = std::clamp(static_cast<int>(width * grid.perCell) + 1, 1, n + 1);
    grid.nRows = std::clamp(static_cast<int>(height * grid.perCell) + 1, 1, n + 1);
    grid.start.assign(static_cast<size_t>(grid.nCols) * grid.nRows + 1, 0);
    for (int i = 0; i < n; ++i) {
        const tagCELLBOX b = boxOf(i);
        const int c1 = grid.Col(b.x1);
        const int r1 = grid.Row(b.y1);
        for (int y = grid.Row(b.y0); y <= r1; ++y)
            for (int x = grid.Col(b.x0); x <= c1; ++x)
                ++grid.start[grid.Cell(x, y) + 1];
    }
    for (size_t c = 1; c < grid.start.size(); ++c)
        grid.start[c] += grid.start[c - 1];
    grid.items.resize(grid.start.back());
    // Filled from each cell's end back, which leaves start[c + 1] where
    // cell c begins; then moved down a place.
    for (int i = n - 1; i >= 0; --i) {
        const tagCELLBOX b = boxOf(i);
        const int c1 = grid.Col(b.x1);
        const int r1 = grid.Row(b.y1);
        for (int y = grid.Row(b.y0); y <= r1; ++y)
            for (int x = grid.Col(b.x0); x <= c1; ++x)
                grid.items[--grid.start[grid.Cell(x, y) + 1]] = i;
    }
    for (size_t c = 0; c + 1 < grid.start.size(); ++c)
        grid.start[c] = grid.start[c + 1];
    grid.start.back() = static_cast<int>(grid.items.size());
}

// Calls visit(i, j), i < j, once for every two of the n boxes that meet
// (their edges included).
template <class BOXOF, class VISIT>
void ForMeetingBoxes(int n, BOXOF boxOf, tagBOXCELLS& grid, VISIT visit)
{
    BuildBoxCells(n, boxOf, grid);
    if (n < 2)
        return;
    for (int y = 0; y < grid.nRows; ++y) {
        for (int x = 0; x < grid.nCols; ++x) {
            const size_t c = grid.Cell(x, y);
            for (int k = grid.start[c]; k < grid.start[c + 1]; ++k) {
                const int i = grid.items[k];
                const tagCELLBOX a = boxOf(i);
                const int ai = grid.Col(a.x0);
                const int aj = grid.Row(a.y0);
                for (int m = k + 1; m < grid.start[c + 1]; ++m) {
                    const int j = grid.items[m];
                    const tagCELLBOX b = boxOf(j);
                    if (b.x0 > a.x1 || a.x0 > b.x1 || b.y0 > a.y1 || a.y0 > b.y1)
                        continue;
                    if (std::max(ai, grid.Col(b.x0)) != x || std::max(aj, grid.Row(b.y0)) != y)
                        continue;
                    visit(std::min(i, j), std::max(i, j));
                }
            }
        }
    }
}

// Calls visit(i) for every box that holds the point, after a search of the
// same boxes through the grid.
template <class BOXOF, class VISIT>
void ForBoxesAt(BOXOF boxOf, const tagBOXCELLS& grid, double px, double py, VISIT visit)
{
    if (grid.nCols == 0)
        return;
    const size_t c = grid.Cell(grid.Col(px), grid.Row(py));
    for (int k = grid.start[c]; k < grid.start[c + 1]; ++k) {
        const tagCELLBOX b = boxOf(grid.items[k]);
        if (px >= b.x0 && px <= b.x1 && py >= b.y0 && py <= b.y1)
            visit(grid.items[k]);
    }
}
