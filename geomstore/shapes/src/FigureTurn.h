#pragma once
// Where a path turns back on itself at the node of two figures.
#include <geomstore/FigureSplit.h>

// The way along the figure at one end (its end when atEnd, else its start),
// from a small piece of it: a curve's handle may be all but gone.
inline CDPoint FigureEndDirection(tagFIGURE fig, bool atEnd)
{
    const double step = 1e-3;
    if (!GetPartFig(fig, atEnd ? 1 - step : 0, atEnd ? 1 : step))
        return CDPoint(0, 0);
    return fig.p3 - fig.p0;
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
