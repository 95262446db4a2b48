#pragma once
// Merging the overlapping outlines of one set (letters set close together,
// a graph built of overlapping outlines) so that a knife follows only the
// outer boundary, and the grouping of rings by containment it rests on.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

// Empties out and fills it with the boundary of the union of the closed
// rings of in, each letter (an outer ring less its counters) read as a
// region; rings that no other ring crosses (counters, lone letters) are
// kept as they are, open rings are left out. The result is held to the
// region of the rings given, read by the set rule (ResultJudge.h), before
// it is handed back. Returns 1.
GEOMSTORE_API int DelTextInsect(CRingArray& out, CRingArray& in);
// Empties order and fills it with every ring index once: each outer ring,
// largest first, followed by the rings directly inside it, those of the
// opposite sense first. A ring touching its container at points lies
// inside it; where letters overlap, each counter follows a letter whose
// other counters it does not overlap.
GEOMSTORE_API void GetPropSorts(CRingArray& rings, CWordArray& order);
// The same order held 32 bits wide, for sets of more than 65535 rings.
GEOMSTORE_API void GetPropSorts(CRingArray& rings, CDWordArray& order);
// 1 when a figure of a crosses or touches a figure of b, else 0.
GEOMSTORE_API int IsRingCrossRing(CFigureArray& a, CFigureArray& b);
