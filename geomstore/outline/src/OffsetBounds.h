#pragma once
// The bounds check of an offset's result: a grow holds the region (its area
// and box), a shrink lies inside it, every ring closed and no two crossing;
// and point by point, the result keeps the offset's distance.
// A result that breaks them is made again from the region moved by a small
// known amount and moved back, which changes nothing of the exact answer;
// a grow never comes back empty.
#include "OffsetCheck.h"

#include <geomstore/ResultBounds.h>
#include <geomstore/RingArray.h>

#include <functional>

namespace offsetbounds {

// Marks a checked offset running on this thread while it lives. An offset
// run inside another (the loops of a path that crosses itself, the shrunk
// half of a hollow outline) goes into the outer one's result, which is
// checked by points where it leaves; its own points are not looked at.
class COffsetRun {
public:
    COffsetRun();
    ~COffsetRun();
    COffsetRun(const COffsetRun&) = delete;
    COffsetRun& operator=(const COffsetRun&) = delete;
    static bool IsNested();
};

// make(out, region) runs the offset on the region given into the empty out.
// The rings of result from nFirst on are the offset of source as spec says;
// sets that are not closed are not regions and go unchecked.
void GuardOffset(const char* pszName, int nOperation, CRingArray& result, int nFirst, CRingArray& source,
                 const offsetcheck::tagOFFSETSPEC& spec, const std::function<void(CRingArray&, CRingArray&)>& make);

} // namespace offsetbounds
