#pragma once
// Reading a dialog's layout as it is shown: controls that lie over one another, check boxes
// and radio buttons whose caption is wider than the room the control leaves it, and list
// entries too wide for their list.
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

// Items of a list box or combo box that cannot be read whole: drawn in the control's own font
// from nTextLeft (where the control, or its owner drawing, starts an item's text), each must fit
// the list's client width, or the horizontal extent of a list box that scrolls sideways, or its
// column of a list box with several, and, for a combo box, its face as well. As
// "text (needed/room)".
std::vector<std::string> CutOffItems(HWND control, int nTextLeft = 1);

// Puts the names into the list box or combo box and answers those it cannot show whole, as
// CutOffItems does.
std::vector<std::string> CutOffNames(HWND control, const std::vector<std::string>& names, int nTextLeft = 1);

} // namespace testkit
