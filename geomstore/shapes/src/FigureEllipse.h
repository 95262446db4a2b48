#pragma once
// Ellipse and elliptic-arc records read as centre, semi-axes and turn.
#include <geomstore/Figure.h>
#include <geomstore/FigureMeasure.h>

struct FigEllipse {
    CDPoint c;
    double ra;
    double rb;
    double theta;
};

inline FigEllipse EllipseOf(tagFIGURE& figure)
{
    FigEllipse e;
    GetEllipseParas(figure, e.c, e.ra, e.rb, e.theta);
    return e;
}

inline bool IsConic(const tagFIGURE& fig)
{
    return fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC;
}
