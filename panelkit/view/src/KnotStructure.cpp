// Node commands that change the structure of the outlines: adding and deleting knots,
// splitting outlines and joining open ends.
#include <panelkit/KnotEditOperator.h>

#include <panelkit/ShowView.h>

#include <geomstore/FigureMeasure.h>

#include "KnotShared.h"

#include <functional>
#include <vector>

using namespace knotshared;

namespace {

// An open end picked for joining.
struct JoinEnd {
    // Index of the ring in m_RingArray, which must not be renumbered while this is in use.
    int ring;
    // Nonzero for the ring's knot 0, zero for its last knot, whose index equals the number of
    // figures.
    int bAtStart;
};

// The segment that replaces segments a..b-1 when the knots between them go: it keeps the
// first one's start and, for a Bezier, its first control point; a line's deleted knots
// become the control points.
tagFIGURE MergedSegment(const CFigureArray& figs, int a, int nLast, const CDPoint& knotB)
{
    // Lines (0,0)-(10,0) and (10,0)-(10,10) merged over their shared knot give a Bezier with p0
    // (0,0), both control points at (10,0) and p3 (10,10). With more knots gone, p1 is the first
    // deleted knot and p2 the last; those between leave no trace.
    tagFIGURE merged = figs.GetAt(a);
    if (merged.nType == FIGURE_LINE) {
        merged.nType = FIGURE_BEZIER;
        merged.p1 = merged.p3;
    }
    const tagFIGURE last = figs.GetAt(nLast);
    merged.p2 = last.nType == FIGURE_LINE ? last.p0 : last.p2;
    merged.p3 = knotB;
    return merged;
}

} // namespace

int CKnotEditOperator::CanbeAddKnot()
{
    // Segment records count here as well as knots, since AddKnot and CutRingPieces can both work
    // from a point picked on a segment. CanbeDeleteKnot asks for selected ends instead.
    return slctKnots.GetSizes() > 0 ? 1 : 0;
}

int CKnotEditOperator::CanbeSplit()
{
    return CanbeAddKnot();
}

int CKnotEditOperator::CountSelEnds()
{
    int nKnots = 0;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        CWordArray list;
        GetSelEndIndex(r, list);
        nKnots += static_cast<int>(list.GetSize());
    }
    return nKnots;
}

int CKnotEditOperator::CanbeDeleteKnot()
{
    return CountSelEnds() > 0 ? 1 : 0;
}

int CKnotEditOperator::CanbeJoin()
{
    // Uses the same test as JoinEnds, so the command is offered just when that would go through.
    // In an open ring of 3 figures, indices 0 and 3 count, while 1 and 2 are inner knots and do
    // not.
    int nEnds = 0;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        if (IsRingClosed(r))
            continue;
        const int n = m_RingArray.GetRingFigureNumber(r);
        CWordArray list;
        GetSelEndIndex(r, list);
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            nEnds += list[i] == 0 || list[i] == n;
    }
    return nEnds == 2 ? 1 : 0;
}

int CKnotEditOperator::CanbeJoinByAddLine()
{
    return CanbeJoin();
}

int CKnotEditOperator::GetSelPartKnot(int nRing, tagKNOTPOINT& knot, int& nIndex)
{
    // slctIndex leads from a ring to its records' places in slctKnots. The first segment record
    // found wins; when there is none, knot and nIndex keep the caller's values, so test the result
    // before reading them.
    for (int pos = slctIndex.GetFirstKeyPos(nRing); pos != 0; pos = slctIndex.GetNextKeyPos(pos)) {
        const int i = slctIndex.GetNextKey(pos);
        const tagKNOTPOINT found = slctKnots[i];
        if (found.kind == KNOT_SEGMENT && found.ring == nRing) {
            knot = found;
            nIndex = i;
            return 1;
        }
    }
    return 0;
}

// Every record of the earlier selection goes: the new knots are numbered in the new rings,
// and records left behind would make later commands edit the wrong segments.
void CKnotEditOperator::AddKnot()
{
    // Everything needed from the selection is copied here for all rings, because ClearSelection
    // below discards the records before the rings are rebuilt.
    const int nRings = m_RingArray.GetRingNumbers();
    std::vector<CWordArray> knots(nRings);
    std::vector<tagKNOTPOINT> parts(nRings);
    std::vector<int> hasPart(nRings, 0);
    for (int r = 0; r < nRings; ++r) {
        GetRingKnots(r, knots[r]);
        int nIndex = -1;
        hasPart[r] = GetSelPartKnot(r, parts[r], nIndex) && IsValidRecord(parts[r]);
    }
    ClearSelection();

    CRingArray result;
    std::vector<tagKNOTPOINT> noted;
    CFigureArray figs;
    CFigureArray out;
    for (int r = 0; r < nRings; ++r) {
        m_RingArray.GetRing(figs, r);
        out.RemoveAll();
        const CWordArray& list = knots[r];
        std::vector<int> newKnots;
        if (list.GetSize() > 0) {
            // One cursor runs through the list beside the segments, so the list has to be
            // ascending without repeats. Index n, the end of an open ring, has no segment starting
            // there and so splits nothing.
            INT_PTR m = 0;
            int p = 0;
            for (int j = 0; j < figs.GetSizes(); ++j) {
                const tagFIGURE f = figs.GetAt(j);
                if (m < list.GetSize() && j == list[m]) {
                    out.Add(PartOf(f, 0.0, 0.5));
                    out.Add(PartOf(f, 0.5, 1.0));
                    // p is the number of segments already split in this ring and shifts old
                    // indices to new ones. With knots 1 and 3 chosen in four segments, the noted
                    // knots are 1 and 2, then 4 and 5: each old knot and the new one halfway along
                    // its segment.
                    newKnots.push_back(j + p);
                    newKnots.push_back(j + p + 1);
                    ++p;
                    ++m;
                } else {
                    out.Add(f);
                }
            }
        } else if (hasPart[r]) {
            const int nFig = parts[r].fig;
            tagFIGURE f = figs.GetAt(nFig);
            // No knot is selected in this ring, so the segment is cut where it was picked, not at
            // its middle. The second part then sits at nFig + 1, and its start is the new knot.
            const double t = GetFigurePara(f, parts[r].pt);
            AppendRange(out, figs, 0, nFig);
            out.Add(PartOf(f, 0.0, t));
            out.Add(PartOf(f, t, 1.0));
            AppendRange(out, figs, nFig + 1, figs.GetSizes());
            newKnots.push_back(nFig + 1);
        } else {
            AppendRange(out, figs, 0, figs.GetSizes());
        }
        result.AddNewRing(out);
        // One ring goes into the result for each old ring, changed or not, which keeps r valid as
        // the ring index of the new records.
        for (int k : newKnots)
            noted.push_back({out.GetAt(k).p0, r, k, KNOT_START});
    }
    // The new rings must be in place before the records are added, since the noted indices are
    // counted in them.
    ReplaceRings(result);
    for (const tagKNOTPOINT& knot : noted)
        AddSlctRecord(knot);
    if (m_pView != nullptr) {
        CClientDC dc(m_pView);
        m_pView->Redraw(&dc);
    }
    SetDocModified();
}

void CKnotEditOperator::DeleteKnot()
{
    CRingArray result;
    CFigureArray figs;
    CFigureArray out;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        CWordArray list;
        GetRingKnots(r, list);
        if (list.GetSize() == 0) {
            result.AddNewRing(figs);
            continue;
        }
        const int n = figs.GetSizes();
        const int bClosed = IsRingClosed(r);
        std::vector<int> survivors;
        // A closed ring of n segments has knots 0 to n - 1, because its end is knot 0 again; an
        // open one also has knot n.
        for (int k = 0; k <= (bClosed ? n - 1 : n); ++k) {
            if (!IsSelEnd(k, list))
                survivors.push_back(k);
        }
        // One knot or none cannot carry a segment, so the whole ring is dropped. Deleting two
        // knots of a closed triangle removes it.
        if (survivors.size() < 2)
            continue;
        // Knot b of the ring: the start of segment b, or the end of an open ring.
        auto knotAt = [&figs, n](int b) { return b < n ? figs.GetAt(b).p0 : figs.GetAt(n - 1).p3; };
        out.RemoveAll();
        // Segments before the first survivor and after the last are not copied here, so deleting
        // an end knot of an open ring shortens the path instead of merging anything.
        for (size_t i = 1; i < survivors.size(); ++i) {
            const int a = survivors[i - 1];
            const int b = survivors[i];
            out.Add(b == a + 1 ? figs.GetAt(a) : MergedSegment(figs, a, b - 1, knotAt(b)));
        }
        // The stretch from the last survivor across the ring's seam to the first is still to be
        // added. With n = 4 and knot 0 deleted, last is 3 and first is 1, so the merge starts at
        // segment 3 and ends with segment (1 + 4 - 1) % 4 = 0.
        if (bClosed) {
            const int last = survivors.back();
            const int first = survivors.front();
            if (last == n - 1 && first == 0)
                out.Add(figs.GetAt(n - 1));
            else
                out.Add(MergedSegment(figs, last, (first + n - 1) % n, knotAt(first)));
        }
        result.AddNewRing(out);
    }
    // The selection refers to knots of the old rings, so it is emptied before the refresh.
    ReplaceRings(result);
    EmptySelection();
    SendRefresh(1);
    SetDocModified();
}

int CKnotEditOperator::CutRingPieces(int nRing, const std::function<void(CFigureArray& piece)>& take)
{
    // Pieces are handed to take one at a time in an array that is refilled for the next, so take
    // must copy what it wants to keep. Selected knots come before a picked segment point. The
    // result is 0 when the ring has nothing to cut, and take has then not been called.
    CFigureArray figs;
    m_RingArray.GetRing(figs, nRing);
    const int n = figs.GetSizes();
    const int bClosed = IsRingClosed(nRing);
    CWordArray list;
    GetRingKnots(nRing, list);
    tagKNOTPOINT part;
    int nIndex = -1;
    CFigureArray out;
    if (list.GetSize() > 0 && bClosed) {
        const INT_PTR k = list.GetSize();
        for (INT_PTR i = 1; i < k; ++i) {
            out.RemoveAll();
            AppendRange(out, figs, list[i - 1], list[i]);
            take(out);
        }
        out.RemoveAll();
        // The last piece runs over the seam. With n = 5 and knots 1 and 3, the loop gives segments
        // 1 and 2, and this gives 3, 4 and 0.
        AppendRange(out, figs, list[k - 1], n);
        AppendRange(out, figs, 0, list[0]);
        // A single knot leaves the whole ring as one piece whose ends coincide, which would still
        // be a closed ring. Moving its start makes it open.
        if (k == 1)
            NudgeOpen(out.ElementAt(0).p0);
        take(out);
    } else if (list.GetSize() > 0) {
        // Knots 0 and n are added as outer bounds, unless already chosen, which would give an
        // empty piece. With n = 4 and knot 2 the bounds become 0, 2, 4: two pieces of two
        // segments.
        if (list[0] != 0)
            list.InsertAt(0, static_cast<WORD>(0));
        if (list[list.GetSize() - 1] != n)
            list.Add(static_cast<WORD>(n));
        for (INT_PTR i = 1; i < list.GetSize(); ++i) {
            out.RemoveAll();
            AppendRange(out, figs, list[i - 1], list[i]);
            take(out);
        }
    } else if (GetSelPartKnot(nRing, part, nIndex) && IsValidRecord(part)) {
        const int f = part.fig;
        tagFIGURE seg = figs.GetAt(f);
        const double t = GetFigurePara(seg, part.pt);
        // Cutting a closed ring at one point opens it without dividing it, so there is one piece
        // here and two for an open ring.
        if (bClosed) {
            RingFromPoint(out, figs, f, t);
            NudgeOpen(out.ElementAt(out.GetSizes() - 1).p3);
            take(out);
        } else {
            AppendRange(out, figs, 0, f);
            out.Add(PartOf(seg, 0.0, t));
            take(out);
            out.RemoveAll();
            out.Add(PartOf(seg, t, 1.0));
            AppendRange(out, figs, f + 1, n);
            take(out);
        }
    } else {
        return 0;
    }
    return 1;
}

void CKnotEditOperator::Split()
{
    CRingArray result;
    CFigureArray figs;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        // A nonzero result means the pieces are already in the new array; otherwise the ring is
        // carried over whole.
        if (CutRingPieces(r, [&result](CFigureArray& piece) { result.AddNewRing(piece); }))
            continue;
        m_RingArray.GetRing(figs, r);
        result.AddNewRing(figs);
    }
    ReplaceRings(result);
    EmptySelection();
    SendRefresh(1);
    SetDocModified();
}

namespace {

// The two joined rings as one path: A's chosen end last, B's chosen end first, with the
// connection made by the caller between them.
void OrientForJoin(CFigureArray& a, CFigureArray& b, const JoinEnd& endA, const JoinEnd& endB)
{
    // An end that already lies on the right side keeps its path's direction; otherwise the whole
    // path is reversed.
    if (endA.bAtStart)
        ReverseFigureArray(a);
    if (!endB.bAtStart)
        ReverseFigureArray(b);
}

} // namespace

void CKnotEditOperator::Join()
{
    JoinEnds(0);
}

void CKnotEditOperator::JoinByAddLine()
{
    JoinEnds(1);
}

void CKnotEditOperator::JoinEnds(int bByLine)
{
    CRingArray result;
    CFigureArray figs;
    std::vector<JoinEnd> ends;
    int nEnds = 0;
    // Rings without a chosen end go straight into the result. The joined path is added after them,
    // so ring indices can change.
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        const int n = figs.GetSizes();
        int bHasEnd = 0;
        if (!IsRingClosed(r)) {
            CWordArray list;
            GetSelEndIndex(r, list);
            for (INT_PTR i = 0; i < list.GetSize(); ++i) {
                if (list[i] != 0 && list[i] != n)
                    continue;
                ++nEnds;
                bHasEnd = 1;
                // Only two ends are stored but counting goes on, so that a third one makes the
                // check below refuse the join.
                if (ends.size() < 2)
                    ends.push_back({r, list[i] == 0});
            }
        }
        if (!bHasEnd)
            result.AddNewRing(figs);
    }
    // Up to here only local arrays have been filled, so leaving now keeps the outlines and the
    // selection as they were.
    if (nEnds != 2)
        return;

    CFigureArray joined;
    m_RingArray.GetRing(joined, ends[0].ring);
    const int n = joined.GetSizes();
    // Both ends belong to one path, so joining closes it, either with a line from its end back to
    // its start or by moving both ends to their midpoint: (0,0) and (4,2) meet at (2,1).
    if (ends[0].ring == ends[1].ring) {
        if (bByLine) {
            joined.Add(MakeLineFigure(joined.GetAt(n - 1).p3, joined.GetAt(0).p0));
        } else {
            const CDPoint m = MidPoint(joined.GetAt(0).p0, joined.GetAt(n - 1).p3);
            joined.ElementAt(0).p0 = m;
            joined.ElementAt(n - 1).p3 = m;
        }
    } else {
        CFigureArray other;
        m_RingArray.GetRing(other, ends[1].ring);
        OrientForJoin(joined, other, ends[0], ends[1]);
        // Read after OrientForJoin, which may have reversed either path and so changed which
        // points lie at the joint.
        const CDPoint endA = joined.GetAt(joined.GetSizes() - 1).p3;
        const CDPoint endB = other.GetAt(0).p0;
        if (bByLine) {
            joined.Add(MakeLineFigure(endA, endB));
        } else {
            const CDPoint m = MidPoint(endA, endB);
            joined.ElementAt(joined.GetSizes() - 1).p3 = m;
            other.ElementAt(0).p0 = m;
        }
        AppendRange(joined, other, 0, other.GetSizes());
    }
    result.AddNewRing(joined);
    ReplaceRings(result);
    EmptySelection();
    SendRefresh(1);
    SetDocModified();
}
