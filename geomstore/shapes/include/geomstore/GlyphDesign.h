#pragma once
// Glyph outlines in the face's own design units, read from the font file's
// tables through the font selected into a device context, whatever size that
// font was made at. The outline is the one the face was drawn with: no hints
// are applied and no size rounds it.
//
// The platform's font engine is not asked for these outlines where it can get
// them wrong: it takes the first point of a contour as lying on the curve even
// where it is a control point (contours made only of control points come out
// with corners and bulges), and it hands out the cubic curves of faces with
// PostScript outlines labelled as quadratic ones. Quadratic outlines are read
// from the font's glyph table itself; cubic ones are asked of the font engine
// at one pixel a design unit and labelled as what they are.
//
// The buffers are in the font engine's native outline format (contours of
// line, quadratic and cubic records), so that GetTrueType turns them into
// rings: design units, y up, the origin on the base line at the glyph's
// origin.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/String.h>

#include <windows.h>

class CDC;

// What a face says of its own measures, in design units. Metrics that
// cannot be a cell (a fraction of the em, or reaching far past the face's
// glyphs) are not taken for one.
struct tagFACEDESIGN {
    int nUnitsPerEm;
    int nWinAscent;      // the cell above the base line (usWinAscent, else the font engine's, else the
                         // horizontal ascender, the glyphs' box or the em)
    int nWinDescent;     // the cell below it, positive
    int nTypoAscender;   // the typographic ascender, else the cell's
    int nTypoDescender;  // the typographic descender, negative below the base line, else the cell's
    int bCubic;          // outlines of cubic curves
    int bEngineCell;     // the font engine letters the face in this cell: its text measures fit the outlines
};

// Whether the font engine can map characters to glyphs in the face selected
// into the device context: 0 for a face whose character map holds no
// subtable it can read, where asking for a character's glyph, outline or
// extent fails inside the platform. Such a face letters nothing.
GEOMSTORE_API int HasCharacterMap(CDC* pDC);

// The design measures of the font selected into the device context; 0 when
// the font has no outline tables to read them from.
GEOMSTORE_API int GetFaceDesign(CDC* pDC, tagFACEDESIGN& design);

// What the reader makes of a character's glyph before the font engine is
// asked about it.
struct tagGLYPHCHECK {
    UINT nGlyph;      // the glyph the character takes; 0, the missing glyph, for one the face lacks
    int bAskable;     // the font engine may be asked for the glyph's outline, metrics or extent
    int bHeldAdvance; // the face's horizontal metrics hold the glyph's advance
    int nAdvance;     // the advance in design units; past the end of metrics cut short, the last they hold
};

// Checks the glyphs of count characters (codes as for GetDesignTextBorder).
// The font engine follows a composite glyph's parts without a bound, and
// where they fan out (16 parts of 16 parts, eight deep) it answers after
// minutes; asked for any glyph of such a face it may meet that one, as it
// measures letters of its own accord to hint by. So no glyph of a face is
// askable where a composite of it takes the engine past the bounds the
// reader reads glyphs in, or where the face has a glyph table the reader
// cannot read. Faces of PostScript outlines, and faces that are no font files
// of tables, have no composites of that kind. Returns 0, every check empty,
// where the face's character map cannot be read.
GEOMSTORE_API int CheckDesignGlyphs(CDC* pDC, const UINT* codes, int count, UINT format, tagGLYPHCHECK* checks);

// The native outline of one character in design units: code is a byte, or a
// GBK lead byte times 256 plus a trail byte, or with GGO_GLYPH_INDEX in format
// a glyph index. The size protocol of GetTTFTextBorder: the outline's size when
// no buffer is given, minus it when the buffer is too small, 0 when the
// character has no outline (a space, or a face without outline tables).
// A character the face lacks takes the face's missing-glyph outline.
GEOMSTORE_API int GetDesignTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, UINT code, UINT format);

// The advance of one character (code and format as above) in design units.
GEOMSTORE_API int GetDesignAdvance(CDC* pDC, UINT code, UINT format);

// The outlines of the text's characters side by side along the base line,
// each moved on by its advance; design units, y down, the base line at y = 0.
// Returns 1, or 0 when the face has no outline tables.
GEOMSTORE_API int GetDesignStringBorder(CRingArray& rings, CDC* pDC, const CString& text);
