#pragma once
// Where points lie against a ring set, for checking a result point by point:
// the even-odd side of a point and the distance from it to the set's
// outline, on the outline flattened within a tolerance. The pieces are kept
// in square cells of about the reach of the distances asked; a point's side
// is told by one ray along its row of cells out of the rings' boxes.
// Building copies what it needs: the set may change afterwards.
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <classlib/ThreadScratch.h>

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
    CRegionLocator(const CRegionLocator&) = delete;
    CRegionLocator& operator=(const CRegionLocator&) = delete;

    // 1 inside, -1 outside (even-odd); 0 nearer than tol to the outline.
    int Locate(const CDPoint& pt, double tol);
    // The distance from the point to the outline, or reach when no piece of
    // it comes nearer.
    double Distance(const CDPoint& pt, double reach) const;
    // Whether a piece of the outline comes nearer to the point than r.
    bool IsWithin(const CDPoint& pt, double r) const;
    // The pieces, ring after ring, each ring's in order.
    const std::vector<Piece>& Pieces() const { return m_T.pieces; }
    // Calls visit(i) for every piece i listed in the cells the box meets; a
    // piece listed in several of them comes once for each.
    template <class VISIT>
    void ForPiecesInBox(const CDRect& box, VISIT visit) const
    {
        if (m_T.pieces.empty() || box.right < m_Box.left || box.left > m_Box.right || box.bottom < m_Box.top ||
            box.top > m_Box.bottom)
            return;
        const int x1 = Col(box.right);
        const int y1 = Row(box.bottom);
        for (int y = Row(box.top); y <= y1; ++y) {
            for (int x = Col(box.left); x <= x1; ++x) {
                const size_t c = static_cast<size_t>(y) * m_nCols + x;
                for (int k = m_T.cellStart[c]; k < m_T.cellStart[c + 1]; ++k)
                    visit(m_T.items[k]);
            }
        }
    }

private:
    // The lists of a locator, kept by the thread from one locator to the
    // next: a check builds two for every offset, of up to megabytes, which
    // the heap would hand back and fetch anew page by page.
    struct Tables {
        CArray<CDPoint, CDPoint> points;
        std::vector<Piece> pieces;
        std::vector<CDRect> ringBoxes;
        // Pieces by cell: items[cellStart[c] .. cellStart[c + 1]).
        std::vector<int> cellStart;
        std::vector<int> items;
        std::vector<int> fill;
        std::vector<int> spans;
        // Whether a ring's box meets the cell.
        std::vector<char> covered;
    };

    void AddRing(const CRingArray& rings, int r, double dFlatTol);
    void AddFigure(const tagFIGURE& fig, double dFlatTol, int nRing);
    void AddCircleArc(const tagFIGURE& fig, double dFlatTol, int nRing);
    void BuildCells(double dReach);
    int Col(double x) const;
    int Row(double y) const;
    // Whether a ray from the point out of the set crosses its outline an odd
    // number of times.
    bool CrossesOddly(const CDPoint& pt) const;
    // Calls visit(piece) for the pieces listed in the cells the box meets
    // (a piece may come more than once) until it returns true.
    template <class VISIT>
    bool AnyPieceNear(const CDPoint& pt, double r, VISIT visit) const;

    // Borrowed from the thread with the room they grew to in earlier locators.
    CScratchLease<Tables> m_Lease;
    Tables& m_T;
    CDRect m_Box;
    double m_dCell = 1;
    double m_dPerCell = 1;
    int m_nCols = 0;
    int m_nRows = 0;
};
