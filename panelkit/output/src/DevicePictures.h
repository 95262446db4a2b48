#pragma once
// The pictures of the set-up pages: a frame with its origin positions numbered, and the two
// axes of a device orientation from its origin.
#include <classlib/Gdi.h>

namespace devicepictures {

// A frame inside the rectangle with "1" top left, "2" top right, "3" bottom left, "4" bottom
// right and, with five positions, "5" in the centre.
void DrawOriginFrame(CDC& dc, const RECT& rect, int nPositions);
// The x and y axes of an orientation code 1 to 10 from its origin, with arrow heads and
// labels; nothing for another code.
void DrawOrientationAxes(CDC& dc, const RECT& rect, int nCode);

} // namespace devicepictures
