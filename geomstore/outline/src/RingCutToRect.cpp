// Clipping of a ring set to a rectangle, shared by every buffer drawer and
// by the engraver path output.
#include <geomstore/DrawOutput.h>

#include <geomstore/RingArray.h>

int GetCutRing(CRingArray& result, CDRect& rect, CRingArray& source, int bAsRegions)
{
    const CDRect box = source.GetQuickOutRect();
    CDRect visible;
    if (!visible.IntersectRect(box, rect))
        return 0;
    if (visible == box) {
        result.Add(source);
        return 1;
    }
    if (!bAsRegions || !source.IsClose())
        return source.CutUnCloseRing(result, rect);
    source.CutCloseRing(result, rect);
    return 1;
}
