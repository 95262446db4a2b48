#pragma once
// Reading a dialog's layout as it is shown: controls that lie over one another, and check boxes
// and radio buttons whose caption is wider than the room the control leaves it.
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// Pairs of visible controls of the dialog whose rectangles intersect, as "id/id"; group
// boxes, which frame other controls, are left out.
std::vector<std::string> OverlappingControls(HWND dialog);

// Check boxes and radio buttons whose caption, drawn in the dialog's font beside the box, does
// not fit the control's width, by control id.
std::vector<int> CutOffButtonCaptions(HWND dialog);

} // namespace testkit
