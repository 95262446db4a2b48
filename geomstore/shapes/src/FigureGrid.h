#pragma once
// A uniform grid over the boxes of many figures, so that the figures near a
// box, or reaching a height, are found without looking at all of them.
// Figures are known by their number in the list of boxes the grid was built
// from. A query allocates nothing once its list has grown, and a grid built
// again nothing once its tables have.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DRect.h>

#include <vector>

// A figure of a ring set by its ring and its index in the ring.
struct tagFIGUREREF {
    int nRing;
    int nFigure;
};

// Every figure of the set in the order of its rings, with its box.
void ListRingFigures(const CRingArray& rings, std::vector<tagFIGUREREF>& refs, std::vector<CDRect>& boxes);

// The box of the ring as GetNoPointRing hands it over, from the boxes of
// the ring's figures as listed (GetOutRect of each, in order): only the
// figures that ring drops or makes lines of are measured again.
GEOMSTORE_API CDRect GetNoPointRingBox(const CRingArray& rings, int nRing, const CDRect* pFigureBoxes);

class CFigureGrid {
public:
    // Each box is widened by the margin, so that a figure that later shrinks
    // or turns from a straight Bezier into a line is still found.
    void Build(const std::vector<CDRect>& boxes, double margin);

    // The figures whose widened boxes meet the box, each once, in ascending
    // order of their numbers.
    void Query(const CDRect& box, std::vector<int>& out);

    // The figures whose widened boxes reach the height y, each once, in no
    // particular order.
    void QueryRow(double y, std::vector<int>& out);

private:
    int CellX(double x) const;
    int CellY(double y) const;
    int Band(double y) const;
    void BuildBands();
    // Lists each figure's cells, and the figures too large for them.
    void FindCells();
    // The figures of one cell, or of a block of cells, whose boxes meet the box.
    void TakeCell(size_t c, const CDRect& box, std::vector<int>& out) const;
    void TakeCells(int x0, int x1, int y0, int y1, const CDRect& box, std::vector<int>& out);
    // Starts a query: figures seen by an earlier query count as unseen again.
    void NextQuery();

    CDRect m_Box;
    int m_nCols = 0;
    int m_nRows = 0;
    double m_dCellW = 1.0;
    double m_dCellH = 1.0;
    std::vector<CDRect> m_Boxes;
    // Figures per cell, cell by cell: m_Items[m_CellStart[c] .. m_CellStart[c + 1]).
    std::vector<int> m_CellStart;
    std::vector<int> m_Items;
    // The widened box of each entry of m_Items, beside it, so that a query
    // reads a cell's boxes in a run rather than each through its number.
    std::vector<CDRect> m_ItemBoxes;
    // Figures too large for the cells, looked at by every query.
    std::vector<int> m_Large;
    // Figures per horizontal band, each once, for the row queries; bands are
    // about as high as the figures are typically. Made by the first row query.
    bool m_bBands = false;
    double m_dBandH = 1.0;
    std::vector<int> m_BandStart;
    std::vector<int> m_BandItems;
    // The height each entry of m_BandItems spans, beside it, as m_ItemBoxes.
    struct tagSPAN {
        double top;
        double bottom;
    };
    std::vector<tagSPAN> m_BandSpans;
    std::vector<unsigned> m_Seen;
    unsigned m_nQuery = 0;
    // Room for building the tables.
    std::vector<double> m_Heights;
    // Each figure's first and last column and row of cells (none for a
    // large figure), or its first and last band in the rows, found once for
    // the counting and the filling of the lists.
    struct tagCELLSPAN {
        int x0;
        int x1;
        int y0;
        int y1;
    };
    std::vector<tagCELLSPAN> m_Spans;
};
