#pragma once
// Where Bezier pieces are cut before offsetting; shared by the outline
// spacing and the Bezier stroke outline.
#include <geomath/DPoint.h>

#include <vector>

// 0, the cut parameters of the piece and 1, with each piece between them
// halved until it can be offset by half the distance in one go (a negative
// distance cuts at the special points only), in place of the list's contents.
void GetOffsetSplitParameters(std::vector<double>& accepted, CDPoint* piece, double distance);
