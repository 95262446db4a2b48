#pragma once
// Items listed by the cells they cover, in two flat tables, as the grids of
// figures and outline pieces keep them: the items of cell c are
// items[start[c] .. start[c + 1]), in ascending order. Built by counting,
// in the room the tables already have.
#include <cstddef>
#include <vector>

// cellsOf(i, add) calls add(c) for each cell c item i covers, the same
// cells each time it is asked. Each cell's count becomes its end, and the
// items, placed from the last down, step it back to its start: no table of
// fill positions is kept beside the starts.
template <class CELLS>
void FillCellLists(size_t nCells, int nItems, CELLS cellsOf, std::vector<int>& start, std::vector<int>& items)
{
    start.assign(nCells + 1, 0);
    for (int i = 0; i < nItems; ++i)
        cellsOf(i, [&](size_t c) { ++start[c]; });
    for (size_t c = 1; c < nCells; ++c)
        start[c] += start[c - 1];
    start[nCells] = nCells > 0 ? start[nCells - 1] : 0;
    items.resize(start[nCells]);
    for (int i = nItems - 1; i >= 0; --i)
        cellsOf(i, [&](size_t c) { items[--start[c]] = i; });
}

// Calls add(c) for the cells of the columns x0..x1 in the rows y0..y1 of a
// grid nCols wide.
template <class ADD>
void AddCellBlock(int nCols, int x0, int x1, int y0, int y1, ADD add)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            add(static_cast<size_t>(y) * nCols + x);
}
