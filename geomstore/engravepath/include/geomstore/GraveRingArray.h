#pragma once
// The engraving ring set: the ring set every 2D engraving path is computed
// on. Each ring entering it is turned by the hatch angle, so that hatch lines
// become horizontal scan lines y = const, and its lines and Beziers are cut
// into pieces that run monotonically in y and entered into a scan-line index:
// a sorted table of the heights at which pieces begin, each with a chain of
// the pieces beginning there. A sweep upward through the heights keeps an
// active list of the pieces the current line crosses, left to right.
//
// The path operations (hatch strokes, zigzags, continuous blocks, laser
// sweeps, drill rows) read the index and hand back their points turned back
// into page coordinates. Every operation that takes a spacing, pitch or width
// refuses a value below GRAVE_MIN_STEP (or not a number), or one that would
// take more than GRAVE_MAX_SCAN_LINES scan lines, and returns 0.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// The smallest spacing, pitch or step the path operations accept, in mm.
const double GRAVE_MIN_STEP = 0.001;
// The most scan lines one sweep runs; a set taller than this many spacings is
// refused as well.
const double GRAVE_MAX_SCAN_LINES = 1e7;
// The most points of one path; longer paths are cut into pieces of this many
// points, each piece beginning with the last point of the one before it.
const int GRAVE_MAX_PATH_POINTS = 32000;

// One entry of the height table, sorted by height; no two heights lie within
// 0.00001 of each other.
struct tagHEIGHTINDEX {
    double dHeight;
    int nFirstPiece;    // first piece beginning at this height, -1 none
};

// One piece of a figure that runs monotonically in y (a line is one piece, a
// Bezier one or more).
struct tagFIGUREINDEX {
    int nRing;
    int nFigure;        // within its ring
    CDPoint ptLow;      // the end with the smaller y
    CDPoint ptHigh;
    double dParaLow;    // figure parameter at ptLow (a line: 0 at p0, 1 at p3)
    double dParaHigh;
    int nNext;          // next piece beginning at the same height, -1 at the end
    int nIndex;         // own index in the piece table
};

// One block of continuous hatching: a stack of segments, one per scan line,
// each overlapping only its neighbours and bounded by the same two rings.
struct tagCONTHATCHLINE {
    int nFirst;         // lowest segment
    int nLast;          // highest segment
    int nFirstLine;
    int nLastLine;
    int nNarrow;        // narrowest segment, the lowest of equal ones
    int bExitTop;       // 1 enters at nFirst and leaves at nLast, 0 the other way
    int bEnterLeft;     // 1 enters at the left crossing of its entry segment
    int bSameSide;      // 1 the zigzag leaves on the side it entered
    int nNext;          // the block that follows in the chain, -1 none
    int nInsert;        // a block cut from one of this block's corners first, -1 none
    int nInsertCorner;  // 0 first left, 1 first right, 2 last left, 3 last right
    int nStatus;        // 0 free, 1 taken
};

// Positions of a block's four corners along their rings, corners as above.
struct tagBLOCKDIST {
    double dPos[4];
};

// The corners of the blocks of one continuous hatch grouped by the ring they
// lie on: the corners of ring r are corners[ringFirst[r]] up to
// corners[ringFirst[r + 1]], each 4 x block + corner, in block order.
struct tagBLOCKCORNERS {
    CDWordArray ringFirst;
    CDWordArray corners;
};

typedef CArray<tagFIGUREINDEX, const tagFIGUREINDEX&> CFigIndexArray;
typedef CArray<tagCONTHATCHLINE, const tagCONTHATCHLINE&> CContHatchArray;
typedef CArray<tagBLOCKDIST, const tagBLOCKDIST&> CBlockDistArray;
typedef CArray<CDPoint, CDPoint> CDPointArray;
typedef CArray<double, double> CDoubleArray;
typedef CArray<C3DDPoint, C3DDPoint> C3DDPointArray;

class GEOMSTORE_API CGraveRingArray : public CRingArray {
public:
    CGraveRingArray();
    explicit CGraveRingArray(int nStyle);
    ~CGraveRingArray() override;

    // The virtual operations of the ring set that keep the index.
    void RemoveAll() override;
    // Adds every ring of the source without its degenerate figures; with a
    // height band set, rings whose turned extent misses it are left out.
    // Returns this set's ring count.
    int Add(CRingArray& source) override;
    using CRingArray::Add;
    // One ring of lines through the points; with a band set, lines whose
    // turned extent misses it are left out.
    void AddNewRing(CArray<CDPoint, CDPoint>& points) override;
    // One ring, turned and indexed; ellipses and arcs enter as Beziers.
    // Returns the store index of the last figure of the set.
    int AddNewRing(CFigureArray& figures) override;

    // Settings; the angle must be set before rings are added.
    void SetInitBufferSize();
    // 1 hatches at 90 degrees, 2 at 45, 3 at 135, any other value at 0.
    void SetGraveStyle(int nStyle);
    // Degrees; returns the angle in radians. The style is kept.
    double SetGraveAngle(double dDegrees);
    // From now on only rings reaching into [dMin, dMax] in y are added.
    void SetMinMax(double dMin, double dMax);
    // Appends the line as the next figure of ring 0; only while ring 0 is the
    // set's only ring (the figures of a ring lie together in the store).
    void InsertRotateLine(int nUnused1, int nUnused2, CDPoint p0, CDPoint p3);

    // Index maintenance.
    void InsertFig(int nRing, int nFigure, tagFIGURE figure);
    void InsertLine(int nRing, int nFigure, CDPoint p0, CDPoint p3);
    void InsertBezier(int nRing, int nFigure, CDPoint* ctrl);
    // The index of the height entry within 0.00001 of y, made when missing.
    int InsertNewHeight(double y);
    // Chains a copy of the prepared piece at the front of height entry h.
    void InsertNewFig(int h, tagFIGUREINDEX& piece);
    void ExpandHeightIndex(int n);
    void ExpandFigureIndex(int n);
    int GetHeightCount();
    tagHEIGHTINDEX GetHeightEntry(int h);
    int GetPieceCount() const { return m_nFigureNum; }
    tagFIGUREINDEX GetPieceEntry(int n) const { return m_pFigureIndex[n]; }

    // The sweep. Advances the active list to the scan line y, starting at
    // height entry h; returns the next height entry to use.
    int InsertNewFig(CFigIndexArray& active, int h, double y);
    void InsertFigIndex(CFigIndexArray& active, tagFIGUREINDEX piece);
    // 1 when a lies right of b, else -1.
    int CompareFigIndex(tagFIGUREINDEX a, tagFIGUREINDEX b);
    // The x at which the piece meets the line at height y (the nearer end
    // outside the piece's range).
    double GetFigIntersect(tagFIGUREINDEX piece, double y);
    // Appends the crossings of the line y, left to right, and their ring and
    // figure to m_LineRings and m_LineFigures.
    void GetGraveLines(CFigIndexArray& active, CDPointArray& out, double y);
    void GetGraveLineNumbers(CFigIndexArray& active, int& nCount, double y);

    // Hatch lines. Mode 0: strokes left to right; 1: every second line right
    // to left; 2 and above: strokes joined into zigzag paths across lines no
    // more than D apart. Appends points in page coordinates and one mark (the
    // point count) per stroke or path.
    int GetDrawLines(CWnd* pWnd, CDPointArray& out, CWordArray& marks, double D, double dSpacing, int c,
                     int nMode);
    // Every crossing of every scan line from the start height on, in the
    // turned frame; empties out first and appends to m_LineRings and
    // m_LineFigures without emptying them.
    int GetDrawLines(CWnd* pWnd, CDPointArray& out, double dStart, double dSpacing);
    void SortOutputLines(CDPointArray& out, CWordArray& marks, CDPointArray& cross, CDWordArray& lineStarts,
                         double D, int nUnused);
    // Band by band between yFrom and yTo, the chord of the nearest boundary
    // left (side 0) or right of the axis x = 0, as pairs of points.
    void GetFirstLines(CDPointArray& out, double yFrom, double yTo, int nSide);
    static int IsSpanOverlap(CDPoint a, CDPoint b, CDPoint c, CDPoint d);

    // Continuous hatch blocks.
    void GetContinueBlock(CWnd* pWnd, CContHatchArray& blocks, CDPointArray& cross, CDWordArray& lineStarts,
                          double dSpacing);
    int GetContinueBlock(int& nNarrow, int nFirst, int nLine, CByteArray& flags, CDPointArray& cross,
                         CDWordArray& lineStarts, double dSpacing);
    static int GetCurrHeightIndex(int nSegment, CDWordArray& lineStarts);
    static int IsHorzLineComm(CDPoint& a, CDPoint& b, CDPoint& c, CDPoint& d);
    int SetContinueBlockStatus(CContHatchArray& blocks, CDPointArray& cross, CDWordArray& lineStarts,
                               double dUnused, CBlockDistArray& pos, CDoubleArray& ringLengths,
                               CDoubleArray& figLengths);
    // Positions of every block's corners along their rings, and the lengths
    // of the turned rings and of their figures from each ring's start.
    void GetBlockPositions(CBlockDistArray& pos, CDoubleArray& ringLengths, CDoubleArray& figLengths,
                           CContHatchArray& blocks, CDPointArray& cross);
    int GetNextNearBlock(int nRing, int nBlock, CContHatchArray& blocks, CBlockDistArray& pos,
                         CDoubleArray& ringLengths);
    int GetNeedInsertBlock(CDWordArray& chain, int& nRing, CContHatchArray& blocks, CBlockDistArray& pos,
                           CDoubleArray& ringLengths);
    // The nearest corner of block k on ring r to the position; -10 when none
    // of its corners lies on the ring.
    double GetNearBlockDist(int nRing, double dPos, int nBlock, int& nCorner, CContHatchArray& blocks,
                            CBlockDistArray& pos, CDoubleArray& ringLengths);
    // The nearest pair of corners of blocks i and k on a shared ring; -10 none.
    double GetNearBlockDist(int nBlockI, int nBlockK, int& nCornerI, int& nCornerK, CContHatchArray& blocks,
                            CBlockDistArray& pos, CDoubleArray& ringLengths);
    // The first segment of the line meeting the segment; -1 none.
    static int GetNextLine(int nSegment, int nLine, CDPoint& left, CDPoint& right, CDPointArray& cross,
                           CDWordArray& lineStarts);

    // Continuous hatch paths: blocks cut as zigzags along the boundary,
    // joined to the next block of their chain along a boundary stretch no
    // longer than E. Appends page points and one mark per path.
    int GetContinueDrawLines(CDPointArray& out, CWordArray& marks, double dUnused, double dSpacing, int nUnused1,
                             int nUnused2, double E);
    void GetContinueOutputLines(CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                CDWordArray& lineStarts, double dSpacing, double E);
    // Emits the paths of the chain that begins with the block.
    void GetLastPath(int nBlock, CDPointArray& out, CWordArray& marks, CContHatchArray& blocks,
                     CDPointArray& cross, CDWordArray& lineStarts, double dUnused, CDoubleArray& figLengths,
                     CDoubleArray& ringLengths, double E);
    // A whole block, its part up to an inserted block, its part after it.
    void GetBlockPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross, CDWordArray& lineStarts,
                      CDoubleArray& figLengths, CDoubleArray& ringLengths);
    void GetBlockStartPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross,
                           CDWordArray& lineStarts, CDoubleArray& figLengths, CDoubleArray& ringLengths);
    void GetBlockEndPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross, CDWordArray& lineStarts,
                         CDoubleArray& figLengths, CDoubleArray& ringLengths);
    // Mode 0: A's exit to B's entry; 1: A's insertion corner to B's entry;
    // 2: from A, the last block cut, back to B's insertion corner. 1 joined.
    int ConnectBlock(CDPointArray& out, tagCONTHATCHLINE blockA, tagCONTHATCHLINE& blockB, CDPointArray& cross,
                     CDWordArray& lineStarts, CDoubleArray& figLengths, CDoubleArray& ringLengths, int nMode,
                     double E);
    // The way from P on figure A to Q on figure B of the ring: types 0 and 1
    // (a line change on the left or right side) step through one corner when
    // that is no longer than the boundary; otherwise, and for type 2, along
    // the boundary, which type 2 refuses (0) when it is longer than E.
    int GetPathCnntLine(CDPointArray& out, int nRing, int nFigA, int nFigB, CDPoint P, CDPoint Q,
                        CDoubleArray& figLengths, CDoubleArray& ringLengths, int nType, double E);

    // Laser orders. Type 2: block by block, each next block the free one with
    // the corner nearest to where the last ended; type 3: only the parts of
    // the fill narrower than W (or wide over less than W in height).
    int GetShortPathDrawLines(CWnd* pWnd, CDPointArray& out, CWordArray& marks, double W, double dSpacing,
                              int nUnused, int nType);
    CDPoint GetShortLaserPath(CDPointArray& out, CWordArray& marks, CDPointArray& cross, CDWordArray& lineStarts,
                              tagCONTHATCHLINE& block);
    int GetNearBlock(CDPoint pt, CContHatchArray& blocks, CDPointArray& cross, CDWordArray& lineStarts);
    void GetNarrowSwapLaserPath(CWnd* pWnd, CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                CDWordArray& lineStarts, double W, double dSpacing);
    void GetNarrowPath(CDPointArray& out, CWordArray& marks, int nStart, int nLine, CDPointArray& cross,
                       CDWordArray& lineStarts, CByteArray& flags, CDoubleArray& origins, double W,
                       double dSpacing);
    static double GetHorzLineComm(CDPoint& a, CDPoint& b, CDPoint& c, CDPoint& d);
    CDPoint GetNarrowLaserPath(CDPointArray& out, CWordArray& marks, CDPointArray& cross, CDWordArray& lineStarts,
                               tagCONTHATCHLINE& block, double W);

    // Drill rows: holes along horizontal rows of the set's frame, each a
    // plunge (x, y, 0), (x, y, depth) with mark 2.
    int GetHolePoints(C3DDPointArray& out, CWordArray& marks, double dPitch, double dRowSpacing,
                      double dDepth, int nMode);
    void SetHolePoints(C3DDPointArray& out, CWordArray& marks, CDPointArray& cross,
                       CDWordArray& rowStarts, double dPitch, double dDepth, int nMode);

    int m_nGraveStyle;
    double m_dGraveAngle;
    // The rings again, turned, ring for ring and figure for figure as this
    // set holds them; the continuous paths follow their boundaries here.
    CRingArray m_RotateRings;
    // Ring and figure of each crossing of the last sweep; held 32 bits wide,
    // since traced outlines can hold more than 65535 figures.
    CDWordArray m_LineRings;
    CDWordArray m_LineFigures;
    int m_bMinMax;
    double m_dMin;
    double m_dMax;

protected:
    // The sweep over all scan lines from the start height by the spacing:
    // the crossings of each line (a line with an odd count loses its last
    // one), a line start per line with crossings and a closing entry, the
    // ring and figure of each crossing. Returns 0 when there is no index or
    // the spacing is refused.
    int SweepLines(CWnd* pWnd, CDPointArray& cross, CDWordArray& lineStarts, double dStart, double dSpacing);
    // The same from the lowest height, with the ring and figure lists emptied first.
    int SweepAllLines(CWnd* pWnd, CDPointArray& cross, CDWordArray& lineStarts, double dSpacing);
    CDPoint TurnPoint(const CDPoint& pt) const;
    void TurnBack(CDPointArray& pts, INT_PTR nFrom) const;

    tagHEIGHTINDEX* m_pHeightIndex;
    int m_nHeightSize;
    int m_nHeightNum;
    tagFIGUREINDEX* m_pFigureIndex;
    int m_nFigureSize;
    int m_nFigureNum;

private:
    int CornerCrossing(const tagCONTHATCHLINE& block, int nCorner) const;
    int CornerRing(const tagCONTHATCHLINE& block, int nCorner) const;
    void IndexBlockCorners(tagBLOCKCORNERS& index, CContHatchArray& blocks);
    int FindNextNearBlock(const tagBLOCKCORNERS& index, int nRing, int nBlock, CContHatchArray& blocks,
                          CBlockDistArray& pos, CDoubleArray& ringLengths);
    int FindInsertBlock(const tagBLOCKCORNERS& index, CDWordArray& chain, int& nRing, CContHatchArray& blocks,
                        CBlockDistArray& pos, CDoubleArray& ringLengths);
    int TakeNextChain(const tagBLOCKCORNERS& index, CContHatchArray& blocks, CBlockDistArray& pos,
                      CDoubleArray& ringLengths);
    void CutBlockLines(CDPointArray& out, tagCONTHATCHLINE& block, bool bRight, bool bDoubleNarrow,
                       CDPointArray& cross, CDWordArray& lineStarts, CDoubleArray& figLengths,
                       CDoubleArray& ringLengths);
    bool AppendEntrySegment(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross);
    void AppendPathPoint(CDPointArray& out, const CDPoint& pt);
    void EndContinuePath(CDPointArray& out, CWordArray& marks);

    void Init(int nStyle);
    void FreeTables();
    int AddIndexedRing(CFigureArray& turned);
    void AddPiece(int nRing, int nFigure, const CDPoint& a, double ta, const CDPoint& b, double tb);
    void AddPendingHeight(double y);
    void IndexPendingPieces();
    int FindHeight(double y) const;
    void ChainPiece(int h, int nPiece);

    // Pieces from this index on wait to be chained into the height table,
    // and these heights to be entered: entering them one by one into a
    // sorted table moves the table for every height, so they are sorted and
    // merged in one go before the index is next read.
    int m_nChainedPieces;
    CDoubleArray m_PendingHeights;
    CFigureArray m_ScratchRing;
    // The continuous path being emitted begins here; the last turned ring
    // copied for following its boundary; scratch runs of figures and points.
    INT_PTR m_nPathStart;
    int m_nCopiedRing;
    CFigureArray m_CopiedRing;
    CFigureArray m_PathPart;
    CDPointArray m_PathPoints;
};

// Ends the path that began at nStart in out: marks its points, cutting it into
// pieces of at most GRAVE_MAX_PATH_POINTS points, each next piece beginning
// with a copy of the last point of the one before, so that every mark fits
// the 16-bit mark list and no move between two points is lost.
template <class POINTLIST>
void EndGravePath(POINTLIST& out, CWordArray& marks, INT_PTR nStart)
{
    while (out.GetSize() - nStart > GRAVE_MAX_PATH_POINTS) {
        marks.Add(static_cast<WORD>(GRAVE_MAX_PATH_POINTS));
        nStart += GRAVE_MAX_PATH_POINTS;
        out.InsertAt(nStart, out[nStart - 1]);
    }
    if (out.GetSize() > nStart)
        marks.Add(static_cast<WORD>(out.GetSize() - nStart));
}

// 1 when the spacing, pitch or step is one the path operations accept.
inline int IsGraveStepValid(double dStep)
{
    return dStep >= GRAVE_MIN_STEP ? 1 : 0;
}
