// Ring direction, ring starts and lead moves of an engraving record.
#include <itempool/GraveLead.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <geomath/Intersect.h>

namespace gravelead {

// Settles the direction of a record's rings or paths, moves each ring's start to a place fit for a
// lead, and builds the lead moves. OrientGravePaths is the entry: it turns rings by nesting depth,
// lets AddLeadInOut choose starts and add leads, then stores the rings back in the same order.
// Leads are built longer than needed or as quarter arcs, then cut back by ClipLeadFigure where
// they meet a ring. Tangents at the figure ends drive both the corner test and the lead
// directions.
const double LEAD_PI = 3.14159265;
const double LEAD_EPS = 0.00001;
const int LEAD_KIND_LINE = 2;
const int LEAD_KIND_RAMP = 3;
const int LEAD_MODE_OUTLINE = 4;
const int LEAD_MODE_VCARVE = 6;
const int LEAD_MODE_PLAIN = 7;
// A crossing that a cut lead keeps meeting (rounding at its new end) stops
// the clipping against that figure.
const int LEAD_MAX_CLIPS = 64;

// The direction of travel leaving the start of the figure. Elliptic arcs and
// ellipses keep their centre in p1, so they take the tangent of the curve.
CDPoint StartTangent(tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE)
        return fig.p3 - fig.p0;
    // A control point that lies on the start gives a zero vector, so callers test the length
    // before they pass the result to Unit.
    if (fig.nType == FIGURE_BEZIER)
        return fig.p1 - fig.p0;
    CDPoint point;
    CDPoint direction;
    GetFigurePoint(fig, point, direction, 0.0);
    return direction;
}

// The direction pointing back along the figure from its end.
CDPoint EndBackTangent(tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE)
        return fig.p0 - fig.p3;
    if (fig.nType == FIGURE_BEZIER)
        return fig.p2 - fig.p3;
    CDPoint point;
    CDPoint direction;
    GetFigurePoint(fig, point, direction, GetLineLength(fig));
    // The curve's own direction at its end points forward, so it is negated to match the line and
    // Bezier cases.
    return CDPoint(-direction.x, -direction.y);
}

void CopyFigures(CFigureArray& out, CFigureArray& in)
{
    out.RemoveAll();
    for (int i = 0; i < in.GetSizes(); ++i)
        out.Add(in[i]);
}

tagFIGURE PointLead(const CDPoint& at) { return MakeLineFigure(at, at); }

// The vector must not have zero length, since the length is the divisor.
CDPoint Unit(const CDPoint& v)
{
    const double len = v.GetLength();
    return CDPoint(v.x / len, v.y / len);
}

CDPoint RingStartPoint(CRingArray& rings, int nRing)
{
    if (rings.GetRingFigureNumber(nRing) == 0)
        return CDPoint();
    return rings.GetFigure(nRing, 0).p0;
}

// Appends to out without clearing it, which is why AddLeadInOut empties its rings before it calls
// this to restore them.
void ReverseRingsInto(CRingArray& out, CRingArray& rings, int bReverse)
{
    CFigureArray figures;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        rings.GetRing(figures, i);
        if (bReverse)
            ReverseFigureArray(figures);
        out.AddNewRing(figures);
    }
}

// Swaps points within each path and leaves the order of the paths alone, so the path counts stay
// valid. It stops at the first path whose count runs past the stored points.
void ReversePaths(tagGRAVEDATA* pData)
{
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); ++k) {
        const INT_PTR n = pData->PathCounts[k];
        if (at + n > pData->PathPoints.GetSize())
            return;
        for (INT_PTR a = at, b = at + n - 1; a < b; ++a, --b) {
            const C3DDPoint t = pData->PathPoints[a];
            pData->PathPoints[a] = pData->PathPoints[b];
            pData->PathPoints[b] = t;
        }
        at += n;
    }
}

// The lead at the start or the end of ring i, or a point lead at its start
// for a ring without a start for leads.
tagFIGURE BuildLead(CRingArray& rings, int i, int bOk, int bAtStart, int nKind, int nAngle, double l)
{
    if (!bOk)
        return PointLead(RingStartPoint(rings, i));
    return bAtStart ? MakeLeadIn(rings, i, nKind, nAngle, l) : MakeLeadOut(rings, i, nKind, nAngle, l);
}

// The first crossing of the lead with the figure that lies on both and is
// neither end of the lead.
int FindLeadCrossing(tagFIGURE& fig, tagFIGURE& lead, CDPoint& at)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    GetFigureInsectPoints(fig, lead, crossings);
    for (INT_PTR k = 0; k < crossings.GetSize(); ++k) {
        const tagINTERSECTPOINT& c = crossings[k];
        // A lead touches its ring at one end by design; counting that contact as a crossing would
        // cut the lead down to nothing.
        if (c.flag == 3 && !(c.pt == lead.p0) && !(c.pt == lead.p3)) {
            at = c.pt;
            return 1;
        }
    }
    return 0;
}

} // namespace gravelead

// The value is the length of the mean of the two unit tangents: 0 for a straight passage, about
// 0.707 for a right angle, 1 for a full turn back. The result is 1 for a straight passage or a
// left turn with y pointing up. Travel along +x followed by +y gives a cross product of 1, while
// turning to -y gives -1. A zero tangent returns 0 and leaves value unset.
int IsLeadCorner(double& value, tagFIGURE& previous, tagFIGURE& current)
{
    using namespace gravelead;
    const CDPoint u = EndBackTangent(previous);
    const CDPoint v = StartTangent(current);
    if (u.GetLength() < LEAD_EPS || v.GetLength() < LEAD_EPS)
        return 0;
    const CDPoint uu = Unit(u);
    const CDPoint vv = Unit(v);
    value = CDPoint((uu.x + vv.x) / 2, (uu.y + vv.y) / 2).GetLength();
    return vv.x * uu.y - vv.y * uu.x >= -LEAD_EPS ? 1 : 0;
}

// Rewrites figures so that the ring begins at the chosen start, and returns 0, with the figures
// unchanged, when there is none. AddLeadInOut keeps that result, and BuildLead answers a 0 with a
// point lead.
int ChooseRingStart(CRingArray&, CFigureArray& figures, int bCaptureCorner, int bApplyAll, double)
{
    using namespace gravelead;
    const int n = figures.GetSizes();
    if (n == 0)
        return 0;
    if (bCaptureCorner && n >= 2) {
        int nBest = -1;
        double dBest = 0.0;
        for (int i = 0; i <= n - 2; ++i) {
            double value = 0.0;
            // The smallest value wins, so among the accepted corners the flattest is taken, and
            // the first of equal ones.
            if (IsLeadCorner(value, figures[(i - 1 + n) % n], figures[i]) && (nBest < 0 || value < dBest)) {
                nBest = i;
                dBest = value;
            }
        }
        if (nBest >= 0) {
            CFigureArray turned;
            for (int k = 0; k < n; ++k)
                turned.Add(figures[(nBest + k) % n]);
            CopyFigures(figures, turned);
            return 1;
        }
        // Without bApplyAll a ring with no accepted corner gets no start; with it, the middle of
        // the longest figure is used instead.
        if (!bApplyAll)
            return 0;
    }
    int k = 0;
    double dLongest = GetLineLength(figures[0]);
    for (int i = 1; i < n; ++i) {
        const double len = GetLineLength(figures[i]);
        if (len > dLongest) {
            dLongest = len;
            k = i;
        }
    }
    // The longest figure is split so that the ring starts and ends at its middle, which adds one
    // figure. With 4 figures and k = 2 the order becomes second half of 2, then 3, 0, 1 and the
    // first half of 2.
    tagFIGURE firstHalf = figures[k];
    tagFIGURE secondHalf = figures[k];
    GetPartFig(firstHalf, 0.0, 0.5);
    GetPartFig(secondHalf, 0.5, 1.0);
    CFigureArray turned;
    turned.Add(secondHalf);
    for (int j = 1; j < n; ++j)
        turned.Add(figures[(k + j) % n]);
    turned.Add(firstHalf);
    CopyFigures(figures, turned);
    return 1;
}

// Cuts the lead at its crossings with any ring and keeps the part that touches its own ring: the
// end for nEnd 0, the start for nEnd 1. The search repeats on the same figure, since a shortened
// lead may still cross it elsewhere.
void ClipLeadFigure(CRingArray& rings, tagFIGURE& lead, int nEnd)
{
    using namespace gravelead;
    CDRect box = GetOutRect(lead);
    int bClipped = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int j = 0; j < rings.GetRingFigureNumber(r); ++j) {
            tagFIGURE fig = rings.GetFigure(r, j);
            for (int nClips = 0; nClips < LEAD_MAX_CLIPS; ++nClips) {
                CDRect meet;
                CDPoint at;
                if (!meet.IntersectRect(GetOutRect(fig), box) || !FindLeadCrossing(fig, lead, at))
                    break;
                const double q = GetFigurePara(lead, at);
                if (nEnd == 0)
                    GetPartFig(lead, q, 1.0);
                else
                    GetPartFig(lead, 0.0, q);
                box = GetOutRect(lead);
                bClipped = 1;
            }
        }
    }
    // Line leads come in at double length, so halving an uncut one gives the wanted length; an
    // uncut arc already has it. A cut lead of either kind is halved too, which keeps it clear of
    // the crossing: with l = 3 the line is 6 long, and a crossing 4 from the ring leaves 2.
    if (!bClipped && lead.nType != FIGURE_LINE)
        return;
    if (nEnd == 0)
        GetPartFig(lead, 0.5, 1.0);
    else
        GetPartFig(lead, 0.0, 0.5);
}

tagFIGURE MakeLeadIn(CRingArray& rings, int nRing, int nKind, int nAngle, double l)
{
    using namespace gravelead;
    if (rings.GetRingFigureNumber(nRing) == 0)
        return PointLead(CDPoint());
    tagFIGURE first = rings.GetFigure(nRing, 0);
    const CDPoint P = first.p0;
    const CDPoint t = StartTangent(first);
    if (t.GetLength() < LEAD_EPS)
        return PointLead(P);
    tagFIGURE lead;
    if (nKind == LEAD_KIND_LINE || nKind == LEAD_KIND_RAMP) {
        // At angle 0 this direction points straight back along the travel. With P = (10, 0),
        // travel along +x and l = 3, the line runs from (4, 0) to P, and the clipping shortens it
        // to start at (7, 0).
        const CDPoint r = Unit(t.GetRotate(nAngle * LEAD_PI / 180 - LEAD_PI));
        lead = MakeLineFigure(CDPoint(P.x + 2 * l * r.x, P.y + 2 * l * r.y), P);
    } else {
        // A quarter circle of radius 2l / pi has the length l. With travel along +x the centre
        // lies q below P and the arc starts at (-q, -q) from P, so it reaches the ring along its
        // tangent.
        const double q = 2 * l / LEAD_PI;
        const CDPoint tt = Unit(t);
        const CDPoint C(P.x + q * tt.y, P.y - q * tt.x);
        lead = MakeArcFigure(CDPoint(C.x - q * tt.x, C.y - q * tt.y), C, C, P, 0);
    }
    ClipLeadFigure(rings, lead, 0);
    return lead;
}

tagFIGURE MakeLeadOut(CRingArray& rings, int nRing, int nKind, int nAngle, double l)
{
    using namespace gravelead;
    const int n = rings.GetRingFigureNumber(nRing);
    if (n == 0)
        return PointLead(CDPoint());
    tagFIGURE last = rings.GetFigure(nRing, n - 1);
    const CDPoint E = last.p3;
    const CDPoint b = EndBackTangent(last);
    if (b.GetLength() < LEAD_EPS)
        return PointLead(E);
    tagFIGURE lead;
    if (nKind == LEAD_KIND_LINE || nKind == LEAD_KIND_RAMP) {
        // The rotation mirrors the one in MakeLeadIn, so at angle 0 the lead goes straight on, and
        // at 90 degrees on a smooth start both leads lie on the same side of the ring.
        const CDPoint r = Unit(b.GetRotate(LEAD_PI - nAngle * LEAD_PI / 180));
        lead = MakeLineFigure(E, CDPoint(E.x + 2 * l * r.x, E.y + 2 * l * r.y));
    } else {
        const double q = 2 * l / LEAD_PI;
        const CDPoint bb = Unit(b);
        // The tangent here points backward, hence the opposite signs to MakeLeadIn. With travel
        // along +x the centre is again q below the ring, and the arc ends at (q, -q) from E.
        const CDPoint C(E.x - q * bb.y, E.y + q * bb.x);
        lead = MakeArcFigure(E, C, C, CDPoint(C.x - q * bb.x, C.y - q * bb.y), 0);
    }
    ClipLeadFigure(rings, lead, 1);
    return lead;
}

void AddLeadInOut(tagGRAVEDATA* pData, CRingArray& rings, int s)
{
    using namespace gravelead;
    const tagGRAVEKNIFESTYLE& style = pData->Style;
    // When f is 0 the rings are reversed for building the leads and turned back at the end. The
    // end of a working ring is then the real start, so the lead-in is built there as a lead-out
    // and reversed, and the lead-out is built at the working start in the same way.
    const int f = style.female == 0 ? !s : s;
    if (style.leadInKind == 0 && style.leadOutKind == 0)
        return;
    const double l = style.leadOverlap;
    CRingArray work;
    ReverseRingsInto(work, rings, f == 0);
    CRingArray started;
    CWordArray ok;
    CFigureArray figures;
    for (int i = 0; i < work.GetRingNumbers(); ++i) {
        work.GetRing(figures, i);
        ok.Add(static_cast<WORD>(ChooseRingStart(work, figures, style.leadCaptureCorner, style.leadApplyAll, l)));
        started.AddNewRing(figures);
    }
    // Leads wait until all rings have their new starts, because each lead is clipped against the
    // whole set. A kind that is set adds one lead per ring, a point lead where no start was found,
    // so lead i belongs to ring i if the lists began empty.
    for (int i = 0; i < started.GetRingNumbers(); ++i) {
        if (f && style.leadInKind)
            pData->LeadIn.Add(BuildLead(started, i, ok[i], 1, style.leadInKind, style.leadInAngle, l));
        if (!f && style.leadOutKind) {
            tagFIGURE lead = BuildLead(started, i, ok[i], 1, style.leadOutKind, style.leadOutAngle, l);
            ReverseFig(lead);
            pData->LeadOut.Add(lead);
        }
        if (f && style.leadOutKind)
            pData->LeadOut.Add(BuildLead(started, i, ok[i], 0, style.leadOutKind, style.leadOutAngle, l));
        if (!f && style.leadInKind) {
            tagFIGURE lead = BuildLead(started, i, ok[i], 0, style.leadInKind, style.leadInAngle, l);
            ReverseFig(lead);
            pData->LeadIn.Add(lead);
        }
    }
    rings.RemoveAll();
    ReverseRingsInto(rings, started, f == 0);
}

void OrientGravePaths(tagGRAVEDATA* pData, int nDirection)
{
    using namespace gravelead;
    // V-carve paths have no winding to correct, so direction 1 just reverses their points, and
    // they get no leads here.
    if (pData->nMode == LEAD_MODE_VCARVE && pData->PathCounts.GetSize() > 0) {
        if (nDirection == 1)
            ReversePaths(pData);
        return;
    }
    if (pData->Rings.GetRingNumbers() == 0 || pData->nMode == LEAD_MODE_PLAIN)
        return;
    int s = nDirection == 0 ? 1 : 0;
    if (pData->nMode == LEAD_MODE_OUTLINE && pData->Style.female == 1)
        s = !s;
    CRingArray oriented;
    CFigureArray figures;
    for (int i = 0; i < pData->Rings.GetRingNumbers(); ++i) {
        pData->Rings.GetRing(figures, i);
        // Rings at even depth must have winding s and rings at odd depth must not. With nDirection
        // 0 and no flip, s is 1, so a ring at depth 0 is turned to winding 1 and a ring at depth 1
        // is reversed if it has winding 1. A ring without a stored depth keeps its direction.
        if (i < pData->RingDepths.GetSize()) {
            const int bOdd = pData->RingDepths[i] % 2;
            const int nWinding = figures.GetAdvDirection();
            if ((!bOdd && nWinding != s) || (bOdd && nWinding == s))
                ReverseFigureArray(figures);
        }
        oriented.AddNewRing(figures);
    }
    // The direction is passed without the outline flip above, since AddLeadInOut applies
    // style.female by itself. It may also move the ring starts, so the stored rings are replaced
    // only after it returns.
    AddLeadInOut(pData, oriented, nDirection == 0 ? 1 : 0);
    pData->Rings.RemoveAll();
    pData->Rings.Add(oriented);
}
