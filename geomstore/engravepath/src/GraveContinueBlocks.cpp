// Blocks of continuous hatching: stacks of segments bounded by the same two
// rings, the positions of their corners along the rings, and the chains in
// which the blocks are taken, each block joined to the next along a ring.
#include <geomstore/GraveRingArray.h>

#include "GraveProgress.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gravecontinueblocks {

// The block list grows by this many elements at a time, so adding blocks one by one does not
// reallocate the array on each call.
const int BLOCK_LIST_GROW = 10240;
// Returned when two blocks share no ring. RingDist gives no negative value, so callers can tell
// this result from a real distance by its sign alone.
const double NO_BLOCK_DIST = -10.0;

// The distance between two positions on a ring of the given length, the
// shorter way round.
double RingDist(double p, double q, double dLength)
{
    // On a ring of length 100 the positions 95 and 5 differ by 90, but the way across the ring's
    // start is 100 - 90 = 10, and 10 is returned.
    const double d = std::fabs(p - q);
    return std::min(d, std::fabs(dLength - d));
}

// Crossings are stored in pairs: segment s owns the entries 2s and 2s + 1. A segment lies on one
// scan line, so the difference in x is its whole width.
double SegmentWidth(CDPointArray& cross, int s)
{
    return std::fabs(cross[2 * s + 1].x - cross[2 * s].x);
}

// The list of line starts holds one entry more than there are lines; the last entry closes the
// last line. An empty list gives -1, which loops bounded by the count treat as no lines.
int LineCount(CDWordArray& lineStarts)
{
    return static_cast<int>(lineStarts.GetSize()) - 1;
}

// The starts count crossings, two to a segment, hence the halving. k may equal the line count,
// which then gives the end of the last line's segments.
int LineFirstSegment(CDWordArray& lineStarts, int k)
{
    return static_cast<int>(lineStarts[k] / 2);
}

// How many segments of line k meet the segment s, counting up to two; the
// first one met goes to nFirst.
int CountMeeting(CDPointArray& cross, CDWordArray& lineStarts, int k, int s, int& nFirst)
{
    // Callers need to tell none, one and several apart, so the search stops at the second hit.
    // nFirst keeps its old value when nothing is met.
    int nCount = 0;
    for (int t = LineFirstSegment(lineStarts, k); t < LineFirstSegment(lineStarts, k + 1) && nCount < 2; ++t) {
        if (!CGraveRingArray::IsHorzLineComm(cross[2 * t], cross[2 * t + 1], cross[2 * s], cross[2 * s + 1]))
            continue;
        if (nCount++ == 0)
            nFirst = t;
    }
    return nCount;
}

// A candidate distance is taken when it is the first above 0, or smaller
// than the best so far.
bool IsBetterDist(bool bFound, double dBest, double d)
{
    // The outcome depends on the order of the candidates: of the distances 0, 5, 0 the first is
    // passed over, 5 is taken, and the last 0 then replaces it. Callers must also keep the
    // negative "no block" value away from here, since it would beat any distance already found.
    return bFound ? d < dBest : d > 0;
}

} // namespace gravecontinueblocks

// Corners 0 and 1 are the left and right ends of the block's first segment, 2 and 3 those of its
// last one, so bit 0 picks the right end. With nLast = 9, corner 3 is crossing 2 * 9 + 1 = 19.
int CGraveRingArray::CornerCrossing(const tagCONTHATCHLINE& block, int nCorner) const
{
    const int nSegment = nCorner < 2 ? block.nFirst : block.nLast;
    return 2 * nSegment + (nCorner & 1);
}

// m_LineRings runs parallel to the crossings, so the block must have been built from the same
// sweep that filled it.
int CGraveRingArray::CornerRing(const tagCONTHATCHLINE& block, int nCorner) const
{
    return static_cast<int>(m_LineRings[CornerCrossing(block, nCorner)]);
}

// Compares the extents in x alone; the caller has to choose lines for which that is meaningful.
// The ends may come in either order, and spans that touch or miss each other by no more than
// GEO_EPS count as meeting.
int CGraveRingArray::IsHorzLineComm(CDPoint& a, CDPoint& b, CDPoint& c, CDPoint& d)
{
    const double lo1 = std::min(a.x, b.x);
    const double hi1 = std::max(a.x, b.x);
    const double lo2 = std::min(c.x, d.x);
    const double hi2 = std::max(c.x, d.x);
    return hi1 < lo2 - GEO_EPS || lo1 > hi2 + GEO_EPS ? 0 : 1;
}

int CGraveRingArray::GetCurrHeightIndex(int nSegment, CDWordArray& lineStarts)
{
    const DWORD* pBegin = lineStarts.GetData();
    const DWORD* pEnd = pBegin + lineStarts.GetSize();
    const DWORD* p = std::upper_bound(pBegin, pEnd, static_cast<DWORD>(nSegment),
                                      [](DWORD seg, DWORD start) { return start / 2 > seg; });
    return static_cast<int>(p - pBegin) - 1;
}

int CGraveRingArray::GetNextLine(int nSegment, int nLine, CDPoint& left, CDPoint& right, CDPointArray& cross,
                                 CDWordArray& lineStarts)
{
    using namespace gravecontinueblocks;
    // Stepping past either end of the list is a normal way for a walk to finish, so it is answered
    // with -1 rather than being a precondition.
    if (nLine < 0 || nLine >= LineCount(lineStarts))
        return -1;
    int nFound = -1;
    if (CountMeeting(cross, lineStarts, nLine, nSegment, nFound) == 0)
        return -1;
    // When several segments meet nSegment the first in the line is taken. left and right are
    // written on success only, so they must not be used after -1.
    left = cross[2 * nFound];
    right = cross[2 * nFound + 1];
    return nFound;
}

// Splits all segments into blocks. Segments are visited in sweep order; each one not yet taken
// starts a block, and the overload below extends it line by line, flagging what it takes. Every
// segment therefore ends up in exactly one block, and the blocks are ordered by their first
// segment.
void CGraveRingArray::GetContinueBlock(CWnd* pWnd, CContHatchArray& blocks, CDPointArray& cross,
                                       CDWordArray& lineStarts, double dSpacing)
{
    blocks.RemoveAll();
    blocks.SetSize(0, gravecontinueblocks::BLOCK_LIST_GROW);
    const int nSegments = static_cast<int>(cross.GetSize() / 2);
    CByteArray flags;
    // SetSize fills new elements with zero, so all segments start as not taken.
    flags.SetSize(nSegments);
    int nLastPercent = 0;
    for (int i = 0; i < nSegments; ++i) {
        if (flags[i])
            continue;
        SendGraveProgress(pWnd, 1, i, nSegments, nLastPercent);
        flags[i] = 1;
        const int nLine = GetCurrHeightIndex(i, lineStarts);
        // Zeroing the block also sets nStatus to 0, the state in which TakeNextChain and the
        // neighbour searches regard it as free.
        tagCONTHATCHLINE block = {};
        block.nFirst = i;
        block.nFirstLine = nLine;
        block.nLast = GetContinueBlock(block.nNarrow, i, nLine, flags, cross, lineStarts, dSpacing);
        block.nLastLine = GetCurrHeightIndex(block.nLast, lineStarts);
        // Links are block indices and 0 is a valid one, so "no link" has to be -1.
        block.nNext = -1;
        block.nInsert = -1;
        blocks.Add(block);
    }
}

// Extends a block from nFirst while the next line continues it without any doubt, and returns the
// last segment reached. The narrowest segment goes to nNarrow, where CutBlockLines can later make
// an extra pass at the least cost. Each break below is one way in which the hatching stops being a
// plain stack.
int CGraveRingArray::GetContinueBlock(int& nNarrow, int nFirst, int nLine, CByteArray& flags, CDPointArray& cross,
                                      CDWordArray& lineStarts, double dSpacing)
{
    using namespace gravecontinueblocks;
    const DWORD nLeftRing = m_LineRings[2 * nFirst];
    const DWORD nRightRing = m_LineRings[2 * nFirst + 1];
    int nCur = nFirst;
    nNarrow = nFirst;
    for (int k = nLine; k + 1 < LineCount(lineStarts); ++k) {
        // The next line in the list lies further off than one spacing, so it does not continue
        // this stack.
        if (cross[lineStarts[k + 1]].y - cross[2 * nCur].y > dSpacing + GEO_EPS)
            break;
        int s = -1;
        // None met means the area ends here; two met means that it splits, for example around a
        // hole. Either way the block stops.
        if (CountMeeting(cross, lineStarts, k + 1, nCur, s) != 1)
            break;
        int nBelow = -1;
        // The check in the other direction: if s also meets a second segment on line k, two areas
        // merge in s, and it has to start a block of its own.
        if (CountMeeting(cross, lineStarts, k, s, nBelow) == 2)
            break;
        // Both ends must stay on the rings the block began with. CutBlockLines relies on this when
        // it walks along one ring from the end of a line to the same end of the next.
        if (m_LineRings[2 * s] != nLeftRing || m_LineRings[2 * s + 1] != nRightRing || flags[s])
            break;
        flags[s] = 1;
        // The strict comparison keeps the earliest of equally narrow segments.
        if (SegmentWidth(cross, s) < SegmentWidth(cross, nNarrow))
            nNarrow = s;
        nCur = s;
    }
    return nCur;
}

// Turns each block corner into a distance along its ring, so that the chain search can compare
// corners by simple subtraction. pos[b].dPos[c] uses the corner numbers of CornerCrossing.
void CGraveRingArray::GetBlockPositions(CBlockDistArray& pos, CDoubleArray& ringLengths, CDoubleArray& figLengths,
                                        CContHatchArray& blocks, CDPointArray& cross)
{
    figLengths.RemoveAll();
    m_RotateRings.SetInitLength(figLengths);
    ringLengths.RemoveAll();
    for (int r = 0; r < m_RotateRings.GetRingNumbers(); ++r) {
        const int nCount = m_RotateRings.GetRingFigureNumber(r);
        // The entry of the ring's last figure serves as the length of the whole ring. A ring
        // without figures still adds 0, because the list is indexed by ring number.
        ringLengths.Add(nCount > 0 ? figLengths[m_RotateRings.m_RingStart[r] + nCount - 1] : 0.0);
    }
    pos.SetSize(blocks.GetSize());
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        for (int c = 0; c < 4; ++c) {
            const int n = CornerCrossing(blocks[b], c);
            pos[b].dPos[c] = m_RotateRings.GetDistToStart(figLengths, static_cast<int>(m_LineRings[n]),
                                                          static_cast<int>(m_LineFigures[n]), cross[n]);
        }
    }
}

// Groups all block corners by ring with a counting sort: the corners on ring r occupy the entries
// from ringFirst[r] up to, but not including, ringFirst[r + 1]. The index does not depend on
// nStatus, so it stays valid while blocks are being taken.
void CGraveRingArray::IndexBlockCorners(tagBLOCKCORNERS& index, CContHatchArray& blocks)
{
    const int nRings = GetRingNumbers();
    index.ringFirst.RemoveAll();
    index.ringFirst.SetSize(nRings + 1);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        // Counts go one slot ahead so that the running sum turns them into starts. With 3 corners
        // on ring 0 and 5 on ring 1 the slots hold 0, 3, 5 and become 0, 3, 8.
        for (int c = 0; c < 4; ++c)
            ++index.ringFirst[CornerRing(blocks[b], c) + 1];
    }
    for (int r = 0; r < nRings; ++r)
        index.ringFirst[r + 1] += index.ringFirst[r];
    index.corners.SetSize(index.ringFirst[nRings]);
    // The write positions are a copy, since advancing ringFirst itself would destroy the ranges.
    std::vector<DWORD> fill(index.ringFirst.GetData(), index.ringFirst.GetData() + nRings);
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        // Block and corner share one number, taken apart again by / 4 and % 4: corner 2 of block 3
        // is stored as 14. Within a ring the entries rise with the block number, which decides
        // between equally distant corners.
        for (int c = 0; c < 4; ++c)
            index.corners[fill[CornerRing(blocks[b], c)]++] = static_cast<DWORD>(4 * b + c);
    }
}

// Builds the corner index for a single chain. GetContinueOutputLines builds it once and calls
// TakeNextChain directly for all its chains.
int CGraveRingArray::SetContinueBlockStatus(CContHatchArray& blocks, CDPointArray&, CDWordArray&, double,
                                            CBlockDistArray& pos, CDoubleArray& ringLengths, CDoubleArray&)
{
    tagBLOCKCORNERS index;
    IndexBlockCorners(index, blocks);
    return TakeNextChain(index, blocks, pos, ringLengths);
}

// Takes the first free block and links further blocks to it until none can be reached, then
// returns that first block, or -1 when all are taken. The links are left in nNext and nInsert,
// where GetLastPath follows them.
int CGraveRingArray::TakeNextChain(const tagBLOCKCORNERS& index, CContHatchArray& blocks, CBlockDistArray& pos,
                                   CDoubleArray& ringLengths)
{
    int nFirst = -1;
    for (INT_PTR b = 0; b < blocks.GetSize() && nFirst < 0; ++b) {
        if (blocks[b].nStatus == 0)
            nFirst = static_cast<int>(b);
    }
    if (nFirst < 0)
        return -1;
    tagCONTHATCHLINE& first = blocks[nFirst];
    // The flag means that the block is worked from its first segment to its last; 0 means the
    // reverse. The chain thus starts at corner 0, the left end of the first segment.
    first.bExitTop = 1;
    first.bEnterLeft = 1;
    first.nStatus = 1;
    int nRing = CornerRing(first, 0);
    CDWordArray chain;
    chain.Add(static_cast<DWORD>(nFirst));
    int d = nFirst;
    for (;;) {
        int k = FindNextNearBlock(index, nRing, d, blocks, pos, ringLengths);
        if (k >= 0) {
            chain.Add(static_cast<DWORD>(k));
            d = k;
            continue;
        }
        // Runs only when the chain can go no further, because it needs all blocks taken since the
        // last insertion as possible hosts. The list is emptied afterwards, so a block is offered
        // as host once and its single nInsert link is not overwritten.
        k = FindInsertBlock(index, chain, nRing, blocks, pos, ringLengths);
        chain.RemoveAll();
        if (k < 0)
            return nFirst;
        d = k;
    }
}

int CGraveRingArray::GetNextNearBlock(int nRing, int nBlock, CContHatchArray& blocks, CBlockDistArray& pos,
                                      CDoubleArray& ringLengths)
{
    tagBLOCKCORNERS index;
    IndexBlockCorners(index, blocks);
    return FindNextNearBlock(index, nRing, nBlock, blocks, pos, ringLengths);
}

// Links nBlock to the free block whose corner lies nearest along nRing to one of the two ends of
// its exit segment. The neighbour is marked as taken and given its direction here, so the caller
// only has to go on from the returned index.
int CGraveRingArray::FindNextNearBlock(const tagBLOCKCORNERS& index, int nRing, int nBlock,
                                       CContHatchArray& blocks, CBlockDistArray& pos, CDoubleArray& ringLengths)
{
    using namespace gravecontinueblocks;
    tagCONTHATCHLINE& cur = blocks[nBlock];
    const int nExitLeft = cur.bExitTop ? 2 : 0;
    // An exit end on another ring cannot be joined along nRing and takes no part in the search.
    const bool bCandidate[2] = {CornerRing(cur, nExitLeft) == nRing, CornerRing(cur, nExitLeft + 1) == nRing};
    const double dLength = ringLengths[nRing];
    bool bFound = false;
    double dBest = 0;
    int nBest = -1;
    int nBestCorner = 0;
    int nBestSide = 0;
    for (DWORD e = index.ringFirst[nRing]; e < index.ringFirst[nRing + 1]; ++e) {
        const int k = static_cast<int>(index.corners[e] / 4);
        const int c = static_cast<int>(index.corners[e] % 4);
        // This also leaves out nBlock itself, which was marked when it was taken.
        if (blocks[k].nStatus == 1)
            continue;
        for (int side = 0; side < 2; ++side) {
            if (!bCandidate[side])
                continue;
            const double d = RingDist(pos[k].dPos[c], pos[nBlock].dPos[nExitLeft + side], dLength);
            if (!IsBetterDist(bFound, dBest, d))
                continue;
            bFound = true;
            dBest = d;
            nBest = k;
            nBestCorner = c;
            nBestSide = side;
        }
    }
    // A block must have no insertion at this point; FindInsertBlock may add one later, after the
    // chain has ended.
    cur.nInsert = -1;
    if (!bFound) {
        cur.bSameSide = (cur.nLastLine - cur.nFirstLine) % 2 == 0 ? 1 : 0;
        if (CornerRing(cur, 1) != nRing)
            cur.bSameSide = 1;
        cur.nNext = -1;
        return -1;
    }
    tagCONTHATCHLINE& next = blocks[nBest];
    // The neighbour is entered at the corner found and worked away from it. Corner 3, the right
    // end of the last segment, gives bExitTop 0 and bEnterLeft 0.
    next.bExitTop = nBestCorner <= 1 ? 1 : 0;
    next.bEnterLeft = nBestCorner == 0 || nBestCorner == 2 ? 1 : 0;
    next.nStatus = 1;
    // Records whether the chosen exit end is on the side of entry. Entered at the left and left
    // through side 1, the block gets 0, and GetBlockPath arranges its number of passes to match.
    cur.bSameSide = (nBestSide == 0 ? 1 : 0) == cur.bEnterLeft ? 1 : 0;
    cur.nNext = nBest;
    return nBest;
}

// Finds the corner of nBlock on nRing that is nearest to dPos. Without a corner on that ring the
// result is NO_BLOCK_DIST and nCorner is unchanged; of equal distances the lower corner wins.
double CGraveRingArray::GetNearBlockDist(int nRing, double dPos, int nBlock, int& nCorner, CContHatchArray& blocks,
                                         CBlockDistArray& pos, CDoubleArray& ringLengths)
{
    double dBest = gravecontinueblocks::NO_BLOCK_DIST;
    bool bFound = false;
    for (int c = 0; c < 4; ++c) {
        if (CornerRing(blocks[nBlock], c) != nRing)
            continue;
        const double d = gravecontinueblocks::RingDist(pos[nBlock].dPos[c], dPos, ringLengths[nRing]);
        if (bFound && d >= dBest)
            continue;
        bFound = true;
        dBest = d;
        nCorner = c;
    }
    return dBest;
}

double CGraveRingArray::GetNearBlockDist(int nBlockI, int nBlockK, int& nCornerI, int& nCornerK,
                                         CContHatchArray& blocks, CBlockDistArray& pos, CDoubleArray& ringLengths)
{
    double dBest = gravecontinueblocks::NO_BLOCK_DIST;
    bool bFound = false;
    for (int n = 0; n < 4; ++n) {
        int nCorner = 0;
        const double d = GetNearBlockDist(CornerRing(blocks[nBlockI], n), pos[nBlockI].dPos[n], nBlockK, nCorner,
                                          blocks, pos, ringLengths);
        // NO_BLOCK_DIST fails both forms of the test, so corners on rings that nBlockK does not
        // touch drop out here.
        const bool bExists = n == 0 ? d > -GEO_EPS : d > 0;
        if (!bExists || (bFound && d >= dBest))
            continue;
        bFound = true;
        dBest = d;
        nCornerI = n;
        nCornerK = nCorner;
    }
    return dBest;
}

int CGraveRingArray::GetNeedInsertBlock(CDWordArray& chain, int& nRing, CContHatchArray& blocks,
                                        CBlockDistArray& pos, CDoubleArray& ringLengths)
{
    tagBLOCKCORNERS index;
    IndexBlockCorners(index, blocks);
    return FindInsertBlock(index, chain, nRing, blocks, pos, ringLengths);
}

// Only free blocks with a corner on a ring of a chain block can be near one,
// so the candidates come from the corner index, in block order.
int CGraveRingArray::FindInsertBlock(const tagBLOCKCORNERS& index, CDWordArray& chain, int& nRing,
                                     CContHatchArray& blocks, CBlockDistArray& pos, CDoubleArray& ringLengths)
{
    using namespace gravecontinueblocks;
    std::vector<int> candidates;
    for (INT_PTR j = 0; j < chain.GetSize(); ++j) {
        for (int c = 0; c < 4; ++c) {
            const int r = CornerRing(blocks[chain[j]], c);
            for (DWORD e = index.ringFirst[r]; e < index.ringFirst[r + 1]; ++e) {
                if (blocks[index.corners[e] / 4].nStatus != 1)
                    candidates.push_back(static_cast<int>(index.corners[e] / 4));
            }
        }
    }
    // A block turns up once for each corner on a shared ring. Sorting and removing repeats
    // measures it once per chain block and makes the lowest block number win a tie.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    bool bFound = false;
    double dBest = 0;
    int nBestI = -1;
    int nBestJ = -1;
    int nCornerI = 0;
    int nCornerJ = 0;
    for (int i : candidates) {
        for (INT_PTR j = 0; j < chain.GetSize(); ++j) {
            int ci = 0;
            int cj = 0;
            const double d = GetNearBlockDist(i, static_cast<int>(chain[j]), ci, cj, blocks, pos, ringLengths);
            // The sign has to be tested first: IsBetterDist would accept NO_BLOCK_DIST as the
            // smallest distance once another one has been found.
            if (d < 0 || !IsBetterDist(bFound, dBest, d))
                continue;
            bFound = true;
            dBest = d;
            nBestI = i;
            nBestJ = static_cast<int>(chain[j]);
            nCornerI = ci;
            nCornerJ = cj;
        }
    }
    if (!bFound)
        return -1;
    tagCONTHATCHLINE& host = blocks[nBestJ];
    // The host is later cut in two parts, with the inserted chain between them, joined at this
    // corner.
    host.nInsert = nBestI;
    host.nInsertCorner = nCornerJ;
    const bool bRightCorner = nCornerJ == 1 || nCornerJ == 3;
    host.bSameSide = (host.bEnterLeft == 1) == bRightCorner ? 1 : 0;
    tagCONTHATCHLINE& inserted = blocks[nBestI];
    inserted.bExitTop = nCornerI <= 1 ? 1 : 0;
    inserted.bEnterLeft = nCornerI == 0 || nCornerI == 2 ? 1 : 0;
    inserted.bSameSide = 1;
    inserted.nStatus = 1;
    // The chain goes on along the ring of the joining corner, which may differ from the ring
    // followed so far, so the caller's nRing is replaced.
    nRing = CornerRing(inserted, nCornerI);
    return nBestI;
}
