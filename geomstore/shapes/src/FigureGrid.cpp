#include "FigureGrid.h"

#include "CellLists.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>

namespace {

// A figure covering more cells than this is looked at by every query
// instead of being entered into each of its cells.
const int kFigureGridMaxCells = 64;
const int kFigureGridMaxSide = 2048;
// So few figures are looked through faster than cells and bands are made:
// they get one cell and one band.
const int kFigureGridFew = 16;

int FigureGridSide(double cells)
{
    return static_cast<int>(std::min<double>(kFigureGridMaxSide, std::max(1.0, std::ceil(cells))));
}

} // namespace

int CFigureGrid::CellX(double x) const
{
    const int c = static_cast<int>((x - m_Box.left) / m_dCellW);
    return std::min(std::max(c, 0), m_nCols - 1);
}

int CFigureGrid::CellY(double y) const
{
    const int c = static_cast<int>((y - m_Box.top) / m_dCellH);
    return std::min(std::max(c, 0), m_nRows - 1);
}

int CFigureGrid::Band(double y) const
{
    const int band = static_cast<int>((y - m_Box.top) / m_dBandH);
    return std::min(std::max(band, 0), static_cast<int>(m_BandStart.size()) - 2);
}

void CFigureGrid::BuildBands()
{
    const int n = static_cast<int>(m_Boxes.size());
    const double h = std::max(m_Box.bottom - m_Box.top, 1e-9);
    int bands = 1;
    if (n > kFigureGridFew) {
        std::vector<double>& heights = m_Heights;
        heights.resize(n);
        for (int i = 0; i < n; ++i)
            heights[i] = m_Boxes[i].bottom - m_Boxes[i].top;
        std::nth_element(heights.begin(), heights.begin() + n / 2, heights.end());
        bands = static_cast<int>(std::min<double>(std::max(1.0, 4.0 * n),
                                                  std::max(1.0, std::ceil(h / std::max(heights[n / 2], 1e-9)))));
    }
    m_dBandH = h / bands;
    FillCellLists(
        bands, n,
        [this](int i, auto add) {
            for (int k = Band(m_Boxes[i].top); k <= Band(m_Boxes[i].bottom); ++k)
                add(k);
        },
        m_BandStart, m_BandItems);
}

void ListRingFigures(const CRingArray& rings, std::vector<tagFIGUREREF>& refs, std::vector<CDRect>& boxes)
{
    const int total = rings.m_FigureArray.GetSizes();
    refs.clear();
    boxes.clear();
    refs.reserve(total);
    boxes.reserve(total);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            tagFIGURE fig = rings.GetFigure(r, f);
            refs.push_back(tagFIGUREREF{r, f});
            boxes.push_back(GetOutRect(fig));
        }
    }
}

void CFigureGrid::Build(const std::vector<CDRect>& boxes, double margin)
{
    m_Boxes = boxes;
    for (CDRect& box : m_Boxes) {
        box.NormalizeRect();
        box.InflateRect(margin, margin);
    }
    const int n = static_cast<int>(m_Boxes.size());
    m_Box = n > 0 ? m_Boxes[0] : CDRect();
    for (const CDRect& box : m_Boxes)
        m_Box |= box;
    const double w = std::max(m_Box.right - m_Box.left, 1e-9);
    const double h = std::max(m_Box.bottom - m_Box.top, 1e-9);
    const bool few = n <= kFigureGridFew;
    m_nCols = few ? 1 : FigureGridSide(std::sqrt(n * w / h));
    m_nRows = few ? 1 : FigureGridSide(static_cast<double>(n) / m_nCols);
    m_dCellW = w / m_nCols;
    m_dCellH = h / m_nRows;

    m_Large.clear();
    auto spans = [this](const CDRect& b, int& x0, int& x1, int& y0, int& y1) {
        x0 = CellX(b.left);
        x1 = CellX(b.right);
        y0 = CellY(b.top);
        y1 = CellY(b.bottom);
        return (x1 - x0 + 1) * (y1 - y0 + 1) <= kFigureGridMaxCells;
    };
    int x0, x1, y0, y1;
    for (int i = 0; i < n; ++i)
        if (!spans(m_Boxes[i], x0, x1, y0, y1))
            m_Large.push_back(i);
    FillCellLists(
        static_cast<size_t>(m_nCols) * m_nRows, n,
        [&](int i, auto add) {
            if (spans(m_Boxes[i], x0, x1, y0, y1))
                AddCellBlock(m_nCols, x0, x1, y0, y1, add);
        },
        m_CellStart, m_Items);
    m_Seen.assign(n, 0);
    m_nQuery = 0;
    m_bBands = false;
}

void CFigureGrid::NextQuery()
{
    if (++m_nQuery != 0)
        return;
    std::fill(m_Seen.begin(), m_Seen.end(), 0);
    m_nQuery = 1;
}

void CFigureGrid::Query(const CDRect& query, std::vector<int>& out)
{
    out.clear();
    if (m_Boxes.empty())
        return;
    CDRect box = query;
    box.NormalizeRect();
    if (box.left > m_Box.right || box.right < m_Box.left || box.top > m_Box.bottom || box.bottom < m_Box.top)
        return;
    // One cell lists every figure once, in order.
    if (m_nCols * m_nRows == 1 && m_Large.empty()) {
        for (int i = 0; i < static_cast<int>(m_Boxes.size()); ++i) {
            const CDRect& b = m_Boxes[i];
            if (b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom)
                out.push_back(i);
        }
        return;
    }
    NextQuery();
    auto take = [&](int i) {
        if (m_Seen[i] == m_nQuery)
            return;
        m_Seen[i] = m_nQuery;
        const CDRect& b = m_Boxes[i];
        if (b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom)
            out.push_back(i);
    };
    for (int y = CellY(box.top); y <= CellY(box.bottom); ++y) {
        for (int x = CellX(box.left); x <= CellX(box.right); ++x) {
            const size_t c = static_cast<size_t>(y) * m_nCols + x;
            for (int k = m_CellStart[c]; k < m_CellStart[c + 1]; ++k)
                take(m_Items[k]);
        }
    }
    for (int i : m_Large)
        take(i);
    std::sort(out.begin(), out.end());
}

void CFigureGrid::QueryRow(double y, std::vector<int>& out)
{
    out.clear();
    if (m_Boxes.empty() || y < m_Box.top || y > m_Box.bottom)
        return;
    if (!m_bBands) {
        BuildBands();
        m_bBands = true;
    }
    const int band = Band(y);
    for (int k = m_BandStart[band]; k < m_BandStart[band + 1]; ++k) {
        const int i = m_BandItems[k];
        if (m_Boxes[i].top <= y && y <= m_Boxes[i].bottom)
            out.push_back(i);
    }
}
