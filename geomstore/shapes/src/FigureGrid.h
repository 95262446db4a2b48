#pragma once
// A uniform grid over the boxes of every figure of a ring set, so that the
// figures near a box or a point are found without looking at all of them.
// Built once; a query allocates nothing.
#include <geomstore/RingArray.h>

#include <geomath/DRect.h>

#include <vector>

// A figure of a ring set by its ring and its index in the ring.
struct tagFIGUREREF {
    int nRing;
    int nFigure;
};

class CFigureGrid {
public:
    // Every figure's box (GetOutRect) is widened by the margin, so that a
    // figure that later shrinks or turns from a straight Bezier into a line
    // is still found.
    void Build(const CRingArray& rings, double margin);

    // The figures whose widened boxes meet the box, each once, sorted by ring
    // and then by figure.
    void Query(const CDRect& box, std::vector<tagFIGUREREF>& out);

    // The figures whose widened boxes reach the height y, each once, in no
    // particular order.
    void QueryRow(double y, std::vector<tagFIGUREREF>& out);

private:
    int CellX(double x) const;
    int CellY(double y) const;
    // Starts a query: figures seen by an earlier query count as unseen again.
    void NextQuery();

    CDRect m_Box;
    int m_nCols = 0;
    int m_nRows = 0;
    double m_dCellW = 1.0;
    double m_dCellH = 1.0;
    std::vector<tagFIGUREREF> m_Figures;
    std::vector<CDRect> m_Boxes;
    // Figures per cell, cell by cell: m_Items[m_CellStart[c] .. m_CellStart[c + 1]).
    std::vector<int> m_CellStart;
    std::vector<int> m_Items;
    // Figures too large for the cells, looked at by every query.
    std::vector<int> m_Large;
    std::vector<unsigned> m_Seen;
    unsigned m_nQuery = 0;
};
