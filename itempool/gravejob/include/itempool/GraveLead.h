#pragma once
// Direction of travel of an engraving record's rings, where each ring starts,
// and the lead-in and lead-out moves that carry the tool onto and off it.
#include <itempool/GraveRecords.h>
#include <itempool/ItemPoolApi.h>

#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

// A V-carve record (mode 6) has its 3D paths reversed for direction 1. Any
// other record but plain outlines (mode 7) gets outer boundaries and holes
// running opposite ways as the direction asks (0 counter-clockwise), then
// its leads.
ITEMPOOL_API void OrientGravePaths(tagGRAVEDATA* pData, int nDirection);
// Re-starts every ring of the set and appends one lead-in and one lead-out
// figure per ring (for the kinds the style switches on) to the record; s
// tells which side of the rings the leads lie on. The set is replaced by the
// re-started rings, in the direction they had.
ITEMPOOL_API void AddLeadInOut(tagGRAVEDATA* pData, CRingArray& rings, int s);
// Reorders the ring to start at its sharpest qualifying corner, or at the
// middle of its longest figure. 1 when the ring has a start for leads.
ITEMPOOL_API int ChooseRingStart(CRingArray& unused, CFigureArray& figures, int bCaptureCorner, int bApplyAll,
                                 double dUnused);
// 1 when the joint from the previous figure into the current one turns to
// the lead side; value gets how far it turns (0 none, 1 a full reversal).
ITEMPOOL_API int IsLeadCorner(double& value, tagFIGURE& previous, tagFIGURE& current);
// The lead arriving at the start of ring i (kind 1 an arc of length l, 2 and
// 3 a line of at most l at the angle to the ring's tangent), and the lead
// leaving its end; both cut back where they would cross a ring.
ITEMPOOL_API tagFIGURE MakeLeadIn(CRingArray& rings, int nRing, int nKind, int nAngle, double l);
ITEMPOOL_API tagFIGURE MakeLeadOut(CRingArray& rings, int nRing, int nKind, int nAngle, double l);
// Shortens the lead to the part that touches its ring (end 0: the lead ends
// at the ring, 1: it starts there) past the last crossing with any ring, and
// halves a clipped lead or a line towards the ring.
ITEMPOOL_API void ClipLeadFigure(CRingArray& rings, tagFIGURE& lead, int nEnd);
