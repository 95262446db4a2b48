#pragma once
// Where points lie against a ring set, for checking a result point by point:
// the side of a point (by the even-odd rule, or by the set rule: each ring
// counted with its sign over its own fill) and the distance from it to the
// set's outline,
// on the outline flattened within a tolerance. The pieces are kept in square
// cells of about the reach of the distances asked; a point's side is told by
// one ray along its row of cells out of the rings' boxes. Building copies
// what it needs: the set may change afterwards.
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DRect.h>
#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

class CRegionLocator {
public:
    // A straight piece of the flattened outline, with the ring it belongs to
    // (counted from the first ring read).
    struct Piece {
        CDPoint a;
        CDPoint b;
        int nRing;
        // 1 where the piece is a straight figure of the ring, not a chord of
        // a curve.
        char nStraight = 0;
    };

    // About this many cells a piece unless the locator is told otherwise:
    // outlines pass through few of the cells, and a point beside one looks
    // at few pieces.
    static constexpr double kCellsPerPiece = 2.0;
    // The rings from nFirst on, flattened within dFlatTol; dReach is about
    // the largest distance that will be asked; dCellsPerPiece sets how
    // finely the cells part the set where the reach leaves them small.
    CRegionLocator(const CRingArray& rings, int nFirst, double dFlatTol, double dReach,
                   double dCellsPerPiece = kCellsPerPiece);
    // Empty until assigned.
    CRegionLocator();
    // How a ring that does not end where it starts is read: closed by the
    // line back to its start; as a path, which bounds nothing and of which
    // only distances are asked; or left out (counted, with no pieces).
    enum OpenRings { OPEN_CLOSED, OPEN_PATHS, OPEN_LEFT_OUT };
    // Read anew, in the room the lists grew to, in about dCellsPerPiece
    // cells a piece.
    void Assign(const CRingArray& rings, int nFirst, double dFlatTol, double dReach, OpenRings nOpen = OPEN_CLOSED,
                double dCellsPerPiece = kCellsPerPiece);
    // Pieces given as they are, for their distances only: their rings are
    // one.
    void AssignPieces(const std::vector<Piece>& pieces, double dReach);
    CRegionLocator(const CRegionLocator&) = delete;
    CRegionLocator& operator=(const CRegionLocator&) = delete;

    // 1 inside, -1 outside (even-odd); 0 nearer than tol to the outline.
    int Locate(const CDPoint& pt, double tol);
    // The set rule's count at the point: the sum of signs[r] (ring r counted
    // from the first ring read) over the rings whose own winding round the
    // point is not nil. A ring that crosses itself counts once over each of
    // its loops, whichever way the loop turns and however often it is
    // wrapped.
    int SignedFill(const CDPoint& pt, const int* signs) const;
    // The winding number of every ring round the point: windings (as many
    // entries as rings, all 0 on entry) gets them, touched the rings whose
    // entries were changed. The caller sets those back to 0.
    void RingWindings(const CDPoint& pt, std::vector<int>& windings, std::vector<int>& touched) const;
    // Whether the point lies inside by the even-odd rule (no tolerance).
    bool IsOdd(const CDPoint& pt) const { return InBox(pt) && RowParity(pt) != 0; }
    // The same for two points at once (the two sides of a side, say), read
    // together where they share a cell.
    void AreOdd(const CDPoint& p, const CDPoint& q, bool& bP, bool& bQ) const;
    // The distance from the point to the outline, or reach when no piece of
    // it comes nearer.
    double Distance(const CDPoint& pt, double reach) const;
    // Whether a piece of the outline comes nearer to the point than r.
    bool IsWithin(const CDPoint& pt, double r) const;
    // The same for the pieces of which keep(ring) is true.
    template <class KEEP>
    bool IsWithinRings(const CDPoint& pt, double r, KEEP keep) const
    {
        const double r2 = r * r;
        return AnyPieceNear(pt, r, [&](const Piece& piece) { return keep(piece.nRing) && SquaredDistance(pt, piece) < r2; });
    }
    // The distance to the outline, or reach when nothing comes nearer, and
    // the smallest of size(ring) over the rings that come nearer than reach
    // (reach's own value where none does).
    template <class SIZE>
    double DistanceAndSize(const CDPoint& pt, double reach, SIZE size, double& dSmallest) const
    {
        double nearest = reach * reach;
        dSmallest = reach;
        const double r2 = reach * reach;
        AnyPieceNear(pt, reach, [&](const Piece& piece) {
            const double d = SquaredDistance(pt, piece);
            if (d < r2)
                dSmallest = std::min(dSmallest, size(piece.nRing));
            nearest = std::min(nearest, d);
            return false;
        });
        return std::sqrt(nearest);
    }
    int RingCount() const { return static_cast<int>(m_T.ringStart.size()) - 1; }
    // Whether ring r meets itself as flattened (crosses, touches or runs
    // back along itself), or bounds too small an area for its sense to be
    // sure: its winding may then take values other than nil and its sense.
    bool IsTangled(int r) const;
    // The pieces of ring r are Pieces()[RingStart(r) .. RingStart(r + 1)).
    int RingStart(int r) const { return m_T.ringStart[r]; }
    // Valid where the ring has pieces.
    const CDRect& RingBox(int r) const { return m_T.ringBoxes[r]; }
    const CDRect& Box() const { return m_Box; }
    // Whether pieces i and j meet other than where one follows the other on
    // its ring: crossing, touching, or lying along each other; and pieces
    // that follow each other, where the second runs back along the first.
    bool PiecesMeet(int i, int j) const;
    // Calls visit(i, j) once for every two pieces listed together in a cell
    // (i < j) whose boxes meet, in the first cell they share: pieces whose
    // boxes are apart neither cross, touch nor lie along each other.
    template <class VISIT>
    void ForPiecePairs(VISIT visit) const;
    // The same but for pieces that follow each other on their ring, which
    // always meet at the end they share; telling in the same pass which
    // rings are tangled where that is not yet known: a caller that goes
    // over the pairs before the set rule's counts are asked spares them a
    // pass of their own.
    template <class VISIT>
    void ForPiecePairsTelling(VISIT visit) const
    {
        if (m_T.pieces.empty() || m_bSorted) {
            ForPiecePairs([&](int i, int j) {
                if (!AreNeighbours(i, j))
                    visit(i, j);
            });
            return;
        }
        if (!m_bRows)
            BuildRows();
        StartSorting();
        ForPiecePairs([&](int i, int j) {
            if (AreNeighbours(i, j)) {
                TellRunBack(i, j);
                return;
            }
            TellTangled(i, j);
            visit(i, j);
        });
        FinishSorting();
    }
    static double SquaredDistance(const CDPoint& pt, const Piece& piece) { return SquaredDistance(pt, piece.a, piece.b); }
    // The square of the distance from the point to the segment a-b. Inline:
    // a call saves and restores the vector registers the Windows convention
    // keeps, which costs more than the distance.
    static double SquaredDistance(const CDPoint& pt, const CDPoint& a, const CDPoint& b)
    {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((pt.x - a.x) * dx + (pt.y - a.y) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = pt.x - a.x - t * dx;
        const double ey = pt.y - a.y - t * dy;
        return ex * ex + ey * ey;
    }
    // Calls visit(piece) for the pieces listed in the cells within r of the point meets
    // (a piece may come more than once) until it returns true.
    template <class VISIT>
    bool AnyPieceNear(const CDPoint& pt, double r, VISIT visit) const
    {
        if (m_T.pieces.empty() || pt.x + r < m_Box.left || pt.x - r > m_Box.right || pt.y + r < m_Box.top ||
            pt.y - r > m_Box.bottom)
            return false;
        const int x1 = Col(pt.x + r);
        const int y1 = Row(pt.y + r);
        for (int y = Row(pt.y - r); y <= y1; ++y) {
            for (int x = Col(pt.x - r); x <= x1; ++x) {
                const size_t c = static_cast<size_t>(y) * m_nCols + x;
                for (int k = m_T.cellStart[c]; k < m_T.cellStart[c + 1]; ++k)
                    if (visit(m_T.pieces[m_T.items[k]]))
                        return true;
            }
        }
        return false;
    }

    // The cells, row after row (none where there are no pieces), and the
    // one a point lies in, or the nearest to it.
    size_t CellCount() const { return m_T.pieces.empty() ? 0 : static_cast<size_t>(m_nCols) * m_nRows; }
    size_t CellOf(const CDPoint& pt) const { return static_cast<size_t>(Row(pt.y)) * m_nCols + Col(pt.x); }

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
        // The first piece of each ring, and the piece count after the last.
        std::vector<int> ringStart;
        // Pieces by cell: items[cellStart[c] .. cellStart[c + 1]).
        std::vector<int> cellStart;
        std::vector<int> items;
        std::vector<int> spans;
        // The rings whose boxes reach each row of cells:
        // rowRings[rowRingStart[k] .. rowRingStart[k + 1]), listed when a
        // point's windings ring by ring are first asked for.
        std::vector<int> rowRingStart;
        std::vector<int> rowRings;
        // Where the pieces cross the line through the middle of each row of
        // cells, by the cell each falls in: rowX[crossStart[c] ..
        // crossStart[c + 1]), with the piece crossing; the cells of a row
        // follow each other along it, so that a row's crossings run from
        // crossStart of its first cell to that of the next row's. The sums
        // of the senses (+1 upwards), each with its ring's weight, from the
        // row's start up to each.
        std::vector<int> crossStart;
        std::vector<double> rowX;
        std::vector<int> rowPiece;
        std::vector<int> rowSum;
        std::vector<std::pair<double, int>> rowOrder;
        // The crossings as they are found, before they are listed by cell:
        // one record each, stored at once.
        struct Crossing {
            double x;
            int nCell;
            int nPiece;
        };
        std::vector<Crossing> crossings;
        // Per ring: the sign of its winding inside where it bounds one
        // simple region, and whether it meets itself, so that its winding
        // can take other values (its windings are then counted ring by ring).
        std::vector<int> ringTurn;
        std::vector<char> ringTangled;
        // A ring's sign times its turn where it is simple, else 0: over a
        // simple ring the set rule's count is that times its winding.
        std::vector<int> linear;
        // The crossings of the rows' middle lines by the pieces of tangled
        // rings, as rowX and rowPiece hold them all.
        std::vector<int> tangledStart;
        std::vector<double> tangledX;
        std::vector<int> tangledPiece;
        // The windings of the tangled rings round one point.
        std::vector<int> ringSum;
        std::vector<int> ringTouched;
    };
    bool InBox(const CDPoint& pt) const
    {
        return !m_T.pieces.empty() && pt.x >= m_Box.left && pt.x <= m_Box.right && pt.y >= m_Box.top &&
               pt.y <= m_Box.bottom;
    }
    // The crossings of the rows' middle lines, made when a side is first
    // asked; the rings told simple or tangled and the tangled rings'
    // crossings, when a count by the set rule is first asked; the sums made
    // for the signs last asked.
    void BuildRows() const;
    void SortRings() const;
    // SortRings in three steps: each ring's turn and whether it is too
    // small to be sure of; whether two of its pieces meet; and the tangled
    // rings' crossings of the rows.
    void StartSorting() const;
    // Whether pieces i < j follow each other on their ring.
    bool AreNeighbours(int i, int j) const
    {
        const int r = m_T.pieces[i].nRing;
        return r == m_T.pieces[j].nRing &&
               (j == i + 1 || (i == m_T.ringStart[r] && j == m_T.ringStart[r + 1] - 1));
    }
    // Neighbours meet only where the second runs back along the first.
    void TellRunBack(int i, int j) const
    {
        const Piece& p = m_T.pieces[i];
        const Piece& q = m_T.pieces[j];
        const CDPoint u = p.b - p.a;
        const CDPoint v = q.b - q.a;
        if (u.x * v.y - u.y * v.x == 0 && u.x * v.x + u.y * v.y < 0)
            m_T.ringTangled[p.nRing] = 1;
    }
    void TellTangled(int i, int j) const
    {
        const int r = m_T.pieces[i].nRing;
        if (r == m_T.pieces[j].nRing && !m_T.ringTangled[r] && PiecesMeet(i, j))
            m_T.ringTangled[r] = 1;
    }
    void FinishSorting() const;
    void SumRows(const int* signs) const;
    double RowMiddle(int k) const { return m_Box.top + (k + 0.5) * m_dCell; }
    // The first of row k's crossings; k may be the row count.
    int RowFirst(int k) const { return m_T.crossStart[static_cast<size_t>(k) * m_nCols]; }
    // Where the piece crosses the level line y, as its row keeps it.
    static double RowCrossing(const Piece& p, double y)
    {
        return p.a.x + (p.b.x - p.a.x) * (y - p.a.y) / (p.b.y - p.a.y);
    }
    // The sense in which the line from the point to its row's middle line
    // (at y, upwards where wayUp) crosses the piece (+1 from its right to its
    // left), or 0 where it does not.
    static int WayCrossing(const Piece& p, const CDPoint& pt, double y, bool wayUp);
    // Calls visit(piece, sense) for every piece that crosses the line from
    // the point to its row's middle line, with the sense in which the line
    // crosses it (+1 from its right to its left).
    template <class VISIT>
    void ForShortWay(const CDPoint& pt, VISIT visit) const;
    // The sum of the simple rings' linear weights times their windings round
    // the point, by its row's middle line.
    int RowWinding(const CDPoint& pt) const;
    // The parity of the count of the outline's crossings on the point's left.
    int RowParity(const CDPoint& pt) const;
    // The tangled rings' windings round the point, added to ringSum.
    void TangledWindings(const CDPoint& pt, const int* signs) const;

    // Writes the piece where it goes: a piece made on the stack and copied
    // in is read back before its last parts are stored, which costs the
    // flattening more than its arithmetic.
    void AddPiece(const CDPoint& a, const CDPoint& b, int nRing, char nStraight = 0)
    {
        Piece& p = m_T.pieces.emplace_back();
        p.a = a;
        p.b = b;
        p.nRing = nRing;
        p.nStraight = nStraight;
    }
    void AddRing(const CRingArray& rings, int r, double dFlatTol, OpenRings nOpen);
    void AddFigure(const tagFIGURE& fig, double dFlatTol, int nRing);
    bool AddCircleArc(const tagFIGURE& fig, double dFlatTol, int nRing);
    void BuildCells(double dReach, double dCellsPerPiece);
    bool InOneCell(int i, size_t& c) const;
    void CountPiecesByCell();
    void ListPiecesByCell();
    void BuildRingRows() const;
    int Col(double x) const { return std::clamp(static_cast<int>((x - m_Box.left) * m_dPerCell), 0, m_nCols - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - m_Box.top) * m_dPerCell), 0, m_nRows - 1); }

    // The step and turn of the last arc flattened, and their sines.
    class ArcSteps {
    public:
        // The angle of a chord bulging by the tolerance on a radius larger
        // than it.
        double Step(double r, double dFlatTol);
        void Turn(double angle, double& c, double& s);

    private:
        double m_dRadius = -1;
        double m_dTol = -1;
        double m_dStep = 0;
        double m_dAngle = 0;
        double m_dCos = 1;
        double m_dSin = 0;
    };
    ArcSteps m_Arc;

    // Borrowed from the thread with the room they grew to in earlier locators.
    CScratchLease<Tables> m_Lease;
    Tables& m_T;
    CDRect m_Box;
    bool m_bBox = false;
    mutable bool m_bRows = false;
    mutable bool m_bRingRows = false;
    mutable bool m_bSorted = false;
    mutable int m_nTangled = 0;
    mutable const int* m_pSummed = nullptr;
    mutable bool m_bSummed = false;
    double m_dCell = 1;
    double m_dPerCell = 1;
    int m_nCols = 0;
    int m_nRows = 0;
};

template <class VISIT>
void CRegionLocator::ForPiecePairs(VISIT visit) const
{
    if (m_T.pieces.empty())
        return;
    for (int y = 0; y < m_nRows; ++y) {
        for (int x = 0; x < m_nCols; ++x) {
            const size_t c = static_cast<size_t>(y) * m_nCols + x;
            const int first = m_T.cellStart[c];
            const int end = m_T.cellStart[c + 1];
            for (int i = first; i < end; ++i) {
                const int p = m_T.items[i];
                const int* sp = &m_T.spans[4 * p];
                const Piece& a = m_T.pieces[p];
                const double left = std::min(a.a.x, a.b.x);
                const double right = std::max(a.a.x, a.b.x);
                const double low = std::min(a.a.y, a.b.y);
                const double high = std::max(a.a.y, a.b.y);
                for (int j = i + 1; j < end; ++j) {
                    const int q = m_T.items[j];
                    const int* sq = &m_T.spans[4 * q];
                    // The first cell both cover is the one at the larger of
                    // their first column and first row.
                    if (std::max(sp[0], sq[0]) != x || std::max(sp[2], sq[2]) != y)
                        continue;
                    const Piece& b = m_T.pieces[q];
                    if (std::max(b.a.x, b.b.x) < left || std::min(b.a.x, b.b.x) > right ||
                        std::max(b.a.y, b.b.y) < low || std::min(b.a.y, b.b.y) > high)
                        continue;
                    visit(p, q);
                }
            }
        }
    }
}
