#pragma once
// Hatch paths and drill rows of chosen rings of a ring set in one call: a
// temporary engraving ring set is filled with the listed rings (in list
// order) and swept. Outputs are appended, in page millimetres; each mark is
// the point count of one stroke, path or hole. A spacing, pitch or row
// spacing the path operations refuse gives no output and 0; otherwise 1.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

// Zigzag paths at the hatch direction of the style (1 90 degrees, 2 45, 3 135,
// else 0), joined across lines no more than D apart.
GEOMSTORE_API int Get2DResult(CDPointArray& out, CWordArray& marks, CRingArray& rings, CWordArray& ringIndices,
                              double D, double dSpacing, int nStyle);
// At any angle in degrees: continuous paths joined along boundary stretches
// no longer than E when bContinue is not 0, zigzag paths otherwise.
GEOMSTORE_API int GetNew2DResult(CDPointArray& out, CWordArray& marks, CRingArray& rings, CWordArray& ringIndices,
                                 double D, double dSpacing, double dAngle, int bContinue, double E);
// Holes in rows at the angle (degrees), each a plunge (x, y, 0), (x, y,
// depth); mode 1 staggers every second row by half the pitch.
GEOMSTORE_API int GetSetHoleResult(C3DDPointArray& out, CWordArray& marks, CRingArray& rings,
                                   CWordArray& ringIndices, double dPitch, double dRowSpacing, double dDepth,
                                   double dAngle, int nMode);
