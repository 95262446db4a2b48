#pragma once
// The scale at which outlines are spaced. The tolerances of the joins, the
// simplification and the loop search are lengths; an offset smaller than
// SPACING_WORK_OFFSET is worked at a scale that makes it this large, so that
// they stay as small beside it as beside a large one.
#include <cmath>

const double SPACING_WORK_OFFSET = 0.5;

// The factor that brings the offset h up to the working offset; 1 for an
// offset that is large enough, or no offset at all.
inline double GetSpacingWorkScale(double h)
{
    h = std::fabs(h);
    return h > 0 && h < SPACING_WORK_OFFSET ? SPACING_WORK_OFFSET / h : 1.0;
}
