#pragma once
// Single figures carried through the envelope maps: the preset art shapes, the
// 3D-effect envelopes and the perspective quadrilateral. Each takes a line or
// a Bezier, works in the coordinates of the element's box (origin at its
// top-left corner) and gives Beziers (type 13, direction flag 0) on the page.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>
#include <geomath/DRect.h>

// Parameters of a 3D-effect envelope as the envelope dialogs fill them.
// Angles are in degrees.
//   kind 0 cylinder: radius, height of the result, angle span
//   kind 1 frustum:  side length, distance of the top edge, angle span, half angle of the cone
//   kind 2 ball:     radius, vertical angle, horizontal angle
//   kind 3 ring:     start angle, end angle, outer radius, inner radius
struct tagTRANSCOMPLEXPARA {
    int nKind;
    double dValue1;
    double dValue2;
    double dValue3;
    double dValue4;
};

// Appends the line mapped through preset shape 0..121, cut so that no piece is
// longer than a tenth of the box's larger side; depth and position are the
// shape's two parameters.
GEOMSTORE_API void ChangeLineArt(CFigureArray& out, tagFIGURE line, const CDRect& box, int nShape, double dDepth,
                                 double dPosition);
// The same for a Bezier, cut into pieces of equal parameter.
GEOMSTORE_API void ChangeBezierArt(CFigureArray& out, tagFIGURE bezier, const CDRect& box, int nShape,
                                   double dDepth, double dPosition);

// The line or Bezier mapped through the 3D-effect envelope as one Bezier. An
// unknown kind maps nothing: the figure comes back as a Bezier of the same curve.
GEOMSTORE_API tagFIGURE ChangeLineComplex(const tagFIGURE& line, const tagTRANSCOMPLEXPARA* pPara,
                                          const CDRect& box);
GEOMSTORE_API tagFIGURE ChangeBezierComplex(const tagFIGURE& bezier, const tagTRANSCOMPLEXPARA* pPara,
                                            const CDRect& box);

// corners[0..3]: the images of the box's top-left, bottom-left, bottom-right
// and top-right corners.
GEOMSTORE_API tagFIGURE PerspectiveLine(const CDRect* pBox, const tagFIGURE* pLine, const CDPoint* pCorners);
GEOMSTORE_API tagFIGURE PerspectiveBezier(const CDRect* pBox, const tagFIGURE* pBezier, const CDPoint* pCorners);
