#pragma once
// Envelope maps: points, straight segments and cubic Beziers of an element's box
// (origin at its top-left corner, x to the box width w, y down to the box height h)
// mapped onto a ball, a cylinder, a ring, a frustum or a perspective quadrilateral.
// A mapped segment comes back as one cubic Bezier through the images of the
// segment's points at 0, 1/3, 2/3 and 1.
#include <warpkit/WarpkitApi.h>

struct _answer {
    double x;
    double y;
};

// All x values first (start, first control, second control, end), then the y values.
struct _Bezier {
    double x[4];
    double y[4];
};

// As a result of a line intersection, valid is 1 when the point exists;
// otherwise it is 0 and so are x and y.
struct _dian {
    double x;
    double y;
    int valid;
};

// Ball: phi0..phi1 the horizontal angle range across the box, theta0..theta1 the
// vertical range from top to bottom; the sphere of radius r sits at (r, r).
WARPKIT_API _answer FindBallXY(double x, double y, double w, double h, double r,
                               double phi0, double phi1, double theta0, double theta1);
WARPKIT_API _Bezier GetBallLine(double x1, double y1, double x2, double y2, double w, double h, double r,
                                double phi0, double phi1, double theta0, double theta1);
WARPKIT_API _Bezier GetBallBezier(_Bezier bezier, double w, double h, double r,
                                  double phi0, double phi1, double theta0, double theta1);

// Cylinder of radius r; H the height of the result, span the angle the box width covers.
WARPKIT_API _answer FindCylXY(double x, double y, double w, double h, double r, double H, double span);
WARPKIT_API _Bezier GetCylLine(double x1, double y1, double x2, double y2, double w, double h,
                               double r, double H, double span);
WARPKIT_API _Bezier GetCylBezier(_Bezier bezier, double w, double h, double r, double H, double span);

// Annular sector centred at (R, R): angles a0..a1, radius R at the top edge and r at the bottom.
WARPKIT_API _answer FindRingXY(double x, double y, double w, double h, double a0, double a1, double R, double r);
WARPKIT_API _Bezier GetRingLine(double x1, double y1, double x2, double y2, double w, double h,
                                double a0, double a1, double R, double r);
WARPKIT_API _Bezier GetRingBezier(_Bezier bezier, double w, double h, double a0, double a1, double R, double r);

// Frustum: alpha the cone's half angle, L the side length along the box height,
// d0 the distance of the top edge from the apex, span the angle the box width covers.
WARPKIT_API _answer FindYTXY(double x, double y, double alpha, double L, double d0, double w, double h, double span);
WARPKIT_API _answer FindYTXY2(double x, double y, double alpha, double L, double d0, double w, double h);
WARPKIT_API _Bezier GetYTLine(double x1, double y1, double x2, double y2, double alpha, double L, double d0,
                              double w, double h, double span);
WARPKIT_API _Bezier GetYTBezier(_Bezier bezier, double alpha, double L, double d0, double w, double h, double span);

// Perspective: A, B, C, D are the images of the box's top-left, bottom-left,
// bottom-right and top-right corners.
WARPKIT_API _answer FindTSXY(double x, double y, double w, double h, _dian A, _dian B, _dian C, _dian D);
WARPKIT_API _Bezier GetTSLine(double x1, double y1, double x2, double y2, double w, double h,
                              _dian A, _dian B, _dian C, _dian D);
WARPKIT_API _Bezier GetTSBezier(_Bezier bezier, double w, double h, _dian A, _dian B, _dian C, _dian D);
