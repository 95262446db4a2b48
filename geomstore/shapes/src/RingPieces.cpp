// Pieces of a closed ring between two positions (figure, parameter), and the
// relation's use of them between crossing records.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureSplit.h>

#include <cmath>

namespace {

const double kParaTol = 1e-5;

int Wrap(int nFigure, int n)
{
    return ((nFigure % n) + n) % n;
}

// Walks the piece from (fig1, t1) to (fig2, t2), forwards (dir 1) or
// backwards, and hands each cut to visit(cut, usable, last); visit returns
// true to stop. The walk passes each figure at most twice, so it ends on any
// input.
template <class Visit>
void WalkPiece(CFigureArray& figs, int fig1, double t1, int fig2, double t2, int dir, Visit visit)
{
    const int n = figs.GetSizes();
    if (n <= 0 || fig1 < 0 || fig1 >= n || fig2 < 0 || fig2 >= n)
        return;
    const bool forward = dir == 1;
    if (forward && t1 >= 0.99999) {
        fig1 = Wrap(fig1 + 1, n);
        t1 = 0.0;
    }
    if (!forward && t1 <= kParaTol) {
        fig1 = Wrap(fig1 - 1, n);
        t1 = 1.0;
    }
    const double open = forward ? 1.0 : 0.0;
    const double rewind = forward ? 0.0 : 1.0;
    int cur = fig1;
    double ts = t1;
    for (int step = 0; step <= 2 * n; ++step) {
        double te = open;
        bool last = false;
        if (cur == fig2) {
            if (std::fabs(ts - t2) < kParaTol)
                return;
            last = forward ? ts < t2 : ts > t2;
            if (last)
                te = t2;
        }
        tagFIGURE cut = figs.GetAt(cur);
        const int usable = GetPartFig(cut, ts, te);
        if (visit(cut, usable, last) || last)
            return;
        ts = rewind;
        cur = Wrap(cur + (forward ? 1 : -1), n);
    }
}

void CopyPiece(CFigureArray& figs, CFigureArray& out, CDPoint& p1, int fig1, double t1, CDPoint& p2, int fig2,
               double t2, int dir)
{
    const int first = out.GetSizes();
    WalkPiece(figs, fig1, t1, fig2, t2, dir, [&out](tagFIGURE& cut, int usable, bool) {
        if (usable)
            out.Add(cut);
        return false;
    });
    const int end = out.GetSizes();
    if (end == first)
        return;
    out.ElementAt(first).p0 = p1;
    out.ElementAt(end - 1).p3 = p2;
}

// A piece from a position round to itself is read as the rest of the ring's
// next figure (forwards) or previous figure (backwards).
tagFIGURE FirstFigure(CFigureArray& figs, CDPoint& p1, int fig1, double t1, int fig2, double t2, int dir)
{
    tagFIGURE result;
    const int n = figs.GetSizes();
    if (n <= 0 || fig1 < 0 || fig1 >= n)
        return result;
    if (fig1 == fig2 && std::fabs(t1 - t2) < kParaTol) {
        fig2 = Wrap(fig1 + (dir == 1 ? 1 : -1), n);
        t2 = std::fabs(t1) < kParaTol ? 0.0 : 1.0;
    }
    result = figs.GetAt(fig1);
    WalkPiece(figs, fig1, t1, fig2, t2, dir, [&result](tagFIGURE& cut, int usable, bool) {
        result = cut;
        return usable != 0;
    });
    result.p0 = p1;
    return result;
}

double Distance(const CDPoint& a, const CDPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The figure that starts farthest from both crossings; the straight line
// between them when the piece is empty.
tagFIGURE MaxFigure(CFigureArray& piece, const CDPoint& a, const CDPoint& b)
{
    const int n = piece.GetSizes();
    if (n == 0) {
        tagFIGURE line;
        line.nType = FIGURE_LINE;
        line.p0 = a;
        line.p3 = b;
        return line;
    }
    int best = 0;
    double bestScore = -1.0;
    for (int i = 0; i < n; ++i) {
        const CDPoint start = piece.GetAt(i).p0;
        const double score = Distance(start, a) + Distance(start, b);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return piece.GetAt(best);
}

CRingArray& WorkSet(CRingArray& a, CRingArray& b, int nSide)
{
    return nSide == 0 ? a : b;
}

} // namespace

void CFigureArray::CopyPosPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                                 double t2)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, 1);
}

void CFigureArray::CopyNegPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                                 double t2)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, -1);
}

void CFigureArray::CopyPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2,
                              double t2, int nDir)
{
    CopyPiece(*this, out, p1, nFig1, t1, p2, nFig2, t2, nDir == 1 ? 1 : -1);
}

tagFIGURE CFigureArray::GetNextFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint&, int nFig2, double t2)
{
    return FirstFigure(*this, p1, nFig1, t1, nFig2, t2, 1);
}

tagFIGURE CFigureArray::GetPrevFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint&, int nFig2, double t2)
{
    return FirstFigure(*this, p1, nFig1, t1, nFig2, t2, -1);
}

int CCalcPolyRelation::AddPartFigure(CFigureArray& out, int nSide, int nRing, CDPoint p1, int nFig1, double t1,
                                     CDPoint p2, int nFig2, double t2, int nDir)
{
    CFigureArray figs;
    WorkSet(m_RingA, m_RingB, nSide).GetRing(figs, nRing);
    figs.CopyPartTo(out, p1, nFig1, t1, p2, nFig2, t2, nDir);
    return 1;
}

tagFIGURE CCalcPolyRelation::GetNextMaxFigure(tagRINGINSECT& rec, int nSide)
{
    CFigureArray figs;
    WorkSet(m_RingA, m_RingB, nSide).GetRing(figs, rec.nRing[nSide]);
    tagRINGINSECT next = m_Insects.GetAt(rec.nNext[nSide]);
    if (rec.pt == next.pt)
        return MaxFigure(figs, rec.pt, next.pt);
    CFigureArray piece;
    figs.CopyPosPartTo(piece, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], next.pt, next.nFigure[nSide],
                       next.dPara[nSide]);
    return MaxFigure(piece, rec.pt, next.pt);
}

tagFIGURE CCalcPolyRelation::GetPrevMaxFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    CFigureArray figs;
    rings.GetRing(figs, rec.nRing[nSide]);
    tagRINGINSECT prev = m_Insects.GetAt(rec.nPrev[nSide]);
    CFigureArray piece;
    figs.CopyNegPartTo(piece, rec.pt, rec.nFigure[nSide], rec.dPara[nSide], prev.pt, prev.nFigure[nSide],
                       prev.dPara[nSide]);
    return MaxFigure(piece, rec.pt, prev.pt);
}

tagFIGURE CCalcPolyRelation::GetNextFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    CFigureArray figs;
    rings.GetRing(figs, rec.nRing[nSide]);
    tagRINGINSECT next = m_Insects.GetAt(rec.nNext[nSide]);
    return figs.GetNextFirstFigure(rec.pt, rec.nFigure[nSide], rec.dPara[nSide], next.pt, next.nFigure[nSide],
                                   next.dPara[nSide]);
}

tagFIGURE CCalcPolyRelation::GetPrevFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide)
{
    CFigureArray figs;
    rings.GetRing(figs, rec.nRing[nSide]);
    tagRINGINSECT prev = m_Insects.GetAt(rec.nPrev[nSide]);
    return figs.GetPrevFirstFigure(rec.pt, rec.nFigure[nSide], rec.dPara[nSide], prev.pt, prev.nFigure[nSide],
                                   prev.dPara[nSide]);
}
