#pragma once
// The figure record: one segment of an outline. Its 70 packed bytes are also
// the record of every stored form of a ring, so the layout is fixed.
#include <geomath/DPoint.h>

enum {
    FIGURE_LINE = 1,
    FIGURE_ELLIPSE = 6,
    FIGURE_ARC = 7,
    FIGURE_BEZIER = 13
};

#pragma pack(push, 1)
// Lines run p0 to p3; Beziers have control points p1 and p2. Ellipses and
// elliptic arcs hold the centre in p1 and one focus in p2 (the centre again
// for a circle) with p0 and p3 on the curve; a whole ellipse has p0 == p3.
// An arc with a non-zero nDirect runs p0 to p3 with growing parametric
// angle; with 0 it is the arc from p3 to p0 with growing angle, taken from
// p0 to p3. AddEllipse sets nDirect to 1 on whole ellipses.
struct tagFIGURE {
    short nType = 0;
    CDPoint p0;
    CDPoint p1;
    CDPoint p2;
    CDPoint p3;
    int nDirect = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagFIGURE) == 70, "tagFIGURE is stored as 70 bytes");

// A line record from a to b.
inline tagFIGURE MakeLineFigure(const CDPoint& a, const CDPoint& b, int nDirect = 0)
{
    tagFIGURE fig;
    fig.nType = FIGURE_LINE;
    fig.p0 = a;
    fig.p3 = b;
    fig.nDirect = nDirect;
    return fig;
}

// An elliptic arc record from p0 to p3 about the centre, with the focus (the
// centre again for a circular arc) and the direction flag.
inline tagFIGURE MakeArcFigure(const CDPoint& p0, const CDPoint& centre, const CDPoint& focus, const CDPoint& p3,
                               int nDirect)
{
    tagFIGURE fig;
    fig.nType = FIGURE_ARC;
    fig.p0 = p0;
    fig.p1 = centre;
    fig.p2 = focus;
    fig.p3 = p3;
    fig.nDirect = nDirect;
    return fig;
}

// A whole ellipse record: p0 and p3 the vertex where it starts, the centre
// and a focus.
inline tagFIGURE MakeEllipseFigure(const CDPoint& vertex, const CDPoint& centre, const CDPoint& focus, int nDirect)
{
    tagFIGURE fig = MakeArcFigure(vertex, centre, focus, vertex, nDirect);
    fig.nType = FIGURE_ELLIPSE;
    return fig;
}

// A Bezier record from p0 to p3 with the control points p1 and p2.
inline tagFIGURE MakeBezierFigure(const CDPoint& p0, const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
{
    tagFIGURE fig;
    fig.nType = FIGURE_BEZIER;
    fig.p0 = p0;
    fig.p1 = p1;
    fig.p2 = p2;
    fig.p3 = p3;
    return fig;
}
