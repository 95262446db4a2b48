#pragma once
// Where points lie against a ring set, for checking a result point by point:
// the even-odd side of a point and the distance from it to the set's
// outline, on the outline flattened within a tolerance. The pieces are kept
// in square cells of about the reach of the distances asked; a point's side
// is told by rays along its row of cells to the sides of the boxes of the
// rings whose boxes hold it. Building copies what it needs: the set may
// change afterwards.
#include "FigureGrid.h"

#include <geomstore/RingArray.h>

#include <classlib/Array.h>

#include <vector>

class CRegionLocator {
public:
    // A straight piece of the flattened outline, with the ring it belongs to
    // (counted from the first ring read).
    struct Piece {
        CDPoint a;
        CDPoint b;
        int nRing;
    };

    // The rings from nFirst on, flattened within dFlatTol; dReach is about
    // the largest distance that will be asked.
    CRegionLocator(const CRingArray& rings, int nFirst, double dFlatTol, double dReach);

    bool IsEmpty() const { return m_Rings.empty(); }
    // 1 inside, -1 outside (even-odd); 0 nearer than tol to the outline.
    int Locate(const CDPoint& pt, double tol);
    // The distance from the point to the outline, or reach when no piece of
    // it comes nearer.
    double Distance(const CDPoint& pt, double reach) const;
    // Whether a piece of the outline comes nearer to the point than r.
    bool IsWithin(const CDPoint& pt, double r) const;
    // The pieces, ring after ring, each ring's in order.
    const std::vector<Piece>& Pieces() const { return m_Pieces; }

private:
    void AddRing(const CRingArray& rings, int r, double dFlatTol);
    void AddFigure(const tagFIGURE& fig, double dFlatTol, int nRing);
    void AddCircleArc(const tagFIGURE& fig, double dFlatTol, int nRing);
    void BuildCells(double dReach);
    int Col(double x) const;
    int Row(double y) const;
    // Whether the ray from the point along its row to the nearer side of the
    // ring's box crosses the ring an odd number of times.
    bool CrossesOddly(const CDPoint& pt, int nRing) const;
    // Calls visit(piece) for the pieces listed in the cells the box meets
    // (a piece may come more than once) until it returns true.
    template <class VISIT>
    bool AnyPieceNear(const CDPoint& pt, double r, VISIT visit) const;

    CArray<CDPoint, CDPoint> m_Points;
    std::vector<Piece> m_Pieces;
    std::vector<CDRect> m_RingBoxes;
    std::vector<int> m_Rings;
    CDRect m_Box;
    double m_dCell = 1;
    int m_nCols = 0;
    int m_nRows = 0;
    // Pieces by cell: m_Items[m_CellStart[c] .. m_CellStart[c + 1]).
    std::vector<int> m_CellStart;
    std::vector<int> m_Items;
    CFigureGrid m_RingGrid;
    std::vector<int> m_RingsFound;
};
