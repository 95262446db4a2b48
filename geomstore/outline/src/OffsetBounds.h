#pragma once
// The bounds check of an offset's result: a grow holds the region (its area
// and box), a shrink lies inside it, every ring closed and no two crossing.
// A result that breaks them is made again from the region moved by a small
// known amount and moved back, which changes nothing of the exact answer;
// a grow never comes back empty.
#include <geomstore/ResultBounds.h>
#include <geomstore/RingArray.h>

#include <functional>

namespace offsetbounds {

// make(out, region) runs the offset on the region given into the empty out.
// The rings of result from nFirst on are the offset of source; sets that are
// not closed are not regions and go unchecked.
void GuardOffset(const char* pszName, int nOperation, CRingArray& result, int nFirst, CRingArray& source,
                 const std::function<void(CRingArray&, CRingArray&)>& make);

} // namespace offsetbounds
