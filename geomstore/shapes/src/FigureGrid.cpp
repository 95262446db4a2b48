/*
 * Finds which of many boxes meet a given box or reach a given height without testing them all.
 * Build widens the boxes, sizes the grid and lists the figures of each cell; Query turns its box
 * into cells through the same CellX and CellY, so a figure and a query that meet share a cell, and
 * then adds the oversized figures. Row queries use a second table of horizontal bands, made by the
 * first one that needs it after a Build. Queries change the grid's own marks and bands, so one
 * grid must not be queried from two threads at once.
 */
#include "FigureGrid.h"

#include "CellLists.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>

namespace {

// A figure covering more cells than this is looked at by every query
// instead of being entered into each of its cells.
const int kFigureGridMaxCells = 64;
// Limits columns and rows separately, so that a long, thin set of boxes cannot ask for an enormous
// row of cells.
const int kFigureGridMaxSide = 2048;
// So few figures are looked through faster than cells and bands are made:
// they get one cell and one band.
const int kFigureGridFew = 16;

// Touching edges count as meeting. Both boxes must be normalized, which is why Build and Query do
// that first.
bool Meets(const CDRect& b, const CDRect& box)
{
    return b.left <= box.right && box.left <= b.right && b.top <= box.bottom && box.top <= b.bottom;
}

// The limits are applied while the value is still a double, so the cast cannot overflow: 0.2 gives
// 1, 2.3 gives 3 and 5000 gives 2048.
int FigureGridSide(double cells)
{
    return static_cast<int>(std::min<double>(kFigureGridMaxSide, std::max(1.0, std::ceil(cells))));
}

} // namespace

int CFigureGrid::CellX(double x) const
{
    // The right edge of the grid divides out to one past the last column: with 10 columns of width
    // 10, x = 100 gives 10 and is brought back to 9. Query edges outside the grid likewise fall
    // into the outermost column.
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
    // The starts hold one entry more than there are bands, so the last band is the size less 2.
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
        // The median height sets the band height, so a few tall figures do not make the bands
        // coarse. With a total height of 100 and a median of 5 there are 20 bands; 4 per figure is
        // the limit when the figures are tiny. The partial sort shuffles only the copied heights.
        std::nth_element(heights.begin(), heights.begin() + n / 2, heights.end());
        bands = static_cast<int>(std::min<double>(std::max(1.0, 4.0 * n),
                                                  std::max(1.0, std::ceil(h / std::max(heights[n / 2], 1e-9)))));
    }
    m_dBandH = h / bands;
    // Band() reads the size of the starts: they are sized before the bands are found.
    m_BandStart.assign(bands + 1, 0);
    // The cell spans are no longer needed once Build has filled the cell lists, so their room is
    // used again for bands.
    m_Spans.resize(n);
    for (int i = 0; i < n; ++i)
        m_Spans[i] = tagCELLSPAN{0, 0, Band(m_Boxes[i].top), Band(m_Boxes[i].bottom)};
    FillCellLists(
        bands, n,
        [this](int i, auto add) {
            for (int k = m_Spans[i].y0; k <= m_Spans[i].y1; ++k)
                add(k);
        },
        m_BandStart, m_BandItems);
    m_BandSpans.resize(m_BandItems.size());
    for (size_t k = 0; k < m_BandItems.size(); ++k)
        m_BandSpans[k] = tagSPAN{m_Boxes[m_BandItems[k]].top, m_Boxes[m_BandItems[k]].bottom};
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
            // Refs and boxes grow together, so a number a query returns indexes both lists.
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
    // Starting from the first box keeps the default rectangle out of the union.
    m_Box = n > 0 ? m_Boxes[0] : CDRect();
    for (const CDRect& box : m_Boxes)
        m_Box |= box;
    const double w = std::max(m_Box.right - m_Box.left, 1e-9);
    const double h = std::max(m_Box.bottom - m_Box.top, 1e-9);
    const bool few = n <= kFigureGridFew;
    // Aims at square cells with about one figure each: 100 figures over 200 by 50 give sqrt(400) =
    // 20 columns and 100 / 20 = 5 rows, so cells of 10 by 10.
    m_nCols = few ? 1 : FigureGridSide(std::sqrt(n * w / h));
    m_nRows = few ? 1 : FigureGridSide(static_cast<double>(n) / m_nCols);
    m_dCellW = w / m_nCols;
    m_dCellH = h / m_nRows;

    // Needs the grid's box, counts and cell sizes set above, and leaves the spans that the lists
    // are filled from.
    FindCells();
    FillCellLists(
        static_cast<size_t>(m_nCols) * m_nRows, n,
        [this](int i, auto add) {
            const tagCELLSPAN& span = m_Spans[i];
            AddCellBlock(m_nCols, span.x0, span.x1, span.y0, span.y1, add);
        },
        m_CellStart, m_Items);
    m_ItemBoxes.resize(m_Items.size());
    for (size_t k = 0; k < m_Items.size(); ++k)
        m_ItemBoxes[k] = m_Boxes[m_Items[k]];
    m_Seen.assign(n, 0);
    m_nQuery = 0;
    // Bands made for the earlier boxes no longer fit, so the next row query makes them anew.
    m_bBands = false;
}

void CFigureGrid::FindCells()
{
    const int n = static_cast<int>(m_Boxes.size());
    m_Large.clear();
    m_Spans.resize(n);
    for (int i = 0; i < n; ++i) {
        const CDRect& b = m_Boxes[i];
        tagCELLSPAN& span = m_Spans[i];
        span = tagCELLSPAN{CellX(b.left), CellX(b.right), CellY(b.top), CellY(b.bottom)};
        // A figure over 8 by 8 cells is still entered; one over 9 by 8 covers 72 and goes to the
        // large list with an empty span.
        if ((span.x1 - span.x0 + 1) * (span.y1 - span.y0 + 1) <= kFigureGridMaxCells)
            continue;
        m_Large.push_back(i);
        span = tagCELLSPAN{0, -1, 0, -1};
    }
}

void CFigureGrid::NextQuery()
{
    // Raising the number makes all earlier marks stale without touching them. Only when the
    // unsigned count wraps to 0 are the marks cleared, as old ones could then match again; 0
    // itself stays the mark for never seen.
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
    // One cell holds every figure, none of them too large for it.
    if (m_nCols * m_nRows == 1) {
        TakeCell(0, box, out);
        return;
    }
    const int x0 = CellX(box.left);
    const int x1 = CellX(box.right);
    const int y0 = CellY(box.top);
    const int y1 = CellY(box.bottom);
    // A figure stands once in each of its cells and large ones in none, so
    // one cell's figures come each once and in order.
    if (x0 == x1 && y0 == y1)
        TakeCell(static_cast<size_t>(y0) * m_nCols + x0, box, out);
    else
        TakeCells(x0, x1, y0, y1, box, out);
    const size_t fromCells = out.size();
    for (int i : m_Large)
        if (Meets(m_Boxes[i], box))
            out.push_back(i);
    // The cells' figures are already in ascending order here, so sorting is needed only if large
    // ones were appended.
    if (out.size() > fromCells)
        std::sort(out.begin(), out.end());
}

void CFigureGrid::TakeCell(size_t c, const CDRect& box, std::vector<int>& out) const
{
    const int end = m_CellStart[c + 1];
    for (int k = m_CellStart[c]; k < end; ++k)
        if (Meets(m_ItemBoxes[k], box))
            out.push_back(m_Items[k]);
}

void CFigureGrid::TakeCells(int x0, int x1, int y0, int y1, const CDRect& box, std::vector<int>& out)
{
    NextQuery();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(y) * m_nCols + x;
            const int end = m_CellStart[c + 1];
            for (int k = m_CellStart[c]; k < end; ++k) {
                const int i = m_Items[k];
                // A figure that misses the box needs no mark: its box is the same in every cell,
                // so it fails there again.
                if (!Meets(m_ItemBoxes[k], box) || m_Seen[i] == m_nQuery)
                    continue;
                m_Seen[i] = m_nQuery;
                out.push_back(i);
            }
        }
    }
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
    // One band holds all figures that can reach y, large ones included, so neither marks nor the
    // large list are needed. The exact test drops those that only reach another part of the band.
    const int end = m_BandStart[band + 1];
    for (int k = m_BandStart[band]; k < end; ++k)
        if (m_BandSpans[k].top <= y && y <= m_BandSpans[k].bottom)
            out.push_back(m_BandItems[k]);
}
