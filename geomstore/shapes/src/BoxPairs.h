#pragma once
// Every two boxes of a list that meet, found through a grid of square cells
// over them: each box is listed in the cells it covers, and a pair is
// visited in the first cell the two share. The cells are about as wide as
// the boxes are on average, and no more numerous than four to a box, so
// that a long box among small ones covers a row of cells and the small
// ones crowd few of them.
#include <algorithm>
#include <cmath>
#include <vector>

// The grid's lists, kept from one search to the next.
struct tagBOXCELLS {
    double x0 = 0;
    double y0 = 0;
    double perCell = 1;
    int nCols = 0;
    int nRows = 0;
    std::vector<int> start;
    std::vector<int> items;
    std::vector<int> fill;
    // Per box: its first and last column, its first and last row.
    std::vector<int> spans;
};

// Calls visit(i, j), i < j, once for every two boxes that meet (their
// edges included). BOX has x0 <= x1 and y0 <= y1.
template <class BOX, class VISIT>
void ForMeetingBoxes(const std::vector<BOX>& boxes, tagBOXCELLS& grid, VISIT visit)
{
    const int n = static_cast<int>(boxes.size());
    if (n < 2)
        return;
    double x1 = static_cast<double>(boxes[0].x1);
    double y1 = static_cast<double>(boxes[0].y1);
    grid.x0 = static_cast<double>(boxes[0].x0);
    grid.y0 = static_cast<double>(boxes[0].y0);
    double extent = 0;
    for (const BOX& b : boxes) {
        grid.x0 = std::min(grid.x0, static_cast<double>(b.x0));
        grid.y0 = std::min(grid.y0, static_cast<double>(b.y0));
        x1 = std::max(x1, static_cast<double>(b.x1));
        y1 = std::max(y1, static_cast<double>(b.y1));
        extent += static_cast<double>(b.x1 - b.x0) + static_cast<double>(b.y1 - b.y0);
    }
    const double width = x1 - grid.x0;
    const double height = y1 - grid.y0;
    const double fewest = std::sqrt(width * height / (4.0 * n));
    const double cell = std::max({extent / (2.0 * n), fewest, (width + height) * 1e-9, 1e-300});
    grid.perCell = 1 / cell;
    grid.nCols = std::clamp(static_cast<int>(width * grid.perCell) + 1, 1, 4 * n);
    grid.nRows = std::clamp(static_cast<int>(height * grid.perCell) + 1, 1, 4 * n);
    const auto col = [&grid](double x) {
        return std::clamp(static_cast<int>((x - grid.x0) * grid.perCell), 0, grid.nCols - 1);
    };
    const auto row = [&grid](double y) {
        return std::clamp(static_cast<int>((y - grid.y0) * grid.perCell), 0, grid.nRows - 1);
    };
    grid.start.assign(static_cast<size_t>(grid.nCols) * grid.nRows + 1, 0);
    grid.spans.resize(4 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int* sp = &grid.spans[4 * static_cast<size_t>(i)];
        sp[0] = col(static_cast<double>(boxes[i].x0));
        sp[1] = col(static_cast<double>(boxes[i].x1));
        sp[2] = row(static_cast<double>(boxes[i].y0));
        sp[3] = row(static_cast<double>(boxes[i].y1));
        for (int y = sp[2]; y <= sp[3]; ++y)
            for (int x = sp[0]; x <= sp[1]; ++x)
                ++grid.start[static_cast<size_t>(y) * grid.nCols + x + 1];
    }
    for (size_t c = 1; c < grid.start.size(); ++c)
        grid.start[c] += grid.start[c - 1];
    grid.items.resize(grid.start.back());
    grid.fill.assign(grid.start.begin(), grid.start.end() - 1);
    for (int i = 0; i < n; ++i) {
        const int* sp = &grid.spans[4 * static_cast<size_t>(i)];
        for (int y = sp[2]; y <= sp[3]; ++y)
            for (int x = sp[0]; x <= sp[1]; ++x)
                grid.items[grid.fill[static_cast<size_t>(y) * grid.nCols + x]++] = i;
    }
    for (int y = 0; y < grid.nRows; ++y) {
        for (int x = 0; x < grid.nCols; ++x) {
            const size_t c = static_cast<size_t>(y) * grid.nCols + x;
            for (int k = grid.start[c]; k < grid.start[c + 1]; ++k) {
                const int i = grid.items[k];
                const BOX& a = boxes[i];
                const int* si = &grid.spans[4 * static_cast<size_t>(i)];
                for (int m = k + 1; m < grid.start[c + 1]; ++m) {
                    const int j = grid.items[m];
                    const BOX& b = boxes[j];
                    const int* sj = &grid.spans[4 * static_cast<size_t>(j)];
                    if (std::max(si[0], sj[0]) != x || std::max(si[2], sj[2]) != y)
                        continue;
                    if (b.x0 > a.x1 || a.x0 > b.x1 || b.y0 > a.y1 || a.y0 > b.y1)
                        continue;
                    visit(i, j);
                }
            }
        }
    }
}

// Calls visit(i) for every box that holds the point, after a search of the
// same boxes through the grid.
template <class BOX, class POINT, class VISIT>
void ForBoxesAt(const std::vector<BOX>& boxes, const tagBOXCELLS& grid, const POINT& p, VISIT visit)
{
    if (grid.nCols == 0)
        return;
    const int x = std::clamp(static_cast<int>((static_cast<double>(p.x) - grid.x0) * grid.perCell), 0, grid.nCols - 1);
    const int y = std::clamp(static_cast<int>((static_cast<double>(p.y) - grid.y0) * grid.perCell), 0, grid.nRows - 1);
    const size_t c = static_cast<size_t>(y) * grid.nCols + x;
    for (int k = grid.start[c]; k < grid.start[c + 1]; ++k) {
        const BOX& b = boxes[grid.items[k]];
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1)
            visit(grid.items[k]);
    }
}
