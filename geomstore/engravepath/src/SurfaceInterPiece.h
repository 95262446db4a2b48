#pragma once
// A ridge piece or surface side from a to b between two surfaces, a taken as
// its upper end.
#include <geomstore/GraveCalc3D.h>

inline tagSURFACEINTER MakeSurfaceInter(const C3DDPoint& a, const C3DDPoint& b, int nSurface1, int nSurface2)
{
    tagSURFACEINTER piece = {};
    piece.ptStart = a;
    piece.ptEnd = b;
    piece.ptUpper = a;
    piece.ptLower = b;
    piece.nSurface1 = nSurface1;
    piece.nSurface2 = nSurface2;
    return piece;
}
