#pragma once
// Raw glyph records of the system's own vector font files (QZKR, and QZPS word and
// sequence files). A code holds the character's first byte in its low byte and its
// second byte in its high byte. Each reader fills the caller's buffer (at least
// 16383 bytes) with the restored record and returns its length; 0 when the
// character has no record or the file holds none that fits; -1 when the file does
// not open; -3 when the file is of another kind. The grid width and height are
// delivered whenever the result is not negative.
#include <warpkit/WarpkitApi.h>

WARPKIT_API int Get_QZKR_Word(const char* path, unsigned short code, char* buffer,
                              unsigned short* width, unsigned short* height, const char* fileName);
WARPKIT_API int Get_QZPS_Word(const char* path, unsigned short code, char* buffer,
                              unsigned short* width, unsigned short* height, const char* fileName);
WARPKIT_API int Get_QZPS_SEQ(const char* path, unsigned short code, char* buffer,
                             unsigned short* width, unsigned short* height, const char* name);
WARPKIT_API int Get_QZPS_ASCSEQ(const char* path, unsigned short code, char* buffer,
                                unsigned short* width, unsigned short* height, unsigned short* spare);

// Glyph index of a double-byte code in a word file; 0 for a code outside the
// symbol area (first bytes 0xA1 to 0xAF) and the character area (from 0xB021).
WARPKIT_API int GbCodeToGlyphIndex(unsigned short code);
