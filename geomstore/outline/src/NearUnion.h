#pragma once
// The union of two ring sets in which only the rings that may meet go
// through the polygon relation.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/RingArray.h>

namespace nearunion {

// The union of a and b appended to out. A ring whose box meets no ring box of
// the other set can neither cross nor enclose nor lie inside any ring of it,
// and no ray from the other set's rings changes parity across it: it passes
// unchanged, after the rings the relation united. When every ring may meet,
// the relation gets the sets as they are.
void UniteNearRings(CCalcPolyRelation& relation, CRingArray& out, CRingArray& a, CRingArray& b);

} // namespace nearunion
