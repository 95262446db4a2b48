#pragma once
// Shortening a figure to a point on it; shared by the outline spacing and
// the automatic smoothing.
#include <geomstore/Figure.h>

// A line gets the point as its new end (start); a Bezier keeps its part up to
// (from) the point's parameter, ending (starting) exactly at the point; other
// kinds are returned unchanged.
tagFIGURE CutFigureEndAt(tagFIGURE fig, CDPoint pt);
tagFIGURE CutFigureStartAt(tagFIGURE fig, CDPoint pt);
