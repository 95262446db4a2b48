// Envelope distortions of a whole ring set: perspective, preset art shapes and
// the 3D-effect envelopes. The maps take lines and Beziers only, so ellipses
// and arcs are turned into Bezier pieces first instead of being dropped.
#include <geomstore/RingArray.h>

#include <geomstore/FigureEnvelope.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include "EnvelopePieces.h"
#include "FigureEllipse.h"

namespace {

bool HasConic(const CRingArray& rings)
{
    const int nRings = rings.GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        const int nFigures = rings.GetRingFigureNumber(i);
        for (int j = 0; j < nFigures; ++j)
            if (IsConic(rings.GetFigure(i, j)))
                return true;
    }
    return false;
}

void AppendAsBeziers(CFigureArray& out, const tagFIGURE& conic)
{
    CFigureArray one;
    one.Add(conic);
    CRingArray pure;
    pure.AddNewPureRing(one);
    const int nFigures = pure.GetRingFigureNumber(0);
    for (int j = 0; j < nFigures; ++j)
        out.Add(pure.GetFigure(0, j));
}

// The ring's figures with every ellipse and arc replaced by Bezier pieces.
void GetMappableRing(const CRingArray& rings, int nRing, CFigureArray& out)
{
    out.RemoveAll();
    const int nFigures = rings.GetRingFigureNumber(nRing);
    for (int j = 0; j < nFigures; ++j) {
        const tagFIGURE fig = rings.GetFigure(nRing, j);
        if (IsConic(fig))
            AppendAsBeziers(out, fig);
        else
            out.Add(fig);
    }
}

double LargerSide(const CDRect& box) { return box.Width() > box.Height() ? box.Width() : box.Height(); }

// Empties the set and takes the rings of work back in, attributes included,
// through the virtual operations so that a derived set sees them.
void ReplaceRings(CRingArray& rings, CRingArray& work)
{
    rings.RemoveAll();
    rings.Add(work);
}

// Appends the mapped copy of every ring to out; ring i's attribute goes to
// out's attribute i, so out is expected to start empty. mapRing fills the
// figure array for one ring from its mappable figures.
template <class MAPRING>
void MapRingsInto(const CRingArray& rings, CRingArray& out, MAPRING mapRing)
{
    CFigureArray source;
    CFigureArray mapped;
    const int nRings = rings.GetRingNumbers();
    for (int i = 0; i < nRings; ++i) {
        GetMappableRing(rings, i, source);
        mapped.RemoveAll();
        mapRing(source, mapped);
        out.AddNewRing(mapped);
        out.SetRingAttr(i, rings.GetRingAttr(i));
    }
}

tagFIGURE LinePiece(const tagFIGURE& line, int k, int n)
{
    const CDPoint step = (line.p3 - line.p0) / static_cast<double>(n);
    tagFIGURE piece = line;
    piece.p0 = line.p0 + step * static_cast<double>(k - 1);
    piece.p3 = line.p0 + step * static_cast<double>(k);
    return piece;
}

void AppendComplex(CFigureArray& out, const tagFIGURE& fig, tagTRANSCOMPLEXPARA* pPara, const CDRect& box,
                   double span)
{
    if (fig.nType == FIGURE_LINE) {
        const int n = EnvelopePieceCount((fig.p3 - fig.p0).GetLength(), span);
        for (int k = 1; k <= n; ++k)
            out.Add(ChangeLineComplex(LinePiece(fig, k, n), pPara, box));
    } else if (fig.nType == FIGURE_BEZIER) {
        const int n = EnvelopePieceCount(GetLineLength(fig), span);
        for (int k = 1; k <= n; ++k) {
            tagFIGURE piece = fig;
            GetPartFig(piece, static_cast<double>(k - 1) / n, static_cast<double>(k) / n);
            out.Add(ChangeBezierComplex(piece, pPara, box));
        }
    }
}

void AppendArt(CFigureArray& out, const tagFIGURE& fig, const CDRect& box, int nKind, double a1, double a2)
{
    if (fig.nType == FIGURE_LINE)
        ChangeLineArt(out, fig, box, nKind, a1, a2);
    else if (fig.nType == FIGURE_BEZIER)
        ChangeBezierArt(out, fig, box, nKind, a1, a2);
}

tagFIGURE PerspectiveOf(const tagFIGURE& fig, const CDRect& box, const CDPoint* pCorners)
{
    if (fig.nType == FIGURE_LINE)
        return PerspectiveLine(&box, &fig, pCorners);
    if (fig.nType == FIGURE_BEZIER)
        return PerspectiveBezier(&box, &fig, pCorners);
    return fig;
}

} // namespace

void CRingArray::Perspective(CDPoint* pCorners)
{
    if (!pCorners)
        return;
    const CDRect box = GetOutRect();
    // Lines and Beziers map one to one, so such a set changes in place; only
    // Bezier pieces of ellipses change the ring counts and need a rebuild.
    if (!HasConic(*this)) {
        const int nRings = GetRingNumbers();
        for (int i = 0; i < nRings; ++i) {
            const int nFigures = GetRingFigureNumber(i);
            for (int j = 0; j < nFigures; ++j)
                SetFigure(i, j, PerspectiveOf(GetFigure(i, j), box, pCorners));
        }
        return;
    }
    CRingArray work;
    MapRingsInto(*this, work, [&](CFigureArray& source, CFigureArray& mapped) {
        const int n = source.GetSizes();
        for (int j = 0; j < n; ++j)
            mapped.Add(PerspectiveOf(source.GetAt(j), box, pCorners));
    });
    ReplaceRings(*this, work);
}

void CRingArray::ChangeArt(CRingArray& out, int nKind, double a1, double a2)
{
    if (nKind < 0)
        return;
    const CDRect box = GetOutRect();
    MapRingsInto(*this, out, [&](CFigureArray& source, CFigureArray& mapped) {
        const int n = source.GetSizes();
        for (int j = 0; j < n; ++j)
            AppendArt(mapped, source.GetAt(j), box, nKind, a1, a2);
    });
}

void CRingArray::ChangeComplex(tagTRANSCOMPLEXPARA* pPara)
{
    if (!pPara)
        return;
    const CDRect box = GetOutRect();
    const double span = LargerSide(box);
    // A set without extent has nothing to distort, and the maps would put every
    // point on the image of one corner.
    if (pPara->nKind < 0 || span <= 0.0)
        return;
    CRingArray work;
    MapRingsInto(*this, work, [&](CFigureArray& source, CFigureArray& mapped) {
        const int n = source.GetSizes();
        for (int j = 0; j < n; ++j)
            AppendComplex(mapped, source.GetAt(j), pPara, box, span);
    });
    ReplaceRings(*this, work);
}
