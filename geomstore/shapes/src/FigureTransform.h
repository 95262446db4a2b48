#pragma once
// Matrix transforms of single figures, shared inside Geomstore.
#include <geomstore/Figure.h>

#include <geomath/Matric.h>

// The image of an ellipse or elliptic-arc record under an affine matrix (row
// vectors). Moving the centre, the focus and the end points is only right for
// a similarity; a skew or an unequal scale needs the axes of the image
// ellipse, so those are derived afresh. An arc's sense follows a mirroring
// matrix. Other records are left alone.
void TransformEllipseFigure(tagFIGURE& figure, const CMatric& m);
