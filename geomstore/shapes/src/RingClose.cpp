/*
 * Tells whether each ring ends exactly where it starts, with rings without figures counted as
 * closed.
 */
#include <geomstore/RingArray.h>

int CRingArray::IsClose() const
{
    const int rings = GetRingNumbers();
    for (int i = 0; i < rings; ++i) {
        const int figures = GetRingFigureNumber(i);
        if (figures == 0)
            continue;
        if (GetFigure(i, 0).p0 != GetFigure(i, figures - 1).p3)
            return 0;
    }
    return 1;
}
