#pragma once
// Where Bezier pieces are cut before offsetting; shared by the outline
// spacing and the Bezier stroke outline.
#include <geomath/DPoint.h>

#include <vector>

// 0, the cut parameters of the piece and 1, with each piece between them
// halved until it can be offset by half the distance in one go (a negative
// distance cuts at the special points only).
std::vector<double> GetOffsetSplitParameters(CDPoint* piece, double distance);
