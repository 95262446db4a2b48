#pragma once
// Where a path turns back on itself at the node of two figures.
#include <geomstore/FigureSplit.h>

#include <algorithm>
#include <cmath>

// The share of a figure FigureEndDirection takes at an end.
const double kFigureEndStep = 1e-3;

// The way along the figure at one end (its end when atEnd, else its start),
// from a small piece of it: a curve's handle may be all but gone.
inline CDPoint FigureEndDirection(tagFIGURE fig, bool atEnd)
{
    const double step = kFigureEndStep;
    if (!GetPartFig(fig, atEnd ? 1 - step : 0, atEnd ? 1 : step))
        return CDPoint(0, 0);
    return fig.p3 - fig.p0;
}

// How far the end pieces of a Bezier, cut by GetPartFig and worked out by
// BezierEndPiece, may lie apart, in units of the curve's largest
// coordinate: de Casteljau's splits leave the cut some ten roundings off,
// the expansion fewer.
const double kEndPieceSlack = 1024 * 1.1102230246251565e-16;

inline double LargestCoordinate(const tagFIGURE& fig)
{
    return std::max({std::fabs(fig.p0.x), std::fabs(fig.p0.y), std::fabs(fig.p1.x), std::fabs(fig.p1.y),
                     std::fabs(fig.p2.x), std::fabs(fig.p2.y), std::fabs(fig.p3.x), std::fabs(fig.p3.y)});
}

// A Bezier's end piece as FigureEndDirection cuts it, from the curve's
// expansion about the end rather than by splitting it.
inline CDPoint BezierEndPiece(const tagFIGURE& fig, bool atEnd)
{
    const double h = 1 - (1 - kFigureEndStep);
    const CDPoint third = (fig.p3 - fig.p2 * 3.0 + fig.p1 * 3.0 - fig.p0) * (h * h * h);
    if (atEnd)
        return (fig.p3 - fig.p2) * (3 * h) - (fig.p3 - fig.p2 * 2.0 + fig.p1) * (3 * h * h) + third;
    return (fig.p1 - fig.p0) * (3 * h) + (fig.p2 - fig.p1 * 2.0 + fig.p0) * (3 * h * h) + third;
}

// Whether the path turns back by more than a right angle where the first
// figure ends and the second starts: smooth joins and milder corners
// cannot hide a crossing a hair from the node.
inline bool FiguresTurnBack(const tagFIGURE& first, const tagFIGURE& second)
{
    const CDPoint in = FigureEndDirection(first, true);
    const CDPoint out = FigureEndDirection(second, false);
    return in.x * out.x + in.y * out.y < 0;
}

// Whether two Beziers surely go on where the first ends and the second
// starts: their end pieces, worked out cheaply, are long enough and meet at
// less than a right angle by far more than the two ways of working them out
// can differ, so that FiguresTurnBack would say no. False where that is not
// sure, or for other figures.
inline bool BeziersSurelyGoOn(const tagFIGURE& first, const tagFIGURE& second)
{
    if (first.nType != FIGURE_BEZIER || second.nType != FIGURE_BEZIER)
        return false;
    const double slack = kEndPieceSlack * (1 + std::max(LargestCoordinate(first), LargestCoordinate(second)));
    const CDPoint in = BezierEndPiece(first, true);
    const CDPoint out = BezierEndPiece(second, false);
    const double lin = in.GetLength();
    const double lout = out.GetLength();
    if (lin < 2 * MIN_PIECE_SPAN + 4 * slack || lout < 2 * MIN_PIECE_SPAN + 4 * slack)
        return false;
    const double dot = in.x * out.x + in.y * out.y;
    return dot > 4 * slack * (lin + lout + slack) + 1e-9 * lin * lout;
}
