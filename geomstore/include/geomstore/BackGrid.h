#pragma once
// The background grid of a document, written byte for byte into the page
// set-up of the document file.
#include <geomath/DPoint.h>

#include <cstddef>

#pragma pack(push, 1)
struct tagBACKGRID {
    short nColorIndex;     // into the element set's colour table
    int nColor;            // RGB of that entry
    double dHorzLineDist;  // mm between the horizontal lines: the step in y
    double dVertLineDist;  // mm between the vertical lines: the step in x
    short nCenterKind;     // 0 the given origin, 1 to 5 preset positions
    CDPoint ptOrigin;      // page mm
};
#pragma pack(pop)

static_assert(sizeof(tagBACKGRID) == 40, "tagBACKGRID is stored as 40 bytes");
static_assert(offsetof(tagBACKGRID, dHorzLineDist) == 6, "y step at byte 6");
static_assert(offsetof(tagBACKGRID, ptOrigin) == 24, "origin at byte 24");
