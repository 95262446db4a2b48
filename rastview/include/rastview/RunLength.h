#pragma once
// Run-length file form of 1-bit pictures: the header and the two colours as
// they are, then every row as runs in a prefix code of variable length.
#include <rastview/Dib.h>

class CFile;

extern "C" {

// Codes one row; the output is cleared over its capacity first. Returns the
// length of the code in bytes, 0 when the capacity is too small.
RASTVIEW_API int DoZip(const BYTE* lpRow, int nRowBytes, BYTE* lpCode, int nCapacity);

// Clears the row and decodes the runs into it; returns the number of row
// bytes the code covered (nRowBytes for a whole row).
RASTVIEW_API int DoUnZip(BYTE* lpRow, int nRowBytes, const BYTE* lpCode, int nCodeBytes);

// Writes the file at the current position; returns the bytes written, 0 when
// the picture is not a 1-bit picture or the file refuses the bytes.
RASTVIEW_API int WriteRLCCode(CFile* pFile, LPSTR lpDIB);

// Reads a file from the current position into a new picture; NULL for a
// damaged file or when memory runs out, with the reason in GetLastError() as
// the picture readers leave it.
RASTVIEW_API HDIB ReadRLCCode(CFile* pFile);

}
