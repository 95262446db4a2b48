#pragma once
// Glyph outlines of the TrueType font selected into a device context, asked
// of the platform's font engine in its native outline format and turned into
// figures: straight pieces as lines, quadratic B-spline pieces as cubic
// Beziers. Every request uses the identity transform, so the outline is in the
// device context's logical units, y up; the conversion to page points turns
// it y down about the origin the caller gives.
//
// Character codes: a byte below 0x80 is the code itself; a byte with the top
// bit set leads a double-byte character whose code is lead * 256 + trail. The
// double-byte characters are GBK's, and the font engine is asked for them by
// their glyphs: it would read their bytes in the face's own code page. The
// engine is not asked about faces it cannot map characters in, nor about
// faces whose composite glyphs would keep it for minutes (CheckDesignGlyphs):
// their characters have no outline.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>

#include <windows.h>

class CDC;

// Bytes of the first character's 1-bit bitmap; 0 for an empty text or when
// the font engine has no bitmap for it.
GEOMSTORE_API int GetTTFTextBmpLength(CDC* pDC, const char* text, int length);
// The first character's 1-bit bitmap with its black box size; returns the font
// engine's answer (GDI_ERROR as -1). An empty text gives 0 and both sizes 0.
GEOMSTORE_API int GetTTFTextBmp(char* buffer, int bufferBytes, int& height, int& width, CDC* pDC,
                                const char* text, int length);

// Native outline of the first character into the buffer, which is cleared
// first. Returns the outline's size (also when no buffer is given), minus that
// size when the buffer is too small, and 0 when the character has no outline.
GEOMSTORE_API int GetTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, const unsigned char* text,
                                   int length);
// The same for the first byte taken as a single-byte character.
GEOMSTORE_API int GetEnglishTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, const char* text,
                                          int length);
// The same for a glyph given by its index in the font; 0 when n <= 0.
GEOMSTORE_API int GetArabTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, unsigned int glyph, int n);

// Appends the outline rings of every character of the text, the characters
// placed along the base line from position (the top of the line). Returns 1,
// or 0 at the first character without an outline (the rings of the characters
// before it stay).
GEOMSTORE_API int GetTTFTextBorder(CRingArray& rings, CDC* pDC, POINT position, const unsigned char* text,
                                   int length);
// The same, every byte a character.
GEOMSTORE_API int GetEnglishTTFTextBorder(CRingArray& rings, CDC* pDC, POINT position, const char* text,
                                          int length);
GEOMSTORE_API int GetTTFStringBorder(CRingArray& rings, CDC* pDC, POINT position, const CString& text);

// Appends one ring per contour of a native outline buffer. Reading stops at
// the first contour or curve record that does not fit the bytes given.
GEOMSTORE_API void GetTrueType(CRingArray& rings, POINT origin, unsigned long bytes, const char* buffer);

// Appends the figures of one point list: lines for a line record, Beziers for
// a quadratic spline record and for a cubic one.
GEOMSTORE_API void GetSpline(CFigureArray& figures, POINT origin, const POINTFX* points, unsigned int count,
                             unsigned int type);
// GetSpline on start, the points, start again.
GEOMSTORE_API void GetTTF(CFigureArray& figures, POINT origin, POINTFX start, unsigned int count,
                          const POINTFX* points, unsigned int type);
// GetSpline on start, the points.
GEOMSTORE_API void GetHeadTTF(CFigureArray& figures, POINT origin, POINTFX start, unsigned int count,
                              const POINTFX* points, unsigned int type);
// GetSpline on start, the points, end.
GEOMSTORE_API void GetHeadTailTTF(CFigureArray& figures, POINT origin, POINTFX start, POINTFX end,
                                  unsigned int count, const POINTFX* points, unsigned int type);

// Every point converted to a page point.
GEOMSTORE_API void GetLineRing(CArray<CDPoint, CDPoint>& out, POINT origin, const POINTFX* points,
                               unsigned int count);
// The cubic control points of a quadratic B-spline whose first and last points
// lie on the curve: 3 (count - 2) + 1 of them. Empty for fewer than 2 points.
GEOMSTORE_API void GetSplineRing(CArray<CDPoint, CDPoint>& out, POINT origin, const POINTFX* points,
                                 unsigned int count);
// The cubic Bezier out[0..3] equal to the quadratic one q[0..2].
GEOMSTORE_API void GetSpline3Points(CDPoint* out, const CDPoint* q);
