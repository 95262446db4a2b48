#pragma once
// Readers of the vector files of other programs: EPS and HPGL outlines
// become rings in millimetres (no axis flipped). Each reader answers 1 when
// it read the file, 0 when the file cannot be opened, and then leaves its
// output unchanged.
#include <itempool/ItemPoolApi.h>

#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <classlib/String.h>
#include <geomath/DPoint.h>

// PostScript drawing operators of the page description after the set-up,
// with the transformations the page applies.
ITEMPOOL_API int GetEps(CRingArray& out, char* path);
// Pen commands PU, PD, PA and PR; everything else, label text included, is passed over.
ITEMPOOL_API int GetPlt(CRingArray& out, CString& path);
// One command starting with a letter at nPos of buffer[nBase, nEnd); 0 when
// the command runs on past the end (call again with more data), else 1.
ITEMPOOL_API int ProcessCommand(CRingArray& out, CFigureArray& path, char* buffer, int& nPos, int nBase, int nEnd,
                                int& bRelative, int& bPenDown, int& bFirstPoint, CDPoint& current);
// Chains open paths that meet end to end; closed ones are taken as they are.
ITEMPOOL_API void JoinImportedPaths(CRingArray& out, CRingArray& in);
