#pragma once
// How wide an engraving tool cuts at a depth, and how deep it must go for a
// width. Lengths in millimetres, tip angles in degrees between the axis and
// the cutting edge. Tool types: 0 a cone, 1 a cone cut off by a flat of
// width W2, 2 a cylinder of width W1, 3 a rounded tip of height A reaching
// width W1, then a straight taper over H2 up to width W2. Other types cut as
// a cylinder of width W1.
#include <itempool/GraveRecords.h>
#include <itempool/ItemPoolApi.h>

// Half the cutting width at the depth.
ITEMPOOL_API double GetTopWidthByHeight(tagGRAVEKNIFEPARA& knife, double dDepth);
// The width of the tool's flat cut at the depth: the flat of type 1, else the
// cutting width; 0.1 for less than 0.00001.
ITEMPOOL_API double GetBottomWidth(tagGRAVEKNIFEPARA& knife, double dDepth);
// The depth at which the tool cuts the half width, plus the added depth,
// capped by the depth limit and by the tool's own height; a half width the
// tool does not reach gives its height.
ITEMPOOL_API double GetSuitableHeightbyWidth(tagGRAVEKNIFEPARA& knife, double dHalfWidth, double dDepthLimit,
                                             double dAddedDepth);
