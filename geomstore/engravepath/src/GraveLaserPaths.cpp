// Laser orders of the hatch strokes: block by block with short travel
// between blocks, and the narrow parts only, for a pass shared with a tool.
#include <geomstore/GraveRingArray.h>

#include "GraveProgress.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gravelaserpaths {

// Orders hatch strokes for a laser by one of two routes, both starting from a sweep that leaves
// segment s as the crossings 2s and 2s+1. The block route walks one block in zigzag, then jumps to
// the nearest corner of a block not yet cut, until none is left. The narrow route climbs columns
// of overlapping segments and cuts only what is narrower or lower than W, with one flag per
// segment so that nothing is cut twice. Strokes are built in the turned position of the rings, so
// GetShortPathDrawLines turns the points it appended back at the end.
void AppendLaserStroke(CDPointArray& out, CWordArray& marks, const CDPoint& from, const CDPoint& to)
{
    out.Add(from);
    out.Add(to);
    marks.Add(2);
}

// The segment as a stroke starting at the end nearer to pt; returns its end.
CDPoint AppendStrokeFrom(CDPointArray& out, CWordArray& marks, const CDPoint& left, const CDPoint& right,
                         const CDPoint& pt)
{
    // On equal distances the left end wins, so the direction of a stroke is the same on every run.
    const bool bFromLeft = (left - pt).GetLength() <= (right - pt).GetLength();
    AppendLaserStroke(out, marks, bFromLeft ? left : right, bFromLeft ? right : left);
    return bFromLeft ? right : left;
}

double SegmentWidthOf(CDPointArray& cross, int s)
{
    return std::fabs(cross[2 * s + 1].x - cross[2 * s].x);
}

// Wide segments of a column wait in a group: when the column narrows again,
// the group is cut only if its height stayed below the narrow width.
class CNarrowGroup {
public:
    // Holds references, so the five arrays and lists behind it must outlive the group; s counts
    // segments, not crossings, in both cross and flags.
    CNarrowGroup(CDPointArray& out, CWordArray& marks, CDPointArray& cross, CByteArray& flags, double W)
        : m_out(out), m_marks(marks), m_cross(cross), m_flags(flags), m_W(W)
    {
    }

    void AddWide(int s, double dOrigin)
    {
        if (m_group.empty()) {
            m_dHeight = 0;
            m_dOrigin = dOrigin;
        } else {
            m_dHeight = std::fabs(m_cross[2 * s].y - m_dOrigin);
        }
        m_group.push_back(s);
    }

    void AddNarrow(int s)
    {
        // The waiting group is settled first, so that strokes leave in the order of the column.
        Close();
        CutOnce(s);
    }

    void Close()
    {
        for (int s : m_group) {
            if (m_dHeight < m_W)
                CutOnce(s);
            // Set for uncut segments too: a group that is too high counts as handled, and no later
            // column starts from its segments.
            m_flags[s] = 1;
        }
        m_group.clear();
    }

private:
    void CutOnce(int s)
    {
        if (m_flags[s])
            return;
        AppendLaserStroke(m_out, m_marks, m_cross[2 * s], m_cross[2 * s + 1]);
        m_flags[s] = 1;
    }

    CDPointArray& m_out;
    CWordArray& m_marks;
    CDPointArray& m_cross;
    CByteArray& m_flags;
    double m_W;
    std::vector<int> m_group;
    double m_dHeight = 0;
    double m_dOrigin = 0;
};

} // namespace gravelaserpaths

int CGraveRingArray::GetShortPathDrawLines(CWnd* pWnd, CDPointArray& out, CWordArray& marks, double W,
                                           double dSpacing, int, int nType)
{
    if (nType != 2 && nType != 3)
        return 0;
    CDPointArray cross;
    CDWordArray lineStarts;
    if (!SweepAllLines(pWnd, cross, lineStarts, dSpacing))
        return 0;
    // The caller's array may already hold paths; only points from here on are turned back.
    const INT_PTR nFrom = out.GetSize();
    if (nType == 3) {
        GetNarrowSwapLaserPath(pWnd, out, marks, cross, lineStarts, W, dSpacing);
        TurnBack(out, nFrom);
        return 1;
    }
    CContHatchArray blocks;
    GetContinueBlock(pWnd, blocks, cross, lineStarts, dSpacing);
    const INT_PTR nBlocks = blocks.GetSize();
    int nLastPercent = 0;
    int nBlock = nBlocks > 0 ? 0 : -1;
    if (nBlock == 0) {
        // The first block is walked from its first line to its last, starting at the left end;
        // later blocks get these two values from GetNearBlock.
        blocks[0].bExitTop = 1;
        blocks[0].bEnterLeft = 1;
    }
    for (INT_PTR nFound = 1; nBlock >= 0; ++nFound) {
        const CDPoint end = GetShortLaserPath(out, marks, cross, lineStarts, blocks[nBlock]);
        // Must be set before GetNearBlock runs, or the block just cut would be the nearest again
        // and the loop would not end.
        blocks[nBlock].nStatus = 1;
        nBlock = GetNearBlock(end, blocks, cross, lineStarts);
        SendGraveProgress(pWnd, 1, nFound, nBlocks, nLastPercent);
    }
    TurnBack(out, nFrom);
    return 1;
}

CDPoint CGraveRingArray::GetShortLaserPath(CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                           CDWordArray& lineStarts, tagCONTHATCHLINE& block)
{
    const int nStep = block.bExitTop ? 1 : -1;
    const int nExitLine = block.bExitTop ? block.nLastLine : block.nFirstLine;
    int nLine = block.bExitTop ? block.nFirstLine : block.nLastLine;
    int s = block.bExitTop ? block.nFirst : block.nLast;
    // The entry corner is itself an end of the first segment, at distance 0, so AppendStrokeFrom
    // starts the first stroke exactly there. Each later stroke starts at the end nearer to where
    // the last one stopped, which gives the zigzag.
    const CDPoint& entry = cross[2 * s + (block.bEnterLeft ? 0 : 1)];
    CDPoint end = gravelaserpaths::AppendStrokeFrom(out, marks, cross[2 * s], cross[2 * s + 1], entry);
    while (nLine != nExitLine) {
        nLine += nStep;
        CDPoint left;
        CDPoint right;
        s = GetNextLine(s, nLine, left, right, cross, lineStarts);
        if (s < 0)
            break;
        end = gravelaserpaths::AppendStrokeFrom(out, marks, left, right, end);
    }
    return end;
}

int CGraveRingArray::GetNearBlock(CDPoint pt, CContHatchArray& blocks, CDPointArray& cross, CDWordArray&)
{
    int nBest = -1;
    double dBest = 0;
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        tagCONTHATCHLINE& block = blocks[b];
        if (block.nStatus == 1)
            continue;
        for (int c = 0; c < 4; ++c) {
            // Corners 0 and 1 mean a walk from the first line up, 2 and 3 from the last line down;
            // even corners enter at the left. The directions are stored whenever a corner beats
            // the best so far, so the returned block always carries those of its own nearest
            // corner. With every block cut the result is -1.
            const double d = (cross[CornerCrossing(block, c)] - pt).GetLength();
            if (nBest >= 0 && d >= dBest)
                continue;
            nBest = static_cast<int>(b);
            dBest = d;
            block.bExitTop = c <= 1 ? 1 : 0;
            block.bEnterLeft = c == 0 || c == 2 ? 1 : 0;
        }
    }
    return nBest;
}

void CGraveRingArray::GetNarrowSwapLaserPath(CWnd* pWnd, CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                             CDWordArray& lineStarts, double W, double dSpacing)
{
    const int nSegments = static_cast<int>(cross.GetSize() / 2);
    CByteArray flags;
    flags.SetSize(nSegments);
    CDoubleArray origins;
    origins.SetSize(nSegments);
    // Each segment starts as its own origin; GetNarrowPath overwrites this for segments it finds
    // above a column.
    for (int s = 0; s < nSegments; ++s)
        origins[s] = cross[2 * s].y;
    int nLastPercent = 0;
    for (int e = 0; e < nSegments; ++e) {
        if (flags[e])
            continue;
        SendGraveProgress(pWnd, 1, e, nSegments, nLastPercent);
        GetNarrowPath(out, marks, e, GetCurrHeightIndex(e, lineStarts), cross, lineStarts, flags, origins, W,
                      dSpacing);
        flags[e] = 1;
    }
}

void CGraveRingArray::GetNarrowPath(CDPointArray& out, CWordArray& marks, int nStart, int nLine, CDPointArray& cross,
                                    CDWordArray& lineStarts, CByteArray& flags, CDoubleArray& origins, double W,
                                    double dSpacing)
{
    std::vector<int> column(1, nStart);
    const double dOrigin = origins[nStart];
    const int nLines = static_cast<int>(lineStarts.GetSize()) - 1;
    for (int k = nLine, cur = nStart; k + 1 < nLines; ++k) {
        // Scan lines without crossings have no entry in lineStarts, so the next entry may lie
        // higher than one spacing. Such a gap ends the column.
        if (cross[lineStarts[k + 1]].y - cross[2 * cur].y > dSpacing + GEO_EPS)
            break;
        int nBest = -1;
        double dBest = 0;
        for (int s = static_cast<int>(lineStarts[k + 1] / 2); s < static_cast<int>(lineStarts[k + 2] / 2); ++s) {
            const double c = GetHorzLineComm(cross[2 * s], cross[2 * s + 1], cross[2 * cur], cross[2 * cur + 1]);
            // The overlap can't exceed the width of either segment, so a start narrower than W
            // finds no follower and its column is that one segment.
            if (!(c > W))
                continue;
            // Every segment that overlaps enough inherits the origin, not just the one followed. A
            // side branch that later starts its own column thus measures its height from the foot
            // of the shape.
            origins[s] = dOrigin;
            if (nBest < 0 || c < dBest) {
                nBest = s;
                dBest = c;
            }
        }
        if (nBest < 0)
            break;
        column.push_back(nBest);
        cur = nBest;
    }
    gravelaserpaths::CNarrowGroup group(out, marks, cross, flags, W);
    for (int s : column) {
        if (gravelaserpaths::SegmentWidthOf(cross, s) >= W)
            group.AddWide(s, origins[s]);
        else
            group.AddNarrow(s);
    }
    group.Close();
}

double CGraveRingArray::GetHorzLineComm(CDPoint& a, CDPoint& b, CDPoint& c, CDPoint& d)
{
    // The ends may come in either order. For 0 to 10 and 14 to 6 the common part runs from 6 to
    // 10, which gives 4; ranges that are apart give 0.
    const double lo = std::max(std::min(a.x, b.x), std::min(c.x, d.x));
    const double hi = std::min(std::max(a.x, b.x), std::max(c.x, d.x));
    if (hi < lo - GEO_EPS)
        return 0;
    return std::max(0.0, hi - lo);
}

CDPoint CGraveRingArray::GetNarrowLaserPath(CDPointArray& out, CWordArray& marks, CDPointArray& cross,
                                            CDWordArray& lineStarts, tagCONTHATCHLINE& block, double W)
{
    CDPointArray zigzag;
    CWordArray zigzagMarks;
    // The whole block is walked into a scratch path first, then filtered. The returned end is that
    // of the full walk, even when its last strokes are left out.
    const CDPoint end = GetShortLaserPath(zigzag, zigzagMarks, cross, lineStarts, block);
    std::vector<INT_PTR> group;
    double dFirstY = 0;
    double dHeight = 0;
    auto close = [&]() {
        for (INT_PTR i : group) {
            if (dHeight < W)
                gravelaserpaths::AppendLaserStroke(out, marks, zigzag[i], zigzag[i + 1]);
        }
        group.clear();
    };
    for (INT_PTR i = 0; i + 1 < zigzag.GetSize(); i += 2) {
        if (std::fabs(zigzag[i + 1].x - zigzag[i].x) < W) {
            close();
            gravelaserpaths::AppendLaserStroke(out, marks, zigzag[i], zigzag[i + 1]);
            continue;
        }
        if (group.empty())
            dFirstY = zigzag[i].y;
        dHeight = std::fabs(zigzag[i].y - dFirstY);
        group.push_back(i);
    }
    close();
    return end;
}
