#pragma once
// What the glyph readers share about the font engine's native outlines.
#include <windows.h>

#include <cstddef>

// The code and format to ask the font engine for a character's glyph by: a
// double-byte character by its glyph's index, which the engine would read in
// the face's own code page; 0 where the engine may not be asked for it at all
// (CheckDesignGlyphs).
int FontEngineCode(HDC hDC, UINT& code, UINT& format);

// 1 when the font selected into the device context has cubic outlines (a
// PostScript outline table and no quadratic glyph table).
int IsCubicFace(HDC hDC);

// The font engine hands out the curves of a cubic face labelled as quadratic
// records: each such record holds pairs of control points, each pair followed
// by the point its piece ends at. Labels them as the cubic records they are.
void MarkCubicRecords(char* native, size_t bytes);
