// Node commands completed by a click on the outline: extending an open end to a segment,
// cutting two crossing segments, and refitting a stretch of outline with fewer knots.
#include <panelkit/KnotEditOperator.h>

#include <panelkit/ShowView.h>

#include <geomath/LineRelation.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/PolylineSmooth.h>

#include "KnotShared.h"
#include "PanelkitRes.h"

using namespace knotshared;

namespace {

using IntersectArray = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

// The crossings of two figures, each flagged 1 when it lies on the first figure given here
// plus 2 when on the second (the kernel names its curves in the order of their kinds).
int CrossingsOf(tagFIGURE a, tagFIGURE b, IntersectArray& out)
{
    out.RemoveAll();
    GetFigureInsectPoints(a, b, out);
    if (a.nType > b.nType) {
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            const int flag = out[i].flag;
            out[i].flag = (flag & ~3) | ((flag & 1) << 1) | ((flag & 2) >> 1);
        }
    }
    return static_cast<int>(out.GetSize());
}

// The pieces of a cut ring, each added as a ring when it holds a segment.
class CPieces {
public:
    explicit CPieces(CRingArray& result) : m_Result(result) {}
    void Add(const tagFIGURE& part) { AddIfLong(m_Piece, part); }
    void AddRange(const CFigureArray& figs, int nFrom, int nTo) { AppendRange(m_Piece, figs, nFrom, nTo); }
    void Flush()
    {
        if (m_Piece.GetSizes() > 0)
            m_Result.AddNewRing(m_Piece);
        m_Piece.RemoveAll();
    }

private:
    CRingArray& m_Result;
    CFigureArray m_Piece;
};

// A ring cut at one of its segments into the parts before and after the cut: an open ring
// gives two pieces, a closed one one piece from the cut round to the cut.
void CutRingAt(CRingArray& result, const CFigureArray& figs, int bClosed, int f, const tagFIGURE& head,
               const tagFIGURE& tail)
{
    const int n = figs.GetSizes();
    CPieces pieces(result);
    if (!bClosed) {
        pieces.AddRange(figs, 0, f);
        pieces.Add(head);
        pieces.Flush();
    }
    pieces.Add(tail);
    pieces.AddRange(figs, f + 1, n);
    if (bClosed) {
        pieces.AddRange(figs, 0, f);
        pieces.Add(head);
    }
    pieces.Flush();
}

// A ring cut at two of its segments, lo before hi, each split into its head and tail.
void CutRingTwice(CRingArray& result, const CFigureArray& figs, int bClosed, int lo, const tagFIGURE& loHead,
                  const tagFIGURE& loTail, int hi, const tagFIGURE& hiHead, const tagFIGURE& hiTail)
{
    CPieces pieces(result);
    pieces.Add(hiTail);
    pieces.AddRange(figs, hi + 1, figs.GetSizes());
    if (!bClosed)
        pieces.Flush();
    pieces.AddRange(figs, 0, lo);
    pieces.Add(loHead);
    pieces.Flush();
    pieces.Add(loTail);
    pieces.AddRange(figs, lo + 1, hi);
    pieces.Add(hiHead);
    pieces.Flush();
}

} // namespace

int CKnotEditOperator::CanbeExtend()
{
    if (slctKnots.GetSizes() != 1)
        return 0;
    const tagKNOTPOINT knot = slctKnots[0];
    if (!IsValidRecord(knot) || IsRingClosed(knot.ring))
        return 0;
    return knot.fig == 0 || knot.fig == m_RingArray.GetRingFigureNumber(knot.ring) - 1 ? 1 : 0;
}

int CKnotEditOperator::CanbeCut()
{
    return slctKnots.GetSizes() == 1 ? 1 : 0;
}

int CKnotEditOperator::CanbeMinusPt()
{
    return slctKnots.GetSizes() >= 2 && slctKnots[0].ring == slctKnots[1].ring ? 1 : 0;
}

void CKnotEditOperator::Extend()
{
    ShowPrompt(IDS_KNOT_EXTEND_PROMPT);
}

void CKnotEditOperator::Cut()
{
    ShowPrompt(IDS_KNOT_CUT_PROMPT);
}

void CKnotEditOperator::MinusPt()
{
    ShowPrompt(IDS_KNOT_MINUSPT_PROMPT);
}

// The selected end segment grows or shrinks along its own line to the clicked segment.
void CKnotEditOperator::DoExtendPt(tagKNOTPOINT& clicked)
{
    if (!CanbeExtend() || !IsValidRecord(clicked))
        return;
    const tagKNOTPOINT sel = slctKnots[0];
    if (clicked.ring == sel.ring && clicked.fig == sel.fig)
        return;
    tagFIGURE s = Fig(sel.ring, sel.fig);
    IntersectArray crossings;
    if (CrossingsOf(s, Fig(clicked.ring, clicked.fig), crossings) != 1 || (crossings[0].flag & 3) != 2)
        return;
    const CDPoint x = crossings[0].pt;
    const int n = m_RingArray.GetRingFigureNumber(sel.ring);
    if (GetDistPtToPt(s.p0, x) >= GetDistPtToPt(s.p3, x)) {
        if (sel.fig + 1 != n)
            return;
        s.p3 = x;
    } else {
        if (sel.fig != 0)
            return;
        s.p0 = x;
    }
    AddUndo();
    SetFig(sel.ring, sel.fig, s);
}

void CKnotEditOperator::DoCutPt(tagKNOTPOINT& clicked)
{
    if (!CanbeCut() || !IsValidRecord(clicked))
        return;
    const tagKNOTPOINT sel = slctKnots[0];
    if (!IsValidRecord(sel) || (clicked.ring == sel.ring && clicked.fig == sel.fig))
        return;
    tagFIGURE s = Fig(sel.ring, sel.fig);
    tagFIGURE c = Fig(clicked.ring, clicked.fig);
    IntersectArray crossings;
    if (CrossingsOf(c, s, crossings) != 1 || (crossings[0].flag & 3) != 3)
        return;
    CDPoint x = crossings[0].pt;
    const double t1 = GetFigurePara(c, x);
    const double t2 = GetFigurePara(s, x);
    const tagFIGURE c1 = PartOf(c, 0.0, t1);
    const tagFIGURE c2 = PartOf(c, t1, 1.0);
    const tagFIGURE s1 = PartOf(s, 0.0, t2);
    const tagFIGURE s2 = PartOf(s, t2, 1.0);

    const int r0 = sel.ring;
    const int rc = clicked.ring;
    CRingArray result;
    CFigureArray figs;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        if (r == r0 || r == rc)
            continue;
        m_RingArray.GetRing(figs, r);
        result.AddNewRing(figs);
    }
    if (r0 == rc) {
        m_RingArray.GetRing(figs, r0);
        const int bClosed = IsRingClosed(r0);
        if (clicked.fig < sel.fig)
            CutRingTwice(result, figs, bClosed, clicked.fig, c1, c2, sel.fig, s1, s2);
        else
            CutRingTwice(result, figs, bClosed, sel.fig, s1, s2, clicked.fig, c1, c2);
    } else {
        m_RingArray.GetRing(figs, rc);
        CutRingAt(result, figs, IsRingClosed(rc), clicked.fig, c1, c2);
        m_RingArray.GetRing(figs, r0);
        CutRingAt(result, figs, IsRingClosed(r0), sel.fig, s1, s2);
    }
    ReplaceRings(result);
}

// The stretch between the two selected knots is refitted; on a closed ring a click outside
// the stretch between them picks the other way round. Nothing changes when the stretch
// is empty (both records on one segment) or the fit gives nothing.
void CKnotEditOperator::DoMinusPt(tagKNOTPOINT& clicked)
{
    if (!CanbeMinusPt())
        return;
    const tagKNOTPOINT first = slctKnots[0];
    const tagKNOTPOINT second = slctKnots[1];
    const int r = first.ring;
    if (clicked.ring != r || !IsValidRecord(first) || !IsValidRecord(second))
        return;
    CFigureArray figs;
    m_RingArray.GetRing(figs, r);
    const int n = figs.GetSizes();
    const int bClosed = IsRingClosed(r);
    const int i = first.fig < second.fig ? first.fig : second.fig;
    const int j = first.fig < second.fig ? second.fig : first.fig;
    const int bOtherWay = bClosed && (clicked.fig < i || clicked.fig > j);
    CFigureArray stretch;
    if (bOtherWay) {
        AppendRange(stretch, figs, j, n);
        AppendRange(stretch, figs, 0, i);
    } else {
        AppendRange(stretch, figs, i, j);
    }
    if (stretch.GetSizes() == 0 || !AskReducePara())
        return;

    const double e = m_dReduceError;
    CArray<CDPoint, CDPoint> points;
    GetLinePointArray(points, stretch, e / 2.0, 0);
    CFigureArray lines;
    LinesThrough(lines, points);
    CFigureArray fitted;
    if (lines.GetSizes() > 0)
        Get3DCurveFromLine(m_pView, fitted, lines, 0, e);
    if (fitted.GetSizes() == 0)
        return;

    CFigureArray rebuilt;
    const CDPoint fitStart = fitted.GetAt(0).p0;
    const CDPoint fitEnd = fitted.GetAt(fitted.GetSizes() - 1).p3;
    AppendRange(rebuilt, figs, bOtherWay ? i : 0, bOtherWay ? j : i);
    if (rebuilt.GetSizes() > 0)
        rebuilt.ElementAt(rebuilt.GetSizes() - 1).p3 = fitStart;
    AppendRange(rebuilt, fitted, 0, fitted.GetSizes());
    if (!bOtherWay && j < n) {
        const int nAt = rebuilt.GetSizes();
        AppendRange(rebuilt, figs, j, n);
        rebuilt.ElementAt(nAt).p0 = fitEnd;
    }
    if (bClosed)
        rebuilt.ElementAt(0).p0 = rebuilt.GetAt(rebuilt.GetSizes() - 1).p3;

    CRingArray result;
    for (int k = 0; k < m_RingArray.GetRingNumbers(); ++k) {
        if (k == r) {
            result.AddNewRing(rebuilt);
            continue;
        }
        m_RingArray.GetRing(figs, k);
        result.AddNewRing(figs);
    }
    ReplaceRings(result);
}

void CKnotEditOperator::DoAllMinus()
{
    int bAny = 0;
    for (int r = 0; r < m_RingArray.GetRingNumbers() && !bAny; ++r)
        bAny = slctIndex.GetFirstKeyPos(r) != 0;
    if (!bAny || !AskReducePara())
        return;
    CRingArray result;
    RefitSelectedRings(result, [](CKnotEditOperator& editor, CFigureArray& out, CFigureArray& figs, int bClosed) {
        Get3DCurveFromLine(editor.GetView(), out, figs, bClosed, editor.m_dReduceError);
    });
    m_RingArray.RemoveAll();
    m_RingArray.Add(result);
}
