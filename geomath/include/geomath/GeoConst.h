#pragma once
// Constants and tolerances of the geometry kernel. The digits are the ones the
// system has always used; results (and stored files) depend on them, so they
// are written out here once instead of using the exact values of pi.

const double GEO_PI = 3.14159265;
const double GEO_HALF_PI = 1.570796325;
const double GEO_THREE_HALF_PI = 4.712388975;
const double GEO_TWO_PI = 6.2831853;

// Written out by the shape library as it has always written them.
const double GEO_INV_TWO_PI = 0.15915494327375637;
const double GEO_DEG_TO_RAD = 0.017453292500000002;

// Equality of coordinates, lengths and parameters.
const double GEO_EPS = 0.00001;
// Roots of the polynomial solvers.
const double GEO_SOLVER_EPS = 1.0000000000000002e-8;
// Smallest discriminant the quadratic solver still takes as a double root.
const double GEO_QUAD_DISC_MIN = -1.0000000000000002e-10;
// Below this share of the largest coefficient a quadratic's leading one is rounding.
const double GEO_QUAD_LINEAR_SHARE = 1e-12;
// A Bezier parameter counts as on the piece within these bounds.
const double GEO_BEZ_PARAM_MIN = -0.00001;
const double GEO_BEZ_PARAM_MAX = 1.00001;
// Cut parameters below the first mean the start of a piece, at or above the second its end.
const double GEO_CUT_START = 0.00001;
const double GEO_CUT_END = 0.99999;
// Flattening tolerance of the winding-sense test and of the HPGL and DXF bodies, in mm.
const double GEO_FLAT_TOL = 0.001;
// Distance reported when no candidate point was found.
const double GEO_NO_CANDIDATE = 2147483647.0;
