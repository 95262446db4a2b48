#pragma once
// Hit codes of a point against a selection frame with handles of a given size:
// 0 outside, 1 inside, 14 the centre handle, 2 to 13 the corners and edges.
#include <itempool/ItemPoolApi.h>

#include <geomath/DPoint.h>
#include <geomath/DRect.h>

enum {
    HIT_OUTSIDE = 0,
    HIT_INSIDE = 1,
    HIT_LEFT_TOP = 2,
    HIT_LEFT_MIDDLE = 3,
    HIT_LEFT_BOTTOM = 4,
    HIT_LEFT_EDGE = 5,
    HIT_RIGHT_TOP = 6,
    HIT_RIGHT_MIDDLE = 7,
    HIT_RIGHT_BOTTOM = 8,
    HIT_RIGHT_EDGE = 9,
    HIT_TOP_MIDDLE = 10,
    HIT_TOP_EDGE = 11,
    HIT_BOTTOM_MIDDLE = 12,
    HIT_BOTTOM_EDGE = 13,
    HIT_CENTRE = 14
};

// The top edge is the rectangle's top field, the upper edge on the page.
ITEMPOOL_API int GetRectStatus(CDRect& rect, CDPoint& point, double dHandleSize);
