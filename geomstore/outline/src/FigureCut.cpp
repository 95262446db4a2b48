// Shortening figures to a point on them.
#include "FigureCut.h"

#include <geomstore/FigureSplit.h>

#include <geomath/BezierPiece.h>

tagFIGURE CutFigureEndAt(tagFIGURE fig, CDPoint pt)
{
    // A line takes pt as it comes, without projecting it, so a pt off the line would turn the
    // line.
    if (fig.nType == FIGURE_LINE) {
        fig.p3 = pt;
    } else if (fig.nType == FIGURE_BEZIER) {
        CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        CDPoint part[4];
        GetSplitSpline(part, piece, 0.0, GetFigurePara(fig, pt));
        // GetSplitSpline's own last point is dropped for pt, so a neighbour that is given the same
        // pt meets this piece without a rounding gap.
        fig = MakeBezierFigure(part[0], part[1], part[2], pt);
    }
    return fig;
}

tagFIGURE CutFigureStartAt(tagFIGURE fig, CDPoint pt)
{
    if (fig.nType == FIGURE_LINE) {
        fig.p0 = pt;
    } else if (fig.nType == FIGURE_BEZIER) {
        CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        CDPoint part[4];
        GetSplitSpline(part, piece, GetFigurePara(fig, pt), 1.0);
        // Here the split's first point gives way to pt, for the same exact meeting.
        fig = MakeBezierFigure(pt, part[1], part[2], part[3]);
    }
    return fig;
}
