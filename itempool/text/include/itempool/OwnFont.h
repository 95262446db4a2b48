#pragma once
// The system's own vector font files, turned into rings of lines and cubic
// Beziers in glyph units (y downward unless said otherwise).
//
// QZKR and QZPS files: raw glyph records come from Warpkit's readers; their
// glyph code (the first code) is decoded here. Files of the own glyph format
// hold a head, an index of 6-byte entries at 512 + 6 i and glyph data in the
// second code; entries and data are scrambled with a byte mask derived from
// the glyph index and a key of the file's name.
#include <itempool/ItemPoolApi.h>

#include <classlib/File.h>
#include <classlib/String.h>
#include <geomstore/RingArray.h>

#include <windows.h>

enum { OWNFONT_BUFFER_SIZE = 20480 };

// A double-byte character of a QZKR file; 0 and no rings for a code without
// bit 15. width and height receive the glyph grid.
ITEMPOOL_API int GetQZKRWord(CRingArray& rings, CString& path, unsigned short code, unsigned short& width,
                             unsigned short& height);
// A double-byte character of a QZPS word file or a single-byte one of a
// sequence file. Negative results (-1 no file, -3 another kind of file) leave
// the rings as they were.
ITEMPOOL_API int GetQZPSWord(CRingArray& rings, CString& path, unsigned short code, unsigned short& width,
                             unsigned short& height);
// Symbol n of a symbol font file (code n + 33), added to the rings; unless
// asStored, turned upright (y becomes the box height - y). Returns the
// record's length, 0 when the file does not exist.
ITEMPOOL_API int GetQZPSSymbol(CRingArray& rings, CString& path, unsigned int n, int asStored,
                               unsigned short& width, unsigned short& height);
// The record's length and the grid, without outline.
ITEMPOOL_API int GetQZPSWordSize(CString& path, unsigned short code, unsigned short& width, unsigned short& height);
// Decoder of the first glyph code, adding one ring per closed path: the
// length, or 0 for a drawing command outside a path, more than one byte after
// the end command or a record cut short.
ITEMPOOL_API int GetQZPSWord(CRingArray& rings, const char* data, int length);

// The head of an own glyph format file: cell height, ascent, descent, maximum
// and average width; 1, or 0 when the file cannot be read.
ITEMPOOL_API int ReadFontHead(CString& path, TEXTMETRICA& tm);
// Opens the file for shared reading and computes its key.
ITEMPOOL_API int OpenVX6FontFile(CString& path, CFile& file, int& key);
// One glyph's data through the open file: 1 with size its length; 0 with
// size 0 when there is no glyph; 0 with size the length needed when the
// buffer (size bytes) is too small.
ITEMPOOL_API int ReadVX6Font(char* buffer, int& size, CFile& file, int key, unsigned short code);
// The same by path.
ITEMPOOL_API int ReadPS6Word(char* buffer, int& size, CString& path, unsigned short code);
// The outline by path; 0 when the glyph cannot be read.
ITEMPOOL_API int ReadPS6Word(CRingArray& rings, CString& path, unsigned short code);
// Decoder of the second glyph code; empties the rings first. 1, or 0 for a
// record cut short.
ITEMPOOL_API int ReadPS6Word(CRingArray& rings, const char* data, int length);

// The glyph index of a code in an own glyph format file; -1 when it has none.
ITEMPOOL_API int GetVX6GlyphIndex(unsigned short code);
