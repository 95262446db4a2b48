/*
 * Tells which part of a rectangle a point hits, for handles of a given size. GetRectStatus settles
 * inside, centre and outside, and leaves only the band of half a handle around the border to
 * EdgeCode.
 */
#include <itempool/RectStatus.h>

#include <cmath>

namespace rectstatus {

bool Near(double a, double b, double dHalf)
{
    return std::fabs(a - b) < dHalf;
}

// Corners are tested before middles, and middles before plain edges. For a rectangle of 100 by 60
// at the origin and b = 4, point (2, 31) is near the left side and near cy = 30, so it gives
// HIT_LEFT_MIDDLE.
int EdgeCode(const CDRect& r, const CDPoint& p, double b)
{
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    if (Near(p.x, r.left, b)) {
        if (Near(p.y, r.top, b))
            return HIT_LEFT_TOP;
        if (Near(p.y, cy, b))
            return HIT_LEFT_MIDDLE;
        return Near(p.y, r.bottom, b) ? HIT_LEFT_BOTTOM : HIT_LEFT_EDGE;
    }
    if (Near(p.x, r.right, b)) {
        if (Near(p.y, r.top, b))
            return HIT_RIGHT_TOP;
        if (Near(p.y, cy, b))
            return HIT_RIGHT_MIDDLE;
        return Near(p.y, r.bottom, b) ? HIT_RIGHT_BOTTOM : HIT_RIGHT_EDGE;
    }
    if (Near(p.y, r.top, b))
        return Near(p.x, cx, b) ? HIT_TOP_MIDDLE : HIT_TOP_EDGE;
    if (Near(p.y, r.bottom, b))
        return Near(p.x, cx, b) ? HIT_BOTTOM_MIDDLE : HIT_BOTTOM_EDGE;
    return HIT_OUTSIDE;
}

} // namespace rectstatus

int GetRectStatus(CDRect& rect, CDPoint& point, double dHandleSize)
{
    const double b = dHandleSize / 2.0;
    CDRect inner = rect;
    inner.InflateRect(-b, -b);
    CDRect outer = rect;
    outer.InflateRect(b, b);
    const CDPoint centre((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    const CDRect centreSquare(centre.x - b, centre.y - b, centre.x + b, centre.y + b);

    // In a rectangle smaller than a handle the handles would overlap, so the whole enlarged area
    // counts as inside.
    if ((rect.Width() < dHandleSize || rect.Height() < dHandleSize) && outer.PtInRect(point))
        return HIT_INSIDE;
    if (centreSquare.PtInRect(point))
        return HIT_CENTRE;
    if (inner.PtInRect(point))
        return HIT_INSIDE;
    if (!outer.PtInRect(point))
        return HIT_OUTSIDE;
    return rectstatus::EdgeCode(rect, point, b);
}
