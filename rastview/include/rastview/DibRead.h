#pragma once
// Reading BMP and TIFF picture files into new packed bitmaps.
#include <rastview/Dib.h>

class CFile;

extern "C" {

// Read the whole file the caller opened; the caller keeps and closes it.
// BMP files of the later header forms, run-length coded, top-down or with
// the standard colour masks come back in the plain form: a 40-byte header,
// the colour table and uncompressed rows, bottom row first.
// NULL when the file is refused, with the reason in GetLastError():
// ERROR_BAD_FORMAT another kind of file, ERROR_HANDLE_EOF cut short,
// ERROR_INVALID_DATA contradictory values, ERROR_NOT_SUPPORTED a form the
// toolkit doesn't take, ERROR_NOT_ENOUGH_MEMORY too large to hold.
RASTVIEW_API HDIB setBMPDIBData(CFile* pFile);
RASTVIEW_API HDIB setTIFFDIBData(CFile* pFile);

// 1 for a name ending in ".BMP" (any case), 2 for every other name.
RASTVIEW_API int JudgeFileType(LPCSTR lpszFileName);

// Reads count bytes at the handle's position in pieces below 32 KiB;
// 1 when all arrived, 0 at the first short piece.
RASTVIEW_API int MyRead(HANDLE hFile, void* lpBuffer, DWORD dwCount);

}
