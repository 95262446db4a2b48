#pragma once
// What the glyph readers share about the font engine's native outlines.
#include <windows.h>

#include <cstddef>

// 1 when the font selected into the device context has cubic outlines (a
// PostScript outline table and no quadratic glyph table).
int IsCubicFace(HDC hDC);

// The font engine hands out the curves of a cubic face labelled as quadratic
// records: each such record holds pairs of control points, each pair followed
// by the point its piece ends at. Labels them as the cubic records they are.
void MarkCubicRecords(char* native, size_t bytes);
