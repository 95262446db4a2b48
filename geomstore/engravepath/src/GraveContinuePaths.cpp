// Continuous hatch paths: each block cut as a zigzag whose line changes run
// along the boundary (or step through a corner when that is shorter), and the
// blocks of a chain joined along their shared ring while that stretch is no
// longer than the lift length; otherwise the tool lifts and a new path begins.
#include <geomstore/GraveRingArray.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/LinePointArray.h>

#include <geomath/GeoConst.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace gravecontinuepaths {

// Flattening of the boundary stretches the paths follow, in mm.
const double BOUNDARY_FLAT_TOL = 0.005;

// Returns a reference into the crossings, which must not be resized while it is in use.
const CDPoint& SegmentEnd(CDPointArray& cross, int s, bool bRight)
{
    return cross[2 * s + (bRight ? 1 : 0)];
}

// The crossing at which the block is entered and the one at which it leaves
// for the next block of its chain.
int EntryCrossing(const tagCONTHATCHLINE& block)
{
    // A block with bExitTop set is worked from nFirst to nLast, so it is entered at nFirst. With
    // nFirst = 5 and bEnterLeft 0 the entry is crossing 11.
    const int s = block.bExitTop ? block.nFirst : block.nLast;
    return 2 * s + (block.bEnterLeft ? 0 : 1);
}

int ExitCrossing(const tagCONTHATCHLINE& block)
{
    const int s = block.bExitTop ? block.nLast : block.nFirst;
    // Entered left and leaving on the same side, the flags are equal and the left end results; if
    // just one of them is set, it is the right end. The passes made by GetBlockPath end at this
    // same crossing.
    const bool bRight = (block.bEnterLeft != 0) != (block.bSameSide != 0);
    return 2 * s + (bRight ? 1 : 0);
}

// Every point lies left of x (the left side) or right of it (the right side).
bool IsBeyond(const CDPointArray& pts, double x, bool bLeft)
{
    // Points within GEO_EPS of x still count as beyond, as the ends of the stretch may lie on that
    // very x. An empty list passes.
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        if (bLeft ? pts[i].x > x + GEO_EPS : pts[i].x < x - GEO_EPS)
            return false;
    }
    return true;
}

bool IsInsertOnEntry(const tagCONTHATCHLINE& block)
{
    // Corners 0 and 1 belong to the first segment, which is the entry segment only when bExitTop
    // is set; otherwise the entry segment holds corners 2 and 3.
    return (block.nInsertCorner <= 1) == (block.bExitTop != 0);
}

} // namespace gravecontinuepaths

int CGraveRingArray::GetContinueDrawLines(CDPointArray& out, CWordArray& marks, double, double dSpacing, int, int,
                                          double E)
{
    CDPointArray cross;
    CDWordArray lineStarts;
    if (!SweepAllLines(nullptr, cross, lineStarts, dSpacing))
        return 0;
    // out may already hold points of earlier calls, so TurnBack is told where the new ones begin.
    const INT_PTR nFrom = out.GetSize();
    GetContinueOutputLines(out, marks, cross, lineStarts, dSpacing, E);
    TurnBack(out, nFrom);
    return 1;
}

// The steps build on each other: blocks from the crossings, corner positions from the blocks, the
// index from both corners and rings. After that each turn takes one chain and writes its path. The
// loop ends because every chain takes at least one free block.
void CGraveRingArray::GetContinueOutputLines(CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                             CDWordArray& lineStarts, double dSpacing, double E)
{
    CContHatchArray blocks;
    GetContinueBlock(nullptr, blocks, cross, lineStarts, dSpacing);
    CBlockDistArray pos;
    CDoubleArray ringLengths;
    CDoubleArray figLengths;
    GetBlockPositions(pos, ringLengths, figLengths, blocks, cross);
    tagBLOCKCORNERS index;
    IndexBlockCorners(index, blocks);
    // No ring has the number -1, so the first connection is forced to fetch its ring instead of
    // using a copy kept from an earlier run.
    m_nCopiedRing = -1;
    for (;;) {
        const int i = TakeNextChain(index, blocks, pos, ringLengths);
        if (i < 0)
            return;
        GetLastPath(i, out, marks, blocks, cross, lineStarts, 0, figLengths, ringLengths, E);
    }
}

// Cuts one chain, following nNext and going into nInsert where a block has an insertion. A stack
// of half-cut hosts replaces recursion. If block 0 leads to 1 and 1 to 2, and 1 hosts block 5, the
// order is 0, the first part of 1, then 5, the rest of 1, and 2. Wherever two blocks cannot be
// joined, the path is closed and the next one starts.
void CGraveRingArray::GetLastPath(int nBlock, CDPointArray& out, CWordArray& marks, CContHatchArray& blocks,
                                  CDPointArray& cross, CDWordArray& lineStarts, double, CDoubleArray& figLengths,
                                  CDoubleArray& ringLengths, double E)
{
    m_nPathStart = out.GetSize();
    std::vector<int> pending;
    int a = nBlock;
    int nLastCut = nBlock;
    for (;;) {
        while (a >= 0) {
            tagCONTHATCHLINE& block = blocks[a];
            if (block.nInsert < 0) {
                GetBlockPath(out, block, cross, lineStarts, figLengths, ringLengths);
                // The last block cut is remembered because the way back to a host starts there,
                // and not at the block that was inserted first.
                nLastCut = a;
                if (block.nNext >= 0
                    && !ConnectBlock(out, block, blocks[block.nNext], cross, lineStarts, figLengths, ringLengths, 0, E))
                    EndContinuePath(out, marks);
                a = block.nNext;
                continue;
            }
            // A host is cut up to the insertion only; the rest follows in the loop below, once the
            // inserted chain is done.
            GetBlockStartPath(out, block, cross, lineStarts, figLengths, ringLengths);
            if (!ConnectBlock(out, block, blocks[block.nInsert], cross, lineStarts, figLengths, ringLengths, 1, E))
                EndContinuePath(out, marks);
            pending.push_back(a);
            a = block.nInsert;
        }
        // The blocks whose inserted chains are done are finished, innermost first.
        while (a < 0) {
            // With no host waiting the whole chain is cut, and the path still open is closed.
            if (pending.empty()) {
                EndContinuePath(out, marks);
                return;
            }
            const int b = pending.back();
            pending.pop_back();
            tagCONTHATCHLINE& block = blocks[b];
            if (!ConnectBlock(out, blocks[nLastCut], block, cross, lineStarts, figLengths, ringLengths, 2, E))
                EndContinuePath(out, marks);
            GetBlockEndPath(out, block, cross, lineStarts, figLengths, ringLengths);
            nLastCut = b;
            // The host ends its own chain, so the next host on the stack, if there is one, is
            // finished in the following turn.
            if (block.nNext < 0)
                continue;
            if (!ConnectBlock(out, block, blocks[block.nNext], cross, lineStarts, figLengths, ringLengths, 0, E))
                EndContinuePath(out, marks);
            a = block.nNext;
        }
    }
}

// A point that repeats the last one of the current path adds nothing.
void CGraveRingArray::AppendPathPoint(CDPointArray& out, const CDPoint& pt)
{
    // The comparison stays within the current path: a new path keeps its first point even if the
    // previous path ended on the same spot.
    if (out.GetSize() > m_nPathStart && out[out.GetSize() - 1] == pt)
        return;
    out.Add(pt);
}

// A path of one point would only plunge and lift: it is dropped.
void CGraveRingArray::EndContinuePath(CDPointArray& out, CWordArray& marks)
{
    if (out.GetSize() - m_nPathStart == 1)
        out.SetSize(m_nPathStart);
    EndGravePath(out, marks, m_nPathStart);
    // Must come after the closing step, so that the next path starts behind whatever is now in
    // out.
    m_nPathStart = out.GetSize();
}

// Appends the entry segment from its entry crossing; true when the path then
// stands at the right end.
bool CGraveRingArray::AppendEntrySegment(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross)
{
    // Entering at the left end means passing over the segment to its right end, which is why the
    // entry flag doubles as the result.
    const int s = block.bExitTop ? block.nFirst : block.nLast;
    const bool bFromLeft = block.bEnterLeft != 0;
    AppendPathPoint(out, gravecontinuepaths::SegmentEnd(cross, s, !bFromLeft));
    AppendPathPoint(out, gravecontinuepaths::SegmentEnd(cross, s, bFromLeft));
    return bFromLeft;
}

// Zigzags from the entry segment to the exit line. The entry segment must already be in out, with
// the path standing at its bRight end. Each turn follows the boundary on that side to the next
// line and crosses over, so bRight flips with every line.
void CGraveRingArray::CutBlockLines(CDPointArray& out, tagCONTHATCHLINE& block, bool bRight, bool bDoubleNarrow,
                                    CDPointArray& cross, CDWordArray& lineStarts, CDoubleArray& figLengths,
                                    CDoubleArray& ringLengths)
{
    using namespace gravecontinuepaths;
    const int nStep = block.bExitTop ? 1 : -1;
    const int nExitLine = block.bExitTop ? block.nLastLine : block.nFirstLine;
    int nLine = block.bExitTop ? block.nFirstLine : block.nLastLine;
    int s = block.bExitTop ? block.nFirst : block.nLast;
    for (;;) {
        // An extra pass over the narrowest segment changes the side on which the block ends, at
        // the least added length. The first of the two points is where the path already stands, so
        // AppendPathPoint drops it. The test precedes the one for the exit line so that this line
        // can be doubled too.
        if (bDoubleNarrow && s == block.nNarrow) {
            AppendPathPoint(out, SegmentEnd(cross, s, bRight));
            AppendPathPoint(out, SegmentEnd(cross, s, !bRight));
            bRight = !bRight;
        }
        if (nLine == nExitLine)
            return;
        CDPoint left;
        CDPoint right;
        const int next = GetNextLine(s, nLine + nStep, left, right, cross, lineStarts);
        if (next < 0)
            return;
        // Both crossings are on the same side, and the segments of a block keep the same ring on
        // each side, so one ring number serves for the pair.
        const int from = 2 * s + (bRight ? 1 : 0);
        const int to = 2 * next + (bRight ? 1 : 0);
        // The length limit is checked for type 2 alone. Types 0 and 1 always produce a connection,
        // so the result needs no test.
        GetPathCnntLine(out, static_cast<int>(m_LineRings[from]), static_cast<int>(m_LineFigures[from]),
                        static_cast<int>(m_LineFigures[to]), cross[from], cross[to], figLengths, ringLengths,
                        bRight ? 1 : 0, DBL_MAX);
        AppendPathPoint(out, SegmentEnd(cross, next, bRight));
        AppendPathPoint(out, SegmentEnd(cross, next, !bRight));
        bRight = !bRight;
        s = next;
        nLine += nStep;
    }
}

void CGraveRingArray::GetBlockPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross,
                                   CDWordArray& lineStarts, CDoubleArray& figLengths, CDoubleArray& ringLengths)
{
    const bool bEven = (block.nLastLine - block.nFirstLine + 1) % 2 == 0;
    const bool bRight = AppendEntrySegment(out, block, cross);
    CutBlockLines(out, block, bRight, (block.bSameSide != 0) != bEven, cross, lineStarts, figLengths, ringLengths);
}

void CGraveRingArray::GetBlockStartPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross,
                                        CDWordArray& lineStarts, CDoubleArray& figLengths, CDoubleArray& ringLengths)
{
    const bool bRight = AppendEntrySegment(out, block, cross);
    // The insertion hangs on the entry segment, so the path stops after this one pass and
    // GetBlockEndPath cuts the other lines.
    if (gravecontinuepaths::IsInsertOnEntry(block))
        return;
    const bool bEven = (block.nLastLine - block.nFirstLine + 1) % 2 == 0;
    // Here all lines are cut before the insertion. Doubling for an even count makes the number of
    // passes odd: 4 lines take 5 passes, and the path stands opposite the side of entry.
    CutBlockLines(out, block, bRight, bEven, cross, lineStarts, figLengths, ringLengths);
}

void CGraveRingArray::GetBlockEndPath(CDPointArray& out, tagCONTHATCHLINE& block, CDPointArray& cross,
                                      CDWordArray& lineStarts, CDoubleArray& figLengths, CDoubleArray& ringLengths)
{
    if (gravecontinuepaths::IsInsertOnEntry(block)) {
        const bool bEven = (block.nLastLine - block.nFirstLine + 1) % 2 == 0;
        // The cut resumes at the corner where the insertion was joined; odd corner numbers are
        // right ends.
        const bool bRight = (block.nInsertCorner & 1) != 0;
        CutBlockLines(out, block, bRight, bEven, cross, lineStarts, figLengths, ringLengths);
        return;
    }
    const int s = block.bExitTop ? block.nLast : block.nFirst;
    const bool bFromRight = block.bEnterLeft != 0;
    // All lines were cut by GetBlockStartPath, so what remains is to pass once more over the exit
    // segment, towards the side of entry.
    AppendPathPoint(out, gravecontinuepaths::SegmentEnd(cross, s, bFromRight));
    AppendPathPoint(out, gravecontinuepaths::SegmentEnd(cross, s, !bFromRight));
}

// Joins two blocks along their shared ring. Mode 0 goes from the exit of blockA to the entry of
// blockB, mode 1 from the insertion corner of a host into the inserted block, and mode 2 from the
// last inserted block back to the host's corner. A result of 0 means that no connection was made,
// and the caller has to end the path.
int CGraveRingArray::ConnectBlock(CDPointArray& out, tagCONTHATCHLINE blockA, tagCONTHATCHLINE& blockB,
                                  CDPointArray& cross, CDWordArray&, CDoubleArray& figLengths,
                                  CDoubleArray& ringLengths, int nMode, double E)
{
    using namespace gravecontinuepaths;
    int from = 0;
    int to = EntryCrossing(blockB);
    if (nMode == 0) {
        from = ExitCrossing(blockA);
    } else if (nMode == 1) {
        from = CornerCrossing(blockA, blockA.nInsertCorner);
    } else {
        from = ExitCrossing(blockA);
        to = CornerCrossing(blockB, blockB.nInsertCorner);
        // The exit point goes in before the start may change below, so that switching to the other
        // end shows up as a pass along the segment.
        AppendPathPoint(out, cross[from]);
        if (m_LineRings[from] != m_LineRings[to])
            from ^= 1;
    }
    if (m_LineRings[from] != m_LineRings[to])
        return 0;
    return GetPathCnntLine(out, static_cast<int>(m_LineRings[from]), static_cast<int>(m_LineFigures[from]),
                           static_cast<int>(m_LineFigures[to]), cross[from], cross[to], figLengths, ringLengths, 2,
                           E);
}

// Appends the way from P to Q, both on nRing, along the boundary or through one corner point.
// nType is 0 on the left side of a block, 1 on the right and 2 between blocks, where a stretch
// longer than E is refused with 0.
int CGraveRingArray::GetPathCnntLine(CDPointArray& out, int nRing, int nFigA, int nFigB, CDPoint P, CDPoint Q,
                                     CDoubleArray& figLengths, CDoubleArray& ringLengths, int nType, double E)
{
    const double pA = m_RotateRings.GetDistToStart(figLengths, nRing, nFigA, P);
    const double pB = m_RotateRings.GetDistToStart(figLengths, nRing, nFigB, Q);
    bool bForward = pA < pB;
    double d = std::fabs(pA - pB);
    const double dLength = ringLengths[nRing];
    // Takes the shorter way round. On a ring of length 100, from 95 to 5 the difference is 90 and
    // the direction backward; 100 - 90 = 10 is shorter, so d becomes 10 and the direction forward,
    // across the ring's start.
    if (std::fabs(dLength - d) < d) {
        d = std::fabs(dLength - d);
        bForward = !bForward;
    }
    // Through a corner the way measures the sum of both offsets. From (0, 0) to (1, 2) that is 3,
    // so a boundary stretch of 4 asks for the step and one of 2.5 does not.
    const bool bStepAsked = nType != 2 && d >= std::fabs(P.x - Q.x) + std::fabs(P.y - Q.y);
    // The ring is copied only when it changes, since successive connections often stay on one
    // ring. The copy is valid only while the rings themselves are unchanged.
    if (m_nCopiedRing != nRing) {
        m_RotateRings.GetRing(m_CopiedRing, nRing);
        m_nCopiedRing = nRing;
    }
    tagFIGURE figA = m_CopiedRing.GetAt(nFigA);
    tagFIGURE figB = m_CopiedRing.GetAt(nFigB);
    const double tA = GetFigurePara(figA, P);
    const double tB = GetFigurePara(figB, Q);
    m_PathPart.RemoveAll();
    if (bForward)
        m_CopiedRing.CopyPosPartTo(m_PathPart, P, nFigA, tA, Q, nFigB, tB);
    else
        m_CopiedRing.CopyNegPartTo(m_PathPart, P, nFigA, tA, Q, nFigB, tB);
    // Refused before anything is added to out, so the caller can close the path without taking
    // points back.
    if (nType == 2 && GetLineLength(m_PathPart) > E)
        return 0;
    m_PathPoints.RemoveAll();
    GetLinePointArray(m_PathPoints, m_PathPart, gravecontinuepaths::BOUNDARY_FLAT_TOL, 0);
    if (bStepAsked) {
        // The corner at the larger x on the left side, at the smaller x on
        // the right side, lies inside only while the boundary between P
        // and Q stays beyond it; a corner of a hole between them would be
        // cut through.
        const bool bLeft = nType == 0;
        const CDPoint corner = (bLeft ? P.x >= Q.x : P.x <= Q.x) ? CDPoint(P.x, Q.y) : CDPoint(Q.x, P.y);
        if (gravecontinuepaths::IsBeyond(m_PathPoints, corner.x, bLeft)) {
            AppendPathPoint(out, P);
            AppendPathPoint(out, corner);
            AppendPathPoint(out, Q);
            return 1;
        }
    }
    // P and Q are added explicitly so that the stretch begins and ends exactly on the crossings,
    // whatever the flattening yields. Where they repeat the neighbouring point, AppendPathPoint
    // drops them.
    AppendPathPoint(out, P);
    for (INT_PTR i = 0; i < m_PathPoints.GetSize(); ++i)
        AppendPathPoint(out, m_PathPoints[i]);
    AppendPathPoint(out, Q);
    return 1;
}
